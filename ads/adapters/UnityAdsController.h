#pragma once
#include <memory>
#include <string>

#include "ads/adapters/AdNetworkBase.h"
#include "engine/ads/AdPorts.h"

namespace OrvaneStudio {

/// The Unity Ads adapter, over the video ads SDK port: interstitials and rewarded videos only. It keeps its own
/// loaded flags, set and cleared from the SDK's callbacks, and reloads a format after each completed show.
/// The SDK starts child-directed and non-behavioural; loads asked for before it started are made once it has.
class UnityAdsController : public AdNetworkBase, public engine::VideoAdsListener {
public:
    static constexpr const char* kTypeName = "OrvaneStudio.UnityAdsController";
    const char* TypeName() const override { return kTypeName; }

    /// Talks to the engine's video ads port.
    UnityAdsController();
    /// Talks to `port` (tests).
    explicit UnityAdsController(engine::VideoAdsPort& port);
    ~UnityAdsController() override;

    void Init() override;
    // this network serves no banners, medium rectangles or app-open ads: the manager never asks
    void ShowBanner(int32_t id) override;
    void ShowBanner(int32_t id, BannerAdSize size, AdPosition position, bool isCollabsible) override;
    void HideBanner(int32_t id) override;
    void DestroyBanner(int32_t id) override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialLoaded() override { return isInterstitialLoaded; }
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void ShowRewardedVideo(Callback onVideoComplete) override;
    bool IsRewardedVideoLoaded() override { return isRewardedLoaded; }
    bool IsAppOpenAdLoaded() override;
    void ShowAppOpenAd() override;
    void ShowMREC(AdPosition position) override;
    void HideMREC() override;
    void DestroyMREC() override;

    // the SDK's listener
    void OnInitializationComplete() override;
    void OnInitializationFailed(int error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnFailedToLoad(const std::string& placementId, int error, const std::string& message) override;
    void OnShowFailure(const std::string& placementId, int error, const std::string& message) override;
    void OnShowStart(const std::string& placementId) override {}
    void OnShowClick(const std::string& placementId) override {}
    void OnShowComplete(const std::string& placementId, engine::VideoShowCompletion state) override;

    std::string gameId;                                           ///< game identifier for the SDK
    std::string interstitialPlacementId = "Interstitial_Android"; ///< SDK placement for interstitials
    std::string rewardedVideoPlacementId = "Rewarded_Android";    ///< SDK placement for rewarded videos
    bool isTestMode = true;                                       ///< passed to the SDK's initialisation

private:
    /// Hands the SDK's calls on to the adapter while it lives (the SDK holds it weakly).
    struct Relay;
    engine::VideoAdsPort& Port();
    void LoadPlacement(const std::string& placementId);

    engine::VideoAdsPort* port_ = nullptr;
    std::shared_ptr<Relay> relay_;
    bool isInterstitialLoaded = false;
    bool isRewardedLoaded = false;
    bool initialized_ = false;
    bool interstitialWaiting_ = false; ///< asked for before the SDK started
    bool rewardedWaiting_ = false;
};

} // namespace OrvaneStudio
