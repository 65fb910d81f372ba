/*
 * Takes the engine's analytics through its dependency check and reads what comes out, in the
 * captured log or in an event file. Each test starts the check, lets the workers finish it and
 * runs one frame to have the result reported, and that order decides which events pass. Events go
 * through static AnalyticsEvents calls that are handed no engine, so a test keeps its engine alive
 * while it sends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "shell/AnalyticsEvents.h"

using engine::DependencyStatus;

namespace {
// The check to its end, and the frame that reports it.
void WaitForCheck(engine::Engine& e) {
    e.workers->RunAll();
    e.Frame(engine::kFixedStep);
}
// An engine whose check runs on a worker thread, as in the game.
std::unique_ptr<engine::Engine> Threaded() {
    engine::Platform platform;
    platform.workers = engine::MakePlatformWorkers();
    return std::make_unique<engine::Engine>(engine::EngineConfig{}, std::move(platform));
}
} // namespace

TEST(Analytics, EventsBeforeTheCheckAreDroppedAndLaterOnesForwardedWithTheirParameter) {
    auto threaded = Threaded();
    engine::Engine& e = *threaded;
    engine::LogCapture log;
    std::atomic<bool> release{false};
    // The check spins until release is set, so it cannot end before the early event and the
    // not-ready expectation have run.
    e.analytics.dependencyCheck = [&] {
        while (!release)
            std::this_thread::yield();
        return DependencyStatus::Available;
    };
    e.analytics.CheckAndFixDependenciesAsync();
    AnalyticsEvents::LogEvent("making_0_start", "making_0_start", "started");
    e.Frame(engine::kFixedStep);
    EXPECT_FALSE(e.analytics.IsReady());
    // Must come before WaitForCheck: RunAll waits for the check and the check waits for this flag,
    // so the other order would hang.
    release = true;
    WaitForCheck(e);
    EXPECT_TRUE(e.analytics.IsReady());
    AnalyticsEvents::LogEvent("making_0_end", "making_0_end", "completed");
    AnalyticsEvents::LogEvent("doll_end");
    // Looked for after the check has succeeded, so an event held back and sent late would be
    // caught as well.
    ASSERT_FALSE(log.Contains("analytics making_0_start making_0_start=started"));
    EXPECT_TRUE(log.Contains("analytics making_0_end making_0_end=completed"));
    EXPECT_TRUE(log.Contains("analytics doll_end"));
}

TEST(Analytics, AFailedCheckWritesOneErrorLineAndSilencesEveryLaterEvent) {
    engine::Engine e;
    engine::LogCapture log;
    e.analytics.dependencyCheck = [] { return DependencyStatus::UnavailableMissing; };
    e.analytics.CheckAndFixDependenciesAsync();
    WaitForCheck(e);
    e.analytics.CheckAndFixDependenciesAsync(); // once per run
    for (int i = 0; i < 3; ++i)
        e.Frame(engine::kFixedStep);
    AnalyticsEvents::LogEvent("making_1_start", "making_1_start", "started");
    int errors = 0;
    // Whole lines are compared, and each match adds 1, so a second report in the extra frames
    // above would make the count 2.
    for (const auto& l : log.Lines())
        errors += l == "Could not resolve all Firebase dependencies: UnavailableMissing";
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(log.Contains("analytics making_1_start making_1_start=started"));
}

// the check finishes on its worker while the main thread keeps sending: the sanitizer build runs this too
TEST(Analytics, ACheckFinishingOnItsWorkerWhileEventsAreSentIsClean) {
    auto threaded = Threaded();
    engine::Engine& e = *threaded;
    engine::LogCapture log;
    e.analytics.dependencyCheck = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return DependencyStatus::Available;
    };
    e.analytics.CheckAndFixDependenciesAsync();
    int sent = 0;
    // No frame runs inside this loop, so the cap ends it should readiness need the frame in
    // WaitForCheck.
    while (!e.analytics.IsReady() && sent < 200000) {
        AnalyticsEvents::LogEvent("tick", "n", std::to_string(sent));
        ++sent;
    }
    WaitForCheck(e);
    AnalyticsEvents::LogEvent("tick", "n", "last");
    EXPECT_TRUE(log.Contains("analytics tick n=last"));
}

TEST(Analytics, TheEventFileHoldsOneJsonObjectPerEventWithTheGameTime) {
    std::string path = ::testing::TempDir() + "frosting_analytics.jsonl";
    {
        // The inner block destroys the engine before the file is read back, so the read does not
        // depend on when lines are flushed.
        engine::Engine e;
        ASSERT_TRUE(e.analytics.OpenFile(path));
        e.analytics.CheckAndFixDependenciesAsync();
        WaitForCheck(e);
        e.RunFor(0.5);
        AnalyticsEvents::LogEvent("making_2_start", "making_2_start", "started");
        AnalyticsEvents::LogEvent("doll_end");
    }
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> events;
    while (std::getline(in, line))
        events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "making_2_start");
    EXPECT_EQ(events[0]["params"]["making_2_start"], "started");
    // One frame in WaitForCheck plus the half second of RunFor gives about 0.517; the tolerance is
    // a little over one frame.
    EXPECT_NEAR(events[0]["time"].get<double>(), 0.5 + 1.0 / 60, 0.02);
    EXPECT_EQ(events[1]["event"], "doll_end");
    EXPECT_TRUE(events[1]["params"].empty());
}
