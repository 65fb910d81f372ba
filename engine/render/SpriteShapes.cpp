/*
 * Tells which texels of a mask fall on opaque parts of a sprite. The manifest gives each sprite a
 * rectangle on an atlas page, and each page is reduced to one bit a pixel the first time its
 * pixels are available: from a worker decoding ahead, from pixels handed over whole or in strips,
 * or from a decode on first use. The worker leaves its results in ahead_, and PageOf moves them to
 * pages_. Claim states under aheadMutex_ keep the two sides from decoding the same page twice.
 */
#include "engine/render/SpriteShapes.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SmallFile.h"
#include "engine/render/Screenshot.h"

namespace engine {

SpriteShapes::~SpriteShapes() {
    // The posted job captures this, so it has to stop before the members it uses are destroyed.
    StopDecoding();
}

void SpriteShapes::StopDecoding() {
    if (!aheadJob_ || Workers::Done(aheadJob_))
        return;
    {
        // The worker tests stop_ and claims a page under this same lock, so it cannot claim
        // another one once the flag is set.
        std::lock_guard lock(aheadMutex_);
        stop_ = true;
    }
    aheadChanged_.notify_all();
    workers->Wake(); // out of its pause
    workers->Cancel(aheadJob_);
}

// Replaces an earlier shape of the same name, while ReadManifest leaves existing names alone, so a
// defined shape wins whichever comes first. An alpha list of the wrong length is ignored.
void SpriteShapes::Define(std::string name, int w, int h, std::vector<uint8_t> alpha) {
    if (w <= 0 || h <= 0 || alpha.size() != size_t(w) * size_t(h))
        return;
    Shape s;
    s.w = w;
    s.h = h;
    s.alpha = std::move(alpha);
    shapes_[std::move(name)] = std::move(s);
}

void SpriteShapes::ReadManifest() {
    // Set before anything can fail, so a missing or broken manifest is not read again on each
    // call.
    manifestRead_ = true;
    if (dir_.empty())
        dir_ = AssetsDir();
    std::string text;
    if (!ReadDataFile(dir_ + "/atlas.json", text))
        return;
    // With exceptions off, a syntax error gives a discarded value, which fails the is_object test
    // below.
    nlohmann::json doc = nlohmann::json::parse(std::string_view(text), nullptr, false);
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array() || !doc.contains("sprites") ||
        !doc["sprites"].is_object())
        return;
    for (const auto& p : doc["pages"]) {
        std::string name = p.is_string() ? p.get<std::string>() : std::string();
        // a page is a plain file name beside the manifest
        if (name.find_first_of("/\\") != std::string::npos || name == "..")
            name.clear();
        // An unusable name is still added, as an empty string; skipping it would shift the page
        // numbers the sprites refer to.
        pageFiles_.push_back(name);
    }
    pages_.resize(pageFiles_.size());
    for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
        const auto& v = it.value();
        // A missing or non-numeric value becomes -1, which the range check below rejects.
        auto num = [&](const char* key) { return v.contains(key) && v[key].is_number() ? v[key].get<int>() : -1; };
        Shape s;
        s.page = num("page");
        s.x = num("x");
        s.y = num("y");
        s.w = num("w");
        s.h = num("h");
        if (s.page < 0 || s.page >= int(pageFiles_.size()) || s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0)
            continue;
        shapes_.try_emplace(it.key(), std::move(s)); // a defined shape stays
    }
}

SpriteShapes::Page SpriteShapes::Pack(int w, int h, const uint8_t* rgba, const std::atomic<bool>* stop) {
    Page p;
    p.tried = true;
    if (w <= 0 || h <= 0 || !rgba)
        return p;
    size_t n = size_t(w) * size_t(h);
    // One bit a pixel, rounded up to whole bytes: 10 pixels take 2. Pixel 13 is bit 5 of byte 1.
    std::vector<uint8_t> opaque((n + 7) / 8, 0);
    for (int y = 0; y < h; ++y) {
        if (stop && *stop)
            return p;
        for (size_t i = size_t(y) * size_t(w), end = i + size_t(w); i < end; ++i)
            if (rgba[i * 4 + 3] >= kOpaqueAlpha)
                opaque[i >> 3] |= uint8_t(1u << (i & 7));
    }
    // Size and bits are filled in only after the last row, so a stopped pass returns a page with
    // no bits, just like an unreadable one.
    p.w = w;
    p.h = h;
    p.opaque = std::move(opaque);
    return p;
}

// Works from its arguments alone, so the worker can run it without holding the lock.
SpriteShapes::Page SpriteShapes::Decode(const std::string& file, const std::atomic<bool>* stop) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (file.empty() || !ReadPng(file, w, h, rgba)) {
        Page p;
        p.tried = true;
        return p;
    }
    return Pack(w, h, rgba.data(), stop);
}

std::string SpriteShapes::FileOf(size_t index) const {
    return pageFiles_[index].empty() ? std::string() : dir_ + "/" + pageFiles_[index];
}

void SpriteShapes::DecodeAhead() {
    // decoding ahead only pays beside the frames: pumped with them it would be done on one
    if (!workers || !workers->Threaded() || aheadJob_)
        return;
    if (!manifestRead_)
        ReadManifest();
    if (pageFiles_.empty())
        return;
    std::vector<std::string> files;
    for (size_t i = 0; i < pageFiles_.size(); ++i)
        files.push_back(FileOf(i));
    aheadState_.assign(files.size(), Ahead::Pending);
    // Pages already settled are marked Claimed so the worker passes over them; PageOf never
    // consults their state because tried is set.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].tried)
            aheadState_[i] = Ahead::Claimed;
    ahead_.assign(files.size(), Page{});
    // the low lane gives way to the frames, the sounds and the scene files when the cores are busy
    aheadJob_ = workers->Post(
        [this, files = std::move(files)] {
            if (!workers->Pause(aheadPause, [this] { return stop_.load(); }))
                return;
            for (size_t i = 0; i < files.size(); ++i) {
                {
                    // Only the claim is made under the lock. The slow decode runs outside it, so
                    // PageOf can claim other pages meanwhile.
                    std::lock_guard lock(aheadMutex_);
                    if (stop_)
                        return;
                    if (aheadState_[i] != Ahead::Pending)
                        continue;
                    aheadState_[i] = Ahead::Claimed;
                }
                Page page = Decode(files[i], &stop_);
                {
                    std::lock_guard lock(aheadMutex_);
                    ahead_[i] = std::move(page);
                    aheadState_[i] = Ahead::Done;
                }
                aheadChanged_.notify_all();
            }
        },
        {}, Workers::Lane::Low);
}

void SpriteShapes::AdoptPage(const std::string& dir, int index, int w, int h, const uint8_t* rgba) {
    if (!manifestRead_)
        ReadManifest();
    if (workers && workers->Threaded())
        return; // they decode their own, off the frame
    // The index has meaning only within the atlas of the manifest that was read, hence the folder
    // check.
    if (dir != dir_ || index < 0 || size_t(index) >= pages_.size() || pages_[size_t(index)].tried)
        return;
    size_t i = size_t(index);
    if (aheadJob_) {
        std::lock_guard lock(aheadMutex_);
        if (aheadState_[i] != Ahead::Pending)
            return; // the worker has it
        aheadState_[i] = Ahead::Claimed;
    }
    pages_[i] = Pack(w, h, rgba, nullptr);
}

bool SpriteShapes::AdoptRows(const std::string& dir, int index, int w, int h, int y0, int rows, const uint8_t* alpha) {
    if (!manifestRead_)
        ReadManifest();
    if (dir != dir_ || index < 0 || size_t(index) >= pages_.size() || pages_[size_t(index)].tried || aheadJob_ ||
        w <= 0 || h <= 0 || rows <= 0 || y0 + rows > h || !alpha)
        return false;
    Page& p = adopting_[index];
    if (y0 == 0) {
        // A strip at row 0 starts afresh and drops whatever an earlier, unfinished run left.
        p = Page{};
        p.w = w;
        p.opaque.assign((size_t(w) * size_t(h) + 7) / 8, 0);
    } else if (p.w != w || p.h != y0) {
        adopting_.erase(index); // strips out of order: the page is decoded on first use instead
        return false;
    }
    for (size_t i = size_t(y0) * size_t(w), end = size_t(y0 + rows) * size_t(w); i < end; ++i, ++alpha)
        if (*alpha >= kOpaqueAlpha)
            p.opaque[i >> 3] |= uint8_t(1u << (i & 7));
    p.h = y0 + rows;
    if (p.h == h) {
        p.tried = true;
        // Moved out before the erase, which ends the life of the entry p refers to.
        pages_[size_t(index)] = std::move(p);
        adopting_.erase(index);
    }
    return true;
}

const SpriteShapes::Page* SpriteShapes::PageOf(int index) {
    size_t i = size_t(index);
    Page& p = pages_[i];
    if (!p.tried) {
        // Strips gathered so far are dropped, because the whole page is about to be obtained
        // another way.
        adopting_.erase(index);
        bool mine = true;
        if (aheadJob_) {
            std::unique_lock lock(aheadMutex_);
            if (aheadState_[i] == Ahead::Pending) {
                aheadState_[i] = Ahead::Claimed; // needed before the worker got to it: decoded here, once
            } else {
                // the worker has it or is on it: never decode a page twice
                aheadChanged_.wait(lock, [&] { return aheadState_[i] == Ahead::Done; });
                p = std::move(ahead_[i]);
                mine = false;
            }
        }
        if (mine)
            p = Decode(FileOf(i), nullptr);
        // Decode marks even a failed page as tried, so this warning comes once a page and later
        // calls return null at once.
        if (p.opaque.empty())
            Log::Warning("Cannot read page " + std::to_string(index) + " of the packed textures for picture shapes");
    }
    return p.opaque.empty() ? nullptr : &p;
}

// Leaves out untouched when it returns false, so a caller passing an empty list can take that as
// no known shape.
bool SpriteShapes::Sample(std::string_view sprite, int w, int h, bool flipX, bool flipY, std::vector<uint8_t>& out) {
    if (w <= 0 || h <= 0 || sprite.empty())
        return false;
    if (!manifestRead_)
        ReadManifest();
    auto it = shapes_.find(sprite);
    if (it == shapes_.end())
        return false;
    const Shape& s = it->second;
    const Page* page = nullptr;
    if (s.page >= 0) {
        page = PageOf(s.page);
        // Keeps a rectangle that does not fit its page from being read past the page's edge.
        if (!page || s.x + s.w > page->w || s.y + s.h > page->h)
            return false;
    }
    auto opaque = [&](int col, int row) {
        return page ? page->At(s.x + col, s.y + row) : s.alpha[size_t(row) * size_t(s.w) + size_t(col)] >= kOpaqueAlpha;
    };
    out.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        // mask rows run from the bottom, picture rows from the top
        int v = int((float(y) + 0.5f) / float(h) * float(s.h));
        // With 4 mask rows over a picture 100 high, mask row 0 gives v = 12 and so picture row 87,
        // near the bottom; flipY reads row 12 instead.
        int row = flipY ? v : s.h - 1 - v;
        for (int x = 0; x < w; ++x) {
            // Samples at the texel's centre: 4 columns over a width of 100 read picture columns
            // 12, 37, 62 and 87.
            int u = int((float(x) + 0.5f) / float(w) * float(s.w));
            int col = flipX ? s.w - 1 - u : u;
            out[size_t(y) * size_t(w) + size_t(x)] = opaque(col, row);
        }
    }
    return true;
}

} // namespace engine
