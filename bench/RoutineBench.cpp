/*
 * Times one resume pass over 10,000 coroutines parked on short waits, stepping the clock and the
 * scheduler directly so that the rest of a frame stays out of the figure.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr int kRoutines = 10000;

Routine WaitForever(int* resumes) {
    for (;;) {
        co_await Wait(1.0 / 60.0);
        ++*resumes;
    }
}

// One frame resuming 10,000 routines whose one-frame waits are over.
void BM_RoutineResume10k(benchmark::State& state) {
    Engine e;
    GameObject* owner = e.world.Create("Owner");
    int resumes = 0;
    for (int i = 0; i < kRoutines; ++i)
        e.routines.Start(WaitForever(&resumes), owner->Id());
    for (auto _ : state) {
        e.time.Advance(kFixedStep);
        e.routines.Resume(e.time.gameTime, e.time.realTime, e.time.frameCount);
    }
    // Each pass has to wake each routine exactly once, so 3 iterations must give 30,000 resumes;
    // otherwise the rates below would count work not done.
    if (resumes != kRoutines * int(state.iterations()))
        state.SkipWithError("not every routine resumed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kRoutines);
    state.counters["resumes_per_us"] =
        benchmark::Counter(double(state.iterations()) * kRoutines / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineResume10k)->Unit(benchmark::kMicrosecond);

} // namespace
