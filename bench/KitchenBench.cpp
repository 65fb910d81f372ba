#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "shell/GameManager1.h"

using namespace engine;

namespace {

/// The kitchen scene opened on a fresh cake run, its grating props arrived.
struct Kitchen {
    Engine e;
    Kitchen() {
        GameManager1::Instance().ResetForNewRun();
        e.scenes.Load("CakeGamePlay");
        e.scenes.ApplyPending(e);
        e.RunFor(2.0);
    }
    void Down(Vec2 w) {
        Vec2 p = InjectPointForWorld(e, w);
        e.input.PointerDown(kMousePointerId, p.x, p.y);
    }
    void Move(Vec2 w) {
        Vec2 p = InjectPointForWorld(e, w);
        e.input.PointerMove(kMousePointerId, p.x, p.y);
    }
    void Up(Vec2 w) {
        Vec2 p = InjectPointForWorld(e, w);
        e.input.PointerUp(kMousePointerId, p.x, p.y);
    }
};

constexpr Vec2 kCheese{0, 1.3f};

// Logic time of every frame of a whole grating stage played by strokes (scene load and bring-in excluded):
// the slowest frame and the median, over a run of 6 strokes and the finish.
void BM_KitchenGratingFrameLogic(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        Kitchen k;
        frames.clear();
        state.ResumeTiming();
        auto frame = [&] {
            auto t0 = std::chrono::steady_clock::now();
            k.e.Frame(kFixedStep);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        };
        for (int stroke = 0; stroke < 6; ++stroke) {
            k.Down(kCheese);
            frame();
            for (int i = 1; i <= 24; ++i) {
                k.Move({0, kCheese.y - 5.4f * float(i) / 24});
                frame();
            }
            k.Up({0, kCheese.y - 5.4f});
            for (int i = 0; i < 20; ++i)
                frame();
        }
        for (int i = 0; i < 120; ++i)
            frame();
        state.counters["shreds"] = double(k.e.world.FindPath("Scene1/Plate/Pile")->ChildCount());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["max_frame_ms"] = frames.back();
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    state.counters["frames"] = double(frames.size());
}
BENCHMARK(BM_KitchenGratingFrameLogic)->Unit(benchmark::kMillisecond)->Iterations(5);

// Steady play of the grating stage: the cheese held and moved about on the grater (no stroke counted), the
// grater shaking; allocations per frame.
void BM_KitchenGratingSteadyAllocations(benchmark::State& state) {
    Kitchen k;
    k.Down(kCheese);
    k.e.Frame(kFixedStep);
    int i = 0;
    auto wiggle = [&] {
        float t = float(i++ % 60) / 60.0f;
        k.Move({0.8f * (t - 0.5f), kCheese.y - 2.0f * t});
        k.e.Frame(kFixedStep);
    };
    for (int n = 0; n < 240; ++n)
        wiggle();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        wiggle();
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount() - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_KitchenGratingSteadyAllocations)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

constexpr std::chrono::seconds kSplashRealTime{2};

// Logic time of every frame of the whole kitchen played by its shipped script from a fresh start (splash, menu,
// grating, batter, mixer, oven, cream, cream mixer, the layer cake brought in): the slowest frame and the median.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void BM_KitchenWholeRunFrameLogic(benchmark::State& state) {
    std::vector<double> frames, cpuFrames;
    for (auto _ : state) {
        state.PauseTiming();
        GameManager1::Instance().ResetForNewRun();
        auto e = std::make_unique<Engine>();
        e->Boot();
        // in play the splash and the menu take seconds of real time, which the decode-ahead workers use: give
        // them that time here too, where the game's seconds pass in milliseconds
        std::this_thread::sleep_for(kSplashRealTime);
        std::string error;
        if (!StartInputScript(*e, ScenesDir() + "/CakeGamePlay.script", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames.clear();
        cpuFrames.clear();
        state.ResumeTiming();
        for (int f = 0; f < 125 * 60; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = ThreadCpuMs();
            e->Frame(kFixedStep);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            double cpu = ThreadCpuMs() - c0;
            frames.push_back(ms);
            cpuFrames.push_back(cpu);
            if (getenv("KB_SLOW") && ms > 1.0)
                fprintf(stderr, "slow frame %.3f ms (%.3f ms on the CPU) at %.3f (%s)\n", ms, cpu, e->time.gameTime,
                        e->scenes.Active().name.c_str());
        }
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["max_frame_ms"] = frames.back();
    state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    // the same on the thread's CPU clock: a frame the busy machine took the core from is not counted long
    std::sort(cpuFrames.begin(), cpuFrames.end());
    state.counters["max_frame_cpu_ms"] = cpuFrames.back();
}
BENCHMARK(BM_KitchenWholeRunFrameLogic)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
