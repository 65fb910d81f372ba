#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdEnums.h"

namespace OrvaneStudio {

/// One placement of the placements table: which network serves each format there, at which size and position.
struct Placement {
    PlacementName name = PlacementName::Splash;                ///< slot served by the by-name operations
    BannerAdNetwork bannerAd = BannerAdNetwork::None;          ///< network of this placement's banner
    BannerAdSize bannerAdSize = BannerAdSize::StandardBanner;  ///< banner size
    AdPosition bannerAdPosition = AdPosition::Top;             ///< banner position
    bool allowBannerCollabsible = false;                       ///< ask for a collapsible banner
    std::vector<InterstitialAdNetwork> interstitialAdSequence; ///< interstitial networks, tried in order
    InterstitialAdNetwork failOverInterstitialAd = InterstitialAdNetwork::None; ///< tried when the sequence fails
    std::vector<RewardedVideoAdNetwork> rewardedVideoAdSequence;                ///< rewarded networks, tried in order
    RewardedVideoAdNetwork failOverRewardedAd = RewardedVideoAdNetwork::None;   ///< tried when the sequence fails
    MRECAdNetwork mrecAd = MRECAdNetwork::None;                                 ///< network of the medium rectangle
    AdPosition mrecAdPosition = AdPosition::Top;                                ///< position of the medium rectangle

    bool operator==(const Placement&) const = default;
};

/// The networks' identifiers. AdMob and Unity Ads ones reach the adapters; the others are carried and pushed.
struct AdIds {
    std::string admobAppId;                      ///< AdMob application
    std::string admobAppOpenId;                  ///< AdMob app-open unit
    std::string admobBannerId;                   ///< AdMob banner unit
    std::string admobInterstitialId;             ///< AdMob interstitial unit
    std::string admobRewardedVideoId;            ///< AdMob rewarded unit
    std::string admobMrecId;                     ///< AdMob medium-rectangle unit
    std::string unityAdsGameId;                  ///< Unity Ads game
    std::string unityAdsInterstitialPlacementId; ///< Unity Ads interstitial placement
    std::string unityAdsRewardedPlacementId;     ///< Unity Ads rewarded placement
    std::string applovinSdkKey;                  ///< AppLovin SDK key
    std::string facebookAppId;                   ///< Facebook application
    std::string facebookBannerId;                ///< Facebook banner unit
    std::string facebookInterstitialId;          ///< Facebook interstitial unit
    std::string facebookRewardedVideoId;         ///< Facebook rewarded unit
    std::string facebookMrecId;                  ///< Facebook medium-rectangle unit
    std::string chartboostAppId;                 ///< Chartboost application
    std::string chartboostAppSignature;          ///< Chartboost signature

    bool operator==(const AdIds&) const = default;
};

/// Retry settings copied into every adapter at start-up.
struct Settings {
    bool retryAfterFailingToLoadAd = false; ///< retry a failed load
    int32_t maxRetryCount = 0;              ///< how often
    float retryInterval = 0.0f;             ///< seconds between retries

    bool operator==(const Settings&) const = default;
};

} // namespace OrvaneStudio
