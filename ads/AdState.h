#pragma once
// What the ad package holds at a moment, read only: each network's formats (ready, loading, on screen, the held
// ad's age), the manager's flags and counters, and the last ad events. The ad test screen's inspector shows it;
// nothing in the game decides anything by it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdEnums.h"

namespace OrvaneStudio {

/// The ad formats, in the order of the simulated networks' formats (engine::AdSimulator::Format).
enum class AdFormat : uint8_t { Banner, Mrec, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormats = 5;
/// "Banner", "MREC", "Interstitial", "Rewarded", "AppOpen".
const char* AdFormatName(AdFormat format);

/// One network's state of one format.
struct AdFormatState {
    bool served = false;   ///< the network serves this format at all
    bool ready = false;    ///< an ad is ready to show (app-open: and still fresh)
    bool loading = false;  ///< a request is out (or asked for, made once the SDK has started)
    bool onScreen = false; ///< shown and not closed yet (banners: a view is up and not hidden)
    double heldAge = -1;   ///< ad-clock seconds since the held ad loaded; -1 when none is held
    int retries = 0;       ///< failed loads retried in a row
};

/// One registered network.
struct AdNetworkState {
    std::string name;                                ///< "Admob", "Unity"
    std::string typeName;                            ///< the adapter's type name, as the log lines print it
    bool initialized = false;                        ///< its SDK reported that it started
    std::array<AdFormatState, kAdFormats> formats{}; ///< by AdFormat
};

/// What happened to an ad.
enum class AdEventKind : uint8_t {
    LoadAsked,  ///< a request went out
    Loaded,     ///< an ad arrived
    LoadFailed, ///< the request failed (the text says why)
    Retry,      ///< a failed load is tried again later (the text says which try)
    Shown,      ///< handed to the screen
    ShowFailed, ///< it could not show (the text says why)
    Closed,     ///< it left the screen
    Reward,     ///< the player earned the reward
    Expired,    ///< held too long: not shown, a new one is asked for
    Refused,    ///< the call was not made (the text says why)
    Skipped,    ///< an app-open ad was not shown on this return (the text says why)
    Focus,      ///< the application gained or lost focus
};
/// "load asked", "loaded", "load failed", "retry", "shown", "show failed", "closed", "reward", "expired", "refused",
/// "skipped", "focus".
const char* AdEventKindName(AdEventKind kind);

/// One thing that happened to an ad.
struct AdEventRecord {
    double clock = 0;    ///< ad clock, seconds
    std::string network; ///< "Admob", "Unity", or "Manager"
    AdFormat format = AdFormat::Interstitial;
    AdEventKind kind = AdEventKind::LoadAsked;
    std::string detail; ///< more words, may be empty ("NO_FILL", "retry 1 of 3", "keyboard was up", ...)
};

/// The manager and its networks.
struct AdManagerState {
    bool stopShowingAds = false;
    bool canShowAppOpenAd = false;
    bool waitingForConfiguration = false;
    AdShowMechanism adShowMechanism = AdShowMechanism::Priority;
    AppOpenAdNetwork appOpenAd = AppOpenAdNetwork::None;
    int32_t roundRobinInterstitialAdIndex = 0;
    int32_t roundRobinRewardedVideoAdIndex = 0;
    double adClock = 0;                   ///< the monotonic ad clock now
    std::vector<AdNetworkState> networks; ///< registration order; empty until start-up registered them
};

} // namespace OrvaneStudio
