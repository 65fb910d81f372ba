// Scene switches of the game's build list: the logic time and the heap allocations of the frame that switches
// and of the frame after it (where the new scene's components start), headless, with the game's own set-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/platform/CommandLine.h"
#include "engine/scene/SceneLoader.h"
#include "shell/GameSetup.h"

using namespace engine;

namespace {

// Frames each scene runs before it is left again, so its routines and tweens are under way.
constexpr int kSettleFrames = 30;
// Real time the splash and the menu give the workers that read and decode ahead before a child opens a scene.
constexpr std::chrono::seconds kSplashRealTime{2};

void BM_SceneSwitch(benchmark::State& state) {
    std::vector<std::string> scenes = ReadBuildList();
    if (size_t(state.range(0)) >= scenes.size())
        return state.SkipWithError("no such scene in the build list");
    const std::string name = scenes[size_t(state.range(0))];
    state.SetLabel(name);
    EngineConfig config;
    config.headless = true;
    Engine e(config);
    AppOptions options;
    options.headless = true;
    options.offline = true;
    SetUpGame(e, options);
    e.Boot();
    // the splash plays a while before anything is asked of the scene files, sounds and shapes read ahead
    for (int i = 0; i < kSettleFrames; ++i) {
        e.Frame(kFixedStep);
        std::this_thread::sleep_for(std::chrono::microseconds(int(kFixedStep * 1e6)));
    }
    std::this_thread::sleep_for(kSplashRealTime);
    using Clock = std::chrono::steady_clock;
    std::vector<double> worst, switchFrames, startFrames;
    uint64_t allocs = 0;
    for (auto _ : state) {
        e.scenes.Load(name);
        uint64_t before = bench::AllocationCount();
        auto t0 = Clock::now();
        e.Frame(kFixedStep); // ends with the switch
        auto t1 = Clock::now();
        e.Frame(kFixedStep); // the new scene's Start calls
        auto t2 = Clock::now();
        allocs += bench::AllocationCount() - before;
        switchFrames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        startFrames.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        worst.push_back(std::max(switchFrames.back(), startFrames.back()));
        state.PauseTiming();
        for (int i = 0; i < kSettleFrames; ++i)
            e.Frame(kFixedStep);
        state.ResumeTiming();
    }
    // the first switch to the scene: nothing of it was built before (its file parsed ahead, its sounds decoded)
    state.counters["first_switch_ms"] = worst.front();
    std::sort(worst.begin(), worst.end());
    state.counters["slowest_frame_ms_min"] = worst.front();
    state.counters["slowest_frame_ms_median"] = worst[worst.size() / 2];
    // which of the two frames it is: the build (switch) or the new scene's Start calls
    std::sort(switchFrames.begin(), switchFrames.end());
    std::sort(startFrames.begin(), startFrames.end());
    state.counters["switch_frame_ms_median"] = switchFrames[switchFrames.size() / 2];
    state.counters["start_frame_ms_median"] = startFrames[startFrames.size() / 2];
    state.counters["allocs_per_switch"] = double(allocs) / double(state.iterations());
}
BENCHMARK(BM_SceneSwitch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
