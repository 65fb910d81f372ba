#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/Workers.h"

namespace engine {

/// Scene and prefab files, each read and parsed once and kept: a scene switch builds from the parsed document
/// instead of reading and parsing the file again. Preload parses a list of files ahead of need, in the background.
/// A file changed on disk since it was parsed is parsed again.
class SceneDocs {
public:
    /// One file: its parsed document, or why there is none.
    struct Doc {
        std::shared_ptr<const nlohmann::json> json; ///< null when the file cannot be read or parsed
        bool readable = false;                      ///< the file could be read (json null: a syntax error)
        std::string error;                          ///< the syntax error, with line and column
        int64_t size = -1, modified = 0;            ///< what the file was when parsed
    };

    SceneDocs() = default;
    ~SceneDocs();
    SceneDocs(const SceneDocs&) = delete;
    SceneDocs& operator=(const SceneDocs&) = delete;

    /// The document of this file, parsed now unless it was already.
    std::shared_ptr<const Doc> Get(const std::string& path);
    /// Parses these files ahead of need (the ones not parsed yet), on `workers` (none: not ahead).
    void Preload(std::vector<std::string> paths);
    Workers* workers = nullptr;
    /// Every scene and prefab file under the scenes folder.
    static std::vector<std::string> AllFiles();
    /// Files parsed so far.
    size_t Count() const;

    /// Which sprite and sound names the asset source folders hold, looked up once a name for every load (the
    /// loader checks each reference; main thread only).
    struct AssetNames {
        std::optional<bool> enabled; ///< the source folders are there at all
        std::map<std::string, bool, std::less<>> sprites, sounds;
    };
    AssetNames assetNames;
    /// After the files, Preload lists the asset source folders once: whether a sprite ("art/<name>.svg") or
    /// a sound ("sounds/<name>.<any>") is there, or nothing yet (the list is not done: look on disk).
    std::optional<bool> ListedSprite(const std::string& name) const;
    std::optional<bool> ListedSound(const std::string& name) const;

private:
    static std::shared_ptr<const Doc> Read(const std::string& path);
    bool Fresh(const Doc& doc, const std::string& path) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Doc>> docs_;
    std::vector<Workers::Ticket> jobs_; ///< Preload's
    bool listed_ = false;
    std::set<std::string, std::less<>> listedSprites_, listedSounds_;
};

/// Parses JSON text; a syntax error leaves the result null and says where, as "line L, column C: reason".
std::shared_ptr<const nlohmann::json> ParseSceneJson(std::string_view text, std::string& error);

} // namespace engine
