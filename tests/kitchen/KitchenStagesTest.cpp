/*
 * Drives the kitchen stages with shipped scripts or single touches and checks object positions,
 * sprite colours, stored prefs and the timed log. Many tests don't play the earlier stages: they
 * enter the kitchen, then set a manager's counter, move an object to its ready place or enable its
 * touch area, and start from there. The cream tests choose their path through creamOrcake on the
 * shared GameManager1 before the kitchen opens. Waits are in game seconds and have to outlast the
 * sequence they cover, since the checks read the state it ends in.
 */
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "kitchen/CakeScene2Drag.h"
#include "kitchen/Scene2GameManager.h"
#include "kitchen/Scene3GameManager.h"
#include "shell/PrefKeys.h"
#include "tests/kitchen/KitchenFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr Vec2 kBowlDrop{-2.0f, -3.4f};
// Only its x is compared: the carton standing there shows that the next item has come in.
constexpr Vec2 kReady{3.3f, -3.9f};
constexpr Vec2 kSugar{3.3f, -4.2f};
} // namespace

class KitchenStages : public KitchenFixture {
protected:
    // One manager class runs two stages: this instance on Scene4 handles the cream, the one on
    // Scene2 the batter, and each has its own counter.
    Scene2GameManager* Cream() { return play->Get<Scene2GameManager>("Scene4/Scene4Manager"); }
    Scene3GameManager* Oven() { return play->Get<Scene3GameManager>("Scene3/Scene3Manager"); }
    /// Plays a shipped script from now on.
    void Script(const std::string& name) {
        std::string error;
        // A fatal assertion leaves only this helper: the test is marked failed, yet its remaining
        // lines still run, without a script.
        ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/" + name, error)) << error;
    }
    /// Lines containing `part`, in order, with their times.
    std::vector<double> TimesOf(const std::string& part) const {
        // Matching is by case-sensitive substring, so odd spellings such as "scENE 5 loaded" must
        // be passed just as the game logs them. The result is empty if nothing matched.
        std::vector<double> out;
        for (size_t i = 0; i < play->Log().Lines().size(); ++i)
            if (play->Log().Lines()[i].find(part) != std::string::npos)
                out.push_back(play->Log().Times()[i]);
        return out;
    }
    /// A cream visit up to the colour panel: the sugar poured, the panel in.
    void CreamUpToTheColours() {
        // Set before the kitchen opens, so that the visit starts at the cream and leaves the cake
        // stages out.
        GameManager1::Instance().creamOrcake = "cream";
        EnterKitchen(1.2);
        play->Drag(kSugar, kBowlDrop, 0.5f);
        // Covers the pour and the panel's way in. The counter then stands at 1, which the colour
        // tests take as their starting point.
        play->Advance(5.5);
    }
    engine::GameObject* Swatch(const char* name) {
        return play->Object(std::string("Canvas/ColorPanel/Swatches/") + name);
    }
};

TEST_F(KitchenStages, TheShippedScriptPlaysAFreshGameFromTheMenuThroughStagesOneToFive) {
    Boot();
    AnalyticsReady();
    Script("CakeGamePlay.script");
    play->Advance(125); // full-screen ads hold the game while they are up
    std::vector<std::string> order = {
        "Loaded scene CakeGamePlay", "stage 2 requested", "scene 3 loaded",    "mixer in",
        "Before New Sequence",       "SCENE 4 loaded",    "stage 4 requested", "scENE 5 loaded",
        "stage 6 requested"};
    // Below zero, so the first step passes whatever its time. After that the first occurrence of
    // each step may not come before that of the step above it: times 3, 3, 7 pass, while 3, 7, 5
    // fail at the 5.
    double last = -1;
    for (const auto& step : order) {
        std::vector<double> t = TimesOf(step);
        ASSERT_FALSE(t.empty()) << "never logged: " << step << " (game time " << engine->time.gameTime << ")";
        EXPECT_GE(t[0], last) << step;
        last = t[0];
    }
    EXPECT_EQ(TimesOf("stage 2 requested").size(), 1u);
    EXPECT_EQ(TimesOf("stage 4 requested").size(), 1u);
    // both covered hand-overs: an MREC at once, the interstitial 2.8 s later, the MREC gone at 3.1 s
    for (const char* handOver : {"scene 3 loaded", "scENE 5 loaded"}) {
        // Taking [0] is allowed because both hand-over lines are also in `order`, and the loop
        // above has asserted that each of those was logged.
        double t0 = TimesOf(handOver)[0];
        // True if some line with `part` was logged less than 1.5/60 = 0.025 s away from t0 + dt.
        // With a hand-over at 40.0 and dt 2.8, a line at 42.82 counts and one at 42.83 does not.
        // All occurrences are tried, because the ads come at both hand-overs.
        auto near = [&](const std::string& part, double dt) {
            for (double t : TimesOf(part))
                if (std::abs(t - t0 - dt) < 1.5 / 60)
                    return true;
            return false;
        };
        EXPECT_TRUE(near("Showing MREC ad", 0)) << handOver;
        EXPECT_TRUE(near("Showing interstitial ad", 2.8)) << handOver;
        EXPECT_TRUE(near("Destroying MREC ad", 3.1)) << handOver;
    }
    EXPECT_EQ(play->Pref("CreamColor0"), 0) << "strawberry, the first colour";
    // Strawberry is stored as 0, and a key that was never written reads as 0 too, so only HasKey
    // shows that a colour was really chosen.
    EXPECT_TRUE(engine->prefs->HasKey("CreamColor0"));
    EXPECT_EQ(TimesOf("stage 6 requested").size(), 1u);
    EXPECT_EQ(play->SceneName(), "CakeGamePlay") << "the layer cake goes on in the kitchen";
    EXPECT_FALSE(play->Logged("analytics making_0_end making_0_end=completed")) << "a normal end is no skip";
}

TEST_F(KitchenStages, TheCreamScriptPlaysOnlyTheCreamAndItsMixer) {
    GameManager1::Instance().creamOrcake = "cream";
    play->Load("CakeGamePlay");
    Script("CakeGamePlayCream.script");
    // Taken before the first step and compared exactly: on the cream path nothing of the cake
    // stages may move at all.
    Vec3 grater = play->PositionOf("Scene1/Grater"), bowl = play->PositionOf("Scene2/BowlBack");
    Vec3 tin = play->PositionOf("Scene3/CakeBowl");
    // Steps of one second, so the positions are sampled all along the way and not just at the end.
    // The loop stops at stage 6 or after 50 s, and the check behind it tells the two apart.
    for (int i = 0; i < 50 && !play->Logged("stage 6 requested"); ++i) {
        play->Advance(1.0);
        ASSERT_EQ(play->PositionOf("Scene1/Grater"), grater);
        ASSERT_EQ(play->PositionOf("Scene2/BowlBack"), bowl);
        ASSERT_EQ(play->PositionOf("Scene3/CakeBowl"), tin);
        ASSERT_EQ(play->Object("Canvas/OptionalSkipBtn")->LocalScale().x, 0.0f) << "the skip button stays hidden";
    }
    EXPECT_TRUE(play->Logged("stage 6 requested"));
    EXPECT_FALSE(play->Logged("stage 2 requested"));
    EXPECT_EQ(TimesOf("scENE 5 loaded").size(), 1u);
    EXPECT_EQ(play->Pref("CreamColor0"), 3) << "lemon, the fourth colour";
}

TEST_F(KitchenStages, ASecondPressOnAColourWhileTheFirstIsTakenChangesNothing) {
    CreamUpToTheColours();
    ASSERT_EQ(Cream()->counter, 1);
    play->Tap(engine::ObjectTapPoint(*Swatch("Strawberry")));
    // Lemon is pressed straight after Strawberry and again a second later, so both the start of
    // the taking and a later moment of it are tried.
    play->Tap(engine::ObjectTapPoint(*Swatch("Lemon")));
    play->Advance(1.0);
    play->Tap(engine::ObjectTapPoint(*Swatch("Lemon")));
    play->Advance(0.5);
    EXPECT_EQ(Cream()->counter, 2) << "one item further, not two";
    EXPECT_EQ(play->Pref("CreamColor0"), 0);
    // The cream must have exactly the swatch's colour, which also catches a second press that
    // repaints it without moving the counter.
    engine::Color layer = play->Get<engine::SpriteRenderer>("Scene4/CreamBowl/Cream")->color;
    EXPECT_EQ(layer, play->Get<engine::Image>("Canvas/ColorPanel/Swatches/Strawberry")->color);
    EXPECT_NEAR(play->PositionOf("Scene4/Carton").x, kReady.x, 1e-3);
}

TEST_F(KitchenStages, TheDoorAndTheBakeButtonActOncePerPress) {
    EnterKitchen();
    Scene3GameManager* s3 = Oven();
    engine::GameObject* door = play->Object("Scene3/Oven/Door");
    // The oven is put in place and its door made touchable by hand, because the stages that lead
    // up to this are not played.
    play->Object("Scene3/Oven")->SetPosition(s3->ovenPos);
    door->Get<engine::TouchArea>()->SetEnabled(true);
    float shut = door->Position().x;
    // Worked out once, while the door is shut, so the second tap lands on the same spot although
    // the door has been set moving by the first.
    Vec2 at = engine::ObjectTapPoint(*door);
    play->Tap(at);
    play->Tap(at);
    play->Advance(0.6);
    // 6.4 is the length of one slide. A second slide from there, in either direction, would end at
    // another x.
    EXPECT_NEAR(door->Position().x, shut - 6.4f, 1e-3) << "opened once, not twice";
    EXPECT_EQ(s3->count, 1);
    // Open, the door takes no touches, so it can't be shut on an empty oven; MoveToOven below is
    // what lets it close.
    EXPECT_FALSE(door->Get<engine::TouchArea>()->enabled());

    s3->MoveToOven(); // the tin went in: the door may close
    play->Advance(0.4);
    // The door now stands 6.4 further left, so its tap point has to be worked out again.
    at = engine::ObjectTapPoint(*door);
    play->Tap(at);
    play->Tap(at);
    play->Advance(0.6);
    EXPECT_NEAR(door->Position().x, shut, 1e-3) << "shut once, never left half way";
    engine::GameObject* button = play->Object("Scene3/Oven/Button");
    // Asserted before the taps: on a button that takes no touches they would do nothing, and the
    // checks below would fail for a misleading reason.
    ASSERT_TRUE(button->Get<engine::TouchArea>()->enabled());
    at = engine::ObjectTapPoint(*button);
    play->Tap(at);
    play->Tap(at);
    play->Advance(8.0);
    EXPECT_EQ(TimesOf("SCENE 4 loaded").size(), 1u);
    EXPECT_EQ(TimesOf("stage 4 requested").size(), 1u);
    // One whole turn. The angle is expected as -360 and not folded to 0, so a hand that never
    // moved fails, and so does one that went round twice.
    EXPECT_NEAR(play->Object("Scene3/Oven/Timer/Hand")->Euler().z, -360.0f, 1e-2);
}

TEST_F(KitchenStages, TheBowlPoursIntoTheTinOnce) {
    EnterKitchen();
    Oven()->BowlPour();
    // Called again before any time has passed, so the first call itself has to block the second; a
    // guard set at the end of the pour would come too late.
    Oven()->BowlPour();
    play->Advance(7.0);
    EXPECT_EQ(TimesOf("Before New Sequence").size(), 1u);
    EXPECT_NEAR(play->Object("Scene3/CakeBowl/Batter")->LocalScale().x, 1.0f, 1e-3);
}

TEST_F(KitchenStages, AColourUnlockedByAVideoStaysUnlockedAndALateRewardDoesNothing) {
    using Sim = engine::AdSimulator;
    // Scripted before Boot because the splash already loads a video, and for both networks so that
    // the answer is the same whichever one serves it.
    for (auto n : {Sim::Network::Mobile, Sim::Network::Video})
        engine->ads.ScriptAlways(n, Sim::Format::Rewarded, {});
    Boot();
    play->Advance(6.5); // the splash loads the first video
    CreamUpToTheColours();
    // Has to be locked here: a tap on a free colour takes it and asks for no video.
    ASSERT_TRUE(Scene2GameManager::Locked(*Swatch("Mint")));
    play->Tap(engine::ObjectTapPoint(*Swatch("Mint")));
    play->Advance(12.0);
    EXPECT_FALSE(Scene2GameManager::Locked(*Swatch("Mint")));
    EXPECT_EQ(play->Pref("CreamSwatch-Mint"), 1);
    EXPECT_EQ(play->Pref("Mint"), 0) << "the unlock has its own key";
    EXPECT_EQ(Cream()->counter, 1) << "the colour is not taken until it is tapped again";

    // next visit: still unlocked; a video asked for and the kitchen left before it pays out
    CreamUpToTheColours();
    EXPECT_FALSE(Scene2GameManager::Locked(*Swatch("Mint")));
    EXPECT_TRUE(Scene2GameManager::Locked(*Swatch("Sky")));
    play->Tap(engine::ObjectTapPoint(*Swatch("Sky")));
    // Takes the kitchen away while the video is still pending. The wait after it lets the reward
    // arrive with no swatch left to open: no key may be written and the menu must stay.
    play->Load("MainMenu");
    play->Advance(12.0);
    EXPECT_EQ(play->Pref("CreamSwatch-Sky"), 0);
    EXPECT_EQ(play->SceneName(), "MainMenu");
}

TEST_F(KitchenStages, AnEggOnTheEdgeOfTheBowlIsNotTakenAndOneJustInsideIs) {
    EnterKitchen();
    ExactPointer();
    Scene2GameManager* s2 = play->Get<Scene2GameManager>("Scene2/Scene2Manager");
    s2->counter = 4; // the eggs
    engine::GameObject* bowl = play->Object("Scene2/BowlBack");
    // A bowl at the origin with a plain size has its edges on whole numbers, so the border can be
    // met exactly.
    bowl->SetPosition({0, 0, 0});
    bowl->Get<engine::SpriteRenderer>()->size = {4, 2}; // edges at x = +-2, y = +-1
    engine::GameObject* egg = play->Object("Scene2/EggTray/Egg1");
    egg->Get<engine::TouchArea>()->SetEnabled(true);
    // Starts well outside the bowl. The same x tells at the end whether the egg was sent back.
    egg->SetPosition({5, 0, 0});
    play->Press({5, 0});
    play->MoveTo({2, 0});
    // The drag component is the sign to look for: the egg carries it while it can be dragged and
    // loses it when the bowl takes it.
    EXPECT_NE(egg->Get<CakeScene2Drag>(), nullptr) << "exactly on the edge stays outside";
    // 1.9375 is 2 - 1/16, which a float holds exactly, so the egg is inside by 0.0625 with no
    // rounding to blur the result.
    play->MoveTo({1.9375f, 0});
    play->Frames(1);
    EXPECT_EQ(egg->Get<CakeScene2Drag>(), nullptr) << "taken just inside";
    play->Release();
    play->Advance(1.0);
    EXPECT_NE(egg->Position().x, 5.0f) << "a release after the drop sends nothing home";
    EXPECT_TRUE(play->Logged("0")) << "the first knock";
}

TEST_F(KitchenStages, ALetGoEggGlidesHomeAndAPressOnTheWayStopsTheGlide) {
    EnterKitchen();
    Scene2GameManager* s2 = play->Get<Scene2GameManager>("Scene2/Scene2Manager");
    s2->counter = 4;
    play->Object("Scene2/EggTray")->SetPosition({3.3f, -4.75f, 0}); // on its ready place
    engine::GameObject* egg = play->Object("Scene2/EggTray/Egg1");
    // Noted in the tray's own space, the same space in which the egg's return is checked at the
    // end.
    Vec3 home = egg->LocalPosition();
    egg->Get<engine::TouchArea>()->SetEnabled(true);
    Vec2 from = egg->Position().xy();
    play->Drag(from, from + Vec2{0, 4}, 0.2f);
    // Short enough that the glide is still under way; an egg already at home would make the press
    // prove nothing.
    play->Advance(0.1);
    Vec2 halfway = egg->Position().xy();
    play->Press(halfway);
    // Longer than the way home takes from here, since 0.35 s is enough after the release below. A
    // glide that had not been stopped would therefore show as a changed height.
    play->Advance(0.5);
    EXPECT_NEAR(egg->Position().y, halfway.y, 0.05f) << "held where it was caught";
    play->Release();
    play->Advance(0.35);
    EXPECT_NEAR(egg->LocalPosition().x, home.x, 1e-3);
    EXPECT_NEAR(egg->LocalPosition().y, home.y, 1e-3);
}

TEST_F(KitchenStages, TheMixerStaysInItsBoxAndShowsItsRestingPictureWhenLetGo) {
    EnterKitchen();
    Scene3GameManager* s3 = Oven();
    engine::GameObject* mixer = play->Object("Scene3/Mixer");
    auto* drag = mixer->Get<CakeScene2Drag>();
    mixer->SetPosition(s3->mixerInPos);
    mixer->Get<engine::TouchArea>()->SetEnabled(true);
    Vec2 at = s3->mixerInPos.xy();
    play->Press(at);
    // Child 0 is the resting picture and child 1 the running one; holding the mixer shows the
    // second, letting go brings back the first.
    EXPECT_TRUE(mixer->Child(1)->Get<engine::SpriteRenderer>()->enabled()) << "running";
    // Nine units go far past the box: the finger moves on while the mixer stops at mixerMax.
    play->MoveTo(at + Vec2{9, 0});
    EXPECT_NEAR(mixer->Position().x, drag->mixerMax.x, 1e-4);
    // Measured from the first grip and not from the last point, so x returns to the start and only
    // the upper limit is tried.
    play->MoveTo(at + Vec2{0, 5});
    EXPECT_NEAR(mixer->Position().y, drag->mixerMax.y, 1e-4);
    play->Release();
    EXPECT_TRUE(mixer->Child(0)->Get<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(mixer->Child(1)->Get<engine::SpriteRenderer>()->enabled());
}

TEST_F(KitchenStages, MixingFromClearLayersTakesTenStrokesThenFiveThenOneToFinish) {
    EnterKitchen();
    Scene3GameManager* s3 = Oven();
    engine::GameObject* mixer = play->Object("Scene3/Mixer");
    mixer->SetPosition(s3->mixerInPos);
    mixer->Get<engine::TouchArea>()->SetEnabled(true);
    auto* a = play->Get<engine::SpriteRenderer>("Scene2/BowlBack/Mix/MixA");
    auto* b = play->Get<engine::SpriteRenderer>("Scene2/BowlBack/Mix/MixB");
    // Cleared by hand so that the count starts from nothing. After MixerBringIn the layers stand
    // at 0.5 and 0.4, as a test further down checks, and the numbers here would not hold.
    a->color.a = 0;
    b->color.a = 0;
    Vec2 at = s3->mixerInPos.xy();
    int strokes = 0;
    // Used as optional numbers: empty until the layer is first seen full, then holding that stroke
    // and never a later one.
    std::vector<int> aFull, bFull;
    // The mixing is over when the mixer loses its drag component. The limit of 30, well above the
    // 16 expected, ends the loop if that never happens.
    while (mixer->Get<CakeScene2Drag>() && strokes < 30) {
        play->Drag(at, at + Vec2{0.6f, 0}, 0.1f);
        play->Advance(0.4); // the fade ends and the mixer is back
        ++strokes;
        if (a->color.a >= 1 && aFull.empty())
            aFull.push_back(strokes);
        if (b->color.a >= 1 && bFull.empty())
            bFull.push_back(strokes);
    }
    ASSERT_FALSE(aFull.empty());
    ASSERT_FALSE(bFull.empty());
    EXPECT_EQ(aFull[0], 10);
    EXPECT_EQ(bFull[0], 15);
    EXPECT_EQ(strokes, 16) << "the stroke after both layers are full ends the mixing";
    EXPECT_TRUE(mixer->Child(0)->Get<engine::SpriteRenderer>()->enabled()) << "at rest as it leaves";
}

// The plate tipped (item 1) or the flour poured (item 2) while the thing that moves, or its item, goes away at
// some point of the sequence: the sequence stops there and touches nothing that is gone (the sanitizer build
// sees any use of it).
struct GoneCase {
    int item;        ///< 1 the plate, 2 the flour
    bool itemItself; ///< the Item goes, else the object it moves
    double after;    ///< seconds after the drop
};
// Adds only the parameter to KitchenStages; every GoneCase becomes a test of its own with a fresh
// fixture.
class GoneDuringATip : public KitchenStages, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneDuringATip, StopsTheSequenceAndLeavesTheRestAlone) {
    const GoneCase c = GetParam();
    EnterKitchen();
    auto* batter = play->Get<Scene2GameManager>("Scene2/Scene2Manager");
    ASSERT_NE(batter, nullptr);
    Item* it = batter->ItemAt(c.item);
    ASSERT_NE(it, nullptr);
    engine::GameObject* holder = &it->gameObject();
    // Place and turn are copied before the sequence starts, to be compared once it has been cut
    // short.
    const Vec3 holderAt = holder->Position();
    const Vec3 holderTurn = holder->Euler();
    engine::GameObject* gone = c.itemItself ? holder : it->Object();
    ASSERT_NE(gone, nullptr);
    // Each sequence is started with the counter on its own item: 1 for the plate, 2 for the flour.
    batter->counter = c.item;
    if (c.item == 1)
        batter->PlateDrag();
    else
        batter->Pouring();
    play->Advance(c.after);
    engine->world.Destroy(gone);
    // Time goes on after the loss so that the steps still to come get their chance to run; a step
    // that used the destroyed object would do so here.
    play->Advance(6.0);
    // When the item itself went, `holder` points to a destroyed object and must not be read. Those
    // cases check only that the sequence gets through the wait without touching it.
    if (!c.itemItself) {
        EXPECT_EQ(holder->Position(), holderAt) << "the item's own object never stands in for what went";
        EXPECT_EQ(holder->Euler(), holderTurn);
    }
}

INSTANTIATE_TEST_SUITE_P(PlateAndPour, GoneDuringATip, ::testing::ValuesIn([] {
                             std::vector<GoneCase> cases;
                             // 2 items x 2 things that can go x 5 moments give 20 cases.
                             for (int item : {1, 2})
                                 for (bool itemItself : {false, true})
                                     for (double after : {0.1, 0.7, 1.5, 3.0, 4.1})
                                         cases.push_back({item, itemItself, after});
                             return cases;
                         }()),
                         [](const ::testing::TestParamInfo<GoneCase>& i) {
                             // Builds names such as PlateItemGoneAt15Tenths for 1.5 s. A test name
                             // can't hold a decimal point, hence the tenths, and each case needs a
                             // different name.
                             return std::string(i.param.item == 1 ? "Plate" : "Flour") +
                                    (i.param.itemItself ? "Item" : "Object") + "GoneAt" +
                                    std::to_string(int(i.param.after * 10)) + "Tenths";
                         });

// Each ingredient shows in the bowl as it goes in: the tipped cheese lies under the flour, the milk over the
// flour, the yolks over all of them; the stirred look stays away until the mixer comes, then reaches the
// opacity the scene gives it before the first stroke can come.
TEST_F(KitchenStages, EachIngredientShowsOverTheOnesBeforeAndTheMixShowsWithTheMixer) {
    EnterKitchen();
    auto* batter = play->Get<Scene2GameManager>("Scene2/Scene2Manager");
    batter->counter = 1;
    batter->PlateDrag();
    play->Advance(3.0);
    // A higher sorting order is drawn over a lower one, so the comparisons below read from the
    // bottom of the bowl upwards.
    auto order = [&](const char* path) { return play->Get<engine::SpriteRenderer>(path)->sortingOrder; };
    const int pile = order("Scene2/BowlBack/Tipped/Pile"), flour = order("Scene2/BowlBack/Flour"),
              milk = order("Scene2/BowlBack/Milk");
    EXPECT_LT(pile, flour);
    EXPECT_LT(flour, milk);
    EXPECT_LT(milk, order("Scene2/BowlBack/Yolk1"));
    EXPECT_LT(milk, order("Scene2/BowlBack/Yolk2"));
    EXPECT_LT(order("Scene2/BowlBack/Yolk1"), order("Scene2/BowlBack/Mix/MixA"));

    auto* a = play->Get<engine::SpriteRenderer>("Scene2/BowlBack/Mix/MixA");
    auto* b = play->Get<engine::SpriteRenderer>("Scene2/BowlBack/Mix/MixB");
    EXPECT_EQ(a->color.a, 0);
    EXPECT_EQ(b->color.a, 0);
    // The oven's manager brings the mixer in, yet this also fades in the two stirred layers in the
    // batter stage's bowl.
    Oven()->MixerBringIn(Oven()->mixerInPos);
    play->Advance(0.8);
    ASSERT_TRUE(play->Object("Scene3/Mixer")->Get<engine::TouchArea>()->enabled()) << "the child may mix now";
    EXPECT_NEAR(a->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(b->color.a, 0.4f, 1e-4f);
}

// The colour panel comes in across the top of the kitchen: the finger that shows which colour to take stands
// below it, under the first colour that is free, on every screen the game is played on (the panel is drawn over
// the kitchen, so a finger inside its frame would be hidden, and one beside it was off the screen).
class ColourHintOnScreens : public KitchenStages, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(ColourHintOnScreens, PointsUpAtTheFirstFreeColourFromBelowThePanel) {
    // Set before the kitchen opens, so that the panel and the camera's view are in place for this
    // screen when the hint is put up.
    engine->SetScreenSize(int(GetParam().x), int(GetParam().y));
    CreamUpToTheColours();
    // Item 1 is the one the counter stands at once the sugar is poured, so its marker is the hint
    // for the colours.
    engine::GameObject* marker = Cream()->ItemAt(1)->ind.Get();
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->ActiveInHierarchy());
    engine::GameObject* panel = play->Object("Canvas/ColorPanel");
    engine::GameObject* free = Swatch("Strawberry");
    ASSERT_FALSE(Scene2GameManager::Locked(*free));
    const Vec3 at = marker->Position();
    const engine::WorldRect view = engine::Camera::Main()->ViewRect();
    EXPECT_GT(at.x, view.left);
    EXPECT_LT(at.x, view.right);
    EXPECT_NEAR(at.x, free->Position().x, 0.45f) << "under the colour (it bobs up and down only)";
    const auto* rect = panel->Get<engine::RectSize>();
    // The lower edge is the centre less half the scaled height: a panel at y = 6, 4 high at scale
    // 0.5, ends at 6 - 4 * 0.5 * 0.5 = 5. The absolute value keeps the height positive under a
    // mirrored scale.
    const float bottom = panel->Position().y - rect->size.y * std::fabs(panel->LossyScale().y) * 0.5f;
    EXPECT_LT(at.y, bottom) << "below the panel, not hidden under it";
    // Near enough to the panel, within 2.5 units, to be seen as pointing at it.
    EXPECT_GT(at.y, bottom - 2.5f);
}

// Height over width runs from 1.33 at 1536x2048 to 2.22 at 1080x2400, so both a squat and a very
// tall screen are covered.
INSTANTIATE_TEST_SUITE_P(Screens, ColourHintOnScreens,
                         ::testing::Values(Vec2{540, 960}, Vec2{1200, 1920}, Vec2{1536, 2048}, Vec2{1080, 2400}),
                         [](const ::testing::TestParamInfo<Vec2>& i) {
                             return std::to_string(int(i.param.x)) + "x" + std::to_string(int(i.param.y));
                         });
