#include "engine/render/SpriteShapes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Screenshot.h"

namespace engine {

void SpriteShapes::SetFolder(std::string dir) {
    dir_ = std::move(dir);
    manifestRead_ = false;
    pageFiles_.clear();
    pages_.clear();
    for (auto it = shapes_.begin(); it != shapes_.end();)
        it = it->second.page >= 0 ? shapes_.erase(it) : std::next(it);
}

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
    manifestRead_ = true;
    if (dir_.empty())
        dir_ = AssetsDir();
    std::ifstream in(dir_ + "/atlas.json", std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array() || !doc.contains("sprites") ||
        !doc["sprites"].is_object())
        return;
    for (const auto& p : doc["pages"]) {
        std::string name = p.is_string() ? p.get<std::string>() : std::string();
        // a page is a plain file name beside the manifest
        if (name.find_first_of("/\\") != std::string::npos || name == "..")
            name.clear();
        pageFiles_.push_back(name);
    }
    pages_.resize(pageFiles_.size());
    for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
        const auto& v = it.value();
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

const SpriteShapes::Page* SpriteShapes::PageOf(int index) {
    Page& p = pages_[size_t(index)];
    if (!p.tried) {
        p.tried = true;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!pageFiles_[size_t(index)].empty() && ReadPng(dir_ + "/" + pageFiles_[size_t(index)], w, h, rgba)) {
            p.w = w;
            p.h = h;
            size_t n = size_t(w) * size_t(h);
            p.opaque.assign((n + 7) / 8, 0);
            for (size_t i = 0; i < n; ++i)
                if (rgba[i * 4 + 3] >= kOpaqueAlpha)
                    p.opaque[i >> 3] |= uint8_t(1u << (i & 7));
        } else {
            Log::Warning("Cannot read page " + std::to_string(index) + " of the packed textures for picture shapes");
        }
    }
    return p.opaque.empty() ? nullptr : &p;
}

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
        int row = flipY ? v : s.h - 1 - v;
        for (int x = 0; x < w; ++x) {
            int u = int((float(x) + 0.5f) / float(w) * float(s.w));
            int col = flipX ? s.w - 1 - u : u;
            out[size_t(y) * size_t(w) + size_t(x)] = opaque(col, row);
        }
    }
    return true;
}

} // namespace engine
