/*
 * Runs routines inside a real Engine at a fixed step and checks the exact frame on which they
 * resume, the order they resume in and when they end. The coroutines at the top record frame
 * numbers, tags or resume counts through pointers into the test's own variables. The tests start
 * them on a component with StartRoutine, advance time with Frame or RunFor, and compare what was
 * recorded. At 60 frames a second a time turns into a frame number by multiplying by 60, which is
 * how the expected numbers are worked out.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

struct Host : ComponentT<Host> {
    static constexpr const char* kTypeName = "Host";
};

/// Sets a flag when the routine's frame is destroyed, so a test can see it was not leaked.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Reads the current engine through Engine::Get, so a coroutine can note its frame without being
// handed the test's Engine.
uint64_t FrameNow() {
    return Engine::Get().time.frameCount;
}

// Notes the frame once before the first wait and once after each of the five waits, so a full run
// leaves six entries.
Routine StepList(std::vector<uint64_t>* frames) {
    // the kitchen's habit: do a step, wait, do the next
    frames->push_back(FrameNow());
    co_await Wait(0.5);
    frames->push_back(FrameNow());
    co_await Wait(0.5);
    frames->push_back(FrameNow());
    co_await Wait(0.5);
    frames->push_back(FrameNow());
    co_await Wait(0.5);
    frames->push_back(FrameNow());
    // The odd length shows that waits are measured, not counted: 0.6 s is 36 frames, so a step at
    // frame 120 is followed by one at 156.
    co_await Wait(0.6);
    frames->push_back(FrameNow());
}

// The flag picks the clock: WaitReal follows unscaled time and goes on while timeScale is 0, Wait
// follows game time and does not.
Routine WaitThenMark(double seconds, bool real, std::vector<uint64_t>* frames) {
    if (real)
        co_await WaitReal(seconds);
    else
        co_await Wait(seconds);
    frames->push_back(FrameNow());
}

// Adds its tag after each quarter second, so several of these sharing one list show the order in
// which they were resumed.
Routine Tagged(int tag, int rounds, std::vector<int>* order) {
    for (int i = 0; i < rounds; ++i) {
        co_await Wait(0.25);
        order->push_back(tag);
    }
}

// Has no end of its own, so the guard's destructor can run only when the suspended coroutine's
// frame is destroyed from outside.
Routine Guarded(bool* destroyed, int* resumes) {
    FrameGuard guard{destroyed};
    for (;;) {
        co_await NextFrame();
        ++*resumes;
    }
}

// Waits a frame before throwing, so the error comes out of a later resume and not out of the
// StartRoutine call.
Routine Throws(bool* after) {
    co_await NextFrame();
    throw std::runtime_error("oven on fire");
    *after = true;
}

// The lambda copies the pointer, not the flag, so each poll sees the value the test has set by
// then.
Routine UntilFlag(const bool* flag, std::vector<uint64_t>* frames) {
    co_await WaitUntil([flag] { return *flag; });
    frames->push_back(FrameNow());
}

struct StepHost : ComponentT<StepHost> {
    static constexpr const char* kTypeName = "StepHost";
    std::vector<uint64_t>* frames = nullptr;
    // The scene builder sets frames after Add has returned, so this relies on Awake running later
    // than that; a null list would be written to otherwise.
    void Awake() override { StartRoutine(StepList(frames)); }
};

} // namespace

TEST(Routines, StepListStartedAtLoadLandsOnExactFrames) {
    // steps at 0.5, 1.0, 1.5, 2.0 and 2.6 s of a routine started while the scene loads, at 60 frames a second
    Engine e;
    std::vector<uint64_t> frames;
    e.scenes.SetBuildList({"Kitchen"});
    e.scenes.RegisterBuilder("Kitchen",
                             [&](Engine& en) { en.world.Create("Scene2")->Add<StepHost>()->frames = &frames; });
    e.Boot();
    e.RunFor(3.0);
    // The 0 comes from the step run during the load, before a frame was counted; the last is 2.6 *
    // 60 = 156.
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 30, 60, 90, 120, 156}));
}

TEST(Routines, WaitResumesOnFirstFrameAtOrAfterItsTime) {
    struct Case {
        double seconds;
        uint64_t frame;
    };
    // started in frame 1 (game time 1/60): a wait ends on frame 1 + ceil(d * 60)
    const Case cases[] = {{0.0, 2}, {1.0 / 60, 2}, {0.01, 2}, {0.02, 3}, {0.5, 31}, {0.51, 32}, {1.0, 61}};
    // 0.51 s is 30.6 frames, rounded up to 31, so it ends on frame 32. A wait of 0 is the
    // exception to the formula: it still gives up the current frame and resumes on 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Engine e;
        Host* h = e.world.Create("H")->Add<Host>();
        std::vector<uint64_t> frames;
        e.Frame(kFixedStep);
        h->StartRoutine(WaitThenMark(c.seconds, false, &frames));
        e.RunFor(1.5);
        EXPECT_EQ(frames, (std::vector<uint64_t>{c.frame}));
    }
}

TEST(Routines, TimeScaleZeroFreezesGameWaitsOnly) {
    Engine e;
    Host* h = e.world.Create("H")->Add<Host>();
    std::vector<uint64_t> game, real;
    // Both waits begin at time 0 with the same length, so the clock they follow is the only
    // difference between them.
    h->StartRoutine(WaitThenMark(1.0, false, &game));
    h->StartRoutine(WaitThenMark(1.0, true, &real));
    e.time.timeScale = 0;
    e.RunFor(2.0);
    EXPECT_EQ(e.time.deltaTime, 0.0f);
    EXPECT_EQ(e.time.unscaledDelta, kFixedStep);
    EXPECT_EQ(e.time.gameTime, 0.0);
    EXPECT_EQ(e.time.frameCount, 120u);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real, (std::vector<uint64_t>{60}));
    e.time.timeScale = 0.5f; // half speed: the second of game time takes two
    e.RunFor(2.0);
    // The 120 frozen frames add nothing; the next 120 add 1/120 s each, which makes the full
    // second at frame 240.
    EXPECT_EQ(game, (std::vector<uint64_t>{240}));
}

TEST(Routines, SeveralResumeInStartOrder) {
    Engine e;
    Host* a = e.world.Create("A")->Add<Host>();
    Host* b = e.world.Create("B")->Add<Host>();
    std::vector<int> order;
    // Started as b, a, b although a was created first, so the expected order can't come from
    // creation order or from grouping by owner.
    b->StartRoutine(Tagged(1, 3, &order));
    a->StartRoutine(Tagged(2, 3, &order));
    b->StartRoutine(Tagged(3, 3, &order));
    e.RunFor(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(e.routines.Count(), 0u); // finished routines are gone
}

TEST(Routines, DieWithTheirOwnerAndNeverResumeAfterDestroy) {
    enum class Kill { Object, Parent, Component, SceneLeft };
    for (Kill kill : {Kill::Object, Kill::Parent, Kill::Component, Kill::SceneLeft}) {
        SCOPED_TRACE(int(kill));
        Engine e;
        Host* h = nullptr;
        e.scenes.SetBuildList({"One", "Two"});
        e.scenes.RegisterBuilder("One", [&](Engine& en) {
            GameObject* parent = en.world.Create("Parent");
            h = en.world.Create("Child", parent)->Add<Host>();
        });
        e.scenes.RegisterBuilder("Two", [](Engine&) {});
        e.Boot();
        bool destroyed = false;
        int resumes = 0;
        h->StartRoutine(Guarded(&destroyed, &resumes));
        e.RunFor(0.1);
        // 0.1 s is six frames, with one resume in each.
        EXPECT_EQ(resumes, 6);
        switch (kill) {
        case Kill::Object:
            e.world.Destroy(&h->gameObject());
            break;
        case Kill::Parent:
            e.world.Destroy(h->gameObject().Parent());
            break;
        case Kill::Component:
            e.world.Destroy(h);
            break;
        case Kill::SceneLeft:
            // Load does not switch at once: the routine is resumed one more time in the next frame
            // before its scene goes, hence 7 below instead of 6.
            e.scenes.Load("Two");
            break;
        }
        e.Frame(kFixedStep);
        // destroyed objects and components stop at once (same frame); leaving a scene ends its routines with it
        EXPECT_EQ(resumes, kill == Kill::SceneLeft ? 7 : 6);
        // Count alone would not show a leak; the guard's flag proves that the coroutine's frame
        // was really freed.
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(e.routines.Count(), 0u);
        e.RunFor(0.1);
        EXPECT_EQ(resumes, kill == Kill::SceneLeft ? 7 : 6);
    }
}

TEST(Routines, KeptObjectsKeepTheirRoutinesAcrossLoads) {
    Engine e;
    e.scenes.SetBuildList({"One", "Two"});
    Host* h = nullptr;
    e.scenes.RegisterBuilder("One", [&](Engine& en) {
        GameObject* o = en.world.Create("Music");
        h = o->Add<Host>();
        en.world.KeepAcrossLoads(o);
    });
    e.scenes.RegisterBuilder("Two", [](Engine&) {});
    e.Boot();
    bool destroyed = false;
    int resumes = 0;
    h->StartRoutine(Guarded(&destroyed, &resumes));
    e.scenes.Load("Two");
    e.RunFor(0.5);
    // 0.5 s is 30 frames, so the scene switch in between did not cost the routine a single resume.
    EXPECT_EQ(resumes, 30);
    EXPECT_FALSE(destroyed);
}

TEST(Routines, StartRunsToFirstWaitAndWaitUntilPolls) {
    Engine e;
    Host* h = e.world.Create("H")->Add<Host>();
    std::vector<uint64_t> frames;
    e.RunFor(0.5);
    h->StartRoutine(StepList(&frames));
    EXPECT_EQ(frames, (std::vector<uint64_t>{30})); // the first step ran inside StartRoutine

    bool flag = false;
    std::vector<uint64_t> until;
    h->StartRoutine(UntilFlag(&flag, &until));
    // Runs frames 31 to 36 with the flag down; the flag is then raised and the poll in frame 37
    // sees it.
    e.RunFor(0.1);
    EXPECT_TRUE(until.empty());
    flag = true;
    e.Frame(kFixedStep);
    EXPECT_EQ(until, (std::vector<uint64_t>{37}));
}

TEST(Routines, AnErrorEndsOnlyThatRoutine) {
    Engine e;
    LogCapture log;
    Host* h = e.world.Create("H")->Add<Host>();
    bool after = false;
    std::vector<int> order;
    // Started ahead of the tagged routine, so the error is raised while another routine is still
    // waiting for its turns.
    h->StartRoutine(Throws(&after));
    h->StartRoutine(Tagged(1, 2, &order));
    e.RunFor(1.0);
    EXPECT_FALSE(after);
    EXPECT_TRUE(log.Contains("routine stopped by an error: oven on fire"));
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
    // The routine that threw is removed just like the one that ran to its end.
    EXPECT_EQ(e.routines.Count(), 0u);
}
