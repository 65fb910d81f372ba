// Our tweens side by side with the tweeny library on the same work, in the same run: 10,000 tweens of three
// floats with back-out easing, each writing its target object's position, played forwards and back for ever.
// Timed on the thread's own CPU clock (a shared machine takes the core away now and then; that time belongs to
// neither).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr int kDurationMs = 1000;
constexpr int kStepMs = 16;

// The calling thread's CPU time.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

struct TweenyProp {
    tweeny::tween<float, float, float> tween;
    GameObject* target = nullptr;
};

// Seven rounds a side, interleaved (ours, theirs, theirs, ours, ...) so a burst of load on the shared machine
// falls on both; each side's best round is its figure, and the ratio is best against best.
constexpr int kRounds = 7;
constexpr int kFramesPerRound = 100;

void BM_TweensVsTweeny10k(benchmark::State& state) {
    Engine e;
    std::vector<TweenyProp> theirs;
    theirs.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Vec3 to{float(i % 100), float(i / 100), 1};
        GameObject* ours = e.world.Create("Ours");
        Tweens::LocalMove(ours, to, kDurationMs / 1000.0f).Ease(Ease::OutBack).Loops(-1, LoopType::Yoyo);
        GameObject* target = e.world.Create("Theirs");
        auto t = tweeny::from(0.0f, 0.0f, 0.0f).to(to.x, to.y, to.z).during(kDurationMs).via(tweeny::easing::backOut);
        theirs.push_back({std::move(t), target});
    }
    const float step = kStepMs / 1000.0f;
    e.time.Advance(step);
    e.tweens.Update(e.time); // our tweens start on the frame after the one they were made in

    auto oursRound = [&] {
        auto t0 = Clock::now();
        for (int f = 0; f < kFramesPerRound; ++f) {
            e.time.Advance(step);
            e.tweens.Update(e.time);
        }
        return Clock::now() - t0;
    };
    auto theirsRound = [&] {
        auto t0 = Clock::now();
        for (int f = 0; f < kFramesPerRound; ++f)
            for (auto& p : theirs) {
                const auto& v = p.tween.step(kStepMs);
                p.target->SetLocalPosition({v[0], v[1], v[2]});
                // forwards and back, as our yoyo loops do
                if (p.tween.direction() > 0 ? p.tween.progress() >= 1.0f : p.tween.progress() <= 0.0f)
                    p.tween.direction() > 0 ? p.tween.backward() : p.tween.forward();
            }
        return Clock::now() - t0;
    };
    Clock::duration oursBest = Clock::duration::max(), theirsBest = Clock::duration::max();
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            bool oursFirst = round % 2 == 0;
            auto a = oursFirst ? oursRound() : theirsRound();
            auto b = oursFirst ? theirsRound() : oursRound();
            oursBest = std::min(oursBest, oursFirst ? a : b);
            theirsBest = std::min(theirsBest, oursFirst ? b : a);
        }
    }
    benchmark::DoNotOptimize(theirs[1].target->LocalPosition());
    double updates = double(kFramesPerRound) * kTweens;
    double oursPerUs = updates / std::chrono::duration<double, std::micro>(oursBest).count();
    double theirsPerUs = updates / std::chrono::duration<double, std::micro>(theirsBest).count();
    state.counters["ours_per_us"] = oursPerUs;
    state.counters["tweeny_per_us"] = theirsPerUs;
    state.counters["ratio"] = oursPerUs / theirsPerUs;
}
BENCHMARK(BM_TweensVsTweeny10k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
