#pragma once
#include <string>

#include "ads/adapters/AdNetworkBase.h"

namespace OrvaneStudio {

/// The Unity Ads adapter: interstitials and rewarded videos only. Start-up hands it its game and placement
/// identifiers and test mode; the formats come with the SDK binding, until then it has nothing ready.
class UnityAdsController : public AdNetworkBase {
public:
    static constexpr const char* kTypeName = "OrvaneStudio.UnityAdsController";
    const char* TypeName() const override { return kTypeName; }

    void Init() override;
    // this network serves no banners, medium rectangles or app-open ads: the manager never asks
    void ShowBanner(int32_t id) override;
    void ShowBanner(int32_t id, BannerAdSize size, AdPosition position, bool isCollabsible) override;
    void HideBanner(int32_t id) override;
    void DestroyBanner(int32_t id) override;
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsInterstitialLoaded() override { return false; }
    void LoadRewardedVideo() override {}
    void ShowRewardedVideo() override {}
    void ShowRewardedVideo(Callback onVideoComplete) override {}
    bool IsRewardedVideoLoaded() override { return false; }
    bool IsAppOpenAdLoaded() override;
    void ShowAppOpenAd() override;
    void ShowMREC(AdPosition position) override;
    void HideMREC() override;
    void DestroyMREC() override;

    std::string gameId;                                           ///< game identifier for the SDK
    std::string interstitialPlacementId = "Interstitial_Android"; ///< SDK placement for interstitials
    std::string rewardedVideoPlacementId = "Rewarded_Android";    ///< SDK placement for rewarded videos
    bool isTestMode = true;                                       ///< passed to the SDK's initialisation
};

} // namespace OrvaneStudio
