#include "shell/GameSetup.h"

#include "engine/Engine.h"
#include "engine/platform/CommandLine.h"
#include "engine/scene/SceneLoader.h"

void SetUpGame(engine::Engine& engine, const engine::AppOptions& options) {
    engine::InstallSceneData(engine.scenes);
    if (options.offline)
        engine.app.reachability = engine::NetworkReachability::NotReachable;
}
