// A rewarded unlock on screen: the demo scene's locked mint swatch, through the manager, the AdMob adapter and the
// simulated networks.
#include <gtest/gtest.h>

#include "ads/OrvaneAds.h"
#include "ads/ServerCommunicator.h"
#include "engine/Engine.h"
#include "tests/support/Play.h"

using Sim = engine::AdSimulator;
using Kind = Sim::LoadAnswer::Kind;

namespace {

constexpr const char* kKey = "DemoMintUnlocked";

struct UnlockFixture : ::testing::Test {
    void SetUp() override {
        OrvaneStudio::ServerCommunicator::SetLinkBase("http://127.0.0.1:9/"); // refused at once: shipped config
        e = std::make_unique<engine::Engine>();
        play = std::make_unique<frosting::test::Play>(*e);
    }
    void TearDown() override {
        play.reset();
        e.reset();
        OrvaneStudio::ServerCommunicator::SetLinkBase(FROSTING_AD_SERVER);
    }
    void Open() {
        e->scenes.SetBuildList({"Demo"});
        e->Boot();
        play->Advance(2.0); // the networks are up and the swatch asked for a video
    }
    bool LockShown() { return play->Object("Canvas/Unlock/Lock")->ActiveSelf(); }
    void Script(Kind kind) {
        Sim::LoadAnswer a;
        a.kind = kind;
        a.delay = 0.2;
        for (auto net : {Sim::Network::Mobile, Sim::Network::Video})
            e->ads.ScriptAlways(net, Sim::Format::Rewarded, a);
    }
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<frosting::test::Play> play;
};

} // namespace

TEST_F(UnlockFixture, PressVideoRewardKeySaved) {
    Script(Kind::Fill);
    Open();
    ASSERT_TRUE(LockShown());
    play->Tap("Canvas/Unlock");
    ASSERT_TRUE(e->ads.FullScreenUp());
    EXPECT_EQ(e->ads.OnScreen()->format, Sim::Format::Rewarded);
    EXPECT_EQ(e->prefs->GetInt(kKey), 0) << "not before the video has run";
    play->Frames(int((e->ads.videoLength + 1) / engine::kFixedStep));
    EXPECT_FALSE(e->ads.FullScreenUp());
    EXPECT_EQ(e->prefs->GetInt(kKey), 1);
    EXPECT_FALSE(LockShown());
    // an unlocked swatch asks for no more videos
    play->Advance(1.0);
    play->Tap("Canvas/Unlock");
    EXPECT_FALSE(e->ads.FullScreenUp());
}

TEST_F(UnlockFixture, SkipGivesNothing) {
    Script(Kind::Fill);
    Open();
    play->Tap("Canvas/Unlock");
    ASSERT_TRUE(e->ads.FullScreenUp());
    play->Frames(int((e->ads.closeDelay + 0.2) / engine::kFixedStep));
    e->ads.CloseFullScreen();
    play->Advance(e->ads.videoLength + 1);
    EXPECT_EQ(e->prefs->GetInt(kKey), 0);
    EXPECT_TRUE(LockShown());
}

TEST_F(UnlockFixture, NoFillGivesNothingAndALaterPressWorksAfterTheRetry) {
    Script(Kind::NoFill);
    Open();
    // by priority, so the second press asks the network whose retry brought a video
    OrvaneStudio::OrvaneAds::Instance().adShowMechanism = OrvaneStudio::AdShowMechanism::Priority;
    play->Tap("Canvas/Unlock");
    EXPECT_FALSE(e->ads.FullScreenUp());
    EXPECT_EQ(e->prefs->GetInt(kKey), 0);
    Script(Kind::Fill); // the network fills again; the failed load's retry (2 s) brings a video
    play->Advance(3.0);
    play->Tap("Canvas/Unlock");
    ASSERT_TRUE(e->ads.FullScreenUp());
    play->Advance(e->ads.videoLength + 1);
    EXPECT_EQ(e->prefs->GetInt(kKey), 1);
}
