#pragma once
#include <memory>
#include <string>

#include "ads/adapters/AdNetworkBase.h"
#include "engine/ads/AdPorts.h"
#include "engine/routine/Routine.h"

namespace OrvaneStudio {

/// The Unity Ads adapter, over the video ads SDK port: interstitials and rewarded videos only. It keeps its own
/// loaded flags, set and cleared from the SDK's callbacks, and reloads a format after each completed show.
///
/// Beyond the bare contract:
/// - the SDK starts child-directed and non-behavioural; loads asked for before it started are made once it has;
/// - with the retry setting on, a failed load is tried again after `recheckInterval` seconds, at most
///   `maxRecheckCount` times in a row (a success or a new request starts the count again), and a failed show
///   loads a fresh ad, so no format is ever left dead;
/// - one request at a time per format;
/// - the network keeps a loaded ad for `adLifetime` seconds of the ad clock and never says when it drops it:
///   an ad held that long no longer counts as ready, and a fresh one is asked for at once;
/// - the stored reward callback goes with one show: it is paid at most once, and never by a later show;
/// - an empty placement id, or a rewarded id that repeats the interstitial's, is refused (one log line) and
///   that format loads nothing.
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
    bool IsInterstitialLoaded() override { return Ready(kInterstitialSlot); }
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void ShowRewardedVideo(Callback onVideoComplete) override;
    bool IsRewardedVideoLoaded() override { return Ready(kRewardedSlot); }
    bool IsAppOpenAdLoaded() override;
    void ShowAppOpenAd() override;
    void ShowMREC(AdPosition position) override;
    void HideMREC() override;
    void DestroyMREC() override;

    const char* NetworkName() const override { return "Unity"; }
    AdFormatState Inspect(AdFormat format) const override;
    bool Initialized() const override { return initialized_; }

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
    /// How long the network keeps a loaded ad (ad-clock seconds): an hour.
    static constexpr double kAdLifetime = 3600.0;
    double adLifetime = kAdLifetime;

private:
    /// Hands the SDK's calls on to the adapter while it lives (the SDK holds it weakly).
    struct Relay;
    enum Slot { kInterstitialSlot, kRewardedSlot, kSlots };
    /// One format's run-time state beside its loaded flag.
    struct Format {
        bool loading = false;  ///< a request is out
        bool onScreen = false; ///< shown, its completion not in yet
        bool waiting = false;  ///< asked for before the SDK started
        int retries = 0;       ///< failed loads retried in a row
        double loadedAt = 0;   ///< ad clock when the flag was set
        uint32_t load = 0;     ///< moves with each ad that arrives or is shown: an old expiry watch ends
        std::string refused;   ///< the placement id last refused (logged once)
    };

    engine::VideoAdsPort& Port();
    const std::string& PlacementOf(Slot slot) const;
    bool& LoadedFlag(Slot slot) { return slot == kInterstitialSlot ? isInterstitialLoaded : isRewardedLoaded; }
    static AdFormat FormatOf(Slot slot) {
        return slot == kInterstitialSlot ? AdFormat::Interstitial : AdFormat::Rewarded;
    }
    /// The slot's flag, once an ad held past its lifetime has been let go (and a fresh one asked for).
    bool Ready(Slot slot);
    bool Stale(Slot slot) const;
    static engine::Routine ExpireLater(std::weak_ptr<Relay> relay, Slot slot, uint32_t load);
    /// The slot a placement id of the SDK's callbacks stands for, or kSlots.
    Slot SlotOf(const std::string& placementId) const;
    /// False (with one log line per id) when the slot's placement id is empty or repeats the interstitial's.
    bool Usable(Slot slot);
    void Load(Slot slot, bool isRetry);
    void LoadFailed(Slot slot);
    static engine::Routine RetryLater(std::weak_ptr<Relay> relay, double seconds, Slot slot);
    void Show(Slot slot);
    void PayReward();

    engine::VideoAdsPort* port_ = nullptr;
    std::shared_ptr<Relay> relay_;
    bool isInterstitialLoaded = false;
    bool isRewardedLoaded = false;
    bool initialized_ = false;
    Format slots_[kSlots];
    Callback rewardThisShow_; ///< the reward of the video on screen, paid at most once
};

} // namespace OrvaneStudio
