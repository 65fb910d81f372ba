// The manager's configuration as a first scene ships it.
#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "tests/ads/AdsTestSupport.h"

using namespace OrvaneStudio;

// Loads manager configurations written as scene JSON and checks what reaches the component. One
// test compares the fields read from a valid scene; the other feeds in bad records and checks the
// problems collected. LoadText fills the world and the problem list, and OrvaneAds::Instance()
// then hands back the manager that the scene made.
TEST(AdsSceneData, ConfigurationFieldsLoadFromTheScene) {
    engine::Engine e;
    std::vector<engine::SceneProblem> problems;
    engine::SceneLoader::LoadText(e.world, R"({"objects": [{"name": "OrvaneAds", "components": [{
        "type": "OrvaneAds", "appName": "Frosting", "bundleIdentifier": "com.orvanestudio.frosting", "appleId": "1",
        "platform": "Apple", "adShowMechanism": "RoundRobin", "stopShowingAds": true, "useTestAds": false,
        "appOpenAd": "Admob",
        "placements": [
            {"name": "Splash", "bannerAd": "Admob", "bannerAdSize": "AdaptiveBanner", "bannerAdPosition": "Bottom",
             "allowBannerCollabsible": true, "interstitialAdSequence": ["Unity", "Admob"],
             "failOverInterstitialAd": "Admob", "rewardedVideoAdSequence": ["Admob"], "failOverRewardedAd": "Unity",
             "mrecAd": "Admob", "mrecAdPosition": "BottomRight"},
            {"name": "Loading", "bannerAd": 1}],
        "settings": {"retryAfterFailingToLoadAd": true, "maxRetryCount": 3, "retryInterval": 0.5},
        "adIds": {"admobAppId": "app", "unityAdsGameId": "game", "chartboostAppSignature": "sig"}}]}]})",
                                  "scenes/Test.json", &problems);
    // Turns each problem into a failure with its own message, so the output names the field the
    // loader rejected.
    for (const auto& p : problems)
        ADD_FAILURE() << p.message;
    OrvaneAds& a = OrvaneAds::Instance();
    EXPECT_EQ(a.appName, "Frosting");
    EXPECT_EQ(a.platform, Platform::Apple);
    EXPECT_EQ(a.adShowMechanism, AdShowMechanism::RoundRobin);
    EXPECT_TRUE(a.stopShowingAds);
    EXPECT_FALSE(a.useTestAds);
    EXPECT_EQ(a.appOpenAd, AppOpenAdNetwork::Admob);
    // An ASSERT, because the lines below index entries 0 and 1.
    ASSERT_EQ(a.placements.size(), 2u);
    const Placement& p0 = a.placements[0];
    EXPECT_EQ(p0.bannerAdSize, BannerAdSize::AdaptiveBanner);
    EXPECT_TRUE(p0.allowBannerCollabsible);
    EXPECT_EQ(p0.interstitialAdSequence,
              (std::vector<InterstitialAdNetwork>{InterstitialAdNetwork::Unity, InterstitialAdNetwork::Admob}));
    EXPECT_EQ(p0.failOverRewardedAd, RewardedVideoAdNetwork::Unity);
    EXPECT_EQ(p0.mrecAdPosition, AdPosition::BottomRight);
    EXPECT_EQ(a.placements[1].name, PlacementName::Loading);
    // The scene gives this network as the number 1, not as a name, so the field takes both forms:
    // 1 and "Admob" give the same value.
    EXPECT_EQ(a.placements[1].bannerAd, BannerAdNetwork::Admob);
    EXPECT_EQ(a.settings, (Settings{true, 3, 0.5f}));
    EXPECT_EQ(a.adIds.admobAppId, "app");
    EXPECT_EQ(a.adIds.unityAdsGameId, "game");
    EXPECT_EQ(a.adIds.chartboostAppSignature, "sig");
}

TEST(AdsSceneData, BadRecordFieldsAreReported) {
    engine::Engine e;
    std::vector<engine::SceneProblem> problems;
    engine::SceneLoader::LoadText(e.world, R"({"objects": [{"name": "OrvaneAds", "components": [{
        "type": "OrvaneAds", "stopShowingAds": true, "placements": [{"bannerAdd": "Admob"}, 3],
        "settings": {"maxRetryCount": "many"}}]}]})",
                                  "scenes/Test.json", &problems);
    // One problem each for the misspelled bannerAdd, the entry 3 that is not an object, and the
    // text "many" given for a number.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].message.find("unknown field 'bannerAdd'"), std::string::npos) << problems[0].message;
    // A bad entry still takes its place in the table, so the size is 2 even though the second
    // entry was only a number.
    EXPECT_EQ(OrvaneAds::Instance().placements.size(), 2u);
}
