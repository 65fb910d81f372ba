#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

using Events = std::vector<std::pair<std::string, uint64_t>>;

/// A stage written the way the step lists read, noting the frame each step and each completion happens on.
struct StepList : ComponentT<StepList> {
    static constexpr const char* kTypeName = "StepList";
    GameObject* holder = nullptr;
    GameObject* doll = nullptr;
    float fill = 0;
    Events* events = nullptr;

    void Note(const char* what) { events->push_back({what, engine().time.frameCount}); }
    void Start() override { StartRoutine(Steps()); }
    Routine Steps() {
        // 1. Tween x to 5 over 0.5 s. Wait 0.5 s.
        Note("1 move");
        Tweens::MoveX(holder, 5, 0.5f).OnComplete([this] { Note("moved"); });
        co_await Wait(0.5);
        // 2. Rotate the doll to (0,0,-10) over 0.5 s, linear, forever, yoyo. Wait 0.6 s.
        Note("2 rock");
        Tweens::Rotate(doll, {0, 0, -10}, 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo).Id("Rock");
        co_await Wait(0.6);
        // 3. Tween the fill to 1 over 3 s after a delay of 0.5 s, then note it. Wait 0.3 s.
        Note("3 fill");
        Tweens::Float(this, &fill, 1, 3).Delay(0.5f).OnComplete([this] { Note("filled"); });
        co_await Wait(0.3);
        // 4. Stop the rocking, scale the holder to 0.85 over 0.2 s. Wait 4 s.
        Note("4 stop");
        Tweens::Kill("Rock");
        Tweens::Scale(holder, 0.85f, 0.2f).OnComplete([this] { Note("scaled"); });
        co_await Wait(4);
        Note("5 end");
    }
};

} // namespace

TEST(TweenRoutine, StepListHappensOnTheExpectedFrames) {
    Engine e;
    Events events;
    GameObject* stage = e.world.Create("Stage");
    auto* steps = stage->Add<StepList>();
    steps->holder = e.world.Create("Holder");
    steps->doll = e.world.Create("Doll");
    steps->events = &events;
    for (int i = 0; i < 400; ++i)
        e.Frame(kFixedStep);

    // Start runs on frame 1. A wait of d resumes on the first frame at least d later; a tween made on frame N
    // first moves on N+1 and completes d later, after that frame's routines.
    Events want{
        {"1 move", 1},  {"2 rock", 31}, {"moved", 31},   {"3 fill", 67},
        {"4 stop", 85}, {"scaled", 97}, {"filled", 277}, {"5 end", 325},
    };
    EXPECT_EQ(events, want);
    EXPECT_EQ(steps->holder->Position().x, 5.0f);
    EXPECT_EQ(steps->holder->LocalScale(), (Vec3{0.85f, 0.85f, 0.85f}));
    EXPECT_EQ(steps->fill, 1.0f);
    // rocked on frames 32 to 84 (killed on 85 before the tweens ran): one half swing out, then part way back
    double back = (53.0 / 60.0 - 0.5) / 0.5;
    EXPECT_NEAR(steps->doll->Euler().z, -10 * (1 - back), 1e-3);
}
