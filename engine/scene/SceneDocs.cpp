/*
 * Keeps parsed JSON files in a cache keyed by path and parses a file again once its size or
 * modification time has changed. A lookup goes through Get, which tests the cached entry against
 * the disk and falls back to Read. Preload fills the same cache from worker jobs and also lists
 * the sprite and sound names. One mutex guards the cache and the listings, and is not held while a
 * file is parsed or a folder is walked.
 */
#include "engine/scene/SceneDocs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "engine/core/SmallFile.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// On failure both outputs stay as they were; Fresh relies on this for its size of -1.
bool StatFile(const std::string& path, int64_t& size, int64_t& modified) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = int64_t(st.st_size);
    // Nanoseconds in one number, so two saves within a second still differ: 2 s and 5 ns give
    // 2000000005.
    modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    return true;
}

// Names of the files under a folder with this extension (any, when empty), without it: "doll/cheer".
std::set<std::string, std::less<>> ListNames(const fs::path& root, const std::string& extension) {
    std::set<std::string, std::less<>> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!it->is_regular_file(ec) || !p.has_extension() || (!extension.empty() && p.extension() != extension))
            continue;
        fs::path rel = p.lexically_relative(root);
        // Drops the last extension only, so "a.b.svg" is listed as "a.b".
        rel.replace_extension();
        names.insert(rel.generic_string());
    }
    return names;
}
} // namespace

SceneDocs::~SceneDocs() {
    // The posted jobs capture `this`, so they are cancelled before the members go.
    if (workers)
        for (auto& job : jobs_)
            workers->Cancel(job);
}

std::shared_ptr<const SceneDocs::Doc> SceneDocs::Read(const std::string& path) {
    auto doc = std::make_shared<Doc>();
    // The stamp is taken before the text: if the file is written in between, the older stamp fails
    // the next Fresh test and the file is read again.
    if (!StatFile(path, doc->size, doc->modified))
        return doc;
    std::string text;
    if (!ReadDataFile(path, text))
        return doc;
    doc->readable = true;
    doc->json = ParseSceneJson(text, doc->error);
    return doc;
}

bool SceneDocs::Fresh(const Doc& doc, const std::string& path) const {
    int64_t size = -1, modified = 0;
    bool exists = StatFile(path, size, modified);
    // An unreadable entry holds only while the file is still absent. One that was there but could
    // not be read has a size of 0 or more, so it is retried on each Get.
    if (!doc.readable)
        return !exists && doc.size < 0;
    return exists && size == doc.size && modified == doc.modified;
}

std::shared_ptr<const SceneDocs::Doc> SceneDocs::Get(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = docs_.find(path); it != docs_.end() && Fresh(*it->second, path))
            return it->second;
    }
    auto doc = Read(path);
    std::lock_guard lock(mutex_);
    // Replaces a stale entry; callers still holding the old document keep it alive through their
    // shared pointer.
    docs_[path] = doc;
    return doc;
}

void SceneDocs::Preload(std::vector<std::string> paths) {
    if (!workers)
        return;
    // a job a file: where work is pumped with the frames, a file a frame
    for (auto& path : paths)
        jobs_.push_back(workers->Post([this, path = std::move(path)] {
            {
                std::lock_guard lock(mutex_);
                if (docs_.count(path))
                    return;
            }
            auto doc = Read(path);
            std::lock_guard lock(mutex_);
            docs_.try_emplace(path, std::move(doc)); // the main thread may have parsed it meanwhile
        }));
    // the loader checks every sprite and sound a scene names: one listing here spares a look-up per name
    jobs_.push_back(workers->Post([this] {
        fs::path sources = AssetSourcesDir();
        auto sprites = ListNames(sources / "art", ".svg");
        auto sounds = ListNames(sources / "sounds", "");
        std::lock_guard lock(mutex_);
        listedSprites_ = std::move(sprites);
        listedSounds_ = std::move(sounds);
        // Set under the same lock as both lists, so a reader sees either no listing or the
        // complete pair.
        listed_ = true;
    }));
}

std::optional<bool> SceneDocs::ListedSprite(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // Empty means "not known yet", which differs from false, "not in the listing".
    if (!listed_)
        return std::nullopt;
    return listedSprites_.count(name) > 0;
}

std::optional<bool> SceneDocs::ListedSound(const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (!listed_)
        return std::nullopt;
    return listedSounds_.count(name) > 0;
}

size_t SceneDocs::Count() const {
    std::lock_guard lock(mutex_);
    return docs_.size();
}

std::vector<std::string> SceneDocs::AllFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ScenesDir(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json" && it->path().filename() != "build.json")
            files.push_back(it->path().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace engine
