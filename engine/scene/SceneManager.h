#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Engine;

/// How a scene was loaded.
enum class LoadSceneMode { Single, Additive };

/// The open scene.
struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int id = 0; ///< scene id of its objects (GameObject::SceneId)
};

/// The build list and scene switching. A load takes effect at the end of the frame it was asked in.
class SceneManager {
public:
    /// Builds a scene's objects into the world (scenes made in code; data scenes use the loader).
    using Builder = std::function<void(Engine&)>;

    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    /// A code-built scene under this name (takes precedence over data).
    void RegisterBuilder(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    /// Loads a scene from data by name; returns false when there is no such scene (set by the scene loader).
    std::function<bool(Engine&, const std::string& name)> dataLoader;

    /// Asks for a scene by name; unknown names log an error and load nothing.
    void Load(const std::string& name);
    void Load(int buildIndex);
    /// Unloads the open scene (except kept objects) and builds the asked one. Called at the end of a frame. A scene
    /// whose files have not arrived yet (Engine::parts) waits, its load still asked, until they are in.
    void ApplyPending(Engine& engine);

    const SceneInfo& Active() const { return active_; }

    /// Fired after a scene was built, with the scene and the load mode.
    Event<const SceneInfo&, LoadSceneMode> sceneLoaded;

private:
    std::vector<std::string> buildList_;
    std::map<std::string, Builder> builders_;
    std::optional<std::string> pending_;
    SceneInfo active_;
    int nextSceneId_ = 1;
    bool failReported_ = false;
};

} // namespace engine
