#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Workers.h"
#include "engine/scene/SceneDocs.h"

using engine::Workers;

namespace {

// The pool as the game has it: jobs on its threads, continuations on the main thread at Pump, in the order the
// jobs finished; waiting for a job nobody took runs it on the waiting thread (a job waiting for the jobs it
// posted cannot tie the pool up); a cancelled job never runs its continuation.
TEST(Workers, ThePoolRunsJobsBesideTheMainThreadAndTheirContinuationsAtPump) {
    auto pool = engine::MakePlatformWorkers();
    ASSERT_TRUE(pool->Threaded());
    const auto main = std::this_thread::get_id();
    std::atomic<int> ran{0};
    std::vector<int> continued;
    std::vector<Workers::Ticket> jobs;
    for (int i = 0; i < 40; ++i)
        jobs.push_back(pool->Post(
            [&, i] {
                // each job fans out and waits for its own pieces, as the atlas's first pages do
                std::vector<Workers::Ticket> pieces;
                for (int k = 0; k < 3; ++k)
                    pieces.push_back(pool->Post([&] { ran.fetch_add(1); }));
                for (auto& p : pieces)
                    pool->Wait(p);
                ran.fetch_add(1);
            },
            [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                continued.push_back(i);
            },
            i % 4 == 0 ? Workers::Lane::Low : Workers::Lane::Normal));
    std::atomic<bool> cancelledRan{false};
    auto cancelled = pool->Post([] {}, [&] { cancelledRan = true; });
    pool->Cancel(cancelled);
    EXPECT_TRUE(Workers::Done(cancelled));
    for (auto& job : jobs)
        pool->Wait(job);
    EXPECT_EQ(ran.load(), 40 * 4);
    EXPECT_TRUE(continued.empty()) << "continuations only run at Pump";
    pool->Pump();
    EXPECT_EQ(continued.size(), 40u);
    EXPECT_FALSE(cancelledRan);
    pool->Stop();
    auto late = pool->Post([&] { ran = -1; });
    EXPECT_TRUE(Workers::Done(late)) << "after Stop nothing runs";
    EXPECT_NE(ran.load(), -1);
}

// Without threads: the browser runs one job a frame (the normal lane first); tests run the jobs only when they ask.
TEST(Workers, WithoutThreadsTheJobsArePumpedWithTheFrames) {
    struct Case {
        Workers::Pumping pumping;
        std::vector<std::string> afterEachPump;
    };
    const Case cases[] = {
        {Workers::Pumping::OneAFrame, {"n1", "n1 n2", "n1 n2 l1", "n1 n2 l1"}},
        {Workers::Pumping::Stepped, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        Workers w(c.pumping);
        EXPECT_FALSE(w.Threaded());
        std::string done;
        auto mark = [&done](const char* name) {
            return [&done, name] { done += (done.empty() ? "" : " ") + std::string(name); };
        };
        w.Post(mark("l1"), {}, Workers::Lane::Low);
        w.Post(mark("n1"));
        w.Post(mark("n2"));
        for (const auto& expected : c.afterEachPump) {
            w.Pump();
            EXPECT_EQ(done, expected);
        }
        w.RunAll();
        EXPECT_EQ(done, "n1 n2 l1");
        auto waited = w.Post(mark("waited"), {}, Workers::Lane::Low);
        w.Wait(waited);
        EXPECT_EQ(done, "n1 n2 l1 waited") << "waiting for a job runs it";
    }
}

// The engine's subsystems posting to a pool: scene files parsed ahead, every sound decoded ahead, the picture
// shapes in the low lane, the analytics check, while the main thread plays frames (the sanitizer build runs it).
TEST(Workers, TheEngineDecodesAndParsesAheadOnThePoolWhileFramesRun) {
    engine::Platform platform;
    platform.workers = engine::MakePlatformWorkers();
    engine::Engine e(engine::EngineConfig{}, std::move(platform));
    e.shapes.aheadPause = std::chrono::milliseconds(0);
    e.Boot();
    for (int i = 0; i < 20; ++i)
        e.Frame(engine::kFixedStep); // the main thread asks for files and sounds the workers may be on
    e.shapes.StopDecoding();         // the low lane gives way to everything: its page is dropped, not waited out
    e.workers->RunAll();
    e.Frame(engine::kFixedStep);
    EXPECT_GE(e.sceneDocs.Count(), engine::SceneDocs::AllFiles().size());
    EXPECT_TRUE(e.sceneDocs.ListedSprite("splash/logo").has_value()) << "the asset folders were listed";
    EXPECT_TRUE(e.analytics.CheckDone());
}

} // namespace
