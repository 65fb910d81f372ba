// The ad layer's cost per frame: the simulated networks' frame (clock, due events) and the layer drawn over an
// empty scene, with nothing on screen, with a banner and the rectangle, and with a banner under a rewarded video.
// The difference to the first row is what the ads add; allocations are counted per frame in steady state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "bench/BenchSurface.h"
#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/platform/native/GlSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;
using Sim = AdSimulator;

using frosting_bench::kHeight;
using frosting_bench::kWidth;
using frosting_bench::Surface;

/// What is on screen: 0 nothing, 1 a banner and the rectangle, 2 a banner under a rewarded video.
void PutAdsUp(Engine& e, int what) {
    if (what == 0)
        return;
    e.ads.headless = false; // the video stays up for the whole run
    e.ads.videoLength = 1e9;
    Sim::LoadAnswer fill;
    fill.delay = 0;
    for (int f = 0; f < Sim::kFormats; ++f)
        e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format(f), fill);
    e.ads.Initialize([] {});
    e.RunFor(0.5);
    AdObjectId banner = e.ads.CreateBannerView("b", AdSizeDp::AnchoredAdaptive(), AdViewPosition::Bottom);
    e.ads.LoadBanner(banner, {});
    if (what == 1) {
        AdObjectId rect = e.ads.CreateBannerView("m", AdSizeDp::MediumRectangle(), AdViewPosition::Top);
        e.ads.LoadBanner(rect, {});
    } else {
        AdObjectId ad = 0;
        e.ads.LoadFullScreen(FullScreenFormat::Rewarded, "r", {}, [&](AdObjectId got, const auto&) { ad = got; });
        e.RunFor(0.1);
        e.ads.ShowFullScreen(ad, [] {});
    }
    e.RunFor(0.2);
}

void BM_AdLayerFrame(benchmark::State& state) {
    if (!Surface())
        return state.SkipWithError("no GL context");
    Renderer r;
    r.Init(AssetsDir());
    Engine e;
    e.SetScreenSize(kWidth, kHeight);
    GameObject* cam = e.world.Create("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->Add<Camera>()->orthographicSize = 9.6f;
    PutAdsUp(e, int(state.range(0)));
    for (int i = 0; i < 10; ++i) { // warm: buffers reach their size
        e.ads.Frame(kFixedStep);
        r.DrawFrame(e, kWidth, kHeight);
    }
    glFinish();
    uint64_t allocs = 0;
    double cpu = 0;
    for (auto _ : state) {
        uint64_t before = bench::AllocationCount();
        auto start = std::chrono::steady_clock::now();
        e.ads.Frame(kFixedStep);
        bool taken = e.ads.PressAt({270, 480}, kWidth, kHeight); // the press test every down makes
        benchmark::DoNotOptimize(taken);
        r.DrawFrame(e, kWidth, kHeight);
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocs += bench::AllocationCount() - before;
        state.PauseTiming();
        glFinish(); // the GPU's own work is not the frame's CPU cost
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = cpu * 1e3 / double(state.iterations());
    state.counters["allocsPerFrame"] = double(allocs) / double(state.iterations());
    state.counters["quads"] = r.LastStats().quads;
}
BENCHMARK(BM_AdLayerFrame)->DenseRange(0, 2)->Iterations(2000)->Unit(benchmark::kMicrosecond);

/// The networks' frame alone with ads on screen and nothing due: what every frame pays without drawing.
void BM_AdSimFrameSteady(benchmark::State& state) {
    Engine e;
    PutAdsUp(e, 1);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        e.ads.Frame(kFixedStep);
    state.counters["allocsPerFrame"] = double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_AdSimFrameSteady)->Unit(benchmark::kNanosecond);

} // namespace
