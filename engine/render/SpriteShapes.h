#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where each picture is opaque, read on the CPU from the packed textures (no GL needed), so rubbed surfaces
/// can count only the part of the card a child can see.
///
/// The manifest is read on first use; a page is decoded the first time one of its pictures is asked for, and
/// only one bit a pixel (opaque or not) is kept: 512 KiB for a 2048 x 2048 page.
class SpriteShapes {
public:
    /// Alpha from this value up counts as opaque.
    static constexpr uint8_t kOpaqueAlpha = 128;

    /// Fills `out` with w x h bytes, row 0 at the bottom, 1 where the picture is opaque at that texel's centre and
    /// 0 where it is see-through. False (out untouched) when the picture is unknown.
    bool Sample(std::string_view sprite, int w, int h, bool flipX, bool flipY, std::vector<uint8_t>& out);
    /// Makes a picture known from its alpha bytes (row 0 at the top, as drawn), in place of the packed textures.
    void Define(std::string name, int w, int h, std::vector<uint8_t> alpha);
    /// Reads the packed textures from this folder from now on (default: the built assets folder).
    void SetFolder(std::string dir);

private:
    struct Shape {
        int page = -1; ///< -1: alpha held in `alpha`
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<uint8_t> alpha;
    };
    struct Page {
        bool tried = false;
        int w = 0, h = 0;
        std::vector<uint8_t> opaque; ///< one bit a pixel, row by row from the top
        bool At(int x, int y) const {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            return (opaque[i >> 3] >> (i & 7)) & 1;
        }
    };
    void ReadManifest();
    const Page* PageOf(int index);

    std::string dir_;
    bool manifestRead_ = false;
    std::vector<std::string> pageFiles_;
    std::vector<Page> pages_;
    std::map<std::string, Shape, std::less<>> shapes_;
};

} // namespace engine
