#include "engine/render/Atlas.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"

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
    return Upload(ReadFiles(dir));
}

AtlasFiles Atlas::ReadFiles(const std::string& dir) {
    AtlasFiles files;
    files.dir = dir;
    std::ifstream in(dir + "/atlas.json", std::ios::binary);
    if (!in)
        return files;
    std::stringstream text;
    text << in.rdbuf();
    files.manifest = text.str();
    nlohmann::json doc = nlohmann::json::parse(files.manifest, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array())
        return files;
    std::vector<std::string> names;
    for (const auto& p : doc["pages"]) {
        // A file name only: the manifest never reaches outside its folder.
        bool plain = p.is_string() && !p.get<std::string>().empty() &&
                     p.get<std::string>().find_first_of("/\\") == std::string::npos && p.get<std::string>() != "..";
        names.push_back(plain ? p.get<std::string>() : std::string());
    }
    files.pages.resize(names.size());
    auto decode = [&](size_t i) {
        if (names[i].empty())
            return;
        DecodedPage& page = files.pages[i];
        if (!ReadPng(dir + "/" + names[i], page.width, page.height, page.rgba))
            page = {};
    };
#ifdef __EMSCRIPTEN__
    for (size_t i = 0; i < names.size(); ++i)
        decode(i);
#else
    // Inflating a full page takes tens of milliseconds; pages decode side by side to keep start-up short.
    std::vector<std::thread> workers;
    for (size_t i = 1; i < names.size(); ++i)
        workers.emplace_back(decode, i);
    if (!names.empty())
        decode(0);
    for (auto& w : workers)
        w.join();
#endif
    return files;
}

bool Atlas::Upload(AtlasFiles files) {
    if (files.manifest.empty()) {
        Log::Warning("No packed textures in " + files.dir + " (atlas.json missing); sprites draw blank");
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(files.manifest, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array()) {
        Log::Error("atlas.json in " + files.dir + " is not a texture manifest");
        return false;
    }
    for (size_t i = 0; i < files.pages.size(); ++i) {
        DecodedPage& p = files.pages[i];
        Texture t;
        if (p.rgba.empty())
            Log::Error("Cannot read page " + std::to_string(i) + " of the packed textures");
        else
            t.Create(p.width, p.height, TextureFormat::Rgba, p.rgba.data());
        AddPage(std::move(t));
    }
    return Parse(files.manifest);
}

bool Atlas::Parse(std::string_view json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error("Texture manifest has no sprite table");
        return false;
    }
    for (const auto& [name, entry] : doc["sprites"].items()) {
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
