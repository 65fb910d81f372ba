// The scene loader: any scene file builds what it can (its components wake and play their first frames), reports
// the rest, and never crashes; the built objects are destroyed again.
#include <string>
#include <vector>

#include "ads/ServerCommunicator.h"
#include "engine/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frosting_fuzz::QuietLog();
    static auto* engine = [] {
        // a scene that brings the ad manager asks for its configuration: the loopback's closed port answers at
        // once, and no name is ever looked up (a lookup's thread is let go, not joined, and would count as a leak)
        OrvaneStudio::ServerCommunicator::SetLinkBase("http://127.0.0.1:9/");
        return new engine::Engine();
    }();
    std::vector<engine::SceneProblem> problems;
    engine::SceneLoader::LoadText(engine->world, frosting_fuzz::Text(data, size), "fuzz.json", &problems);
    // and starts it: its components' first frames (start, update, drawing's bookkeeping) with what was built
    for (int i = 0; i < 3; ++i)
        engine->Frame(engine::kFixedStep);
    engine->routines.StopAll();
    engine->tweens.KillAll();
    engine->world.Clear();
    return 0;
}
