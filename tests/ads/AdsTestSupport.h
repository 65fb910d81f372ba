#pragma once
// Shared pieces of the ad manager tests: reach into the manager's private steps, a shipped configuration,
// and a snapshot of every configuration field to compare.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include "ads/OrvaneAds.h"
#include "engine/Engine.h"

namespace OrvaneStudio {

/// The tests' way into the manager's private start-up steps.
class OrvaneAdsTestPeer {
public:
    static bool LoadIdsFromServer(OrvaneAds& a) { return a.LoadIdsFromServer(); }
    static bool ApplyServerDocument(OrvaneAds& a, const std::string& text) { return a.ApplyServerDocument(text); }
    static std::string GenerateAppDataJson(const OrvaneAds& a) { return a.GenerateAppDataJson(); }
    static void CacheAllAdNetworks(OrvaneAds& a) { a.CacheAllAdNetworks(); }
    static void AssignIds(OrvaneAds& a) { a.AssignIdsToEachNetwork(); }
    static void ApplySettings(OrvaneAds& a) { a.ApplySettingsToEachNetwork(); }
    static void Insert(OrvaneAds& a, std::unique_ptr<AdNetworkBase> n) {
        a.InsertAdNetworkToAdNetworksList(std::move(n));
    }
    static engine::Routine InitializeAdNetworks(OrvaneAds& a) { return a.InitializeAdNetworks(); }
    static AdNetworkBase* FindInterstitial(OrvaneAds& a, InterstitialAdNetwork n) {
        return a.FindInterstitialAdNetwork(n);
    }
    static AdNetworkBase* FindRewarded(OrvaneAds& a, RewardedVideoAdNetwork n) { return a.FindRewardedAdNetwork(n); }
    static AdNetworkBase* FindBanner(OrvaneAds& a, BannerAdNetwork n) { return a.FindBannerAdNetwork(n); }
    static AdNetworkBase* FindMrec(OrvaneAds& a, MRECAdNetwork n) { return a.FindMrecNetwork(n); }
    static AdNetworkBase* FindAppOpen(OrvaneAds& a, AppOpenAdNetwork n) { return a.FindAppOpenAdNetwork(n); }
};

} // namespace OrvaneStudio

namespace frosting_test {

/// Every configuration field of the manager, comparable as one value.
inline auto ConfigOf(const OrvaneStudio::OrvaneAds& a) {
    return std::make_tuple(a.appName, a.bundleIdentifier, a.appleId, a.platform, a.adShowMechanism, a.stopShowingAds,
                           a.useTestAds, a.appOpenAd, a.placements, a.settings, a.adIds);
}

/// The configuration a first scene ships: two placements, AdMob and Unity Ads identifiers.
inline void ShipConfiguration(OrvaneStudio::OrvaneAds& a) {
    using namespace OrvaneStudio;
    a.appName = "Frosting";
    a.bundleIdentifier = "com.orvanestudio.frosting";
    a.appleId = "1234567890";
    a.platform = Platform::Google;
    a.adShowMechanism = AdShowMechanism::Priority;
    a.stopShowingAds = false;
    a.useTestAds = true;
    a.appOpenAd = AppOpenAdNetwork::Admob;
    Placement p0;
    p0.name = PlacementName::Splash;
    p0.bannerAd = BannerAdNetwork::Admob;
    p0.bannerAdPosition = AdPosition::Bottom;
    p0.interstitialAdSequence = {InterstitialAdNetwork::Admob};
    p0.failOverInterstitialAd = InterstitialAdNetwork::Unity;
    p0.rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob};
    p0.failOverRewardedAd = RewardedVideoAdNetwork::Unity;
    p0.mrecAd = MRECAdNetwork::Admob;
    p0.mrecAdPosition = AdPosition::Bottom;
    Placement p1 = p0;
    p1.name = PlacementName::Loading;
    p1.bannerAdPosition = AdPosition::Top;
    a.placements = {p0, p1};
    a.settings = {true, 3, 1.5f};
    a.adIds.admobAppId = "admob-app";
    a.adIds.admobBannerId = "admob-banner";
    a.adIds.admobInterstitialId = "admob-inter";
    a.adIds.admobRewardedVideoId = "admob-rewarded";
    a.adIds.admobAppOpenId = "admob-open";
    a.adIds.admobMrecId = "admob-mrec";
    a.adIds.unityAdsGameId = "unity-game";
    a.adIds.unityAdsInterstitialPlacementId = "unity-inter";
    a.adIds.unityAdsRewardedPlacementId = "unity-rewarded";
}

/// An engine with one ad manager object, not yet past its first frame.
struct AdsWorld {
    engine::Engine engine;
    OrvaneStudio::OrvaneAds* ads = nullptr;
    explicit AdsWorld(bool ship = true) {
        auto* obj = engine.world.Create("OrvaneAds");
        // configure before the component wakes, as a scene load would
        auto made = std::make_unique<OrvaneStudio::OrvaneAds>();
        if (ship)
            ShipConfiguration(*made);
        ads = static_cast<OrvaneStudio::OrvaneAds*>(obj->AddComponent(std::move(made)));
    }
    /// Runs frames (a millisecond of wall time apart) until the manager's configuration came in, failed or
    /// timed out: the start-up waits for the server by frames, never inside one.
    void SettleStartUp() {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        engine.Frame(engine::kFixedStep);
        while (ads->WaitingForConfiguration() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.Frame(engine::kFixedStep);
        }
    }
};

} // namespace frosting_test
