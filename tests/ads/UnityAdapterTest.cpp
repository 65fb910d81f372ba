// The Unity Ads adapter over the simulated video network.
#include <gtest/gtest.h>

#include "ads/adapters/UnityAdsController.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

using namespace OrvaneStudio;
using Sim = engine::AdSimulator;

namespace {

struct UnityFixture : ::testing::Test {
    UnityFixture() {
        Sim::LoadAnswer fill;
        fill.delay = 0.1;
        e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Interstitial, fill);
        e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Rewarded, fill);
        unity.interstitialPlacementId = "Interstitial_Android";
        unity.rewardedVideoPlacementId = "Rewarded_Android";
    }
    int Loads(const char* placement) const {
        int n = 0;
        for (const auto& c : e.ads.Calls())
            n += c.name == "Load" && c.args == std::string("placement=") + placement;
        return n;
    }
    engine::Engine e;
    UnityAdsController unity;
};

} // namespace

TEST_F(UnityFixture, StartLoadsOneInterstitialAndKeepsARewardedAskedBeforeIt) {
    unity.Init();
    unity.LoadRewardedVideo(); // before the SDK has started
    EXPECT_EQ(Loads("Rewarded_Android"), 0);
    e.RunFor(1.0);
    EXPECT_EQ(Loads("Interstitial_Android"), 1);
    EXPECT_EQ(Loads("Rewarded_Android"), 1);
    EXPECT_TRUE(unity.IsInterstitialLoaded());
    EXPECT_TRUE(unity.IsRewardedVideoLoaded());
}

TEST_F(UnityFixture, CompletedVideoRewardsOnceSkippedNoneAndBothLoadTheNext) {
    unity.Init();
    unity.LoadRewardedVideo();
    e.RunFor(1.0);
    int rewards = 0;
    unity.ShowRewardedVideo([&] { ++rewards; });
    EXPECT_FALSE(unity.IsRewardedVideoLoaded());
    e.RunFor(e.ads.videoLength + 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Loads("Rewarded_Android"), 2);
    e.RunFor(0.5);
    unity.ShowRewardedVideo([&] { ++rewards; });
    e.RunFor(e.ads.closeDelay + 0.1);
    e.ads.CloseFullScreen(); // skipped
    e.RunFor(1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Loads("Rewarded_Android"), 3);
}

TEST_F(UnityFixture, InterstitialShowWithNothingLoadedAsksForOneAndOtherPlacementsAreIgnored) {
    Sim::LoadAnswer none;
    none.kind = Sim::LoadAnswer::Kind::NoFill;
    none.delay = 0.1;
    e.ads.ScriptLoad(Sim::Network::Video, Sim::Format::Interstitial, none);
    unity.Init();
    e.RunFor(1.0);
    ASSERT_FALSE(unity.IsInterstitialLoaded());
    engine::LogCapture log;
    unity.ShowInterstitial();
    EXPECT_FALSE(e.ads.FullScreenUp());
    e.RunFor(0.5);
    EXPECT_EQ(Loads("Interstitial_Android"), 2);
    EXPECT_TRUE(unity.IsInterstitialLoaded());
    unity.OnAdLoaded("Somewhere_Else");
    unity.OnFailedToLoad("Somewhere_Else", 3, "no fill");
    EXPECT_TRUE(unity.IsInterstitialLoaded());
    EXPECT_FALSE(unity.IsRewardedVideoLoaded());
    EXPECT_THROW(unity.ShowMREC(AdPosition::Top), std::logic_error);
}
