#include <chrono>
#include <thread>

#include "engine/tween/Tweens.h"
#include "tests/kitchen/KitchenFixture.h"

using engine::Vec2;
using engine::Vec3;

struct StrokeCase {
    const char* what;
    Vec2 press; // the holder is put here first, so the press has no offset
    Vec2 to;
    int strokes;
};

class StrokeRule : public KitchenFixture, public ::testing::WithParamInterface<StrokeCase> {};

// The rule on the real grater: at least 5 units up or down from the press, under 2 units sideways, measured
// on the holder after it was kept inside the grater's box.
TEST_P(StrokeRule, CountsAStrokeOnlyInsideTheZone) {
    EnterKitchen();
    ExactPointer();
    const StrokeCase& c = GetParam();
    Holder()->SetPosition({c.press.x, c.press.y, 0});
    play->Drag(c.press, c.to, 0.25f);
    play->Advance(0.4);
    EXPECT_EQ(Shreds(), 8 * c.strokes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Grater, StrokeRule,
    ::testing::Values(StrokeCase{"straight down 5", {0, 2}, {0, -3}, 1},
                      StrokeCase{"down a little under 5", {0, 2}, {0, -2.9375f}, 0},
                      StrokeCase{"straight up 5", {0, -3}, {0, 2}, 1},
                      StrokeCase{"down 5 while 2 across", {-1, 2}, {1, -3}, 0},
                      StrokeCase{"down 5 while just under 2 across", {-1, 2}, {0.9375f, -3}, 1},
                      StrokeCase{"sideways only", {-1, 0}, {1, 0}, 0},
                      // the finger runs 2.5 off to the side, the holder stops at the grater's edge 1.2 away
                      StrokeCase{"past the grater's side", {0.5f, 2}, {3, -3}, 1}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(KitchenFixture, HoldingStillInTheZoneCountsOnceAndComingBackCountsAgain) {
    EnterKitchen();
    ExactPointer();
    Holder()->SetPosition({0, 2, 0});
    play->Press({0, 2});
    play->MoveTo({0, -3.5f});
    play->Advance(1.0); // held in the zone
    EXPECT_EQ(Shreds(), 8);
    play->MoveTo({0, 0});
    play->MoveTo({0, -3.5f});
    play->Release();
    play->Advance(0.4);
    EXPECT_EQ(Shreds(), 16);
}

TEST_F(KitchenFixture, GratingTheCheeseAwayDropsEightShredsAStrokeAndStartsTheBatterOnce) {
    EnterKitchen();
    EXPECT_TRUE(play->Object("Scene1/RubHint")->ActiveSelf()) << "the hint shows where to rub";
    float scale = Cheese()->LocalScale().x;
    int strokes = 0;
    while (Holder()->Get<CheeseDrag>() && strokes < 20) {
        Stroke();
        ++strokes;
        EXPECT_FALSE(play->Object("Scene1/RubHint")->ActiveSelf()) << "the first press hides it";
    }
    play->Advance(1.5);
    // each stroke above 0.2 takes 0.08 off; the stroke that finds it at 0.2 or less finishes
    int expected = 1;
    for (float s = scale; s > 0.2f; s -= 0.08f)
        ++expected;
    EXPECT_EQ(strokes, expected);
    EXPECT_EQ(Shreds(), 8 * strokes);
    EXPECT_EQ(Count("stage 2 requested"), 1);
    // the used-up cheese can no longer be picked up; the props went back where they came from
    EXPECT_EQ(Holder()->Get<CheeseDrag>(), nullptr);
    EXPECT_EQ(Holder()->Get<engine::TouchArea>(), nullptr);
    EXPECT_NEAR(play->PositionOf("Scene1/Grater").x, 13, 1e-3);
    EXPECT_NEAR(play->Object("Scene1/Plate")->LocalScale().x, 0.5f, 1e-3);
}

TEST_F(KitchenFixture, TwoDropSequencesThatBothFindTheCheeseUsedUpFinishTheStageOnce) {
    EnterKitchen();
    ExactPointer();
    Cheese()->SetLocalScale({0.2f, 0.2f, 1});
    Holder()->SetPosition({0, 2, 0});
    play->Press({0, 2});
    play->MoveTo({0, -3.5f});
    play->MoveTo({0, 0});
    play->MoveTo({0, -3.5f}); // a second stroke before the first sequence ended
    play->Release();
    play->Advance(2.0);
    EXPECT_EQ(Shreds(), 16);
    EXPECT_EQ(Count("stage 2 requested"), 1);
}

TEST_F(KitchenFixture, EachPressShakesTheGraterWithOneLoopAroundItsRestingPlace) {
    EnterKitchen();
    engine::GameObject* grater = play->Object("Scene1/Grater");
    // the grater sits under a moved parent: the shake still swings down from its resting place
    play->Object("Scene1")->SetPosition({0, 0.5f, 0});
    grater->SetPosition(Dropper()->grinderPos);
    for (int i = 0; i < 3; ++i) {
        play->Press(Holder()->Position().xy());
        play->Advance(0.15);
        play->Release();
    }
    play->Press(Holder()->Position().xy());
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 0; f < 60; ++f) {
        play->Frames(1);
        lowest = std::min(lowest, grater->Position().y);
        highest = std::max(highest, grater->Position().y);
    }
    float rest = Dropper()->grinderPos.y;
    EXPECT_NEAR(lowest, rest - 0.3f, 0.02f);
    EXPECT_NEAR(highest, rest, 0.02f);
    play->Release();
    play->Advance(0.4);
    EXPECT_NEAR(grater->Position().y, rest, 1e-3) << "the release sends it home and the shake stops";
    EXPECT_FALSE(engine->tweens.IsTweening(grater->Id()));
}

TEST_F(KitchenFixture, DropTargetsRepeatOnlyAfterAHundredDrawsWithOneWarning) {
    EnterKitchen();
    RandomObjectDropper* d = Dropper();
    d->minX = d->maxX = 1;
    d->minY = d->maxY = -4.8f;
    Vec2 first = d->GetRandomPosition();
    EXPECT_EQ(Count("Max attempts reached"), 0);
    Vec2 again = d->GetRandomPosition();
    EXPECT_EQ(Count("Max attempts reached while trying to find a unique position. Breaking the loop."), 1);
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(d->usedPositions.size(), 1u);
}
