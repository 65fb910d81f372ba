/*
 * Checks the tween system frame by frame: easing, loops, delays, control by id, lifetime of
 * targets, sequences, time scale and reuse of records. A test makes tweens, steps the engine by
 * fixed 1/60 s frames to a chosen moment, then compares values, completion frames and the number
 * of active tweens. Tweens run after the frame's updates, and one made between frames moves in the
 * next frame, so a 0.5 s tween made before the first frame completes on frame 30.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

/// A component with the fields the sprite, image and scroll helpers look for.
struct FakeWidget : ComponentT<FakeWidget> {
    static constexpr const char* kTypeName = "FakeWidget";
    Color color{1, 1, 1, 1};
    float fillAmount = 0;
    Vec2 normalizedPosition{};
};

/// Destroys an object from its Update, before the frame's tweens run.
struct Destroyer : ComponentT<Destroyer> {
    static constexpr const char* kTypeName = "Destroyer";
    GameObject* victim = nullptr;
    uint64_t atFrame = 0;
    void Update() override {
        if (engine().time.frameCount == atFrame)
            engine().world.Destroy(victim);
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Must stay declared before obj, whose initializer creates the object in this engine's world.
    Engine e;
    GameObject* obj = e.world.Create("Obj");
    /// Runs frames until the game time reaches `seconds` (from the start).
    void RunTo(double seconds) {
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame. The target is absolute, so RunTo(0.25) then RunTo(1.0) ends at 1 s. Game time has
        // to advance for this to return, so a frozen time scale calls for Frames instead.
        while (e.time.gameTime + 1e-6 < seconds)
            e.Frame(kFixedStep);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            e.Frame(kFixedStep);
    }
};

} // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndValueIsExact) {
    int calls = 0;
    uint64_t doneFrame = 0;
    Tweens::MoveX(obj, 5, 0.5f).OnComplete([&] {
        ++calls;
        doneFrame = e.time.frameCount;
        EXPECT_EQ(obj->Position().x, 5.0f); // the end value is set before the call
    });
    RunTo(0.25);
    // Out-quad is at 0.75 halfway through, so x is about 3.75 where linear would give 2.5.
    EXPECT_NEAR(obj->Position().x, 5 * Easing::OutQuad(0.5f), 1e-4);
    RunTo(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doneFrame, 30u);
    EXPECT_EQ(obj->Position().x, 5.0f);
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopTypesLandWhereTheyShouldAtSampledTimes) {
    struct Sample {
        double time;
        float x;
    };
    // In the second loop at 1.25 s, yoyo is on its way back (2 - 0.5 = 1.5), restart begins again
    // from 0 (0.5), and incremental goes on from the last end (at 1.5 s, 2 + 1 = 3). An even yoyo
    // count therefore ends at the start value, 0.
    struct Case {
        LoopType type;
        int loops;
        std::vector<Sample> samples; ///< x over time for 0 -> 2 over 1 s, linear
        float end;
    };
    const Case cases[] = {
        {LoopType::Yoyo, 3, {{0.5, 1}, {1.25, 1.5}, {1.5, 1}, {2.25, 0.5}, {2.75, 1.5}}, 2},
        {LoopType::Yoyo, 2, {{1.75, 0.5}}, 0},
        {LoopType::Restart, 3, {{0.5, 1}, {1.25, 0.5}, {2.5, 1}}, 2},
        {LoopType::Incremental, 3, {{0.5, 1}, {1.5, 3}, {2.25, 4.5}}, 6},
    };
    for (const auto& c : cases) {
        // A new engine per case puts game time back to 0, which the sample times count from.
        Engine local;
        GameObject* o = local.world.Create("O");
        bool done = false;
        Tweens::MoveX(o, 2, 1.0f).Ease(Ease::Linear).Loops(c.loops, c.type).OnComplete([&] { done = true; });
        for (const auto& s : c.samples) {
            while (local.time.gameTime + 1e-6 < s.time)
                local.Frame(kFixedStep);
            EXPECT_NEAR(o->Position().x, s.x, 1e-4) << int(c.type) << " x" << c.loops << " at " << s.time;
            EXPECT_FALSE(done);
        }
        // Each loop lasts 1 s, so the loop count is also the total time in seconds.
        while (local.time.gameTime + 1e-6 < c.loops)
            local.Frame(kFixedStep);
        EXPECT_TRUE(done) << int(c.type);
        EXPECT_EQ(o->Position().x, c.end) << int(c.type);
    }
}

TEST_F(TweenTest, ForeverYoyoNeverCompletes) {
    bool done = false;
    Tweens::Rotate(obj, {0, 0, -10}, 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo).OnComplete([&] {
        done = true;
    });
    RunTo(10.25);
    EXPECT_FALSE(done);
    // 10.25 s is 20.5 half swings, so the 21st is halfway out.
    EXPECT_NEAR(obj->Euler().z, -5, 1e-3);
    RunTo(10.5);
    EXPECT_NEAR(obj->Euler().z, -10, 1e-3); // 21 half swings: out at the far end
    RunTo(11);
    EXPECT_NEAR(obj->Euler().z, 0, 1e-3); // 22: back at the start
}

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenTheDelayEnds) {
    Tweens::MoveX(obj, 10, 1.0f).Ease(Ease::Linear).Delay(1.0f);
    RunTo(0.5);
    EXPECT_EQ(obj->Position().x, 0.0f); // untouched during the delay
    obj->SetPosition({4, 1, 0});        // someone moves it before the tween starts
    RunTo(1.5);
    EXPECT_NEAR(obj->Position().x, 7, 1e-4); // from 4, not from 0
    EXPECT_EQ(obj->Position().y, 1.0f);      // x only
    RunTo(2.0);
    EXPECT_EQ(obj->Position().x, 10.0f);
}

TEST_F(TweenTest, DelayedFillMadeOnFrame156CompletesOnFrame366) {
    // made on frame 156 (game time 2.6 s): 0.5 s delay + 3 s fill ends on frame 366 (6.1 s)
    auto* widget = obj->Add<FakeWidget>();
    uint64_t doneFrame = 0;
    double doneTime = 0;
    // Starts at a value the fill never takes, so a completion that did not run cannot pass for
    // one.
    float fillAtDone = -1;
    Frames(156);
    Tweens::Fill(widget, 1, 3).Delay(0.5f).OnComplete([&] {
        doneFrame = e.time.frameCount;
        doneTime = e.time.gameTime;
        fillAtDone = widget->fillAmount;
    });
    // Stops on frame 365, one short of the end: 156 + 30 for the delay + 180 for the fill = 366.
    Frames(209);
    EXPECT_EQ(doneFrame, 0u);
    EXPECT_LT(widget->fillAmount, 1.0f);
    Frames(1);
    EXPECT_EQ(doneFrame, 366u);
    EXPECT_NEAR(doneTime, 6.1, 1e-4);
    EXPECT_EQ(fillAtDone, 1.0f);
}

TEST_F(TweenTest, PauseAndKillByIdLeaveOtherTweensRunning) {
    GameObject* a = e.world.Create("A");
    GameObject* b = e.world.Create("B");
    GameObject* c = e.world.Create("C");
    bool bDone = false, cDone = false;
    // Two tweens share this id, so pausing or playing it has to reach both of them.
    Tweens::MoveX(a, 1, 1).Ease(Ease::Linear).Id("GrinderAnim");
    Tweens::MoveX(b, 1, 1).Ease(Ease::Linear).Id("GrinderAnim").OnComplete([&] { bDone = true; });
    Tweens::MoveX(c, 1, 1).Ease(Ease::Linear).Id("Other").OnComplete([&] { cDone = true; });
    RunTo(0.25);
    e.tweens.Pause("GrinderAnim");
    RunTo(0.5);
    EXPECT_NEAR(a->Position().x, 0.25, 1e-4);
    EXPECT_NEAR(b->Position().x, 0.25, 1e-4);
    EXPECT_NEAR(c->Position().x, 0.5, 1e-4);
    e.tweens.Play("GrinderAnim");
    e.tweens.Kill("Other");
    RunTo(0.75);
    EXPECT_NEAR(a->Position().x, 0.5, 1e-4); // paused time does not count
    EXPECT_NEAR(c->Position().x, 0.5, 1e-4); // killed where it was
    // The pair had run 0.25 s before the pause and resumed at 0.5 s, so the remaining 0.75 s ends
    // at 1.25 s.
    RunTo(1.25);
    EXPECT_TRUE(bDone);
    EXPECT_FALSE(cDone); // a kill makes no completion call
    EXPECT_EQ(a->Position().x, 1.0f);
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, PreparedPausedTweensStartWhenPlayedById) {
    Tween t = Tweens::Rotate(obj, {0, 0, 30}, 1).Ease(Ease::Linear).Id("VsRotate").Pause();
    RunTo(1.0);
    EXPECT_EQ(obj->Euler().z, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    Tweens::Play("VsRotate");
    RunTo(1.5);
    // Half of the 1 s turn, counted from Play; had the paused second counted, the angle would
    // already be 30.
    EXPECT_NEAR(obj->Euler().z, 15, 1e-3);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutTouchingIt) {
    GameObject* other = e.world.Create("Other");
    int sets = 0;
    float value = 0;
    bool done = false;
    Tween move = Tweens::Move(obj, {3, 3, 0}, 1).OnComplete([&] { done = true; });
    // The getter and setter touch only locals, so obj, passed as the owner, is what ties this
    // tween to the object's life. The setter counts its calls to reveal any write after the
    // destruction.
    Tweens::Float(
        obj, [&] { return value; }, [&](float v) { value = v, ++sets; }, 1, 1);
    Tweens::MoveY(other, 2, 1);
    auto* d = other->Add<Destroyer>();
    d->victim = obj;
    d->atFrame = 10;
    Frames(9);
    int setsBefore = sets;
    Frames(1); // destroyed in this frame's updates, before its tweens run
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(move.IsActive());
    RunTo(2);
    EXPECT_FALSE(done);
    // The tween on the surviving object runs to its end, undisturbed by the destruction in the
    // same world.
    EXPECT_EQ(other->Position().y, 2.0f);
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RemovedComponentKillsItsTweens) {
    auto* widget = obj->Add<FakeWidget>();
    Tween fade = Tweens::Fade(widget, 0, 1);
    Frames(10);
    e.world.Destroy(widget);
    Frames(2);
    EXPECT_FALSE(fade.IsActive());
    // Only the component was destroyed; its object must still resolve by id.
    EXPECT_NE(e.world.Resolve(obj->Id()), nullptr);
}

TEST_F(TweenTest, ComponentPropertiesReachTheirFields) {
    auto* w = obj->Add<FakeWidget>();
    Tweens::ColorTo(w, Color{0, 0, 0, 1}, 0.5f).Ease(Ease::Linear);
    Tweens::ScrollVertical(w, 1, 0.5f);
    RunTo(0.25);
    EXPECT_NEAR(w->color.r, 0.5f, 1e-4);
    EXPECT_EQ(w->color.a, 1.0f);
    RunTo(0.5);
    EXPECT_EQ(w->color, (Color{0, 0, 0, 1}));
    // Vertical scrolling changes y alone and leaves x at 0.
    EXPECT_EQ(w->normalizedPosition, (Vec2{0, 1}));
}

TEST_F(TweenTest, SequencePlaysMembersOneAfterAnother) {
    std::vector<std::pair<std::string, uint64_t>> events;
    // Notes the frame of each completion, so order and timing are checked together.
    auto mark = [&](const char* what) { events.push_back({what, e.time.frameCount}); };
    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::MoveX(obj, 5, 0.5f).OnComplete([&] { mark("moved"); }))
        .AppendInterval(0.25f)
        .Append(Tweens::Scale(obj, 2, 0.5f).Ease(Ease::Linear))
        .OnComplete([&] { mark("done"); });
    RunTo(0.6);
    EXPECT_EQ(obj->Position().x, 5.0f);
    EXPECT_EQ(obj->LocalScale().x, 1.0f); // still in the interval
    RunTo(1.0);
    EXPECT_NEAR(obj->LocalScale().x, 1.5f, 1e-4); // started at 0.75 s from the scale it had then
    RunTo(2.0);
    using Events = std::vector<std::pair<std::string, uint64_t>>;
    // The members add up to 0.5 + 0.25 + 0.5 = 1.25 s, which is frame 75; the first member's own
    // completion call still comes on frame 30.
    EXPECT_EQ(events, (Events{{"moved", 30}, {"done", 75}}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KilledSequenceStopsTheRunningAndTheWaitingMembers) {
    bool done = false;
    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::MoveX(obj, 5, 0.5f)).Append(Tweens::MoveY(obj, 5, 0.5f)).OnComplete([&] { done = true; });
    // The first member is over by now and the second is halfway through, so y has left 0 but not
    // reached 5.
    RunTo(0.75);
    EXPECT_TRUE(seq.IsActive());
    seq.Kill();
    float y = obj->Position().y;
    RunTo(2);
    // The kill leaves y where it was, neither finished nor put back.
    EXPECT_EQ(obj->Position().y, y);
    EXPECT_FALSE(done);
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleFreezesGameTimeTweensButNotRealTimeOnes) {
    GameObject* ui = e.world.Create("Ui");
    Tweens::MoveX(obj, 1, 1).Ease(Ease::Linear);
    Tweens::MoveX(ui, 1, 1).Ease(Ease::Linear).RealTime();
    e.time.timeScale = 0;
    // Counted in frames because game time stands still: 30 frames are 0.5 s of real time, half of
    // the 1 s tween.
    Frames(30);
    EXPECT_EQ(obj->Position().x, 0.0f);
    EXPECT_NEAR(ui->Position().x, 0.5f, 1e-4);
}

TEST_F(TweenTest, CompletionCallMayStartTheNextTweenWhichWaitsAFrame) {
    uint64_t secondDone = 0;
    Tweens::MoveX(obj, 1, 0.5f).OnComplete([&] {
        // the new tween may reuse the finished one's record
        Tweens::MoveY(obj, 1, 0.5f).OnComplete([&] { secondDone = e.time.frameCount; });
    });
    RunTo(2);
    // The first tween ends on frame 30 and the second first moves on frame 31, so its 30 frames
    // end on 60; moving at once would have ended it on 59.
    EXPECT_EQ(secondDone, 60u);
    EXPECT_EQ(obj->Position(), (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, HandleOfAFinishedTweenIsInertEvenWhenItsRecordIsReused) {
    Tween first = Tweens::MoveX(obj, 1, 0.1f);
    RunTo(0.5);
    Tween second = Tweens::MoveY(obj, 1, 1.0f);
    first.Kill(); // must not reach the new tween in the same record
    // If this reached the second tween, it could not finish by 1.6 s as checked below; undisturbed
    // it runs from 0.5 s to 1.5 s.
    first.Delay(5);
    RunTo(1.6);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(obj->Position().y, 1.0f);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, KeptShakeReplaysFromItsFirstStartWhenPlayedAgainById) {
    obj->SetEuler({0, 0, 0});
    int shakes = 0;
    Tweens::Rotate(obj, {0, 0, 5}, 0.1f)
        .Ease(Ease::Linear)
        .Relative()
        .Loops(2, LoopType::Yoyo)
        .Id("ShakeBowl")
        .KeepAfterComplete()
        .OnComplete([&] { ++shakes; });
    RunTo(0.1);
    EXPECT_NEAR(obj->Euler().z, 5, 1e-3);
    RunTo(0.5);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(obj->Euler().z, 0.0f);
    Tweens::Play("ShakeBowl");
    RunTo(0.6);
    EXPECT_NEAR(obj->Euler().z, 5, 1e-3); // the offset is not added a second time
    RunTo(1.0);
    // The replay calls the same completion callback again, bringing the count to two.
    EXPECT_EQ(shakes, 2);
    Tweens::Kill("ShakeBowl");
    RunTo(1.1);
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}
