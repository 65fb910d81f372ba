/*
 * Opens the kitchen scene and checks what surrounds the stages: which one a visit starts with, the
 * covered hand-over between them, and the ways out to the menu and the doll scene. Several tests
 * call the controller's MoveToScene methods directly instead of playing a stage to its end, then
 * read the log lines and their times to learn what ran and when. Whatever a visit depends on from
 * its start, such as the current cake, the cream path or the screen size, is set before
 * EnterKitchen.
 */
#include <chrono>
#include <thread>

#include "engine/input/InputScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "kitchen/Scene2GameManager.h"
#include "kitchen/Scene3GameManager.h"
#include "shell/PrefKeys.h"
#include "tests/kitchen/KitchenFixture.h"

using engine::Vec2;

// Width comes first: 1200 by 1920 gives 9.31, while the same tablet on its side and a 540 by 960
// phone both give 12.28.
TEST(KitchenCamera, OnlyTheTallTabletGetsTheCloseCamera) {
    EXPECT_FLOAT_EQ(CakeMakingScript::CameraSizeFor(1200, 1920), 9.31f);
    EXPECT_FLOAT_EQ(CakeMakingScript::CameraSizeFor(1920, 1200), 12.28f);
    EXPECT_FLOAT_EQ(CakeMakingScript::CameraSizeFor(540, 960), 12.28f);
}

TEST_F(KitchenFixture, AFullRunStartsWithTheGratingAndReportsTheCakeItMakes) {
    prefs().SetInt(PrefKeys::CurrentCake, 8);
    engine->SetScreenSize(1200, 1920);
    // Events sent before the check is done are dropped, so this has to precede the load that sends
    // the start event.
    AnalyticsReady();
    EnterKitchen();
    EXPECT_FLOAT_EQ(engine::Camera::Main()->orthographicSize, 9.31f);
    // the closer camera still shows Home in its top-left corner
    Vec2 home = play->PositionOf("Canvas/Home").xy();
    // With 0.8 allowed on each side of Home's centre, its top must stay below 9.31 and its left
    // edge inside the half width, 9.31 * 1200 / 1920 or about 5.82.
    EXPECT_LT(home.y + 0.8f, 9.31f);
    EXPECT_GT(home.x - 0.8f, -engine::Camera::Main()->HalfWidth());
    auto& gm = GameManager1::Instance();
    EXPECT_EQ(gm.creamOrcake, "cake");
    EXPECT_EQ(gm.cakenumber, "8") << "the doll events pair up with this cake";
    EXPECT_EQ(Count("analytics making_8_start making_8_start=started"), 1);
    EXPECT_NEAR(play->PositionOf("Scene1/Grater").x, 0, 1e-3) << "stage 1 brought its props in";
    EXPECT_FALSE(play->Logged("stage 4 requested"));
}

TEST_F(KitchenFixture, ACreamRunStartsAtTheCreamAndLeavesTheGratingAlone) {
    GameManager1::Instance().creamOrcake = "cream";
    AnalyticsReady();
    EnterKitchen();
    EXPECT_EQ(Count("stage 4 requested"), 1);
    EXPECT_EQ(Count("analytics making_0_start making_0_start=started"), 1);
    // 13 is the grater's place off to the side; a started stage 1 would have brought it to 0.
    EXPECT_NEAR(play->PositionOf("Scene1/Grater").x, 13, 1e-3);
    EXPECT_FALSE(play->Object("Scene1/RubHint")->ActiveSelf());
    Controller()->MoveToScene4();
    EXPECT_EQ(Count("stage 4 requested"), 1) << "a running cream stage is never restarted";
}

TEST_F(KitchenFixture, TheCoveredHandOverHidesTheKitchenForThreePointOneSecondsAndTakesEveryPress) {
    Boot();
    play->Advance(6.5); // through the splash: the ad manager has its configuration
    EnterKitchen();
    // Searches begin at this index, so ad lines from the splash and the kitchen's opening are not
    // mistaken for the hand-over's.
    int from = int(play->Log().Lines().size());
    double t0 = engine->time.gameTime;
    Controller()->MoveToScene3();
    engine::GameObject* overlay = play->Object("Canvas/LoadingOverlay");
    EXPECT_TRUE(overlay->ActiveInHierarchy());
    // Seconds from the hand-over to the first later line holding the part, or -1 if there is none,
    // which fails each of the time checks below.
    auto when = [&](const std::string& part) {
        for (size_t i = size_t(from); i < play->Log().Lines().size(); ++i)
            if (play->Log().Lines()[i].find(part) != std::string::npos)
                return play->Log().Times()[i] - t0;
        return -1.0;
    };
    EXPECT_NEAR(when("MREC"), 0.0, 1e-6);

    // a press on Home and on the cheese while the card is up reach nothing
    play->Advance(1.0);
    play->Tap("Canvas/Home");
    // A pull of 5.6 is long enough to count as a stroke on an uncovered grater, so zero shreds
    // means the cover took the press.
    play->Drag(Holder()->Position().xy(), Holder()->Position().xy() + Vec2{0, -5.6f}, 0.3f);
    EXPECT_EQ(Shreds(), 0);
    // With the 1.0 before and the 0.3 drag this makes at least 3.8 seconds, well past the 3.1 at
    // which the cover goes.
    play->Advance(2.5);

    EXPECT_FALSE(overlay->ActiveInHierarchy());
    // The first letter is left out so that either capitalisation matches; the tolerance is one and
    // a half frames.
    EXPECT_NEAR(when("nterstitial"), 2.8, 1.5 / 60);
    // Keeps the time of the last matching line more than a second in, which passes over the one
    // logged as the cover went up.
    double destroyed = -1;
    for (size_t i = size_t(from); i < play->Log().Lines().size(); ++i)
        if (play->Log().Lines()[i].find("MREC") != std::string::npos && play->Log().Times()[i] - t0 > 1)
            destroyed = play->Log().Times()[i] - t0;
    EXPECT_NEAR(destroyed, 3.1, 1.5 / 60);
    play->Advance(0.5);
    EXPECT_NEAR(when("mixer in"), 3.1 + 0.8, 1.5 / 60) << "the batter mixer arrives and can be taken";
    EXPECT_FLOAT_EQ(play->Get<engine::Image>("Canvas/LoadingOverlay/FillBar")->FillAmount(), 0.0f);
    EXPECT_EQ(engine->scenes.Active().name, "CakeGamePlay") << "Home was never pressed";
    EXPECT_FALSE(play->Logged("making_0_end"));
}

TEST_F(KitchenFixture, TheHandOversRectangleKeepsOffWhereHomeWasAtEverySize) {
    // from 4:3 to 20:9: Home's corner, a moment before the cover, must not be under the rectangle an impatient
    // tap would open
    const std::pair<int, int> sizes[] = {{1536, 2048}, {1200, 1600}, {1200, 1920},
                                         {1080, 1920}, {1080, 2340}, {1080, 2400}};
    // Scripted before Boot, so the answer is in force for the first rectangle the ad manager asks
    // for.
    engine::AdSimulator::LoadAnswer fill;
    engine->ads.ScriptAlways(engine::AdSimulator::Network::Mobile, engine::AdSimulator::Format::Mrec, fill);
    Boot();
    play->Advance(6.5); // through the splash: the ad manager has its configuration
    for (auto [w, h] : sizes) {
        engine->SetScreenSize(w, h);
        EnterKitchen();
        engine::Bounds home = play->Get<engine::RectSize>("Canvas/Home")->WorldBounds();
        const engine::Camera* cam = engine::Camera::Main();
        // Opposite corners of Home in screen pixels, to be compared with the rectangle ViewRect
        // gives for the same w and h.
        engine::Vec3 lo = cam->WorldToScreenPoint(home.center - home.extents);
        engine::Vec3 hi = cam->WorldToScreenPoint(home.center + home.extents);
        Controller()->MoveToScene3();
        // About halfway through the 3.1 seconds of cover, while the rectangle is up.
        play->Advance(1.5);
        const engine::AdSimulator& ads = engine->ads;
        int rectangles = 0;
        for (int i = 0; i < ads.ViewCount(); ++i) {
            const auto& view = ads.ViewAt(i);
            if (!view.Visible() || !(view.size == engine::AdSizeDp::MediumRectangle()))
                continue;
            ++rectangles;
            auto r = engine::AdSimulator::ViewRect(view, w, h);
            // Two boxes are apart when one ends before the other begins on at least one axis;
            // touching edges count as overlapping.
            bool apart = r.x > hi.x || r.x + r.w < lo.x || r.y > hi.y || r.y + r.h < lo.y;
            EXPECT_TRUE(apart) << w << "x" << h << ": rectangle " << r.x << "," << r.y << " " << r.w << "x" << r.h
                               << ", Home " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
        }
        // Without this count a size at which no rectangle appeared would pass with nothing
        // compared.
        EXPECT_EQ(rectangles, 1) << w << "x" << h;
        // 1.5 and 3.0 seconds outlast the hand-over, so the next size does not load the kitchen in
        // the middle of one.
        play->Advance(3.0);
    }
}

struct ExitCase {
    const char* button;
    const char* opens;
};
class KitchenExits : public KitchenFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(KitchenExits, GoThroughLoadingWithTheirEndEvent) {
    prefs().SetInt(PrefKeys::CurrentCake, 3);
    AnalyticsReady();
    EnterKitchen();
    // No stage is finished here to bring Skip up, so the test gives it full scale itself.
    if (std::string(GetParam().button) == "OptionalSkipBtn")
        play->Object("Canvas/OptionalSkipBtn")->SetLocalScale({1, 1, 1});
    play->Advance(0.4); // a button that popped up takes a press once it has been seen a moment
    Vec2 at = engine::ObjectTapPoint(*play->Object(std::string("Canvas/") + GetParam().button));
    play->Press(at);
    play->Release();
    play->Frames(1);
    EXPECT_EQ(Count("analytics making_3_end making_3_end=completed"), 1);
    int opened = play->Log().IndexOf("Loaded scene Loading");
    // Stops the test on a missing line, since -1 turned into a size_t would index far outside the
    // log times.
    ASSERT_GE(opened, 0);
    play->Advance(7.0);
    double arrived = TimeOf(std::string("Loaded scene ") + GetParam().opens);
    EXPECT_NEAR(arrived - play->Log().Times()[size_t(opened)], 6.3, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Buttons, KitchenExits,
                         ::testing::Values(ExitCase{"Home", "MainMenu"},
                                           ExitCase{"OptionalSkipBtn", "DollCakeGamePlay"}));

// Taps Skip as the scene leaves it, without the scale that the exit case sets by hand.
TEST_F(KitchenFixture, TheHiddenSkipButtonCannotBePressed) {
    EnterKitchen();
    play->Tap("Canvas/OptionalSkipBtn");
    play->Frames(2);
    EXPECT_FALSE(play->Logged("Loaded scene Loading"));
}

TEST_F(KitchenFixture, StageTwoAndTheLayerCakeStartOncePerVisit) {
    EnterKitchen();
    Controller()->MoveToScene2();
    Controller()->MoveToScene2();
    EXPECT_EQ(Count("stage 2 requested"), 1);
    // no layer-cake stage in the scene: the cake goes on to the doll as before, once
    Controller()->scene6GameManager = {};
    Controller()->MoveToScene6();
    Controller()->MoveToScene6();
    play->Frames(1);
    EXPECT_EQ(GameManager1::Instance().sceneSave, "GP");
    EXPECT_EQ(Count("Loaded scene Loading"), 1);
    EXPECT_FALSE(play->Logged("making_0_end")) << "only Home and Skip report an end";
}
