#include "shell/GameSetup.h"

#include "engine/Engine.h"
#include "engine/platform/CommandLine.h"

void SetUpGame(engine::Engine& engine, const engine::AppOptions& options) {
    (void)options;
    // placeholder first scene until the splash lands
    engine.scenes.SetBuildList({"Splash"});
    engine.scenes.RegisterBuilder("Splash", [](engine::Engine& e) { e.world.Create("Splash"); });
}
