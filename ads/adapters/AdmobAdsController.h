#pragma once
#include <string>

#include "ads/adapters/AdNetworkBase.h"

namespace OrvaneStudio {

/// The AdMob adapter. Start-up hands it its ad unit identifiers and test mode; the formats come with the SDK
/// binding, until then it has nothing ready and shows nothing.
class AdmobAdsController : public AdNetworkBase {
public:
    static constexpr const char* kTypeName = "OrvaneStudio.AdmobAdsController";
    const char* TypeName() const override { return kTypeName; }

    void Init() override;
    void ShowBanner(int32_t id) override {}
    void ShowBanner(int32_t id, BannerAdSize size, AdPosition position, bool isCollabsible) override {}
    void HideBanner(int32_t id) override {}
    void DestroyBanner(int32_t id) override {}
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsInterstitialLoaded() override { return false; }
    void LoadRewardedVideo() override {}
    void ShowRewardedVideo() override {}
    void ShowRewardedVideo(Callback onVideoComplete) override {}
    bool IsRewardedVideoLoaded() override { return false; }
    bool IsAppOpenAdLoaded() override { return false; }
    void ShowAppOpenAd() override {}
    void ShowMREC(AdPosition position) override {}
    void HideMREC() override {}
    void DestroyMREC() override {}

    std::string bannerId;        ///< banner ad unit
    std::string interstitialId;  ///< interstitial ad unit
    std::string rewardedVideoId; ///< rewarded ad unit
    std::string appOpenAdId;     ///< app-open ad unit
    std::string mrecId;          ///< medium-rectangle ad unit
    bool isTestMode = true;      ///< use AdMob's test ad units
};

} // namespace OrvaneStudio
