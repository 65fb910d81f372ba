#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "ads/AdConfiguration.h"
#include "ads/AdEnums.h"
#include "ads/AdState.h"
#include "ads/adapters/AdNetworkBase.h"
#include "ads/utilities/PersistentSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace OrvaneStudio {

/// The ad manager every screen asks for ads. Placed with its configuration in the first scene, it survives every
/// scene change; on its first frame it fetches the server's configuration and brings the networks up.
/// No operation reports failure to its caller: what goes wrong is logged.
class OrvaneAds : public PersistentSingleton<OrvaneAds> {
public:
    static constexpr const char* kTypeName = "OrvaneAds";
    /// Version of the ad package.
    static constexpr const char* CURRENT_VERSION = "1.4.1";
    /// Reward callback of the rewarded videos whose caller passed none.
    using RewardCallback = std::function<void()>;

    OrvaneAds() = default;
    /// A copy carries the configuration only; run-time state (registry, counters) starts fresh.
    OrvaneAds(const OrvaneAds& other);

    // --- notifications (process-wide) ----------------------------------------
    /// Raised right after an interstitial was handed to a network.
    static engine::Event<> OnInterstitialAdShown;
    /// Raised right after a rewarded video was handed to a network.
    static engine::Event<> OnRewardedAdShown;
    /// Called when a rewarded video shown without a callback earned its reward.
    static engine::Event<> OnRewardedVideoComplete;

    // --- configuration (shipped in the first scene, overwritten by the server) --
    std::string appName;                                         ///< pushed only
    std::string bundleIdentifier;                                ///< sent with the fetch (the app's own when empty)
    std::string appleId;                                         ///< pushed only
    Platform platform = Platform::Google;                        ///< its name is sent with the fetch
    AdShowMechanism adShowMechanism = AdShowMechanism::Priority; ///< how sequences are walked
    bool stopShowingAds = false;                                 ///< ads stopped (rewarded videos still show)
    bool useTestAds = true;                                      ///< the adapters' test mode
    AppOpenAdNetwork appOpenAd = AppOpenAdNetwork::None;         ///< network of app-open ads
    std::vector<Placement> placements;                           ///< the placements table
    Settings settings;                                           ///< retry settings for the adapters
    AdIds adIds;                                                 ///< network identifiers

    // --- run-time state ---------------------------------------------------------
    int32_t roundRobinInterstitialAdIndex = 0;  ///< next interstitial entry under RoundRobin (all placements)
    int32_t roundRobinRewardedVideoAdIndex = 0; ///< next rewarded entry under RoundRobin (all placements)
    bool canShowAppOpenAd = false;              ///< the next focus gain may show an app-open ad

    // --- banners and medium rectangles ---------------------------------------
    /// Requests a new banner for the placement from its banner network (not while ads are stopped).
    void ShowBanner(int sceneIndex);
    void ShowBanner(PlacementName sceneName);
    /// Hides the placement's banner.
    void HideBanner(int sceneIndex);
    void HideBanner(PlacementName sceneName);
    /// Removes the placement's banner.
    void DestroyBanner(int sceneIndex);
    void DestroyBanner(PlacementName sceneName);
    /// Shows the medium rectangle, loading it at the placement's position when there is none.
    void ShowMREC(int placementIndex);
    void ShowMREC(PlacementName placementName);
    /// As ShowMREC, loading it at `position` instead of the placement's own when there is none: a screen that
    /// covers its game for a moment keeps the rectangle off the places where its buttons just were.
    void ShowMREC(int placementIndex, AdPosition position);
    /// Hides the medium rectangle.
    void HideMREC(int placementIndex);
    void HideMREC(PlacementName placementName);
    /// Removes the medium rectangle.
    void DestroyMREC(int placementIndex);
    void DestroyMREC(PlacementName placementName);

    // --- interstitials and rewarded videos -----------------------------------
    /// Asks every registered network with nothing ready to load an interstitial.
    void LoadInterstitial();
    /// Shows at most one interstitial by the placement's sequence, else its failover (not while ads are stopped).
    void ShowInterstitial(int sceneIndex);
    void ShowInterstitial(PlacementName sceneName);
    /// A network of the placement's sequence or its failover has an interstitial ready.
    bool IsInterstitialLoaded(int sceneIndex);
    bool IsInterstitialLoaded(PlacementName sceneName);
    /// Asks every registered network with nothing ready to load a rewarded video.
    void LoadRewardedVideo();
    /// Shows at most one rewarded video (also while ads are stopped); `_onRewarded` is called once the reward is
    /// earned, or the OnRewardedVideoComplete subscribers when it is empty.
    void ShowRewardedVideo(int sceneIndex, RewardCallback _onRewarded = {});
    void ShowRewardedVideo(PlacementName sceneName, RewardCallback _onRewarded = {});
    /// As IsInterstitialLoaded, for rewarded videos.
    bool IsRewardedVideoLoaded(int sceneIndex);
    bool IsRewardedVideoLoaded(PlacementName sceneName);

    // --- app-open ads ----------------------------------------------------------
    /// Shows the app-open ad if its network has a fresh one (not while ads are stopped).
    void ShowAppOpenAd();
    /// The next return to the foreground shows no app-open ad.
    void SkipNextAppOpenAdShowCall();
    /// The application gained (true) or lost focus: a return may show an app-open ad, except the first after the
    /// game handed over an interstitial, a rewarded video or an app-open ad of its own, after a skip, or after
    /// leaving with the on-screen keyboard up. The launch counts as the first gain. While the manager is active
    /// the engine's focus changes reach it here.
    void OnApplicationFocus(bool focusStatus);

    // --- server ----------------------------------------------------------------
    /// Pushes the configuration to the ad server and returns its reply (throws when the push fails).
    std::string SyncApp();

    /// The registered adapters, in registration order.
    const std::vector<std::unique_ptr<AdNetworkBase>>& AdNetworks() const { return adNetworks; }
    /// True from the first frame until the server's configuration came in, failed or timed out.
    bool WaitingForConfiguration() const { return waitingForConfiguration_; }

    // --- what the ad test screen's inspector reads (changes nothing) ---------------
    /// How many ad events RecentEvents keeps.
    static constexpr size_t kRecentEvents = 20;
    /// The manager's flags and counters and each registered network's formats, now.
    AdManagerState State() const;
    /// One network's state of one format, by the network's short name ("Admob", "Unity"); empty when no such
    /// network is registered. A copy: safe to keep.
    std::optional<AdFormatState> FormatState(std::string_view network, AdFormat format) const;
    /// The last ad events, oldest first (at most kRecentEvents).
    const std::deque<AdEventRecord>& RecentEvents() const { return recentEvents_; }
    /// Ad events recorded since the manager was made (a screen redraws its list when this moves).
    uint64_t EventCount() const { return eventCount_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The subscriptions end with the manager.
    void SingletonDestroy() override { Unsubscribe(); }

public:
private:
    friend class OrvaneAdsTestPeer;

    /// The start-up of the first frame.
    void StartUp();
    /// Waits for the server's reply by frames (the frames go on meanwhile), then goes on with start-up.
    engine::Routine StartUpByFrames();
    /// What start-up does once the configuration is in.
    void StartNetworks();
    /// Fetches and applies the server's configuration; false when the document broke the schema.
    bool LoadIdsFromServer();
    /// Applies a fetched document (see LoadIdsFromServer).
    bool ApplyServerDocument(const std::string& text);
    /// The push document.
    std::string GenerateAppDataJson() const;

    void CacheAllAdNetworks();
    void CacheAdNetwork(AppOpenAdNetwork appOpenAdNetwork);
    void CacheAdNetwork(BannerAdNetwork bannerAdNetwork);
    void CacheAdNetwork(InterstitialAdNetwork interAdNetwork);
    void CacheAdNetwork(RewardedVideoAdNetwork rewardedAdNetwork);
    void CacheAdNetwork(MRECAdNetwork mrecAdNetwork);
    void InsertAdNetworkToAdNetworksList(std::unique_ptr<AdNetworkBase> adNetwork);
    AdNetworkBase* FindAdnetworkFromNetworksList(const std::type_info& networkType) const;
    AdNetworkBase* FindAppOpenAdNetwork(AppOpenAdNetwork appOpenAdNetwork) const;
    AdNetworkBase* FindMrecNetwork(MRECAdNetwork mrecAdNetwork) const;
    AdNetworkBase* FindBannerAdNetwork(BannerAdNetwork bannerAdNetwork) const;
    AdNetworkBase* FindInterstitialAdNetwork(InterstitialAdNetwork interAdNetwork) const;
    AdNetworkBase* FindRewardedAdNetwork(RewardedVideoAdNetwork rewardedAdNetwork) const;
    void AssignIdsToEachNetwork();
    void ApplySettingsToEachNetwork();
    engine::Routine InitializeAdNetworks();
    /// Hands a network that just started the loads asked for before it was registered.
    void PassOnAskedLoads(AdNetworkBase& network);

    /// The placement at `index`, or null outside the table (logged).
    const Placement* PlacementAt(int index) const;
    /// Index of the first placement named `name`, or -1.
    int IndexOf(PlacementName name) const;
    /// Shows from an adapter with the given line; false only when nothing was attempted.
    void ShowInterstitialFrom(AdNetworkBase& network, const char* text, int sceneIndex);
    void ShowRewardedFrom(AdNetworkBase& network, const char* text, int sceneIndex, const RewardCallback& callback);

    /// While the configuration is awaited, keeps a banner, MREC, load or app-open call for when start-up is done
    /// (true: kept); the kept calls are then made in the order they came.
    bool DeferWhileConfiguring(std::function<void()> call);

    /// Keeps one ad event (the oldest goes past kRecentEvents); an app-open ad shown by a network arms the skip of
    /// the return its close brings.
    void RecordAdEvent(const std::string& network, AdFormat format, AdEventKind kind, const std::string& detail);
    /// The focus and hand-over subscriptions, made while the manager is active and ended with it.
    void Subscribe();
    void Unsubscribe();
    /// The next focus gain shows no app-open ad (the reason goes to the inspector's events).
    void DisarmAppOpen(const char* reason);
    /// The ad clock of the engine's networks.
    double AdClock() const;
    /// The QA run's ad simulation asks for app-open ads (the shipped configuration keeps them off).
    void ApplyQaAppOpenSetting();

    /// The last full-screen ad handed to a network, until its show fails (then the press is served by another
    /// network at once) or the next one is handed over.
    struct HandedOver {
        AdFormat format = AdFormat::Interstitial;
        int sceneIndex = 0;
        RewardCallback callback;
        const AdNetworkBase* network = nullptr;
        double at = 0;         ///< ad clock
        bool failover = false; ///< itself the second try of a press: a second failure is left alone
    };
    /// Keeps what was just handed over (see HandedOver).
    void NoteHandedOver(AdFormat format, AdNetworkBase& network, int sceneIndex, const RewardCallback& callback);
    /// A network's show failed soon after it was handed the ad: the same press tries the other networks.
    void FailOverFailedShow(const std::string& network, AdFormat format);

    std::vector<std::unique_ptr<AdNetworkBase>> adNetworks;
    std::optional<HandedOver> handedOver_;
    const AdNetworkBase* failedNetwork_ = nullptr; ///< counts as having nothing ready while its press fails over
    bool waitingForConfiguration_ = false;
    std::vector<std::function<void()>> deferredCalls_;
    bool interstitialLoadAsked = false; ///< a load was asked for: each network is asked as it starts
    bool rewardedLoadAsked = false;
    bool launchSeen_ = false;           ///< the launch was taken as the first focus gain
    const char* disarmedBy_ = "launch"; ///< why canShowAppOpenAd is false
    std::deque<AdEventRecord> recentEvents_;
    uint64_t eventCount_ = 0;
    uint64_t focusSubscription_ = 0;
    uint64_t interstitialShownSubscription_ = 0;
    uint64_t rewardedShownSubscription_ = 0;
};

} // namespace OrvaneStudio
