/*
 * Turns scene requests into one swap of the world's objects. Both Load overloads only check the
 * request and store a name in pending_, so nothing is destroyed while the caller still runs, and
 * the last valid request before the swap wins. ApplyPending then waits for the scene's files,
 * destroys the old scene, builds the new one and fires sceneLoaded.
 */
#include "engine/scene/SceneManager.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// A name listed twice gives its first position: in {"A", "B", "A"}, "A" is 0.
int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name)
            return int(i);
    return -1;
}

void SceneManager::Load(const std::string& name) {
    if (BuildIndexOf(name) < 0 && !builders_.count(name)) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return;
    }
    pending_ = name;
}

void SceneManager::Load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error("Scene index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pending_ = buildList_[size_t(buildIndex)];
}

void SceneManager::ApplyPending(Engine& engine) {
    if (!pending_)
        return;
    // a scene whose files are still on their way is built once they are in; the screen asking for it plays on
    if (engine.parts.scene) {
        AssetState state = engine.parts.scene(*pending_);
        if (state == AssetState::Failed && !failReported_ && engine.parts.failed) {
            failReported_ = true;
            engine.parts.failed();
        }
        // Returning with pending_ still set makes the next call ask for the state again.
        if (state != AssetState::Ready)
            return;
    }
    std::string name = std::move(*pending_);
    // Cleared before the build, so a Load made by a builder or a sceneLoaded handler survives for
    // the next call.
    pending_.reset();
    World& world = engine.world;
    world.DestroyScene(active_.id);
    active_ = {name, BuildIndexOf(name), nextSceneId_++};
    // The new id must be current before building, since loaded objects join the world's current
    // scene.
    world.SetCurrentSceneId(active_.id);
    world.BeginBuild();
    bool ok = false;
    if (auto it = builders_.find(name); it != builders_.end()) {
        it->second(engine);
        ok = true;
    } else if (dataLoader) {
        ok = dataLoader(engine, name);
    }
    world.EndBuild();
    if (!ok)
        Log::Error("Scene '" + name + "' could not be built");
    Log::Info("Loaded scene " + name);
    sceneLoaded(active_, LoadSceneMode::Single);
}

} // namespace engine
