/*
 * Measures the tween system alone, by advancing the clock and calling its update directly instead
 * of running whole frames. Two benchmarks keep endless tweens running, on root objects and on
 * children of a scaled parent, so the load stays constant. The third creates and finishes a full
 * batch each round and counts heap allocations.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;

std::vector<GameObject*> MakeObjects(Engine& e, int n) {
    std::vector<GameObject*> objs;
    objs.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        objs.push_back(e.world.Create("T"));
    return objs;
}

// One frame of 10,000 position tweens running at once (each loops forever, so none ends during the run).
void BM_TweenUpdate10kPositions(benchmark::State& state) {
    Engine e;
    auto objs = MakeObjects(e, kTweens);
    // Targets form a grid 100 wide: object 1234 heads for (34, 12).
    for (int i = 0; i < kTweens; ++i)
        Tweens::Move(objs[size_t(i)], {float(i % 100), float(i / 100), 0}, 1.0f).Loops(-1, LoopType::Yoyo);
    for (auto _ : state) {
        e.time.Advance(kFixedStep);
        e.tweens.Update(e.time);
    }
    benchmark::DoNotOptimize(objs[0]->Position());
    state.SetItemsProcessed(int64_t(state.iterations()) * kTweens);
    // Dividing by 1e6 turns the per-second rate into one per microsecond: 10,000 tweens in 500 us
    // gives 20.
    state.counters["tween_updates_per_us"] =
        benchmark::Counter(double(state.iterations()) * kTweens / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TweenUpdate10kPositions)->Unit(benchmark::kMicrosecond);

// The same with x-only tweens of children: the world placement goes through the parent's matrix.
void BM_TweenUpdate10kChildMoveX(benchmark::State& state) {
    Engine e;
    GameObject* root = e.world.Create("Root");
    // A scale other than 1 makes world x and local x differ for the children.
    root->SetLocalScale({2, 2, 1});
    std::vector<GameObject*> objs;
    for (int i = 0; i < kTweens; ++i)
        objs.push_back(e.world.Create("T", root));
    for (int i = 0; i < kTweens; ++i)
        Tweens::MoveX(objs[size_t(i)], float(i % 100), 1.0f).Loops(-1, LoopType::Yoyo);
    for (auto _ : state) {
        e.time.Advance(kFixedStep);
        e.tweens.Update(e.time);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTweens);
    state.counters["tween_updates_per_us"] =
        benchmark::Counter(double(state.iterations()) * kTweens / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TweenUpdate10kChildMoveX)->Unit(benchmark::kMicrosecond);

// Making 10,000 tweens with a completion call and running the frame that completes them all.
void BM_TweenCreateAndComplete10k(benchmark::State& state) {
    Engine e;
    auto objs = MakeObjects(e, kTweens);
    int completed = 0;
    auto round = [&] {
        for (int i = 0; i < kTweens; ++i)
            Tweens::MoveX(objs[size_t(i)], 1, 0.0f).Ease(Ease::OutBack).Id("bench").OnComplete([&completed] {
                ++completed;
            });
        e.time.Advance(kFixedStep);
        e.tweens.Update(e.time);
    };
    // Has to run before the allocation baseline is read, or the pool's first growth would be
    // charged to the timed rounds.
    round(); // grows the pool once
    uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state)
        round();
    uint64_t allocs = bench::AllocationCount() - allocsBefore;
    // The extra 1 is the warm-up round, which shares the counter: 5 iterations expect 60,000
    // completions.
    if (completed != kTweens * int(state.iterations() + 1))
        state.SkipWithError("tweens did not complete");
    state.SetItemsProcessed(int64_t(state.iterations()) * kTweens);
    state.counters["allocs_per_round"] = double(allocs) / double(state.iterations());
    // Inverting a rate counted in billions of tweens per second leaves nanoseconds per tween:
    // 10,000 in 1 ms is 0.01, which inverts to 100.
    state.counters["ns_per_tween"] = benchmark::Counter(double(state.iterations()) * kTweens * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenCreateAndComplete10k)->Unit(benchmark::kMicrosecond);

} // namespace
