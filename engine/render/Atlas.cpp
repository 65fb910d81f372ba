#include "engine/render/Atlas.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

void Atlas::Clear() {
    pages_.clear();
    pageFiles_.clear();
    sprites_.clear();
}

int Atlas::AddPage(Texture page) {
    pages_.push_back(std::move(page));
    return int(pages_.size()) - 1;
}

void Atlas::AddSprite(std::string name, AtlasSprite s) {
    if (s.page >= 0 && s.page < int(pages_.size()) && pages_[size_t(s.page)].Valid()) {
        const Texture& t = pages_[size_t(s.page)];
        s.u0 = float(s.x) / float(t.Width());
        s.v0 = float(s.y) / float(t.Height());
        s.u1 = float(s.x + s.w) / float(t.Width());
        s.v1 = float(s.y + s.h) / float(t.Height());
    }
    sprites_[std::move(name)] = s;
}

const AtlasSprite* Atlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

GLuint Atlas::PageTexture(int page) const {
    return page >= 0 && page < int(pages_.size()) ? pages_[size_t(page)].Name() : 0;
}

bool Atlas::Load(const std::string& dir) {
    std::ifstream in(dir + "/atlas.json", std::ios::binary);
    if (!in) {
        Log::Warning("No packed textures in " + dir + " (atlas.json missing); sprites draw blank");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array()) {
        Log::Error("atlas.json in " + dir + " is not a texture manifest");
        return false;
    }
    for (const auto& p : doc["pages"]) {
        Texture t;
        // A file name only: the manifest never reaches outside its folder.
        if (p.is_string() && p.get<std::string>().find('/') == std::string::npos)
            t.LoadPng(dir + "/" + p.get<std::string>());
        else
            Log::Error("atlas.json names a bad page");
        AddPage(std::move(t));
    }
    return Parse(text.str());
}

bool Atlas::Parse(std::string_view json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error("Texture manifest has no sprite table");
        return false;
    }
    for (const auto& [name, e] : doc["sprites"].items()) {
        auto num = [&](const char* k, double def) {
            return e.is_object() && e.contains(k) && e[k].is_number() ? e[k].get<double>() : def;
        };
        AtlasSprite s;
        s.page = int(num("page", -1));
        s.x = int(num("x", -1));
        s.y = int(num("y", -1));
        s.w = int(num("w", 0));
        s.h = int(num("h", 0));
        s.pivot = {float(num("px", 0.5)), float(num("py", 0.5))};
        bool onPage = s.page >= 0 && s.page < int(pages_.size()) && pages_[size_t(s.page)].Valid();
        if (!onPage || s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > pages_[size_t(s.page)].Width() ||
            s.y + s.h > pages_[size_t(s.page)].Height()) {
            Log::Error("Texture manifest: sprite " + name + " lies outside its page; skipped");
            continue;
        }
        AddSprite(name, s);
    }
    return true;
}

} // namespace engine
