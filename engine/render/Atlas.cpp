/*
 * Keeps the packed texture pages and a name table that finds each sprite's rectangle on them.
 * ReadFiles reads the manifest and decodes pages into plain memory, Upload turns them into
 * textures, and Parse then adds the sprites. Pages must come before sprites, because sprite checks
 * and texture coordinates use pageSizes_. A deferred page gets its index and size in Upload and
 * its pixels later through UploadPage or AdoptPage. The tables pages_ and pageSizes_ share one
 * index, as do sprites_ and names_, whose index is the value stored in index_.
 */
#include "engine/render/Atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SmallFile.h"
#include "engine/render/Screenshot.h"

namespace engine {

// Ids cached in SpriteRefs need no reset, because Find compares the name at that id before using
// it.
void Atlas::Clear() {
    pages_.clear();
    pageSizes_.clear();
    pageFiles_.clear();
    index_.clear();
    sprites_.clear();
    names_.clear();
}

int Atlas::AddPage(Texture page) {
    // The size is kept apart from the texture, since a deferred page has a size but no texture
    // yet. It is read before the move below empties the page.
    DecodedPage size;
    size.width = page.Width();
    size.height = page.Height();
    pageSizes_.push_back(size);
    pages_.push_back(std::move(page));
    return int(pages_.size()) - 1;
}

// Turns the pixel rectangle into texture coordinates: x 256 and w 128 on a page 1024 wide give u0
// 0.25 and u1 0.375. With an unknown page the coordinates stay as the caller set them.
void Atlas::AddSprite(std::string name, AtlasSprite s) {
    if (s.page >= 0 && s.page < int(pageSizes_.size()) && pageSizes_[size_t(s.page)].width > 0) {
        const DecodedPage& t = pageSizes_[size_t(s.page)];
        s.u0 = float(s.x) / float(t.width);
        s.v0 = float(s.y) / float(t.height);
        s.u1 = float(s.x + s.w) / float(t.width);
        s.v1 = float(s.y + s.h) / float(t.height);
    }
    auto [it, added] = index_.try_emplace(name, uint32_t(sprites_.size()));
    // A repeated name replaces the sprite in place, so its index, and any id cached for it, still
    // holds.
    if (!added) {
        sprites_[it->second] = s;
        return;
    }
    sprites_.push_back(s);
    names_.push_back(std::move(name));
}

// The pointer leads into sprites_, so don't keep it across Clear or AddSprite.
const AtlasSprite* Atlas::Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &sprites_[it->second];
}

const AtlasSprite* Atlas::Find(const SpriteRef& ref) const {
    size_t i = size_t(ref.cacheId);
    // The cached id is only a guess: it may come from another atlas or from before a Clear. The
    // name comparison proves it and saves the lookup in index_.
    if (ref.cacheId >= 0 && i < names_.size() && names_[i] == ref.name)
        return &sprites_[i];
    auto it = index_.find(std::string_view(ref.name));
    if (it == index_.end()) {
        ref.cacheId = -1;
        return nullptr;
    }
    ref.cacheId = int(it->second);
    return &sprites_[it->second];
}

GLuint Atlas::PageTexture(int page) const {
    return page >= 0 && page < int(pages_.size()) ? pages_[size_t(page)].Name() : 0;
}

bool Atlas::Load(const std::string& dir) {
    return Upload(ReadFiles(dir));
}

namespace {
// Page file names of a manifest; an entry that is not a plain file name (it would reach outside the folder)
// comes back empty.
std::vector<std::string> PageNames(const nlohmann::json& doc) {
    // A rejected entry keeps its position, because sprites refer to pages by number: "a.png",
    // "../b.png", "c.png" gives "a.png", "", "c.png", and page 2 is still c.png.
    std::vector<std::string> names;
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array())
        return names;
    for (const auto& p : doc["pages"]) {
        bool plain = p.is_string() && !p.get<std::string>().empty() &&
                     p.get<std::string>().find_first_of("/\\") == std::string::npos && p.get<std::string>() != "..";
        names.push_back(plain ? p.get<std::string>() : std::string());
    }
    return names;
}
// Each page's width and height as the manifest gives them ("sizes", 0 x 0 where it gives none): a page whose file
// arrives later (the browser downloads the art a stage at a time) still has its place.
std::vector<std::pair<int, int>> ManifestSizes(const nlohmann::json& doc, size_t count) {
    // The result has exactly count entries, even if the manifest's list is shorter, longer or
    // partly malformed.
    std::vector<std::pair<int, int>> sizes(count, {0, 0});
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sizes") || !doc["sizes"].is_array())
        return sizes;
    const auto& list = doc["sizes"];
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        const auto& wh = list[i];
        if (!wh.is_array() || wh.size() != 2 || !wh[0].is_number_integer() || !wh[1].is_number_integer())
            continue;
        int w = wh[0].get<int>(), h = wh[1].get<int>();
        if (w > 0 && h > 0 && w <= 16384 && h <= 16384)
            sizes[i] = {w, h};
    }
    return sizes;
}
// Width and height from a PNG file's header chunk, without decoding anything.
bool PngSize(const std::string& path, int& w, int& h) {
    // These 24 bytes are the 8-byte signature, the chunk's length and type (4 each), then width
    // and height (4 each). On failure w and h are left untouched.
    unsigned char head[24] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    const bool whole = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    if (!whole)
        return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature, kSignature + 8, head) || !std::equal(head + 12, head + 16, "IHDR"))
        return false;
    // PNG numbers are big-endian: bytes 0, 0, 8, 0 make 2048.
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    uint32_t pw = be32(16), ph = be32(20);
    if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384)
        return false;
    w = int(pw);
    h = int(ph);
    return true;
}
} // namespace

// Call it before Upload, which takes the textures whose size fits and drops the rest. A negative
// count reserves every page. Without a readable manifest nothing is reserved, and Upload creates
// the textures itself.
void Atlas::ReservePages(const std::string& dir, int count) {
    reserved_.clear();
    std::string manifest;
    if (!ReadDataFile(dir + "/atlas.json", manifest))
        return;
    // Making a page's storage costs the driver about as much as copying the pixels in; done here, it overlaps
    // the decoding instead of following it.
    for (const std::string& name : PageNames(nlohmann::json::parse(std::string_view(manifest), nullptr, false))) {
        if (count >= 0 && int(reserved_.size()) >= count)
            break;
        Texture t;
        int w = 0, h = 0;
        if (!name.empty() && PngSize(dir + "/" + name, w, h))
            t.Create(w, h, TextureFormat::Rgba, nullptr);
        // An empty texture is pushed for an unreadable page too, so that reserved_[i] stands for
        // page i.
        reserved_.push_back(std::move(t));
    }
}

AtlasFiles Atlas::ReadFiles(const std::string& dir, int firstPages) {
    Workers here(Workers::Pumping::Stepped); // no threads: waiting for a page decodes it
    return ReadFiles(dir, firstPages, here);
}

// A negative firstPages decodes all pages; 2 with five pages leaves pages 2, 3 and 4 deferred. The
// work touches only the files object, not the atlas.
AtlasFiles Atlas::ReadFiles(const std::string& dir, int firstPages, Workers& workers) {
    AtlasFiles files;
    files.dir = dir;
    if (!ReadDataFile(dir + "/atlas.json", files.manifest))
        return files;
    const nlohmann::json doc = nlohmann::json::parse(std::string_view(files.manifest), nullptr, false);
    files.pageFiles = PageNames(doc);
    const size_t count = files.pageFiles.size();
    const auto given = ManifestSizes(doc, count);
    files.pages.resize(count);
    files.sizes.resize(count);
    files.deferred.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (files.pageFiles[i].empty())
            continue;
        // The manifest's size comes first because the page's file may not have arrived yet.
        if (given[i].first > 0) {
            files.sizes[i].width = given[i].first;
            files.sizes[i].height = given[i].second;
        } else {
            PngSize(dir + "/" + files.pageFiles[i], files.sizes[i].width, files.sizes[i].height);
        }
        // A page of unknown size is decoded now whatever its number: without a size, Parse would
        // skip its sprites.
        files.deferred[i] = firstPages >= 0 && int(i) >= firstPages && files.sizes[i].width > 0;
    }
    // Inflating a full page takes tens of milliseconds; pages decode side by side to keep start-up short (the
    // first one here, while the workers take the others)
    std::vector<Workers::Ticket> jobs;
    // Each job writes only its own element of files.pages, which was sized above and must not be
    // resized while jobs run.
    for (size_t i = 1; i < count; ++i)
        if (!files.deferred[i])
            jobs.push_back(workers.Post([&files, i] { files.pages[i] = DecodePage(files, int(i)); }));
    if (count > 0 && !files.deferred[0])
        files.pages[0] = DecodePage(files, 0);
    // The jobs hold a reference to the local files, so all must finish before it is returned.
    for (auto& job : jobs)
        workers.Wait(job);
    return files;
}

DecodedPage Atlas::DecodePage(const AtlasFiles& files, int index) {
    DecodedPage page;
    if (index < 0 || index >= int(files.pageFiles.size()) || files.pageFiles[size_t(index)].empty())
        return page;
    // Resetting the page drops anything a failed read left behind; Upload and UploadPage take
    // empty rgba as the sign of failure.
    if (!ReadPng(files.dir + "/" + files.pageFiles[size_t(index)], page.width, page.height, page.rgba))
        page = {};
    return page;
}

// Manifest page numbers count from 0 while AddPage appends, so the atlas should hold no pages on
// entry.
bool Atlas::Upload(AtlasFiles files) {
    if (files.manifest.empty()) {
        Log::Warning("No packed textures in " + files.dir + " (atlas.json missing); sprites draw blank");
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(std::string_view(files.manifest), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array()) {
        Log::Error("atlas.json in " + files.dir + " is not a texture manifest");
        return false;
    }
    for (size_t i = 0; i < files.pages.size(); ++i) {
        DecodedPage& p = files.pages[i];
        if (i < files.deferred.size() && files.deferred[i]) {
            // its place and size now, its pixels when UploadPage brings them
            AddPage(Texture());
            pageSizes_.back() = files.sizes[i];
            continue;
        }
        Texture t;
        // Update fills existing storage, so a reserved texture serves only if its size matches the
        // decoded page exactly.
        if (i < reserved_.size() && reserved_[i].Valid() && reserved_[i].Width() == p.width &&
            reserved_[i].Height() == p.height)
            t = std::move(reserved_[i]);
        if (p.rgba.empty())
            Log::Error("Cannot read page " + std::to_string(i) + " of the packed textures");
        else if (t.Valid())
            t.Update(0, 0, p.width, p.height, p.rgba.data(), p.width * 4);
        else
            t.Create(p.width, p.height, TextureFormat::Rgba, p.rgba.data());
        // A page that failed still takes its index, or the sprites of later pages would point to
        // the wrong texture.
        AddPage(p.rgba.empty() ? Texture() : std::move(t));
    }
    reserved_.clear();
    return Parse(files.manifest);
}

std::pair<int, int> Atlas::PageSize(int index) const {
    if (index < 0 || index >= int(pageSizes_.size()))
        return {0, 0};
    return {pageSizes_[size_t(index)].width, pageSizes_[size_t(index)].height};
}

// Takes a texture that is already filled, for a page that has none yet. Its size is not compared
// here, so the caller must match PageSize.
bool Atlas::AdoptPage(int index, Texture texture) {
    if (index < 0 || index >= int(pages_.size()) || pages_[size_t(index)].Valid() || !texture.Valid())
        return false;
    pages_[size_t(index)] = std::move(texture);
    return true;
}

bool Atlas::UploadPage(int index, DecodedPage page) {
    if (index < 0 || index >= int(pages_.size()) || pages_[size_t(index)].Valid())
        return false;
    const DecodedPage& size = pageSizes_[size_t(index)];
    // Sprite coordinates were computed from the size given earlier, so a page of another size
    // would show the wrong pixels. A refused page stays empty and can be supplied again.
    if (page.rgba.empty() || page.width != size.width || page.height != size.height) {
        Log::Error("Cannot read page " + std::to_string(index) + " of the packed textures");
        return false;
    }
    Texture t;
    t.Create(page.width, page.height, TextureFormat::Rgba, page.rgba.data());
    pages_[size_t(index)] = std::move(t);
    return true;
}

bool Atlas::Parse(std::string_view json) {
    nlohmann::json doc = nlohmann::json::parse(std::string_view(json), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error("Texture manifest has no sprite table");
        return false;
    }
    for (const auto& [name, entry] : doc["sprites"].items()) {
        // Missing or non-numeric fields take the default. Those for page, position and size fail
        // the check below, so an incomplete entry is skipped; a missing pivot means the centre.
        auto num = [&e = entry](const char* k, double def) {
            return e.is_object() && e.contains(k) && e[k].is_number() ? e[k].get<double>() : def;
        };
        AtlasSprite s;
        s.page = int(num("page", -1));
        s.x = int(num("x", -1));
        s.y = int(num("y", -1));
        s.w = int(num("w", 0));
        s.h = int(num("h", 0));
        s.pivot = {float(num("px", 0.5)), float(num("py", 0.5))};
        bool onPage = s.page >= 0 && s.page < int(pageSizes_.size()) && pageSizes_[size_t(s.page)].width > 0;
        // onPage is tested first, since pageSizes_ may only be indexed with a valid page. On a
        // page 1024 wide, x 1000 with w 30 ends at 1030 and is skipped.
        if (!onPage || s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > pageSizes_[size_t(s.page)].width ||
            s.y + s.h > pageSizes_[size_t(s.page)].height) {
            Log::Error("Texture manifest: sprite " + name + " lies outside its page; skipped");
            continue;
        }
        AddSprite(name, s);
    }
    // Skipped sprites don't count as failure; only a missing sprite table does.
    return true;
}

} // namespace engine
