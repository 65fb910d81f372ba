#pragma once
// Packed textures, as the asset packer writes them to the data folder:
//
//   atlas.json  {"pages":["atlas0.png", ...],
//                "sprites":{"splash/doll":{"page":0,"x":12,"y":40,"w":300,"h":420,"px":0.5,"py":0.5}, ...}}
//   atlas<N>.png
//
// x, y, w, h are the sprite's pixel rectangle on its page (origin top-left); px, py its pivot as fractions from
// the bottom-left. Art is drawn at 100 pixels per world unit.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Workers.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetRefs.h"

namespace engine {

/// Pixels of art per world unit.
constexpr float kPixelsPerUnit = 100.0f;

/// Where one sprite lies in the packed textures.
struct AtlasSprite {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;       ///< pixels on the page, origin top-left
    Vec2 pivot{0.5f, 0.5f};               ///< from the bottom-left, 0 to 1
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; ///< texture coordinates of the top-left and bottom-right corners
    /// Size in world units.
    Vec2 WorldSize() const { return {float(w) / kPixelsPerUnit, float(h) / kPixelsPerUnit}; }
};

/// One page read from disk, not yet on the GPU.
struct DecodedPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// The manifest and its pages as read from disk: what a worker thread hands back to the GL thread.
struct AtlasFiles {
    std::string dir;
    std::string manifest; ///< empty when missing
    std::vector<DecodedPage> pages;
    std::vector<std::string> pageFiles; ///< file of each page ("" when the manifest names none usable)
    std::vector<DecodedPage> sizes;     ///< each page's size from its file's header (no pixels)
    /// Pages left undecoded (ReadFiles with a first-page count): Upload keeps their place and size, and
    /// UploadPage brings them in later.
    std::vector<bool> deferred;
};

/// The packed textures and the sprites on them.
class Atlas {
public:
    /// Reads <dir>/atlas.json and its pages. A missing manifest leaves the atlas empty (logged); bad entries
    /// are skipped with a log line; the rest still loads.
    bool Load(const std::string& dir);
    /// The disk half of Load: reads the manifest and decodes the pages (each on its own thread); needs no GL.
    /// With firstPages >= 0 only that many pages are decoded; the others are left for DecodePage.
    static AtlasFiles ReadFiles(const std::string& dir, int firstPages, Workers& workers);
    /// The same, every page decoded on this thread.
    static AtlasFiles ReadFiles(const std::string& dir, int firstPages = -1);
    /// Decodes one page file of a manifest read by ReadFiles (any thread).
    static DecodedPage DecodePage(const AtlasFiles& files, int index);
    /// Optional, while ReadFiles still decodes: makes empty page textures of the sizes the page files' headers
    /// give, so the driver's storage is ready before the pixels are and Upload only copies into it. With count
    /// >= 0, only the first count pages.
    void ReservePages(const std::string& dir, int count = -1);
    /// The GL half of Load: uploads the pages and takes the sprite table (sprites of deferred pages included:
    /// they draw once their page is uploaded).
    bool Upload(AtlasFiles files);
    /// Uploads a page that was deferred; false (logged) when it could not be decoded.
    bool UploadPage(int index, DecodedPage page);
    /// Width and height of a page, uploaded or not (0 x 0 when there is no such page).
    std::pair<int, int> PageSize(int index) const;
    /// Takes a deferred page's texture, filled elsewhere (the browser's own image decoder).
    bool AdoptPage(int index, Texture texture);
    /// The page's pixels are on the GPU.
    bool PageReady(int page) const { return PageTexture(page) != 0; }
    /// Parses a manifest whose pages are already uploaded (tests, tools); entries on missing pages are skipped.
    bool Parse(std::string_view json);
    /// Adds an uploaded page; returns its index.
    int AddPage(Texture page);
    void AddSprite(std::string name, AtlasSprite sprite);

    /// The sprite of this name, or null.
    const AtlasSprite* Find(std::string_view name) const;
    /// The same for a scene's picture reference: the index found the first time is kept in the reference and
    /// checked against the name (so a renamed reference is looked up again).
    const AtlasSprite* Find(const SpriteRef& ref) const;
    /// GL name of a page's texture (0 when there is no such page).
    GLuint PageTexture(int page) const;
    void Clear();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Texture> pages_;
    std::vector<DecodedPage> pageSizes_; ///< width and height of every page, uploaded or not (no pixels)
    std::vector<Texture> reserved_;      ///< empty textures made by ReservePages, by page index
    std::vector<std::string> pageFiles_;
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> index_; ///< name -> position in sprites_
    std::vector<AtlasSprite> sprites_;
    std::vector<std::string> names_; ///< beside sprites_
};

} // namespace engine
