#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Workers.h"

namespace engine {

/// Where each picture is opaque, read on the CPU from the packed textures (no GL needed), so rubbed surfaces
/// can count only the part of the card a child can see.
///
/// The manifest is read on first use; a page is decoded the first time one of its pictures is asked for, and
/// only one bit a pixel (opaque or not) is kept: 512 KiB for a 2048 x 2048 page. DecodeAhead decodes the pages
/// in the background's low lane after boot (without threads they are taken from the renderer's pages instead,
/// see AdoptPage), so the first rubbed surface of a scene finds its page ready.
class SpriteShapes {
public:
    /// Alpha from this value up counts as opaque.
    static constexpr uint8_t kOpaqueAlpha = 128;

    /// Fills `out` with w x h bytes, row 0 at the bottom, 1 where the picture is opaque at that texel's centre and
    /// 0 where it is see-through. False (out untouched) when the picture is unknown.
    bool Sample(std::string_view sprite, int w, int h, bool flipX, bool flipY, std::vector<uint8_t>& out);
    /// Makes a picture known from its alpha bytes (row 0 at the top, as drawn), in place of the packed textures.
    void Define(std::string name, int w, int h, std::vector<uint8_t> alpha);
    /// Starts decoding every page, one after another in the low lane of `workers`, after a short pause (an
    /// engine that closes within it never decodes; boot and the first frame keep the cores). Nothing where the
    /// work has no threads.
    void DecodeAhead();
    Workers* workers = nullptr;
    /// Takes a page's shape from RGBA pixels someone else decoded (the renderer's late pages in the browser), when
    /// `dir` is this folder and the page was not decoded yet.
    void AdoptPage(const std::string& dir, int index, int w, int h, const uint8_t* rgba);
    /// The same a strip at a time: `rows` rows from `y0` down of a page's alpha (one byte a pixel), strips in order
    /// from the top. False when the page is not wanted from there (decoded already, another folder or size): stop.
    bool AdoptRows(const std::string& dir, int index, int w, int h, int y0, int rows, const uint8_t* alpha);
    /// How long DecodeAhead waits before its first page.
    std::chrono::milliseconds aheadPause{300};

    SpriteShapes() = default;
    SpriteShapes(const SpriteShapes&) = delete;
    SpriteShapes& operator=(const SpriteShapes&) = delete;
    /// Stops decoding ahead: the page on hand is dropped at its next row, so this waits for at most one inflate.
    void StopDecoding();
    ~SpriteShapes();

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
    /// The shape of RGBA pixels; empty when `stop` turned true on the way.
    static Page Pack(int w, int h, const uint8_t* rgba, const std::atomic<bool>* stop);
    static Page Decode(const std::string& file, const std::atomic<bool>* stop);
    std::string FileOf(size_t index) const;

    // Pages decoded ahead: each is claimed once, by the job or by the main thread when it needs the page first
    // (then the main thread decodes it itself); the main thread waits only for a page the job is on.
    enum class Ahead : uint8_t { Pending, Claimed, Done };
    Workers::Ticket aheadJob_;
    std::atomic<bool> stop_{false};
    std::mutex aheadMutex_;
    std::condition_variable aheadChanged_;
    std::vector<Ahead> aheadState_;
    std::vector<Page> ahead_;
    std::map<int, Page> adopting_; ///< pages coming in strips (AdoptRows), with the rows they have so far in `h`

    std::string dir_;
    bool manifestRead_ = false;
    std::vector<std::string> pageFiles_;
    std::vector<Page> pages_;
    std::map<std::string, Shape, std::less<>> shapes_;
};

} // namespace engine
