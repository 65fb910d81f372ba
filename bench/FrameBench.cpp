#include <benchmark/benchmark.h>

#include <climits>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

extern char** environ;

using namespace engine;

namespace {

/// A prop that bobs forever: a routine moving it up and down with fresh tweens, beside a rocking tween.
struct Bobber : ComponentT<Bobber> {
    static constexpr const char* kTypeName = "BenchBobber";
    int arrivals = 0;
    void Start() override {
        Tweens::Rotate(&gameObject(), {0, 0, 10}, 0.4f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo).Id("Rock");
        StartRoutine(Bob());
    }
    Routine Bob() {
        for (;;) {
            Tweens::LocalMoveY(&gameObject(), 1, 0.25f).Ease(Ease::OutBack).OnComplete([this] { ++arrivals; });
            co_await Wait(0.3);
            Tweens::Scale(&gameObject(), 0.85f, 0.2f).Delay(0.05f);
            co_await Wait(0.3);
            Tweens::LocalMoveY(&gameObject(), 0, 0.25f);
            co_await Wait(0.3);
        }
    }
};

// Whole frames of 1,000 objects, each with a routine and up to three tweens made and finished all the time.
void BM_SteadyStateFrameAllocations(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 1000; ++i)
        e.world.Create("Prop")->Add<Bobber>();
    for (int i = 0; i < 240; ++i)
        e.Frame(kFixedStep); // pools and lists reach their working size
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        e.Frame(kFixedStep);
    uint64_t allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
    state.counters["routines"] = double(e.routines.Count());
    state.counters["tweens"] = double(e.tweens.ActiveCount());
}
BENCHMARK(BM_SteadyStateFrameAllocations)->Unit(benchmark::kMicrosecond);

// Peak resident memory of the game binary running 30 s of game time headless (next to this benchmark binary).
void BM_HeadlessRun30sPeakMemory(benchmark::State& state) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("cannot find the benchmark binary");
        return;
    }
    self[n] = 0;
    std::string game = std::string(self).substr(0, std::string(self).rfind('/')) + "/frosting";
    if (access(game.c_str(), X_OK) != 0) {
        state.SkipWithError("the game binary is not built next to the benchmarks");
        return;
    }
    long peakKb = 0;
    int exitCode = 0;
    for (auto _ : state) {
        char* argv[] = {game.data(), const_cast<char*>("--headless"), const_cast<char*>("--seconds"),
                        const_cast<char*>("30"), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, game.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        peakKb = usage.ru_maxrss;
    }
    if (exitCode != 0)
        state.SkipWithError("the headless run failed");
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_HeadlessRun30sPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
