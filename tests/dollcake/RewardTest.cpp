#include <chrono>
#include <thread>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "tests/dollcake/DollCakeFixture.h"

namespace {
// The game as it starts: the splash brings the ad manager (the ad server refuses, the shipped configuration
// serves), the networks start and the splash asks for a rewarded video, which the simulated network fills.
void StartAds(engine::Engine& e, frosting::test::Play& play) {
    using Sim = engine::AdSimulator;
    e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Rewarded, {Sim::LoadAnswer::Kind::Fill, 0.1, 3});
    e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Rewarded, {Sim::LoadAnswer::Kind::Fill, 0.1, 3});
    e.Boot();
    for (int i = 0; i < 400; ++i) {
        play.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
bool Locked(frosting::test::Play& play, const std::string& colour) {
    return play.Object(colour + "/Lock")->Get<engine::Image>()->enabled();
}
} // namespace

// A locked colour asks for a video; its reward unlocks the colour for this visit. A reward that comes after the
// child has left the scene finds nothing to change (the sanitizer build watches for a touch of a freed object).
using ColourReward = DollCakeCases<bool>;
TEST_P(ColourReward, UnlocksItsColourAndOneAfterLeavingDoesNothing) {
    const bool leave = GetParam();
    StartAds(*engine, *play);
    Open(0);
    FinishSurface();
    play->Advance(3.2);
    // the locked colours are at the bottom of the column: the child scrolls down to them
    play->Get<engine::ScrollView>(P("SidePanel"))->SetVerticalNormalizedPosition(0);
    play->Frames(2);
    std::string c6 = P("SidePanel/Viewport/Colours/C6");
    ASSERT_TRUE(Locked(*play, c6));
    play->Tap(c6);
    play->Frames(2);
    ASSERT_TRUE(engine->ads.FullScreenUp()) << "no rewarded video came up";
    if (leave) {
        engine->scenes.Load("MainMenu");
        engine->scenes.ApplyPending(*engine);
    }
    for (int i = 0; i < 60 * 12 && engine->ads.FullScreenUp(); ++i) {
        play->Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    engine->ads.AdvanceClock(10);
    play->Frames(5);
    ASSERT_FALSE(engine->ads.FullScreenUp());
    if (!leave) {
        EXPECT_FALSE(Locked(*play, c6));
        EXPECT_TRUE(Manager()->ChoosingColour()); // unlocking does not paint; a second press does
        play->Tap(c6);
        play->Advance(1.5);
        EXPECT_FALSE(Manager()->ChoosingColour());
    } else {
        EXPECT_EQ(play->SceneName(), "MainMenu");
    }
}
INSTANTIATE_TEST_SUITE_P(LeftBeforeTheReward, ColourReward, ::testing::Bool());
