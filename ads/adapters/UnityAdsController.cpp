/*
 * Serves interstitial and rewarded video ads through the engine's video ads port, keeping one
 * state record per format and refusing the other formats with an exception. Requests go out
 * through a shared load path, which holds them back until the SDK has started, and the port's
 * answers come back through a relay object and are matched to a format by placement id. A loaded
 * ad is held until it is shown or outlives its lifetime, and in both cases a replacement is
 * requested. Failed loads are retried after a delay, up to a limit. Initialisation has to come
 * first: until its success is reported, a load only leaves a waiting mark.
 */
#include "ads/adapters/UnityAdsController.h"

#include <exception>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace OrvaneStudio {

using engine::Log;

namespace {
// Being noreturn lets a method with a return type, such as IsAppOpenAdLoaded, end in this call
// without a return statement.
[[noreturn]] void NotServed(const char* what) {
    throw std::logic_error(std::string("UnityAdsController does not serve ") + what);
}

/// The SDK's error codes by name, as its log lines print them.
const char* ErrorName(int code) {
    switch (code) {
    case 0:
        return "NOT_INITIALIZED";
    case 1:
        return "INTERNAL_ERROR";
    case 2:
        return "INVALID_ARGUMENT";
    case 3:
        return "NO_FILL";
    case 4:
        return "TIMEOUT";
    default:
        return "UNKNOWN";
    }
}
} // namespace

// Forwards the port's answers to the adapter through a plain pointer. The delayed routines hold
// the relay weakly and lock it before touching `owner`, so a failed lock tells them that the
// adapter has gone.
struct UnityAdsController::Relay final : engine::VideoAdsListener {
    UnityAdsController* owner;
    explicit Relay(UnityAdsController* o) : owner(o) {}
    void OnInitializationComplete() override { owner->OnInitializationComplete(); }
    void OnInitializationFailed(int e, const std::string& m) override { owner->OnInitializationFailed(e, m); }
    void OnAdLoaded(const std::string& p) override { owner->OnAdLoaded(p); }
    void OnFailedToLoad(const std::string& p, int e, const std::string& m) override { owner->OnFailedToLoad(p, e, m); }
    void OnShowFailure(const std::string& p, int e, const std::string& m) override { owner->OnShowFailure(p, e, m); }
    void OnShowStart(const std::string& p) override { owner->OnShowStart(p); }
    void OnShowClick(const std::string& p) override { owner->OnShowClick(p); }
    void OnShowComplete(const std::string& p, engine::VideoShowCompletion s) override { owner->OnShowComplete(p, s); }
};

UnityAdsController::UnityAdsController() : relay_(std::make_shared<Relay>(this)) {}
UnityAdsController::UnityAdsController(engine::VideoAdsPort& port)
    : port_(&port), relay_(std::make_shared<Relay>(this)) {}
UnityAdsController::~UnityAdsController() = default;

// The port is looked up on first use unless one was passed to the constructor. The const readers
// Stale and Inspect test `port_` themselves, as they cannot call this.
engine::VideoAdsPort& UnityAdsController::Port() {
    if (!port_)
        port_ = &engine::Engine::Get().VideoAds(); // the platform's SDK
    return *port_;
}

void UnityAdsController::Init() {
    Log::Info("UnityAdsController Init() Called!");
    // a game for young children: the SDK starts child-directed, with no behavioural targeting
    Port().Initialize(gameId, isTestMode, engine::VideoAdsPrivacy{true, true}, relay_);
}

void UnityAdsController::OnInitializationComplete() {
    Log::Info("UnityAds Initialization Completed!");
    // Must be set before the loads below, or Load would only mark them as waiting again.
    initialized_ = true;
    // The interstitial is loaded whether or not anyone asked for it, so its mark is just cleared;
    // a rewarded video is loaded only if it was requested during start-up.
    slots_[kInterstitialSlot].waiting = false;
    LoadInterstitial();
    if (slots_[kRewardedSlot].waiting) {
        slots_[kRewardedSlot].waiting = false;
        LoadRewardedVideo();
    }
}

// `initialized_` stays false, so later loads keep being marked as waiting and none reaches the
// port.
void UnityAdsController::OnInitializationFailed(int, const std::string&) {
    Log::Info("UnityAds Initialization Failed!");
}

// --- loads ---------------------------------------------------------------------------------------------------

const std::string& UnityAdsController::PlacementOf(Slot slot) const {
    return slot == kInterstitialSlot ? interstitialPlacementId : rewardedVideoPlacementId;
}

UnityAdsController::Slot UnityAdsController::SlotOf(const std::string& placementId) const {
    // exact texts; an empty or repeated id was never asked for, so it stands for nothing here
    if (!interstitialPlacementId.empty() && placementId == interstitialPlacementId)
        return kInterstitialSlot;
    if (!rewardedVideoPlacementId.empty() && placementId == rewardedVideoPlacementId &&
        rewardedVideoPlacementId != interstitialPlacementId)
        return kRewardedSlot;
    // kSlots means "no format of ours"; callers must test for it before indexing `slots_`.
    return kSlots;
}

// Tells whether the slot's placement id can be requested. A bad id is logged and reported once,
// not at every request: asking five times with the same empty id gives one warning. A good id
// clears that memory, so a later return to the bad one is reported again.
bool UnityAdsController::Usable(Slot slot) {
    const std::string& id = PlacementOf(slot);
    const char* why = nullptr;
    if (id.empty())
        why = "is empty";
    else if (slot == kRewardedSlot && id == interstitialPlacementId)
        why = "repeats the interstitial placement id"; // the SDK's answers could not be told apart
    Format& f = slots_[slot];
    if (!why) {
        f.refused.clear();
        return true;
    }
    // An empty `refused` means that nothing was refused, so an empty id is remembered as a single
    // NUL character to keep the two apart.
    std::string key = id.empty() ? std::string(1, '\0') : id;
    if (f.refused != key) {
        f.refused = key;
        Log::Warning(std::string("UnityAds ") + (slot == kInterstitialSlot ? "interstitial" : "rewarded") +
                     " placement id \"" + id + "\" " + why + ": nothing is loaded for it");
        Report(FormatOf(slot), AdEventKind::Refused, std::string("placement id ") + why);
    }
    return false;
}

// Every load goes through here. `isRetry` is true only for the delayed retry, which must keep the
// count of failures in a row.
void UnityAdsController::Load(Slot slot, bool isRetry) {
    Format& f = slots_[slot];
    if (!initialized_) {
        f.waiting = true; // made once the SDK has started
        return;
    }
    if (!isRetry)
        f.retries = 0; // a new request starts a new run of retries
    // An expired ad still counts as loaded at this point; Ready has to drop the flag before a
    // replacement can be requested.
    if (LoadedFlag(slot) || f.loading || !Usable(slot))
        return;
    // Set before the port is called, so an answer delivered during that call finds the flag up and
    // can clear it for good.
    f.loading = true;
    if (slot == kRewardedSlot)
        Log::Info("Loading Unity Rewarded Ad "); // once a request, however often one is asked for meanwhile
    Report(FormatOf(slot), AdEventKind::LoadAsked, isRetry ? "again" : "");
    Port().Load(PlacementOf(slot), relay_);
}

void UnityAdsController::LoadFailed(Slot slot) {
    Format& f = slots_[slot];
    // With `maxRecheckCount` at 3, the first three failures in a row each schedule a retry,
    // reported as "1 of 3" to "3 of 3", and the fourth schedules none. The count returns to zero
    // on a successful load or a request that is not a retry.
    if (!recheckAfterLoadFailed || f.retries >= maxRecheckCount)
        return;
    ++f.retries;
    Report(FormatOf(slot), AdEventKind::Retry, std::to_string(f.retries) + " of " + std::to_string(maxRecheckCount));
    engine::Engine::Get().routines.Start(RetryLater(relay_, double(recheckInterval), slot), engine::SlotId{});
}

// Waits, then loads again if the adapter still exists. If another request has loaded an ad or is
// under way by then, Load returns without making a second one.
engine::Routine UnityAdsController::RetryLater(std::weak_ptr<Relay> relay, double seconds, Slot slot) {
    co_await engine::WaitReal(seconds);
    if (auto r = relay.lock())
        r->owner->Load(slot, true);
}

// --- expiry --------------------------------------------------------------------------------------------------

bool UnityAdsController::Stale(Slot slot) const {
    // The limit itself counts as expired: with a lifetime of 3600, an ad loaded at clock 100 is
    // stale from 3700 on.
    const Format& f = slots_[slot];
    bool loaded = slot == kInterstitialSlot ? isInterstitialLoaded : isRewardedLoaded;
    return loaded && port_ && port_->AdClock() - f.loadedAt >= adLifetime;
}

// More than a query: an expired ad is dropped and its replacement requested here. The flag must
// fall before Load is called, because Load does nothing while an ad counts as loaded.
bool UnityAdsController::Ready(Slot slot) {
    if (Stale(slot)) {
        // the network has dropped it by now: showing it would fail, so the manager must pick another network
        LoadedFlag(slot) = false;
        Log::Info(slot == kInterstitialSlot ? "UnityAds interstitial expired" : "UnityAds Rewarded expired");
        Report(FormatOf(slot), AdEventKind::Expired);
        Load(slot, false);
    }
    return LoadedFlag(slot);
}

// Checks once a frame whether one particular ad has expired. `load` is the slot's number when that
// ad arrived; showing it or loading another raises the number, so a watch started with 4 ends when
// it finds 5.
engine::Routine UnityAdsController::ExpireLater(std::weak_ptr<Relay> relay, Slot slot, uint32_t load) {
    for (;;) {
        co_await engine::NextFrame();
        // The lock lasts for one pass of the loop only, so the routine does not keep the relay
        // alive while it waits for the next frame.
        auto r = relay.lock();
        if (!r || r->owner->slots_[slot].load != load)
            co_return; // the adapter went, or this ad was shown or replaced
        if (r->owner->Stale(slot)) {
            r->owner->Ready(slot);
            co_return;
        }
    }
}

void UnityAdsController::LoadInterstitial() {
    Load(kInterstitialSlot, false);
}

void UnityAdsController::LoadRewardedVideo() {
    Load(kRewardedSlot, false);
}

// --- shows ---------------------------------------------------------------------------------------------------

void UnityAdsController::Show(Slot slot) {
    Format& f = slots_[slot];
    // The state changes before the port is called, so an answer arriving during the call is not
    // overwritten afterwards.
    f.onScreen = true;
    ++f.load; // its expiry watch ends
    LoadedFlag(slot) = false;
    try {
        Port().Show(PlacementOf(slot), relay_);
    } catch (...) {
        // When the port throws, the show is undone, its reward discarded and a new ad requested
        // before the exception goes on to the caller.
        f.onScreen = false;
        if (slot == kRewardedSlot)
            rewardThisShow_ = nullptr;
        Load(slot, false); // the ad is spent either way
        throw;
    }
    Report(FormatOf(slot), AdEventKind::Shown);
}

void UnityAdsController::ShowInterstitial() {
    if (!Ready(kInterstitialSlot)) {
        // If Ready has just requested a replacement for an expired ad, this second request stops
        // at Load's `loading` test.
        LoadInterstitial();
        return;
    }
    Show(kInterstitialSlot);
}

void UnityAdsController::ShowRewardedVideo(Callback onVideoComplete) {
    // When no ad is ready the callback is dropped, not kept for a later show.
    if (!Ready(kRewardedSlot))
        return;
    OnRewarded = std::move(onVideoComplete);
    ShowRewardedVideo();
}

void UnityAdsController::ShowRewardedVideo() {
    if (!Ready(kRewardedSlot))
        return;
    // the stored callback goes with this show: paid once at most, and never again by a later one
    rewardThisShow_ = std::move(OnRewarded);
    OnRewarded = nullptr;
    Show(kRewardedSlot);
}

void UnityAdsController::PayReward() {
    // Moved to a local so that the member is already empty when the callback runs. Exceptions from
    // the callback stop here, so OnShowComplete still reports the close and loads the next ad.
    Callback reward = std::move(rewardThisShow_);
    rewardThisShow_ = nullptr;
    Report(AdFormat::Rewarded, AdEventKind::Reward);
    if (!reward)
        return;
    try {
        reward();
    } catch (const std::exception& e) {
        Log::Error(std::string("The reward callback raised: ") + e.what());
    } catch (...) {
        Log::Error("The reward callback raised an unknown error");
    }
}

// --- the SDK's answers -------------------------------------------------------------------------------------

void UnityAdsController::OnAdLoaded(const std::string& placementId) {
    Slot slot = SlotOf(placementId);
    if (slot == kSlots)
        return; // another placement: nothing of ours
    Format& f = slots_[slot];
    f.loading = false;
    f.retries = 0;
    f.loadedAt = Port().AdClock();
    // A new number ends any watch still running for an earlier ad; the watch started below carries
    // this one.
    ++f.load;
    LoadedFlag(slot) = true;
    // nobody may ask before it expires: it is let go (and replaced) when its time is up all the same
    engine::Engine::Get().routines.Start(ExpireLater(relay_, slot, f.load), engine::SlotId{});
    Log::Info(slot == kInterstitialSlot ? "UnityAds interstitial loaded!" : "UnityAds Rewarded loaded!");
    Report(FormatOf(slot), AdEventKind::Loaded);
}

void UnityAdsController::OnFailedToLoad(const std::string& placementId, int error, const std::string&) {
    Slot slot = SlotOf(placementId);
    if (slot == kSlots)
        return;
    // Cleared before LoadFailed, since a retry would otherwise be turned away by Load as already
    // under way.
    slots_[slot].loading = false;
    LoadedFlag(slot) = false;
    Log::Info(std::string(slot == kInterstitialSlot ? "UnityAds Interstitial Failed to Load! Error: "
                                                    : "UnityAds Rewarded Failed to Load! Error: ") +
              ErrorName(error));
    Report(FormatOf(slot), AdEventKind::LoadFailed, ErrorName(error));
    LoadFailed(slot);
}

void UnityAdsController::OnShowFailure(const std::string& placementId, int error, const std::string& message) {
    Log::Info(std::string("UnityAds Show Failure. error=") + ErrorName(error) + " message= " + message);
    Slot slot = SlotOf(placementId);
    if (slot == kSlots)
        return;
    slots_[slot].onScreen = false;
    if (slot == kRewardedSlot)
        rewardThisShow_ = nullptr; // nothing was watched
    Report(FormatOf(slot), AdEventKind::ShowFailed, ErrorName(error));
    // the ad that could not show is spent: a fresh one is asked for, so the format does not stay dead
    Load(slot, false);
}

void UnityAdsController::OnShowComplete(const std::string& placementId, engine::VideoShowCompletion state) {
    Slot slot = SlotOf(placementId);
    if (slot == kSlots)
        return;
    // Skipped and completed shows both end here: the format is freed, the close reported and the
    // next ad requested. Only a completed rewarded video pays.
    slots_[slot].onScreen = false;
    if (slot == kRewardedSlot) {
        if (state == engine::VideoShowCompletion::Completed) {
            Log::Info("UnityAds RewardedAd Finished Successfully");
            if (rewardThisShow_)
                PayReward();
        }
        rewardThisShow_ = nullptr; // a skipped video earns nothing, and a second completion pays nothing
    }
    Report(FormatOf(slot), AdEventKind::Closed,
           state == engine::VideoShowCompletion::Completed ? "completed" : "skipped");
    if (slot == kInterstitialSlot)
        LoadInterstitial();
    else
        LoadRewardedVideo();
}

// --- what the ad inspector reads -----------------------------------------------------------------------------

AdFormatState UnityAdsController::Inspect(AdFormat format) const {
    AdFormatState st;
    // Formats that are not served return the default state instead of throwing, so an inspector
    // may ask about any of them.
    if (format != AdFormat::Interstitial && format != AdFormat::Rewarded)
        return st;
    Slot slot = format == AdFormat::Interstitial ? kInterstitialSlot : kRewardedSlot;
    const Format& f = slots_[slot];
    bool loaded = slot == kInterstitialSlot ? isInterstitialLoaded : isRewardedLoaded;
    st.served = true;
    // Uses Stale, not Ready, so that looking at the state neither drops an ad nor starts a load.
    st.ready = loaded && !Stale(slot);
    st.loading = f.loading || f.waiting;
    st.onScreen = f.onScreen;
    st.retries = f.retries;
    // An ad loaded at clock 100 and read at 160 shows 60; -1 means that none is held.
    st.heldAge = loaded && port_ ? port_->AdClock() - f.loadedAt : -1; // a stale one shows its age, not ready
    return st;
}

void UnityAdsController::ShowBanner(int32_t) {
    NotServed("banners");
}
void UnityAdsController::ShowBanner(int32_t, BannerAdSize, AdPosition, bool) {
    NotServed("banners");
}
void UnityAdsController::HideBanner(int32_t) {
    NotServed("banners");
}
void UnityAdsController::DestroyBanner(int32_t) {
    NotServed("banners");
}
// Even this query throws instead of answering false, so it cannot be used to probe for support.
bool UnityAdsController::IsAppOpenAdLoaded() {
    NotServed("app-open ads");
}
void UnityAdsController::ShowAppOpenAd() {
    NotServed("app-open ads");
}
void UnityAdsController::ShowMREC(AdPosition) {
    NotServed("medium rectangles");
}
void UnityAdsController::HideMREC() {
    NotServed("medium rectangles");
}
void UnityAdsController::DestroyMREC() {
    NotServed("medium rectangles");
}

} // namespace OrvaneStudio
