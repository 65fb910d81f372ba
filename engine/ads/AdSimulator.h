#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdPorts.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

/// The simulated ad networks. With no phone SDK on desktop or in the browser, one host serves both ports: the
/// mobile network ("admob", blue) behind MobileAdsPort and the video network ("unity", green) behind
/// VideoAdsPort. It lives in the engine context, so it survives every scene load.
///
/// - Every outcome can be scripted per network and format (tests through this class, QA through `--ad-sim`,
///   AdSimScript.h): initialisation, each load (fill, no fill, error code, empty answer, held until released,
///   after a delay), each show (success, presentation failure, a throw), an ad's time to live, expire now.
///   Unscripted loads draw fill and latency from a random stream of their own, seeded from the game's seed but
///   apart from the game's stream.
/// - The ad clock is monotonic: it moves with real frame time (also while the game is suspended) and tests can
///   move it on (AdvanceClock). Events are queued with the clock time they are due and delivered only by
///   DeliverEvents, which the engine calls at one fixed point of the frame; due events go in due order, ties in
///   the order they were queued. No event is ever delivered inside the call that caused it.
/// - Every SDK call and every event is recorded with its arguments (Calls()).
/// - What is on screen (banner views, the full-screen ad) is read by the ad layer (AdLayer.h), which draws it
///   above the interface and takes the presses that land on it.
class AdSimulator final : public MobileAdsPort, public VideoAdsPort {
public:
    enum class Network : uint8_t { Mobile, Video };
    static constexpr int kNetworks = 2;
    enum class Format : uint8_t { Banner, Mrec, Interstitial, Rewarded, AppOpen };
    static constexpr int kFormats = 5;

    /// A scripted answer to one load.
    struct LoadAnswer {
        enum class Kind : uint8_t { Fill, NoFill, Error, Empty, Hold } kind = Kind::Fill;
        double delay = 0.3; ///< ad-clock seconds until the answer
        int code = 3;       ///< error code (NoFill answers with code 3, "no fill")
    };
    /// A scripted answer to one show.
    enum class ShowAnswer : uint8_t { Success, PresentFail, Throw };
    /// A scripted initialisation.
    struct InitAnswer {
        enum class Kind : uint8_t { Success, Failure, Hang } kind = Kind::Success;
        double delay = 0.2;
    };

    /// One recorded SDK call or event.
    struct Call {
        double clock = 0;
        Network network = Network::Mobile;
        std::string name;               ///< "LoadFullScreen", "event:closed", ...
        std::string args;               ///< "format=Interstitial unit=..."
        bool isRequest = false;         ///< an ad request went out to the network
        AdRequestConfiguration config;  ///< mobile requests: the configuration in force
        AdRequest request;              ///< mobile requests: the request itself
        VideoAdsPrivacy privacy;        ///< video requests: the privacy settings in force
        Format format = Format::Banner; ///< requests: which format
    };

    /// A rectangle of the screen in pixels, origin bottom-left.
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    /// A banner view as the ad layer sees it.
    struct ViewState {
        AdObjectId id = 0;
        Network network = Network::Mobile;
        AdSizeDp size;
        AdViewPosition position = AdViewPosition::Top;
        bool loaded = false;    ///< an ad arrived for it
        bool hidden = false;    ///< hidden by the app
        bool destroyed = false; ///< gone; never drawn again
        double shownAt = 0;     ///< ad clock when it last came on screen
        bool Visible() const { return loaded && !hidden && !destroyed; }
    };
    /// The full-screen ad on screen.
    struct ScreenState {
        AdObjectId ad = 0;
        Network network = Network::Mobile;
        Format format = Format::Interstitial;
        double openedAt = 0; ///< ad clock
        bool rewardGiven = false;
        bool asking = false; ///< a rewarded video, closed before its end, asks whether to stay or leave
        double askedAt = 0;  ///< ad clock when the question came up
        double paused = 0;   ///< seconds the video stood still under earlier questions
    };

    explicit AdSimulator(uint64_t seed = 0x5eed, bool headless = true);
    ~AdSimulator() override;

    // --- the engine's side ---------------------------------------------------

    /// Moves the ad clock by a frame's real time, closes a headless full-screen ad whose time is up, and
    /// delivers the due events. The engine calls it once a frame, after input is taken.
    void Frame(float realDelta);
    /// Delivers every event due at the current clock (the fixed point of the frame).
    void DeliverEvents();
    /// Seeds the free-play stream (from the game's seed; the stream is apart from the game's).
    void Seed(uint64_t seed);
    /// Headless runs close full-screen ads by themselves.
    bool headless = true;
    /// Called with true when a full-screen ad comes up and false when it goes (the engine suspends the game).
    std::function<void(bool up)> onFullScreen;
    /// The device reaches the internet now (unset: always). Offline, every load fails at once with its network's
    /// no-connection error, as a phone's SDKs answer; an ad already loaded still shows.
    std::function<bool()> online;
    /// The no-connection errors: the mobile network's network error, the video network's internal error.
    static constexpr int kMobileNoConnection = 2;
    static constexpr int kVideoNoConnection = 1;

    // --- scripting (tests and --ad-sim) --------------------------------------

    /// The next initialisation of `network`.
    void ScriptInit(Network network, InitAnswer init);
    /// Queues the answer to the next unanswered load of `network` and `format`.
    void ScriptLoad(Network network, Format format, LoadAnswer load);
    /// Every load of `network` and `format` with no queued answer gets this one (instead of free play).
    void ScriptAlways(Network network, Format format, LoadAnswer load);
    /// Queues the answer to the next show.
    void ScriptShow(Network network, Format format, ShowAnswer show);
    /// An app-open ad lives five hours on the network's side, past the adapter's own four-hour limit, so that the
    /// adapter's limit is what a run sees.
    static constexpr double kAppOpenTimeToLive = 5 * 3600.0;
    /// Time to live of loaded ads, in ad-clock seconds (an hour unless set; app-open ads kAppOpenTimeToLive).
    void SetTimeToLive(Network network, Format format, double seconds);
    /// Every loaded, unshown ad of this kind expires now.
    void ExpireNow(Network network, Format format);
    /// Answers the oldest held load of this kind with `answer` (after its delay); false when none is held.
    bool Release(Network network, Format format, LoadAnswer answer);
    bool Release(Network network, Format format);
    /// Moves the ad clock forward (and delivers nothing: the next frame's fixed point does).
    void AdvanceClock(double seconds);
    /// Runs `action` in the first frame whose ad clock is at or past `clock` (before that frame's events).
    void At(double clock, std::function<void()> action);
    /// Seconds a full-screen ad's close button waits before it appears (at most 5).
    double closeDelay = 3.0;
    /// Length of a rewarded video; the reward comes at its end.
    double videoLength = 6.0;
    /// A network whose rules want a close button on a rewarded video before its end (from closeDelay on). The
    /// others give one only once the video is over. Closing early asks first, in pictures: stay and get the star,
    /// or leave without it.
    std::array<bool, kNetworks> earlyRewardedClose{};
    /// An ad counts no press that began before it came on screen or in its first second there (a child's
    /// impatient tap on the place a game button just was); it takes the press all the same, so the game never
    /// gets a press on something it cannot see.
    static constexpr double kPressGuard = 1.0;
    /// A QA run turns app-open ads on, served by this network (`appopen NET` in an ad-sim file); the game's
    /// shipped configuration keeps them off.
    std::optional<Network> appOpenForQa;
    /// Fill rate and latency range of free play.
    float freePlayFill = 0.85f;
    float freePlayMinDelay = 0.2f, freePlayMaxDelay = 1.2f;

    // --- what tests and the ad layer read -------------------------------------

    double Clock() const { return clock_; }
    /// Both ports age their ads by the simulated ad clock.
    double AdClock() const override { return clock_; }
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    /// Recorded calls whose name is `name` (and, when given, of `network`).
    int CountCalls(std::string_view name, std::optional<Network> network = std::nullopt) const;
    int ViewCount() const { return int(views_.size()); }
    const ViewState& ViewAt(int index) const { return views_[size_t(index)].state; }
    /// The view of this id, or null.
    const ViewState* FindViewState(AdObjectId id) const;
    const std::optional<ScreenState>& OnScreen() const { return screen_; }
    bool FullScreenUp() const { return screen_.has_value(); }
    /// Banner views loaded and not hidden or destroyed, drawn in creation order.
    int VisibleViewCount() const;
    /// Initialisation finished for the network.
    bool Initialized(Network network) const { return nets_[size_t(network)].initDone; }

    /// Screen geometry (pixels, origin bottom-left) for a screen of this size.
    static float DpScale(int screenWidth, int screenHeight);
    static Rect ViewRect(const ViewState& view, int screenWidth, int screenHeight);
    static Rect CloseButtonRect(int screenWidth, int screenHeight);
    /// The "Continue to app" button under an app-open ad (it closes the ad at once, no delay).
    static Rect ContinueButtonRect(int screenWidth, int screenHeight);
    /// The close button of the full-screen ad is up (its delay has passed; a rewarded video's once it is over,
    /// unless its network wants one sooner).
    bool CloseButtonShown() const;
    /// Seconds left of the rewarded video on screen (0 when none or over). It stands still while it asks.
    double VideoRemaining() const;
    /// The question of a rewarded video closed early is up, and its two answers (pictures, no words).
    bool Asking() const { return screen_ && screen_->asking; }
    static Rect StayButtonRect(int screenWidth, int screenHeight);
    static Rect LeaveButtonRect(int screenWidth, int screenHeight);

    /// A press landed at this screen point: true when an ad takes it (every press while a full-screen ad is up).
    bool PressAt(Vec2 screenPoint, int screenWidth, int screenHeight);
    /// The press that an ad took was lifted here.
    void ReleaseAt(Vec2 screenPoint, int screenWidth, int screenHeight);
    /// Closes the full-screen ad as its close button would (skipping a video that is still running).
    void CloseFullScreen();

    /// Display name and colour of a network.
    static const char* NetworkName(Network network);
    static const char* NetworkLabel(Network network);
    static Color NetworkColor(Network network);
    static const char* FormatName(Format format);
    static std::optional<Network> ParseNetwork(std::string_view text);
    static std::optional<Format> ParseFormat(std::string_view text);

    // --- MobileAdsPort ---------------------------------------------------------
    void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
    void SetiOSAppPauseOnBackground(bool pause) override;
    void SetRaiseAdEventsOnUnityMainThread(bool mainThread) override;
    void Initialize(std::function<void()> done) override;
    AdObjectId CreateBannerView(const std::string& adUnit, AdSizeDp size, AdViewPosition position) override;
    void SetBannerEvents(AdObjectId view, BannerViewEvents events) override;
    void LoadBanner(AdObjectId view, const AdRequest& request) override;
    void ShowBanner(AdObjectId view) override;
    void HideBanner(AdObjectId view) override;
    void DestroyBanner(AdObjectId view) override;
    void LoadFullScreen(FullScreenFormat format, const std::string& adUnit, const AdRequest& request,
                        LoadDone done) override;
    void SetFullScreenEvents(AdObjectId ad, FullScreenEvents events) override;
    bool CanShowAd(AdObjectId ad) override;
    void ShowFullScreen(AdObjectId ad, std::function<void()> onReward = {}) override;
    void DestroyFullScreen(AdObjectId ad) override;

    // --- VideoAdsPort -------------------------------------------------------------
    void Initialize(const std::string& gameId, bool testMode, const VideoAdsPrivacy& privacy,
                    std::weak_ptr<VideoAdsListener> listener) override;
    void Load(const std::string& placementId, std::weak_ptr<VideoAdsListener> listener) override;
    void Show(const std::string& placementId, std::weak_ptr<VideoAdsListener> listener) override;

    /// The format a video placement stands for: rewarded when its name says so, else interstitial.
    static Format VideoPlacementFormat(std::string_view placementId);

private:
    struct NetState {
        std::optional<InitAnswer> init;
        bool initStarted = false;
        bool initDone = false;
        std::array<std::deque<LoadAnswer>, kFormats> loads;
        std::array<std::optional<LoadAnswer>, kFormats> always;
        std::array<std::deque<ShowAnswer>, kFormats> shows;
        std::array<double, kFormats> ttl{3600, 3600, 3600, 3600, kAppOpenTimeToLive};
    };
    struct View {
        ViewState state;
        std::string unit;
        BannerViewEvents events;
        uint32_t generation = 0; ///< bumped by each load and by destroy: stale answers are dropped
    };
    struct FullAd {
        AdObjectId id = 0;
        Network network = Network::Mobile;
        Format format = Format::Interstitial;
        std::string unit; ///< ad unit, or the video placement
        bool loaded = false;
        bool shown = false;
        bool destroyed = false;
        double expiresAt = 0;
        FullScreenEvents events;
        std::weak_ptr<VideoAdsListener> listener;
        std::function<void()> onReward;
    };
    struct Pending {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Held {
        Network network;
        Format format;
        std::function<void(const LoadAnswer&)> answer;
    };

    /// Queues `fn` to be delivered `delay` ad-clock seconds from now (recorded as `name` when it runs).
    void Post(double delay, Network network, std::string name, std::string args, std::function<void()> fn);
    void Record(Network network, std::string name, std::string args);
    /// The network's scripted start: nothing more on a hang, else `then(ok)` after its delay, posted as `okEvent`
    /// or "initializationFailed".
    void StartUp(Network network, const char* okEvent, std::function<void(bool ok)> then);
    void RecordRequest(Network network, Format format, std::string name, std::string args, const AdRequest* request);
    /// The answer to a load: scripted, else free play.
    LoadAnswer NextLoad(Network network, Format format);
    /// The answer to showing a ready ad: scripted, else success; a scripted SDK error is thrown here.
    ShowAnswer NextShow(Network network, Format format);
    bool Offline() const { return online && !online(); }
    /// Runs `answer` with the load's answer: now-ish, after its delay, or when released.
    void Answer(Network network, Format format, std::function<void(const LoadAnswer&)> answer);
    View* FindView(AdObjectId id);
    FullAd* FindAd(AdObjectId id);
    FullAd* FindVideoAd(std::string_view placement, bool loadedOnly);
    void OpenScreen(FullAd& ad);
    /// Seconds of the full-screen ad played so far (a rewarded video stands still while it asks).
    double Played() const;
    /// Ad clock when the close button came up (a large value while it is not up).
    double CloseButtonAt() const;
    void CloseScreen(bool skipped);
    void GiveReward();

    std::array<NetState, kNetworks> nets_{};
    AdRequestConfiguration config_;
    VideoAdsPrivacy videoPrivacy_;
    std::weak_ptr<VideoAdsListener> videoInitListener_;
    std::vector<View> views_;
    std::vector<FullAd> ads_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_; ///< reused by DeliverEvents
    std::vector<Held> held_;
    std::vector<Pending> timed_; ///< At() actions, by clock
    std::vector<Call> calls_;
    std::optional<ScreenState> screen_;
    Random random_;
    double clock_ = 0;
    uint64_t seq_ = 0;
    AdObjectId nextId_ = 1;
    AdObjectId pressedView_ = 0;
    bool pressOnScreen_ = false;
    double pressedAt_ = 0; ///< ad clock when the press an ad took began
};

} // namespace engine
