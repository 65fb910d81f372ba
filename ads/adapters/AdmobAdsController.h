#pragma once
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ads/adapters/AdNetworkBase.h"
#include "engine/ads/AdPorts.h"
#include "engine/routine/Routine.h"

namespace OrvaneStudio {

/// The AdMob adapter, over the mobile ads SDK port: banners (one per placement index), one medium rectangle,
/// interstitials, rewarded videos and app-open ads.
///
/// Beyond the bare contract it is careful where a child's game must be:
/// - every request is child-directed (child-directed tag, under the age of consent, rating G, non-personalised,
///   no advertising id), set once before the SDK starts;
/// - with the retry setting on, a failed interstitial, rewarded or app-open load is tried again after
///   `recheckInterval` seconds, at most `maxRecheckCount` times in a row; a success (or a new request) starts
///   the count again;
/// - a failed presentation loads a fresh ad instead of keeping one that cannot show;
/// - the ad on screen is never destroyed by a load asked for meanwhile (its close loads the next one);
/// - loads and banners asked for before the SDK finished starting are kept and made once it has.
class AdmobAdsController : public AdNetworkBase {
public:
    static constexpr const char* kTypeName = "OrvaneStudio.AdmobAdsController";
    const char* TypeName() const override { return kTypeName; }

    /// Test ad units, used for every format when `isTestMode` is set at Init.
    static constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kTestAppOpenUnit = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kTestMrecUnit = "ca-app-pub-3940256099942544/6300978111";
    /// An app-open ad is stale this long after it loaded (on the monotonic ad clock).
    static constexpr double APP_OPEN_TIMEOUT = 4 * 3600.0;

    /// Talks to the engine's mobile ads port.
    AdmobAdsController();
    /// Talks to `port` (tests).
    explicit AdmobAdsController(engine::MobileAdsPort& port);
    ~AdmobAdsController() override;
    AdmobAdsController(const AdmobAdsController&) = delete;
    AdmobAdsController& operator=(const AdmobAdsController&) = delete;

    void Init() override;
    void ShowBanner(int32_t id) override;
    void ShowBanner(int32_t id, BannerAdSize size, AdPosition position, bool isCollabsible) override;
    void HideBanner(int32_t id) override;
    void DestroyBanner(int32_t id) override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialLoaded() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void ShowRewardedVideo(Callback onVideoComplete) override;
    bool IsRewardedVideoLoaded() override;
    bool IsAppOpenAdLoaded() override;
    void ShowAppOpenAd() override;
    void ShowMREC(AdPosition position) override;
    void HideMREC() override;
    void DestroyMREC() override;

    /// Replaces placement `id`'s banner by a new one at the current size and position, and requests it.
    void LoadAndShowBanner(int32_t id);
    /// Loads an app-open ad (a stale or spent one held is let go first).
    void LoadAppOpenAd() override;

    const char* NetworkName() const override { return "Admob"; }
    AdFormatState Inspect(AdFormat format) const override;
    bool Initialized() const override { return initialized_; }

    /// The SDK's size and position for ours.
    static engine::AdSizeDp MapSize(BannerAdSize size);
    static engine::AdViewPosition MapPosition(AdPosition position);
    /// What every request of this game carries.
    static engine::AdRequestConfiguration ChildDirectedConfiguration();

    std::string bannerId;        ///< banner ad unit
    std::string interstitialId;  ///< interstitial ad unit
    std::string rewardedVideoId; ///< rewarded ad unit
    std::string appOpenAdId;     ///< app-open ad unit
    std::string mrecId;          ///< medium-rectangle ad unit
    bool isTestMode = true;      ///< use the test ad units
    /// App-open ads are asked for at all (the manager clears it when its app-open switch names another network or
    /// none: a children's release asks the network for no app-open ad).
    bool servesAppOpen = true;

private:
    enum Slot { kInterstitialSlot, kRewardedSlot, kAppOpenSlot, kSlots };
    /// One full-screen format's state.
    struct FullScreen {
        engine::AdObjectId ad = 0;
        bool loading = false;  ///< a request is out
        bool onScreen = false; ///< shown and not closed yet
        bool pending = false;  ///< asked for before the SDK started
        int retries = 0;       ///< failed loads retried in a row
        double loadedAt = 0;   ///< ad clock when the held ad arrived
    };

    engine::MobileAdsPort& Port();
    engine::AdRequest Request() const;
    void Load(Slot slot, bool isRetry);
    void LoadDone(Slot slot, engine::AdObjectId ad, const std::optional<engine::AdError>& error);
    void LoadFailed(Slot slot);
    void Retry(Slot slot);
    static engine::Routine RetryLater(std::weak_ptr<AdmobAdsController*> self, double seconds, Slot slot);
    void Closed(Slot slot);
    void FailedToPresent(Slot slot, const engine::AdError& error);
    void Release(Slot slot);
    void ShowRewarded();
    void LoadAndShowMREC();
    void StartedUp();

    /// An SDK callback that runs `call` with this adapter, or does nothing once the adapter is gone.
    template <class F> auto WhileAlive(F call);
    /// A banner view's load events, reported as `format`'s (Banner or Mrec).
    engine::BannerViewEvents ViewEvents(AdFormat format);
    void ViewLoaded(AdFormat format);
    void ViewFailedToLoad(AdFormat format, const engine::AdError& error);

    engine::MobileAdsPort* port_ = nullptr;
    std::map<int32_t, engine::AdObjectId> bannerViews; ///< each placement's banner
    std::map<int32_t, bool> bannerWaiting_;            ///< banners made before the SDK started: load them then
    std::set<int32_t> bannerHidden_;                   ///< placements whose banner the game hid
    std::array<FullScreen, kSlots> slots_{};
    engine::AdSizeDp bannerAdSize = engine::AdSizeDp::Standard();
    engine::AdViewPosition bannerAdPosition = engine::AdViewPosition::Top;
    bool allowBannerCollabsible = false;
    engine::AdObjectId mrecAdView = 0;
    engine::AdViewPosition mrecAdPosition = engine::AdViewPosition::Top;
    bool mrecWaiting_ = false;
    bool mrecHidden_ = false;
    double appOpenExpireTime = 0;
    bool isShowingAppOpenAd = false;
    bool initStarted_ = false;
    bool initialized_ = false;
    std::shared_ptr<AdmobAdsController*> self_; ///< SDK callbacks hold it weakly: they outlive no adapter
};

} // namespace OrvaneStudio
