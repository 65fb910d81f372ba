/*
 * Serves banners, a medium rectangle and three full-screen formats through engine::MobileAdsPort.
 * Init starts the SDK, and until StartedUp runs, views are created but not loaded and full-screen
 * loads are only marked as pending. The full-screen formats share the slots_ array and one cycle:
 * Load leads to LoadDone, showing an ad ends in Closed or FailedToPresent, and both of these ask
 * for the next ad. A failed load goes through LoadFailed, RetryLater and Retry back to Load,
 * within the retry settings. SDK callbacks and delayed retries reach the adapter through a weak
 * reference to self_, so they do nothing once it is destroyed.
 */
#include "ads/adapters/AdmobAdsController.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace OrvaneStudio {

using engine::AdError;
using engine::AdObjectId;
using engine::FullScreenFormat;
using engine::Log;

namespace {
constexpr const char* kCollapsibleExtra = "collapsible";
constexpr const char* kNonPersonalisedExtra = "npa";
constexpr const char* kMaxRating = "G";

/// Runs a callback of the game; what it throws is logged, never thrown into the SDK's event.
void CallSafely(const AdNetworkBase::Callback& fn, const char* what) {
    // An empty callback is allowed: a rewarded video may be shown without one.
    if (!fn)
        return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " raised: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " raised an unknown error");
    }
}
} // namespace

// Wraps a handler so that it can outlive the adapter. The SDK keeps a weak reference to self_,
// which holds the adapter's address and does not own the adapter; once the destructor resets
// self_, lock fails and the event is dropped. The handler gets the adapter as its first argument,
// followed by whatever the SDK passes.
template <class F> auto AdmobAdsController::WhileAlive(F call) {
    return [self = std::weak_ptr<AdmobAdsController*>(self_), call](auto&&... args) {
        if (auto s = self.lock())
            call(**s, args...);
    };
}

// Leaves port_ null, so constructing an adapter touches no SDK. The manager relies on this when it
// builds a duplicate just to compare its type and then discards it.
AdmobAdsController::AdmobAdsController() : self_(std::make_shared<AdmobAdsController*>(this)) {}

// Uses the given port instead of the engine's. It is not owned and must outlive the adapter's use
// of it.
AdmobAdsController::AdmobAdsController(engine::MobileAdsPort& port)
    : port_(&port), self_(std::make_shared<AdmobAdsController*>(this)) {}

AdmobAdsController::~AdmobAdsController() {
    self_.reset(); // nothing the SDK still holds reaches this adapter now
}

engine::MobileAdsPort& AdmobAdsController::Port() {
    // Fetched on first use and kept, so every later call goes to the same SDK object.
    if (!port_)
        port_ = &engine::Engine::Get().MobileAds(); // the platform's SDK
    return *port_;
}

engine::AdRequestConfiguration AdmobAdsController::ChildDirectedConfiguration() {
    engine::AdRequestConfiguration c;
    c.tagForChildDirectedTreatment = true;
    c.tagForUnderAgeOfConsent = true;
    c.maxAdContentRating = kMaxRating;
    c.sendAdvertisingId = false;
    return c;
}

engine::AdRequest AdmobAdsController::Request() const {
    engine::AdRequest r;
    // Goes out with every request this adapter makes, in addition to the global child-directed
    // configuration set in Init.
    r.extras[kNonPersonalisedExtra] = "1";
    return r;
}

engine::AdSizeDp AdmobAdsController::MapSize(BannerAdSize size) {
    switch (size) {
    case BannerAdSize::LargeBanner:
        // This size gives a rectangle rather than a strip, the same size the MREC view uses.
        return engine::AdSizeDp::MediumRectangle();
    case BannerAdSize::AdaptiveBanner:
        return engine::AdSizeDp::AnchoredAdaptive();
    default:
        return engine::AdSizeDp::Standard();
    }
}

engine::AdViewPosition AdmobAdsController::MapPosition(AdPosition position) {
    switch (position) {
    case AdPosition::TopLeft:
        return engine::AdViewPosition::TopLeft;
    case AdPosition::TopRight:
        return engine::AdViewPosition::TopRight;
    case AdPosition::Bottom:
        return engine::AdViewPosition::Bottom;
    case AdPosition::BottomLeft:
        return engine::AdViewPosition::BottomLeft;
    case AdPosition::BottomRight:
        return engine::AdViewPosition::BottomRight;
    case AdPosition::Center:
        return engine::AdViewPosition::Center;
    // Covers Top itself and also any value not listed above.
    default:
        return engine::AdViewPosition::Top;
    }
}

// --- start ---------------------------------------------------------------------------------------------------

void AdmobAdsController::Init() {
    Log::Info("AdmobAdsController Init() Called!");
    // Done ahead of the guard below, so a repeated Init in test mode still swaps the identifiers.
    // Views and loads made before that keep the units they were created with.
    if (isTestMode) {
        bannerId = kTestBannerUnit;
        interstitialId = kTestInterstitialUnit;
        rewardedVideoId = kTestRewardedUnit;
        appOpenAdId = kTestAppOpenUnit;
        mrecId = kTestMrecUnit;
    }
    if (initStarted_)
        return;
    // From here a second Init does not configure or initialise the SDK again, even while the first
    // start is still in progress.
    initStarted_ = true;
    engine::MobileAdsPort& port = Port();
    // a game for young children: every request from here on is child-directed
    port.SetRequestConfiguration(ChildDirectedConfiguration());
    port.SetiOSAppPauseOnBackground(true);
    // The handlers change slots_ and the banner maps without a lock, so they depend on events
    // arriving on the main thread.
    port.SetRaiseAdEventsOnUnityMainThread(true);
    port.Initialize(WhileAlive([](AdmobAdsController& a) { a.StartedUp(); }));
}

void AdmobAdsController::StartedUp() {
    // A repeated start report must not request everything again.
    if (initialized_)
        return;
    // Has to come before the loads below: while it is false, Load just marks the slot as pending
    // and returns.
    initialized_ = true;
    Log::Info("ADMOB INITIALIZATION SUCCESS...");
    LoadAppOpenAd();
    // The interstitial is loaded whether or not it was asked for, and the app-open ad whenever it
    // is served. A rewarded video is requested here only if a load was pending.
    LoadInterstitial();
    // what was asked for while the SDK was starting
    if (slots_[kRewardedSlot].pending)
        LoadRewardedVideo();
    // These views were created while the SDK was starting. The lookup skips a placement whose view
    // no longer exists.
    for (auto& [id, waiting] : bannerWaiting_)
        if (waiting)
            if (auto it = bannerViews.find(id); it != bannerViews.end())
                Port().LoadBanner(it->second, Request());
    bannerWaiting_.clear();
    // The flag is cleared so that the view's first load is made once.
    if (mrecWaiting_ && mrecAdView) {
        mrecWaiting_ = false;
        Port().LoadBanner(mrecAdView, Request());
    }
}

// --- banners -------------------------------------------------------------------------------------------------

void AdmobAdsController::ShowBanner(int32_t id, BannerAdSize size, AdPosition position, bool isCollabsible) {
    // Size, position and the collapsible choice are kept for the whole adapter, not per placement.
    // A later ShowBanner(id) that finds no view uses the values of the last full call, whichever
    // placement made it.
    bannerAdSize = MapSize(size);
    bannerAdPosition = MapPosition(position);
    allowBannerCollabsible = isCollabsible;
    LoadAndShowBanner(id);
}

void AdmobAdsController::ShowBanner(int32_t id) {
    // An existing view is shown again without a new request, which keeps its size and position.
    if (auto it = bannerViews.find(id); it != bannerViews.end()) {
        Port().ShowBanner(it->second);
        bannerHidden_.erase(id);
    } else {
        LoadAndShowBanner(id);
    }
}

void AdmobAdsController::LoadAndShowBanner(int32_t id) {
    engine::MobileAdsPort& port = Port();
    if (auto it = bannerViews.find(id); it != bannerViews.end()) {
        // Detaches the handlers before the old view goes, so that a late event from it is not
        // reported as belonging to its replacement.
        port.SetBannerEvents(it->second, {});
        port.DestroyBanner(it->second);
        bannerViews.erase(it);
    }
    AdObjectId view = port.CreateBannerView(bannerId, bannerAdSize, bannerAdPosition);
    port.SetBannerEvents(view, ViewEvents(AdFormat::Banner));
    engine::AdRequest request = Request();
    if (allowBannerCollabsible) {
        using P = engine::AdViewPosition;
        // A collapsible banner needs to know which edge it is anchored to. TopLeft gives "top";
        // BottomLeft gives "bottom", and so does Center, because everything outside the top row
        // counts as bottom.
        bool top = bannerAdPosition == P::Top || bannerAdPosition == P::TopLeft || bannerAdPosition == P::TopRight;
        request.extras[kCollapsibleExtra] = top ? "top" : "bottom";
    }
    bannerViews[id] = view;
    // A new view counts as visible, even if the previous one was hidden.
    bannerHidden_.erase(id);
    if (initialized_)
        port.LoadBanner(view, request);
    else
        bannerWaiting_[id] = true;
    Report(AdFormat::Banner, AdEventKind::LoadAsked, "placement " + std::to_string(id));
}

void AdmobAdsController::HideBanner(int32_t id) {
    if (auto it = bannerViews.find(id); it != bannerViews.end()) {
        Port().HideBanner(it->second);
        // A set, so hiding twice counts once. An id is added only while its view exists, because
        // Inspect compares the number of hidden ids with the number of views.
        bannerHidden_.insert(id);
    }
}

// The view, its waiting mark and its hidden mark go together. A leftover hidden mark would make
// Inspect count one visible banner too few.
void AdmobAdsController::DestroyBanner(int32_t id) {
    if (auto it = bannerViews.find(id); it != bannerViews.end()) {
        Port().DestroyBanner(it->second);
        bannerViews.erase(it);
        bannerWaiting_.erase(id);
        bannerHidden_.erase(id);
    }
}

// Banner and medium rectangle share these handlers. The captured format tells them apart, but the
// events do not say which placement a banner belongs to.
engine::BannerViewEvents AdmobAdsController::ViewEvents(AdFormat format) {
    return {WhileAlive([format](AdmobAdsController& a) { a.ViewLoaded(format); }),
            WhileAlive([format](AdmobAdsController& a, const AdError& e) { a.ViewFailedToLoad(format, e); })};
}

void AdmobAdsController::ViewLoaded(AdFormat format) {
    Log::Info(format == AdFormat::Banner ? "Banner Loaded event received." : "MREC Ad Loaded event received.");
    Report(format, AdEventKind::Loaded);
}

// A failed view load is just logged and reported; the retry settings apply to the full-screen
// slots.
void AdmobAdsController::ViewFailedToLoad(AdFormat format, const AdError& error) {
    Log::Info((format == AdFormat::Banner ? "Banner Failed to load: " : "MREC Ad Failed to load: ") + error.ToString());
    Report(format, AdEventKind::LoadFailed, error.ToString());
}

// --- medium rectangle ----------------------------------------------------------------------------------------

void AdmobAdsController::ShowMREC(AdPosition position) {
    // Takes effect when a view is created; an existing one is not moved.
    mrecAdPosition = MapPosition(position);
    mrecHidden_ = false;
    if (mrecAdView)
        Port().ShowBanner(mrecAdView); // it stays where it was made
    else
        LoadAndShowMREC();
}

void AdmobAdsController::LoadAndShowMREC() {
    engine::MobileAdsPort& port = Port();
    if (mrecAdView) {
        // As with banners, the old view is silenced before it is destroyed.
        port.SetBannerEvents(mrecAdView, {});
        port.DestroyBanner(mrecAdView);
    }
    mrecAdView = port.CreateBannerView(mrecId, engine::AdSizeDp::MediumRectangle(), mrecAdPosition);
    port.SetBannerEvents(mrecAdView, ViewEvents(AdFormat::Mrec));
    if (initialized_)
        port.LoadBanner(mrecAdView, Request());
    else
        mrecWaiting_ = true;
    Log::Info("Showing MREC ad...");
    Report(AdFormat::Mrec, AdEventKind::LoadAsked);
}

void AdmobAdsController::HideMREC() {
    if (!mrecAdView)
        return;
    Port().HideBanner(mrecAdView);
    mrecHidden_ = true;
    Log::Info("Hiding Large Banner ad...");
}

void AdmobAdsController::DestroyMREC() {
    if (!mrecAdView)
        return;
    Port().DestroyBanner(mrecAdView);
    // Zero stands for "no view", so the next ShowMREC creates a new one.
    mrecAdView = 0;
    // Drops a load still waiting for the SDK, since its view is gone.
    mrecWaiting_ = false;
    Log::Info("Destroying Large Banner ad...");
}

// --- full-screen formats, shared ------------------------------------------------------------------------------

namespace {
struct SlotTexts {
    FullScreenFormat format;
    AdFormat adFormat;
    const char* failed;     ///< load answered with an error
    const char* unexpected; ///< load answered with neither ad nor error
};
// Indexed directly by Slot, so the rows must stay in the order of that enumeration: interstitial,
// rewarded, app-open.
constexpr SlotTexts kSlotTexts[] = {
    {FullScreenFormat::Interstitial, AdFormat::Interstitial, "Interstitial ad failed to load an ad with error : ",
     "Unexpected error: Interstitial load event fired with null ad and null error."},
    {FullScreenFormat::Rewarded, AdFormat::Rewarded, "Rewarded ad failed to load an ad with error : ",
     "Unexpected error: Rewarded load event fired with null ad and null error."},
    {FullScreenFormat::AppOpen, AdFormat::AppOpen, "App open ad failed to load an ad with error : ",
     "Unexpected error: App open load event fired with null ad and null error."},
};
} // namespace

void AdmobAdsController::Release(Slot slot) {
    FullScreen& s = slots_[slot];
    if (!s.ad)
        return;
    // Events are detached first, so that destroying the ad cannot come back through Closed or
    // FailedToPresent and start another load.
    Port().SetFullScreenEvents(s.ad, {});
    Port().DestroyFullScreen(s.ad);
    s.ad = 0;
}

// The single entry for full-screen requests. Before the SDK has started it marks the slot as
// pending, and repeated calls then still lead to one request. After that it ignores calls while
// the slot is loading or its ad is on screen; otherwise it gives up the held ad and requests a new
// one.
void AdmobAdsController::Load(Slot slot, bool isRetry) {
    FullScreen& s = slots_[slot];
    if (!initialized_) {
        s.pending = true; // made once the SDK has started
        return;
    }
    s.pending = false;
    if (!isRetry)
        s.retries = 0; // a new request starts a new run of retries
    // the ad on screen stays until it closes, and its close loads the next; one request at a time
    if (s.onScreen || s.loading)
        return;
    // This also discards a ready ad that was not shown yet. A caller that wants to keep it has to
    // check first, as Retry does.
    Release(slot);
    const std::string& unit = slot == kInterstitialSlot ? interstitialId
                              : slot == kRewardedSlot   ? rewardedVideoId
                                                        : appOpenAdId;
    // Set before the port is called, so that an answer delivered within the call finds the slot
    // marked and LoadDone can clear it.
    s.loading = true;
    Report(kSlotTexts[slot].adFormat, AdEventKind::LoadAsked, isRetry ? "again" : "");
    Port().LoadFullScreen(kSlotTexts[slot].format, unit, Request(),
                          WhileAlive([slot](AdmobAdsController& a, AdObjectId ad, const std::optional<AdError>& error) {
                              a.LoadDone(slot, ad, error);
                          }));
}

void AdmobAdsController::LoadDone(Slot slot, AdObjectId ad, const std::optional<AdError>& error) {
    FullScreen& s = slots_[slot];
    // Cleared on every outcome; left set, it would make Load refuse all further requests for this
    // slot.
    s.loading = false;
    // An error is checked first, so an ad delivered along with one is not stored.
    if (error) {
        Log::Error(std::string(kSlotTexts[slot].failed) + error->ToString());
        Report(kSlotTexts[slot].adFormat, AdEventKind::LoadFailed, error->ToString());
        LoadFailed(slot);
        return;
    }
    if (!ad) {
        Log::Error(kSlotTexts[slot].unexpected);
        Report(kSlotTexts[slot].adFormat, AdEventKind::LoadFailed, "neither ad nor error");
        LoadFailed(slot);
        return;
    }
    s.ad = ad;
    s.retries = 0;
    s.loadedAt = Port().AdClock();
    Report(kSlotTexts[slot].adFormat, AdEventKind::Loaded);
    if (slot == kAppOpenSlot) {
        // the monotonic ad clock: a change of the date or daylight saving never makes a stale ad fresh
        appOpenExpireTime = s.loadedAt + APP_OPEN_TIMEOUT;
        Log::Info("App open ad loaded with response : ");
    }
    // Attached once the ad is stored. These two handlers clear onScreen and load the next ad,
    // which keeps the slot supplied.
    Port().SetFullScreenEvents(
        ad, {WhileAlive([slot](AdmobAdsController& a) { a.Closed(slot); }),
             WhileAlive([slot](AdmobAdsController& a, const AdError& e) { a.FailedToPresent(slot, e); })});
}

void AdmobAdsController::LoadFailed(Slot slot) {
    FullScreen& s = slots_[slot];
    // With maxRecheckCount at 3, failures one to three are reported as "1 of 3" to "3 of 3" and
    // each starts a delayed retry; the fourth ends the run. That makes four requests at most,
    // until a successful load or a new outside request resets the count.
    if (!recheckAfterLoadFailed || s.retries >= maxRecheckCount)
        return;
    ++s.retries;
    Report(kSlotTexts[slot].adFormat, AdEventKind::Retry,
           std::to_string(s.retries) + " of " + std::to_string(maxRecheckCount));
    // The routine gets a weak reference, so the adapter may be destroyed during the wait.
    engine::Engine::Get().routines.Start(RetryLater(self_, double(recheckInterval), slot), engine::SlotId{});
}

// The parameters are taken by value because the coroutine keeps using them after the caller has
// returned.
engine::Routine AdmobAdsController::RetryLater(std::weak_ptr<AdmobAdsController*> self, double seconds, Slot slot) {
    co_await engine::WaitReal(seconds);
    if (auto p = self.lock())
        (*p)->Retry(slot);
}

void AdmobAdsController::Retry(Slot slot) {
    // something else loaded one meanwhile (an app-open ad that is still fresh): keep it
    const FullScreen& s = slots_[slot];
    // The ad must be held and showable, and an app-open ad must also be short of its expiry time;
    // a stale one is replaced.
    if (s.ad && Port().CanShowAd(s.ad) && (slot != kAppOpenSlot || Port().AdClock() < appOpenExpireTime))
        return;
    // Passing true keeps the retry count; false would reset it, and a permanent failure would then
    // be retried without end.
    Load(slot, true);
}

void AdmobAdsController::Closed(Slot slot) {
    // Must be cleared before the reload below, because Load returns early while the slot is on
    // screen. The closed interstitial or rewarded ad is then released by Load itself.
    slots_[slot].onScreen = false;
    Report(kSlotTexts[slot].adFormat, AdEventKind::Closed);
    switch (slot) {
    case kInterstitialSlot:
        Log::Info("Interstitial Closed event received.");
        LoadInterstitial();
        break;
    case kRewardedSlot:
        LoadRewardedVideo();
        break;
    case kAppOpenSlot:
        Log::Info("App-Open ad closed.");
        // LoadAppOpenAd returns early while this flag is set, so it is lowered first. The ad is
        // released here explicitly because that function may also return without reaching Load.
        isShowingAppOpenAd = false;
        Release(slot);
        LoadAppOpenAd();
        break;
    default:
        break;
    }
}

void AdmobAdsController::FailedToPresent(Slot slot, const AdError& error) {
    // As in Closed, the mark has to go before a new load can be made.
    slots_[slot].onScreen = false;
    Report(kSlotTexts[slot].adFormat, AdEventKind::ShowFailed, error.ToString());
    // an ad that could not show is spent: load a fresh one rather than keep it
    switch (slot) {
    case kInterstitialSlot:
        Log::Info("Interstitial Failed to load: " + error.ToString());
        Release(slot);
        LoadInterstitial();
        break;
    case kRewardedSlot:
        Log::Info("Rewarded Ad Failed to load: " + error.ToString());
        Release(slot);
        LoadRewardedVideo();
        break;
    case kAppOpenSlot:
        // a fresh ad is asked for (with the retry settings) rather than leaving app-open ads dead for the run
        Log::Info("Failed to present the ad (reason: " + error.ToString() + ")");
        isShowingAppOpenAd = false;
        Release(slot);
        LoadAppOpenAd();
        break;
    default:
        break;
    }
}

// --- interstitial ----------------------------------------------------------------------------------------------

void AdmobAdsController::LoadInterstitial() {
    Load(kInterstitialSlot, false);
}

bool AdmobAdsController::IsInterstitialLoaded() {
    const FullScreen& s = slots_[kInterstitialSlot];
    // An ad that is on screen is still held by the slot but does not count as ready, so it cannot
    // be shown twice.
    return s.ad && !s.onScreen && Port().CanShowAd(s.ad);
}

void AdmobAdsController::ShowInterstitial() {
    if (!IsInterstitialLoaded()) {
        // Nothing is shown later on its own: the caller has to try again once the load has
        // finished.
        LoadInterstitial();
        return;
    }
    FullScreen& s = slots_[kInterstitialSlot];
    // Marked before the SDK call, so that a close or failure event arriving during the call can
    // clear it and a load cannot release the ad being shown.
    s.onScreen = true;
    try {
        Port().ShowFullScreen(s.ad);
    } catch (...) {
        // The mark is undone before the exception goes on to the caller; otherwise the slot would
        // stay blocked for loads and shows.
        s.onScreen = false;
        throw;
    }
    Report(AdFormat::Interstitial, AdEventKind::Shown);
}

// --- rewarded video --------------------------------------------------------------------------------------------

void AdmobAdsController::LoadRewardedVideo() {
    Load(kRewardedSlot, false);
}

bool AdmobAdsController::IsRewardedVideoLoaded() {
    const FullScreen& s = slots_[kRewardedSlot];
    return s.ad && !s.onScreen && Port().CanShowAd(s.ad);
}

void AdmobAdsController::ShowRewardedVideo(Callback onVideoComplete) {
    if (!IsRewardedVideoLoaded()) {
        LoadRewardedVideo(); // the callback is not kept: nothing was shown
        return;
    }
    // Replaces the previous callback. The overload without an argument uses whatever was stored
    // here last.
    OnRewarded = std::move(onVideoComplete);
    ShowRewarded();
}

void AdmobAdsController::ShowRewardedVideo() {
    if (!IsRewardedVideoLoaded()) {
        LoadRewardedVideo();
        return;
    }
    ShowRewarded();
}

void AdmobAdsController::ShowRewarded() {
    // Both callers have checked IsRewardedVideoLoaded, so the slot holds an ad here.
    FullScreen& s = slots_[kRewardedSlot];
    s.onScreen = true;
    // one reward per show, whatever the SDK reports
    auto given = std::make_shared<bool>(false);
    // The reward may arrive after the adapter is gone; the lock below then fails and the game's
    // callback is not run.
    std::weak_ptr<AdmobAdsController*> self = self_;
    try {
        Port().ShowFullScreen(s.ad, [self, given] {
            if (*given)
                return;
            *given = true;
            if (auto p = self.lock()) {
                (*p)->Report(AdFormat::Rewarded, AdEventKind::Reward);
                CallSafely((*p)->OnRewarded, "The reward callback");
            }
        });
    } catch (...) {
        s.onScreen = false;
        throw;
    }
    Report(AdFormat::Rewarded, AdEventKind::Shown);
}

// --- app-open ad -------------------------------------------------------------------------------------------------

void AdmobAdsController::LoadAppOpenAd() {
    if (isShowingAppOpenAd || !servesAppOpen)
        return;
    Load(kAppOpenSlot, false);
}

bool AdmobAdsController::IsAppOpenAdLoaded() {
    const FullScreen& s = slots_[kAppOpenSlot];
    return s.ad && Port().CanShowAd(s.ad);
}

void AdmobAdsController::ShowAppOpenAd() {
    if (isShowingAppOpenAd) {
        Log::Info("App Open Ad already showing...");
        Report(AdFormat::AppOpen, AdEventKind::Refused, "one is on screen");
        return;
    }
    // Expiry is inclusive: at exactly appOpenExpireTime the ad is too old. Inspect uses the strict
    // opposite, so both agree on every clock value.
    if (!IsAppOpenAdLoaded() || Port().AdClock() >= appOpenExpireTime) {
        Log::Info("App Open Ad is not available or expired! Attempting to load new ad.");
        if (slots_[kAppOpenSlot].ad)
            Report(AdFormat::AppOpen, AdEventKind::Expired);
        // Load releases the old ad before it requests the new one.
        LoadAppOpenAd();
        return;
    }
    FullScreen& s = slots_[kAppOpenSlot];
    // Both marks are needed: this one stops LoadAppOpenAd and a second show, while onScreen stops
    // Load and is what Inspect reports.
    isShowingAppOpenAd = true;
    s.onScreen = true;
    try {
        Port().ShowFullScreen(s.ad);
    } catch (...) {
        isShowingAppOpenAd = false;
        s.onScreen = false;
        throw;
    }
    Log::Info("Displayed app open ad");
    Report(AdFormat::AppOpen, AdEventKind::Shown);
}

// --- what the ad inspector reads ---------------------------------------------------------------------------------

AdFormatState AdmobAdsController::Inspect(AdFormat format) const {
    AdFormatState st;
    st.served = format != AdFormat::AppOpen || servesAppOpen;
    // Port is not const because it may fetch and keep the SDK object on first use, hence the cast.
    auto* self = const_cast<AdmobAdsController*>(this); // the SDK's can-show query changes nothing
    switch (format) {
    case AdFormat::Banner:
        // ready: some placement has a banner view; on screen: one of them is not hidden
        st.ready = !bannerViews.empty();
        // With three views and one hidden, 3 > 1 means that something is visible; with two views
        // both hidden, 2 > 2 is false.
        st.onScreen = bannerViews.size() > bannerHidden_.size();
        return st;
    case AdFormat::Mrec:
        st.ready = mrecAdView != 0;
        st.onScreen = mrecAdView != 0 && !mrecHidden_;
        return st;
    default:
        break;
    }
    Slot slot = format == AdFormat::Interstitial ? kInterstitialSlot
                : format == AdFormat::Rewarded   ? kRewardedSlot
                                                 : kAppOpenSlot;
    const FullScreen& s = slots_[slot];
    double now = self->Port().AdClock();
    // A load waiting for the SDK to start counts as loading too, which is what keeps
    // PassOnAskedLoads from asking again.
    st.loading = s.loading || s.pending;
    st.onScreen = s.onScreen;
    st.retries = s.retries;
    // An ad loaded at 100 and read at 130 has age 30; -1 means that no ad is held.
    st.heldAge = s.ad ? now - s.loadedAt : -1;
    st.ready = s.ad && !s.onScreen && self->Port().CanShowAd(s.ad) && (slot != kAppOpenSlot || now < appOpenExpireTime);
    return st;
}

} // namespace OrvaneStudio
