/*
 * Changes scene by storing the destination in the shared GameManager1 before requesting Loading,
 * which reads it.
 */
#include "shell/Routing.h"

#include "engine/Engine.h"
#include "shell/GameManager1.h"
#include "shell/PrefKeys.h"
#include "shell/SceneNames.h"

namespace Routing {

void GoThroughLoading(const std::string& destinationCode) {
    GameManager1::Instance().sceneSave = destinationCode;
    engine::Engine::Get().scenes.Load(SceneNames::Loading);
}

} // namespace Routing
