// Renderer figures: 2,000 sprites from one packed texture (draw calls, submission time, allocations), a scratch
// dab with its progress on the CPU and with its upload, each at two mask sizes, and the time from process start
// to the first frame offscreen.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/BenchSurface.h"
#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/platform/native/GlSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"

extern char** environ;

namespace {

using namespace engine;

using frosting_bench::kHeight;
using frosting_bench::kWidth;
using frosting_bench::Surface;

// Sprite names on page 0 of the built atlas; empty when there is none.
std::vector<std::string> PageZeroSprites() {
    std::vector<std::string> names;
    std::ifstream in(AssetsDir() + "/atlas.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sprites"))
        return names;
    for (const auto& [name, e] : doc["sprites"].items())
        if (e.value("page", -1) == 0)
            names.push_back(name);
    return names;
}

// CPU time of this thread (the machine is shared: time it spends elsewhere is not the renderer's).
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void AddCamera(Engine& e) {
    GameObject* cam = e.world.Create("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->Add<Camera>()->orthographicSize = 9.6f;
}

void BM_Draw2000Sprites(benchmark::State& state) {
    if (!Surface())
        return state.SkipWithError("no GL context");
    Renderer r;
    r.Init(AssetsDir());
    r.FinishLoading(); // every page up before the timing
    std::vector<std::string> names = PageZeroSprites();
    if (names.empty())
        return state.SkipWithError("no packed textures built");
    Engine e;
    e.SetScreenSize(kWidth, kHeight);
    AddCamera(e);
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = e.world.Create(std::string("S").append(std::to_string(i)));
        o->SetLocalPosition({e.random.Range(-5.4f, 5.4f), e.random.Range(-9.6f, 9.6f), 0});
        o->SetLocalEuler({0, 0, e.random.Range(0.0f, 360.0f)});
        auto* sr = o->Add<SpriteRenderer>();
        sr->sprite.name = names[size_t(i) % names.size()];
        sr->size = {0.8f, 0.8f};
        sr->sortingOrder = i % 7;
        sr->color = {1, 1, 1, 0.9f};
        sr->flipX = i % 2;
    }
    r.DrawFrame(e, kWidth, kHeight); // warm: vectors reach their size
    glFinish();
    uint64_t allocs = 0;
    double driver = 0, whole = 0;
    for (auto _ : state) {
        uint64_t before = bench::AllocationCount();
        double start = ThreadSeconds();
        r.DrawFrame(e, kWidth, kHeight);
        whole += ThreadSeconds() - start;
        allocs += bench::AllocationCount() - before;
        driver += r.LastStats().driverSeconds;
        state.PauseTiming();
        glFinish(); // the GPU's own work is not submission
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = r.LastStats().drawCalls;
    state.counters["quads"] = r.LastStats().quads;
    state.counters["allocsPerFrame"] = double(allocs) / double(state.iterations());
    // the frame's CPU time less that inside the draw calls' GL calls: the scene walk, sort and vertices
    state.counters["driver_ms"] = driver * 1e3 / double(state.iterations());
    state.counters["own_ms"] = (whole - driver) * 1e3 / double(state.iterations());
}
BENCHMARK(BM_Draw2000Sprites)->Unit(benchmark::kMillisecond);

// One dab on a card, then the frame that sends it to the GPU: only the dirty rectangle goes up.
void BM_ScratchDabUpload(benchmark::State& state) {
    if (!Surface())
        return state.SkipWithError("no GL context");
    Renderer r;
    r.Init(AssetsDir());
    r.FinishLoading(); // every page up before the timing
    std::vector<std::string> names = PageZeroSprites();
    Engine e;
    e.SetScreenSize(kWidth, kHeight);
    AddCamera(e);
    GameObject* o = e.world.Create("Card");
    auto* sr = o->Add<SpriteRenderer>();
    sr->sprite.name = names.empty() ? "" : names[0];
    sr->size = {5, 5};
    auto* card = o->Add<ScratchCard>();
    card->maskWidth = card->maskHeight = int(state.range(0));
    card->ResetMask();
    r.DrawFrame(e, kWidth, kHeight);
    glFinish();
    int side = int(state.range(0));
    float x = 20;
    for (auto _ : state) {
        card->Mask().Dab(x, float(side) * 0.5f, 12, 12, (int(x) / 7) % 2 == 0);
        benchmark::DoNotOptimize(card->Progress());
        r.DrawFrame(e, kWidth, kHeight);
        state.PauseTiming();
        glFinish();
        x += 7;
        if (x > float(side) - 20)
            x = 20;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScratchDabUpload)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The CPU side of rubbing: one dab of the same brush (12 texels across its radius) and the progress read after
// it, on a small and on a large mask. The cost follows the brush, so the two should be about equal.
void BM_ScratchDabAndProgress(benchmark::State& state) {
    ScratchMask mask;
    int side = int(state.range(0));
    mask.Resize(side, side, true);
    float x = 20;
    bool cover = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mask.Dab(x, float(side) * 0.5f, 12, 12, cover));
        benchmark::DoNotOptimize(mask.CoveredFraction());
        x += 7;
        if (x > float(side) - 20) {
            x = 20;
            cover = !cover; // the next pass changes texels again instead of finding them done
        }
    }
    mask.ClearDirty();
}
BENCHMARK(BM_ScratchDabAndProgress)->Arg(256)->Arg(2048)->Unit(benchmark::kNanosecond);

// The same through the card a child rubs: a round picture (only its opaque texels count), one dab from a world
// point, the progress notification and the progress read. The brush covers 12 texels of radius at both sizes.
void BM_ScratchCardRubShaped(benchmark::State& state) {
    Engine e;
    int side = int(state.range(0));
    std::vector<uint8_t> round(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = float(x) - float(side) * 0.5f, dy = float(y) - float(side) * 0.5f;
            round[size_t(y) * size_t(side) + size_t(x)] = dx * dx + dy * dy < float(side * side) * 0.2f ? 255 : 0;
        }
    e.shapes.Define("bench/round", side, side, std::move(round));
    GameObject* o = e.world.Create("Card");
    auto* sr = o->Add<SpriteRenderer>();
    sr->sprite.name = "bench/round";
    sr->size = {5, 5};
    auto* card = o->Add<ScratchCard>();
    card->maskWidth = card->maskHeight = side;
    card->brushRadius = 12.0f / float(side) * 5.0f;
    float heard = 0;
    card->progressChanged.Add([&](float p) { heard = p; });
    card->ResetMask();
    // the dabs sweep the whole card row by row before it is covered again, so the refill costs the same share
    // of a dab at both sizes
    const float step = 7.0f / float(side) * 5.0f;
    float x = -2.5f, y = -2.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(card->RubAt({x, y}));
        benchmark::DoNotOptimize(card->Progress());
        if ((x += step) > 2.5f) {
            x = -2.5f;
            if ((y += step) > 2.5f) {
                y = -2.5f;
                card->Fill();
            }
        }
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_ScratchCardRubShaped)->Arg(256)->Arg(2048)->Unit(benchmark::kNanosecond);

// Wall time of `frosting --headless --seconds 0 --screenshot FILE`: start, boot, offscreen context, assets,
// first frame, PNG written, exit. An upper bound of "start to first frame".
void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
    std::string exe = std::string(FROSTING_DATA_DIR) + "/../frosting";
    std::string shot = "/tmp/frosting_bench_first_frame.png";
    std::vector<std::string> args = {exe, "--headless", "--seconds", "0", "--screenshot", shot};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return state.SkipWithError("cannot start the game binary");
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the game failed");
    }
    std::remove(shot.c_str());
}
BENCHMARK(BM_StartToFirstFrameOffscreen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// From starting the game's process to its window's first frame on the screen, under SDL's offscreen video
// driver: the time until the game says "First frame drawn" (stderr, read through a pipe as it comes).
void BM_StartToFirstFrameWindow(benchmark::State& state) {
    std::string exe = std::string(FROSTING_DATA_DIR) + "/../frosting";
    std::string prefs = "/tmp/frosting_bench_first_frame_prefs.json";
    std::vector<std::string> args = {exe, "--seconds", "0", "--offline", "--prefs", prefs};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SDL_VIDEODRIVER=", 0) != 0)
            env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<double> times;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0)
            return state.SkipWithError("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t pid = 0;
        auto start = std::chrono::steady_clock::now();
        int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            return state.SkipWithError("cannot start the game binary");
        }
        std::string seen;
        char buf[4096];
        double at = -1;
        for (ssize_t n; at < 0 && (n = read(fds[0], buf, sizeof buf)) > 0;) {
            seen.append(buf, size_t(n));
            if (seen.find("First frame drawn") != std::string::npos)
                at = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (at < 0)
            return state.SkipWithError("the game drew no frame");
        times.push_back(at);
        state.SetIterationTime(at / 1e3);
    }
    std::sort(times.begin(), times.end());
    state.counters["first_frame_ms_min"] = times.front();
    state.counters["first_frame_ms_median"] = times[times.size() / 2];
    state.counters["first_frame_ms_max"] = times.back();
    std::remove(prefs.c_str());
}
BENCHMARK(BM_StartToFirstFrameWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
