#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The two seams through which the game's ad adapters reach an ad network SDK. On desktop and in the browser
/// both are served by the simulated networks (AdSimulator); a phone build puts its SDK bridges behind the same
/// calls. Every event comes later than the call that caused it, on the main thread.

/// Handle of an SDK object (a banner view or a loaded full-screen ad); 0 is none.
using AdObjectId = uint32_t;

/// A size in density-independent pixels (one dp is the short screen side / 360).
struct AdSizeDp {
    int width = 320;
    int height = 50;
    bool fullWidth = false; ///< adaptive: the whole screen width, `height` dp tall

    static constexpr AdSizeDp Standard() { return {320, 50, false}; }
    static constexpr AdSizeDp MediumRectangle() { return {300, 250, false}; }
    static constexpr AdSizeDp AnchoredAdaptive() { return {360, 50, true}; }
    bool operator==(const AdSizeDp&) const = default;
};

/// Where a banner view sits on the screen, by the mobile SDK's position codes.
enum class AdViewPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

/// What every request of an app carries; set once before the SDK initialises. Ours is a game for young
/// children, so every field is the most protective one.
struct AdRequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
    std::string maxAdContentRating; ///< "G", "PG", "T", "MA" or empty
    bool sendAdvertisingId = true;
    bool operator==(const AdRequestConfiguration&) const = default;
};

/// One ad request: extra parameters by name ("npa" = "1" asks for non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

/// An SDK error: a code and its text.
struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "code " + std::to_string(code) + ": " + message; }
};

/// Full-screen formats of the mobile SDK.
enum class FullScreenFormat : uint8_t { Interstitial, Rewarded, AppOpen };

/// Events of a banner view (either may be empty: detached).
struct BannerViewEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
};

/// Events of a loaded full-screen ad (either may be empty: detached).
struct FullScreenEvents {
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToPresent;
};

/// Seconds on the device's monotonic clock: a change of the date, the time zone or daylight saving never moves it.
inline double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// The mobile ads SDK: banner views and loaded full-screen ads.
class MobileAdsPort {
public:
    virtual ~MobileAdsPort() = default;
    /// The clock ads age by (monotonic seconds; how long an ad has been held is told by it, never by the date).
    virtual double AdClock() const { return MonotonicSeconds(); }
    /// Before Initialize: what every request carries from then on.
    virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRaiseAdEventsOnUnityMainThread(bool mainThread) = 0;
    /// Starts the SDK; `done` comes later, once (never when the SDK hangs).
    virtual void Initialize(std::function<void()> done) = 0;

    virtual AdObjectId CreateBannerView(const std::string& adUnit, AdSizeDp size, AdViewPosition position) = 0;
    virtual void SetBannerEvents(AdObjectId view, BannerViewEvents events) = 0;
    /// Requests an ad for the view; it shows itself when the ad arrives (unless hidden).
    virtual void LoadBanner(AdObjectId view, const AdRequest& request) = 0;
    virtual void ShowBanner(AdObjectId view) = 0;
    virtual void HideBanner(AdObjectId view) = 0;
    /// The view goes at once; nothing of it shows again, not even a load still in flight.
    virtual void DestroyBanner(AdObjectId view) = 0;

    /// Loads a full-screen ad; `done` comes later with (ad, no error), (0, error) or, rarely, (0, none).
    using LoadDone = std::function<void(AdObjectId ad, const std::optional<AdError>& error)>;
    virtual void LoadFullScreen(FullScreenFormat format, const std::string& adUnit, const AdRequest& request,
                                LoadDone done) = 0;
    virtual void SetFullScreenEvents(AdObjectId ad, FullScreenEvents events) = 0;
    /// The ad is loaded, not expired, not shown yet.
    virtual bool CanShowAd(AdObjectId ad) = 0;
    /// Shows the ad; `onReward` (rewarded ads) comes when the reward is earned. May throw.
    virtual void ShowFullScreen(AdObjectId ad, std::function<void()> onReward = {}) = 0;
    virtual void DestroyFullScreen(AdObjectId ad) = 0;
};

/// How a video show ended.
enum class VideoShowCompletion : uint8_t { Completed, Skipped, Unknown };

/// Listener of the video ads SDK (its calls come later, on the main thread).
class VideoAdsListener {
public:
    virtual ~VideoAdsListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(int error, const std::string& message) = 0;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnFailedToLoad(const std::string& placementId, int error, const std::string& message) = 0;
    virtual void OnShowFailure(const std::string& placementId, int error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, VideoShowCompletion state) = 0;
};

/// Privacy settings of the video SDK, given with its initialisation.
struct VideoAdsPrivacy {
    bool childDirected = false;
    bool nonBehavioral = false;
    bool operator==(const VideoAdsPrivacy&) const = default;
};

/// The video ads SDK: placements loaded and shown by name. The SDK holds the listener weakly: one that is gone
/// hears nothing.
class VideoAdsPort {
public:
    virtual ~VideoAdsPort() = default;
    /// As MobileAdsPort::AdClock.
    virtual double AdClock() const { return MonotonicSeconds(); }
    virtual void Initialize(const std::string& gameId, bool testMode, const VideoAdsPrivacy& privacy,
                            std::weak_ptr<VideoAdsListener> listener) = 0;
    virtual void Load(const std::string& placementId, std::weak_ptr<VideoAdsListener> listener) = 0;
    /// May throw.
    virtual void Show(const std::string& placementId, std::weak_ptr<VideoAdsListener> listener) = 0;
};

} // namespace engine
