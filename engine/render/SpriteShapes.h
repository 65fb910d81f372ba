#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

/// Where each picture is opaque, read on the CPU from the packed textures (no GL needed), so rubbed surfaces
/// can count only the part of the card a child can see.
///
/// The manifest is read on first use; a page is decoded the first time one of its pictures is asked for, and
/// only one bit a pixel (opaque or not) is kept: 512 KiB for a 2048 x 2048 page. DecodeAhead decodes the pages
/// on a worker after boot (the browser takes them from the renderer's pages instead, see AdoptPage), so the
/// first rubbed surface of a scene finds its page ready.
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
    /// Starts decoding every page on one worker thread, after a short pause (an engine that closes within it
    /// never decodes; boot and the first frame keep the cores). Nothing in the browser, which has no threads.
    void DecodeAhead();
    /// Takes a page's shape from RGBA pixels someone else decoded (the renderer's late pages in the browser), when
    /// `dir` is this folder and the page was not decoded yet.
    void AdoptPage(const std::string& dir, int index, int w, int h, const uint8_t* rgba);
    /// The same a strip at a time: `rows` rows from `y0` down of a page's alpha (one byte a pixel), strips in order
    /// from the top. False when the page is not wanted from there (decoded already, another folder or size): stop.
    bool AdoptRows(const std::string& dir, int index, int w, int h, int y0, int rows, const uint8_t* alpha);
    /// How long DecodeAhead's worker waits before its first page.
    static constexpr std::chrono::milliseconds kAheadPause{300};

    SpriteShapes() = default;
    SpriteShapes(const SpriteShapes&) = delete;
    SpriteShapes& operator=(const SpriteShapes&) = delete;
    /// Stops the worker: it drops the page it is on at the next row, so closing waits for at most one inflate.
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
    void StopWorker();

    // Pages decoded ahead: each is claimed once, by the worker or by the main thread when it needs the page
    // first (then the main thread decodes it itself); the main thread waits only for a page the worker is on.
    enum class Ahead : uint8_t { Pending, Claimed, Done };
    std::thread worker_;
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
