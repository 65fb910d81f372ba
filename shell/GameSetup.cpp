/*
 * Applies the launch options to the engine and the shared state; a negative level leaves the
 * stored one unchanged.
 */
#include "shell/GameSetup.h"

#include "shell/GameManager1.h"

#include "engine/Engine.h"
#include "engine/platform/CommandLine.h"

void SetUpGame(engine::Engine& engine, const engine::AppOptions& options) {
    if (options.offline)
        engine.app.reachability = engine::NetworkReachability::NotReachable;
    if (options.level >= 0)
        GameManager1::Instance().level = options.level;
}
