// The manager's placement operations: banners, medium rectangles, interstitials, rewarded videos, app-open ads.
#include "ads/OrvaneAds.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "ads/ServerCommunicator.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

using engine::Log;

// Subscribers of the two shown events are called as the last step of ShowInterstitialFrom and
// ShowRewardedFrom, so a show call that throws does not raise them. They mean that the adapter
// accepted the call; a network can still report a failure afterwards, which FailOverFailedShow
// handles.
engine::Event<> OrvaneAds::OnInterstitialAdShown;
engine::Event<> OrvaneAds::OnRewardedAdShown;
// Stands in as the reward when ShowRewardedVideo is called without a callback. It is raised
// through the same once-only wrapper as a caller's own callback.
engine::Event<> OrvaneAds::OnRewardedVideoComplete;

namespace {
// Both constants begin by closing the colour tag that the message texts below leave open at their
// end. A full line is text, then network name, then one of these: "Showing banner ad <color=blue>"
// + type name + "</color> at scene index " + "2".
constexpr const char* kAtIndex = "</color> at scene index ";
constexpr const char* kException = "</color>. Exeption: ";

// Rethrows the stored exception, because that is the way to get back to its real type and read
// what(). The pointer must not be null; the callers here pass std::current_exception() from inside
// a catch block.
std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The text has to end with an open colour tag, since kException starts with the closing one. It
// must be called with a live exception, so from within a catch.
void LogException(const char* text, const AdNetworkBase& network, std::exception_ptr error) {
    Log::Error(std::string(text) + network.TypeName() + kException + ErrorText(error));
}
} // namespace

// Copies the configuration alone, the same eleven fields that the registration at the end of this
// file reads from scenes. Round-robin counters, registered adapters, load flags and the record of
// the last show start fresh in the copy. The adapters are held by unique_ptr, so a defaulted copy
// would not compile. A new configuration field has to be added to this list as well, or copies
// silently lose it.
OrvaneAds::OrvaneAds(const OrvaneAds& o)
    : PersistentSingleton<OrvaneAds>(o), appName(o.appName), bundleIdentifier(o.bundleIdentifier), appleId(o.appleId),
      platform(o.platform), adShowMechanism(o.adShowMechanism), stopShowingAds(o.stopShowingAds),
      useTestAds(o.useTestAds), appOpenAd(o.appOpenAd), placements(o.placements), settings(o.settings), adIds(o.adIds) {
}

// The pointer leads into the placements vector and is good only until the table changes, so
// callers use it at once or copy the placement. With three placements, 0 to 2 are accepted, while
// 3 and -1 log the warning and give null.
const Placement* OrvaneAds::PlacementAt(int index) const {
    // The sign is tested before the cast, because -1 as size_t would be a huge number and the
    // comparison alone would no longer show what went wrong.
    if (index >= 0 && size_t(index) < placements.size())
        return &placements[size_t(index)];
    Log::Warning("Placement index " + std::to_string(index) + " is outside the placements table (" +
                 std::to_string(placements.size()) + " placements)");
    return nullptr;
}

// Returns the first match, so a later placement with the same name can be reached by its index
// only. -1 means no match; the by-name show, hide and destroy calls then do nothing, while the
// by-name loaded checks log an error.
int OrvaneAds::IndexOf(PlacementName name) const {
    for (size_t i = 0; i < placements.size(); ++i)
        if (placements[i].name == name)
            return int(i);
    return -1;
}

// --- banners and medium rectangles ----------------------------------------------

namespace {
// The three log lines of one banner or medium-rectangle operation. Each must end with an open
// colour tag, because PlacementCall appends the network name and then kAtIndex or kException,
// which close it.
struct PlacementCallTexts {
    const char* success;
    const char* notFound;
    const char* exception;
};
constexpr PlacementCallTexts kShowBanner{
    "<color=green><b>SUCCESS:</b></color> Showing banner ad <color=blue>",
    "<color=red><b>ERROR:</b></color> Couldn't find banner ad network <color=blue>",
    "<color=red><b>ERROR:</b></color> Exception Occured during showing banner ad network <color=blue>"};
// Hide and destroy borrow the not-found text of the show, so the show table has to be defined
// before them.
constexpr PlacementCallTexts kHideBanner{
    "<color=green><b>SUCCESS:</b></color> Hiding banner ad <color=blue>", kShowBanner.notFound,
    "<color=red><b>ERROR:</b></color> Exception Occured during hiding banner ad network <color=blue>"};
constexpr PlacementCallTexts kDestroyBanner{
    "<color=green><b>SUCCESS:</b></color> Destroying banner ad <color=blue>", kShowBanner.notFound,
    "<color=red><b>ERROR:</b></color> Exception Occured during destroying banner ad network <color=blue>"};
constexpr PlacementCallTexts kShowMrec{
    "<color=green><b>SUCCESS:</b></color> Showing MREC ad <color=blue>",
    "<color=red><b>ERROR:</b></color> Couldn't find MREC ad network <color=blue>",
    "<color=red><b>ERROR:</b></color> Exception Occured during showing MREC ad network <color=blue>"};
constexpr PlacementCallTexts kHideMrec{
    "<color=green><b>SUCCESS:</b></color> Hiding MREC ad <color=blue>", kShowMrec.notFound,
    "<color=red><b>ERROR:</b></color> Exception Occured during hiding MREC ad network <color=blue>"};
constexpr PlacementCallTexts kDestroyMrec{
    "<color=green><b>SUCCESS:</b></color> Destroying MREC ad <color=blue>", kShowMrec.notFound,
    "<color=red><b>ERROR:</b></color> Exception Occured during destroying MREC ad network <color=blue>"};

/// Looks up, logs and calls; an adapter error is logged (a hide or destroy that threw must not take the game down).
template <class Network, class Call>
void PlacementCall(const PlacementCallTexts& texts, AdNetworkBase* adapter, Network network, int index, Call call) {
    // Without an adapter there is no type name to print, so the line names the configured
    // enumeration value instead. MemberName gives the decimal text for a value no member has, for
    // example "9".
    if (!adapter) {
        Log::Error(std::string(texts.notFound) + MemberName(network) + kAtIndex + std::to_string(index));
        return;
    }
    // Written before the call, so a call that throws leaves this success line followed by the
    // exception line. It records the attempt, not the outcome.
    Log::Info(std::string(texts.success) + adapter->TypeName() + kAtIndex + std::to_string(index));
    try {
        // The catch-all keeps adapter exceptions from reaching the scene code that asked for the
        // banner or rectangle; the caller gets no sign of the failure other than the log.
        call(*adapter);
    } catch (...) {
        LogException(texts.exception, *adapter, std::current_exception());
    }
}
} // namespace

// When DeferWhileConfiguring returns true, this call ends here and the lambda stands for the whole
// call, to be made again with the same index. The stop flag and the table are read after that
// point, so a repeated call uses the configuration of its own moment, not that of the first
// request.
void OrvaneAds::ShowBanner(int sceneIndex) {
    if (DeferWhileConfiguring([this, sceneIndex] { ShowBanner(sceneIndex); }))
        return;
    if (stopShowingAds)
        return;
    const Placement* p = PlacementAt(sceneIndex);
    if (!p)
        return;
    // A copy, so that the size, position and collapsible flag handed to the adapter do not depend
    // on the table staying unchanged during the call.
    Placement placement = *p;
    PlacementCall(kShowBanner, FindBannerAdNetwork(placement.bannerAd), placement.bannerAd, sceneIndex,
                  [&](AdNetworkBase& n) {
                      n.ShowBanner(sceneIndex, placement.bannerAdSize, placement.bannerAdPosition,
                                   placement.allowBannerCollabsible);
                  });
}

// Does not look at stopShowingAds, and neither do the destroy and the medium-rectangle
// counterparts: an ad already on screen must stay removable after showing has been switched off.
void OrvaneAds::HideBanner(int sceneIndex) {
    if (DeferWhileConfiguring([this, sceneIndex] { HideBanner(sceneIndex); }))
        return;
    const Placement* p = PlacementAt(sceneIndex);
    if (!p)
        return;
    // The adapter is found through the placement as it stands now; no record is kept of which
    // network showed the banner.
    PlacementCall(kHideBanner, FindBannerAdNetwork(p->bannerAd), p->bannerAd, sceneIndex,
                  [&](AdNetworkBase& n) { n.HideBanner(sceneIndex); });
}

void OrvaneAds::DestroyBanner(int sceneIndex) {
    if (DeferWhileConfiguring([this, sceneIndex] { DestroyBanner(sceneIndex); }))
        return;
    const Placement* p = PlacementAt(sceneIndex);
    if (!p)
        return;
    PlacementCall(kDestroyBanner, FindBannerAdNetwork(p->bannerAd), p->bannerAd, sceneIndex,
                  [&](AdNetworkBase& n) { n.DestroyBanner(sceneIndex); });
}

// Takes the position from the table and leaves the rest to the overload below. That overload makes
// the stopShowingAds check, so a bad index is warned about here even while ads are stopped.
void OrvaneAds::ShowMREC(int placementIndex) {
    if (DeferWhileConfiguring([this, placementIndex] { ShowMREC(placementIndex); }))
        return;
    if (const Placement* p = PlacementAt(placementIndex))
        ShowMREC(placementIndex, p->mrecAdPosition);
}

// The given position replaces the table's mrecAdPosition for this call without changing the table.
void OrvaneAds::ShowMREC(int placementIndex, AdPosition position) {
    if (DeferWhileConfiguring([this, placementIndex, position] { ShowMREC(placementIndex, position); }))
        return;
    if (stopShowingAds)
        return;
    const Placement* p = PlacementAt(placementIndex);
    if (!p)
        return;
    // The adapter receives the position but no index. For medium rectangles the index only chooses
    // the network and appears in the log, unlike banners, whose adapter calls carry it.
    PlacementCall(kShowMrec, FindMrecNetwork(p->mrecAd), p->mrecAd, placementIndex,
                  [&](AdNetworkBase& n) { n.ShowMREC(position); });
}

void OrvaneAds::HideMREC(int placementIndex) {
    if (DeferWhileConfiguring([this, placementIndex] { HideMREC(placementIndex); }))
        return;
    const Placement* p = PlacementAt(placementIndex);
    if (!p)
        return;
    PlacementCall(kHideMrec, FindMrecNetwork(p->mrecAd), p->mrecAd, placementIndex,
                  [&](AdNetworkBase& n) { n.HideMREC(); });
}

void OrvaneAds::DestroyMREC(int placementIndex) {
    if (DeferWhileConfiguring([this, placementIndex] { DestroyMREC(placementIndex); }))
        return;
    const Placement* p = PlacementAt(placementIndex);
    if (!p)
        return;
    PlacementCall(kDestroyMrec, FindMrecNetwork(p->mrecAd), p->mrecAd, placementIndex,
                  [&](AdNetworkBase& n) { n.DestroyMREC(); });
}

// The name is resolved before any postponing, so a deferred call remembers the index and not the
// name. An unknown name does nothing and logs nothing; the other by-name banner and rectangle
// calls follow the same pattern.
void OrvaneAds::ShowBanner(PlacementName sceneName) {
    if (int i = IndexOf(sceneName); i >= 0)
        ShowBanner(i);
}
void OrvaneAds::HideBanner(PlacementName sceneName) {
    if (int i = IndexOf(sceneName); i >= 0)
        HideBanner(i);
}
void OrvaneAds::DestroyBanner(PlacementName sceneName) {
    if (int i = IndexOf(sceneName); i >= 0)
        DestroyBanner(i);
}
void OrvaneAds::ShowMREC(PlacementName placementName) {
    if (int i = IndexOf(placementName); i >= 0)
        ShowMREC(i);
}
void OrvaneAds::HideMREC(PlacementName placementName) {
    if (int i = IndexOf(placementName); i >= 0)
        HideMREC(i);
}
void OrvaneAds::DestroyMREC(PlacementName placementName) {
    if (int i = IndexOf(placementName); i >= 0)
        DestroyMREC(i);
}

// --- interstitials and rewarded videos ------------------------------------------

namespace {
constexpr const char* kPlaceholderNotFound =
    "<color=red><b>ERROR:</b></color> Scene/Placeholder not found! <color=blue>";

// The log lines of one full-screen format, which let ShowFullScreen and LoadEach serve
// interstitials and rewarded videos alike. All but loadRequested end with an open colour tag;
// loadRequested is followed by the bare type name and nothing else.
struct FullScreenTexts {
    const char* shown;
    const char* failoverShown;
    const char* notFound;
    const char* notReady;
    const char* showError;
    const char* loadRequested;
    const char* loadError;
};
constexpr FullScreenTexts kInterstitial{
    "<color=green><b>SUCCESS:</b></color> Showing interstitial ad <color=blue>",
    "<color=green><b>SUCCESS:</b></color> Showing failover interstitial ad <color=blue>",
    "<color=red><b>ERROR:</b></color> Couldn't find interstitial ad network <color=blue>",
    "<color=yellow><b>WARNING:</b></color> Couldn't load interstitial ad network <color=blue>",
    "<color=red><b>ERROR:</b></color> Exception Occured during showing interstitial ad network <color=blue>",
    "Loading Interstitial Network: ",
    "<color=red><b>ERROR:</b></color> Exception Occured during loading interstitial ad network <color=blue>"};
constexpr FullScreenTexts kRewarded{
    "<color=green><b>SUCCESS:</b></color> Showing rewarded video ad <color=blue>",
    "<color=green><b>SUCCESS:</b></color> Showing failover rewarded video ad <color=blue>",
    "<color=red><b>ERROR:</b></color> Couldn't find rewarded video ad network <color=blue>",
    "<color=yellow><b>WARNING:</b></color> Couldn't load rewarded video ad network <color=blue>",
    "<color=red><b>ERROR:</b></color> Exception Occured during showing rewarded ad network <color=blue>",
    "Loading Rewarded Network: ",
    "<color=red><b>ERROR:</b></color> Exception Occured during loading rewarded ad network <color=blue>"};

/// What one try on a sequence entry gave.
enum class Attempt { Made, Failed };

/// Walks a placement's sequence by the mechanism and then its failover; shared by both full-screen formats.
/// `find` maps an entry to its adapter, `ready` asks the adapter, `show` shows from it with a line text.
/// A network that has nothing ready when a show asks is asked to load (`load`), so one failure is not for good.
template <class Network, class Find, class Ready, class Load, class Show>
void ShowFullScreen(const FullScreenTexts& texts, AdShowMechanism mechanism, const std::vector<Network>& sequence,
                    Network failOver, int32_t& roundRobinIndex, int sceneIndex, Find find, Ready ready, Load load,
                    Show show) {
    std::vector<AdNetworkBase*> asked; // each network is asked once per show, also when it is listed twice
    // Adapters are compared by address, so two entries that lead to the same adapter count as one.
    // With the sequence Admob, Unity, Admob, failover Admob and nothing ready, Admob and Unity are
    // each asked once. The adapter is noted before the load, so one that throws is not asked again
    // in this show either.
    auto askToLoad = [&](AdNetworkBase& adapter) {
        if (std::find(asked.begin(), asked.end(), &adapter) != asked.end())
            return;
        asked.push_back(&adapter);
        try {
            load(adapter);
        } catch (...) {
            LogException(texts.loadError, adapter, std::current_exception());
        }
    };
    // Made means that the walk is over, not that an ad is on screen; Failed lets the caller go on
    // to the next entry or to the failover.
    auto tryEntry = [&](Network entry) {
        AdNetworkBase* adapter = find(entry);
        if (!adapter) {
            Log::Error(std::string(texts.notFound) + MemberName(entry) + kAtIndex + std::to_string(sceneIndex));
            return Attempt::Failed;
        }
        bool isReady = false;
        try {
            isReady = ready(*adapter);
        } catch (...) {
            LogException(texts.showError, *adapter, std::current_exception());
            // An exception from the readiness check also ends the walk: neither a later entry nor
            // the failover is tried for this show.
            return Attempt::Made;
        }
        if (isReady) {
            // The show functions passed in catch and log their own exceptions, so Made is returned
            // whatever came of the show. A failure the network reports later is taken up by
            // FailOverFailedShow.
            show(*adapter, texts.shown);
            return Attempt::Made;
        }
        Log::Warning(std::string(texts.notReady) + adapter->TypeName() + kAtIndex + std::to_string(sceneIndex) +
                     ". Trying for another network");
        askToLoad(*adapter);
        return Attempt::Failed;
    };

    // Round robin tries a single entry per call and then goes to the failover; it does not search
    // the rest of the sequence.
    if (mechanism == AdShowMechanism::RoundRobin) {
        // one counter serves every placement: a shorter sequence reads from its start again
        if (roundRobinIndex < 0 || size_t(roundRobinIndex) >= sequence.size())
            roundRobinIndex = 0;
        // The range check just above makes this index valid for a sequence that is not empty. An
        // empty one counts as a failed attempt, so its failover still gets its turn.
        Attempt attempt = sequence.empty() ? Attempt::Failed : tryEntry(sequence[size_t(roundRobinIndex)]);
        // The counter moves on whether or not the entry had an ad, so a network with nothing ready
        // does not hold up the rotation. With three entries and the counter at 2, entry 2 is
        // tried, the counter becomes 3 and wraps to 0.
        ++roundRobinIndex;
        if (size_t(roundRobinIndex) >= sequence.size())
            roundRobinIndex = 0;
        if (attempt == Attempt::Made)
            return;
    } else if (mechanism == AdShowMechanism::Priority) {
        // Priority starts from the first entry on every call, so a later network gets a show only
        // when those before it had nothing ready or no adapter.
        for (Network entry : sequence)
            if (tryEntry(entry) == Attempt::Made)
                return;
    }
    // Reached when the sequence gave nothing, and directly when the mechanism is neither of the
    // two values. A missing adapter is passed over without an error line here, since a placement
    // may have no failover.
    AdNetworkBase* adapter = find(failOver);
    if (!adapter)
        return;
    try {
        // A failover that was already asked to load as part of the sequence is not asked again,
        // because both share the same list.
        if (!ready(*adapter)) {
            askToLoad(*adapter);
            return;
        }
    } catch (...) {
        LogException(texts.showError, *adapter, std::current_exception());
        return;
    }
    show(*adapter, texts.failoverShown);
}

// Answers whether a show could find an ad, without logging, loading or moving a counter, so it can
// be called as often as wanted. It goes through the whole sequence and then the failover, whatever
// the mechanism is. A missing adapter or an exception counts as not ready.
template <class Find, class Ready, class Network>
bool AnyReady(const std::vector<Network>& sequence, Network failOver, Find find, Ready ready) {
    auto isReady = [&](Network n) {
        AdNetworkBase* adapter = find(n);
        if (!adapter)
            return false;
        try {
            return bool(ready(*adapter));
        } catch (...) {
            return false;
        }
    };
    for (Network n : sequence)
        if (isReady(n))
            return true;
    return isReady(failOver);
}

// Goes through all registered networks, not a placement's sequence, so a network that no placement
// lists is asked as well.
template <class Ready, class Load>
void LoadEach(const FullScreenTexts& texts, AdFormat format,
              const std::vector<std::unique_ptr<AdNetworkBase>>& networks, Ready ready, Load load) {
    for (const auto& n : networks) {
        // The try is inside the loop, so a network that throws, even from its readiness check,
        // does not keep the ones after it from loading.
        try {
            // one that has an ad, or a request on its way (a late server reply asks again), is left alone
            if (ready(*n) || n->Inspect(format).loading)
                continue;
            Log::Info(std::string(texts.loadRequested) + n->TypeName());
            load(*n);
        } catch (...) {
            LogException(texts.loadError, *n, std::current_exception());
        }
    }
}
} // namespace

// The order matters: the show is recorded only once the adapter call has returned, so a throw
// leaves no new record, and the event comes last, so its listeners run with the record in place.
// An exception from a listener is caught here too and logged under the show error text.
void OrvaneAds::ShowInterstitialFrom(AdNetworkBase& network, const char* text, int sceneIndex) {
    try {
        Log::Info(std::string(text) + network.TypeName() + kAtIndex + std::to_string(sceneIndex));
        network.ShowInterstitial();
        NoteHandedOver(AdFormat::Interstitial, network, sceneIndex, {});
        OnInterstitialAdShown();
    } catch (...) {
        LogException(kInterstitial.showError, network, std::current_exception());
    }
}

void OrvaneAds::ShowRewardedFrom(AdNetworkBase& network, const char* text, int sceneIndex,
                                 const RewardCallback& callback) {
    try {
        Log::Info(std::string(text) + network.TypeName() + kAtIndex + std::to_string(sceneIndex));
        network.ShowRewardedVideo(callback);
        // The callback is kept with the record so that a second network can be given the same
        // reward if this one reports that it could not show.
        NoteHandedOver(AdFormat::Rewarded, network, sceneIndex, callback);
        OnRewardedAdShown();
    } catch (...) {
        LogException(kRewarded.showError, network, std::current_exception());
    }
}

// Full-screen shows are not postponed while the configuration is awaited, unlike banners; they use
// the table as it is at the call.
void OrvaneAds::ShowInterstitial(int sceneIndex) {
    if (stopShowingAds)
        return;
    const Placement* p = PlacementAt(sceneIndex);
    if (!p)
        return;
    Placement placement = *p; // a listener may touch the table while we walk it
    // The readiness test treats failedNetwork_ as having no ad, whatever the adapter itself says.
    // During a failover this makes the walk pass over the network that has just failed and ask it
    // to load. At other times failedNetwork_ is null and the adapter's answer decides.
    ShowFullScreen(
        kInterstitial, adShowMechanism, placement.interstitialAdSequence, placement.failOverInterstitialAd,
        roundRobinInterstitialAdIndex, sceneIndex,
        [this](InterstitialAdNetwork n) { return FindInterstitialAdNetwork(n); },
        [this](AdNetworkBase& a) { return &a != failedNetwork_ && a.IsInterstitialLoaded(); },
        [](AdNetworkBase& a) { a.LoadInterstitial(); },
        [&](AdNetworkBase& a, const char* text) { ShowInterstitialFrom(a, text, sceneIndex); });
}

// Does not check stopShowingAds, so rewarded videos remain available when the other formats are
// switched off. A bad index returns before the callback is wrapped, so the reward is never called
// in that case.
void OrvaneAds::ShowRewardedVideo(int sceneIndex, RewardCallback _onRewarded) {
    const Placement* p = PlacementAt(sceneIndex);
    if (!p)
        return;
    Placement placement = *p;
    // the subscribers of the moment the reward comes (one that left with its scene is not called), and at most
    // one reward for this show whatever the network reports
    RewardCallback reward = _onRewarded ? std::move(_onRewarded) : RewardCallback([] { OnRewardedVideoComplete(); });
    // The flag lives behind a shared_ptr because the callback is copied, into the adapter call and
    // into the handed-over record. Copies of a plain bool would each allow one reward. It is set
    // before the reward runs, so a reward that leads back into this callback does not pay twice.
    RewardCallback callback = [reward = std::move(reward), given = std::make_shared<bool>(false)] {
        if (*given)
            return;
        *given = true;
        reward();
    };
    ShowFullScreen(
        kRewarded, adShowMechanism, placement.rewardedVideoAdSequence, placement.failOverRewardedAd,
        roundRobinRewardedVideoAdIndex, sceneIndex,
        [this](RewardedVideoAdNetwork n) { return FindRewardedAdNetwork(n); },
        [this](AdNetworkBase& a) { return &a != failedNetwork_ && a.IsRewardedVideoLoaded(); },
        [](AdNetworkBase& a) { a.LoadRewardedVideo(); },
        [&](AdNetworkBase& a, const char* text) { ShowRewardedFrom(a, text, sceneIndex, callback); });
}

// There is one record for both formats, so each new show replaces the last one. The final value
// marks a show made while failedNetwork_ is set, meaning it is already the second try for the same
// press.
void OrvaneAds::NoteHandedOver(AdFormat format, AdNetworkBase& network, int sceneIndex,
                               const RewardCallback& callback) {
    handedOver_ = HandedOver{format, sceneIndex, callback, &network, AdClock(), failedNetwork_ != nullptr};
}

// Repeats a failed show once on another network. It acts only when the report matches the last
// recorded show in format and network name, that show was not itself a repeat, and it is recent
// enough.
void OrvaneAds::FailOverFailedShow(const std::string& network, AdFormat format) {
    // the network answers a show it cannot make a moment later (an ad it dropped, a player error); the child
    // pressed once and must not need a second press, so the same press goes to the next network now
    constexpr double kSamePress = 2.0;
    // With a show handed over at ad clock 100.0, a failure at 101.5 is 1.5 seconds old and is
    // repeated; one at 102.5 is past the two seconds and is ignored, so no ad appears long after
    // the press.
    if (!handedOver_ || handedOver_->format != format || network != handedOver_->network->NetworkName() ||
        handedOver_->failover || AdClock() - handedOver_->at > kSamePress)
        return;
    // The record is moved out and cleared before the new show, because that show writes its own
    // record through NoteHandedOver. Clearing it afterwards would wipe out the new one.
    HandedOver press = std::move(*handedOver_);
    handedOver_.reset();
    // Set only for the length of the call below. The readiness tests and NoteHandedOver both read
    // it, so leaving it set would shut this network out of later shows and mark those shows as
    // repeats.
    failedNetwork_ = press.network;
    // The repeat goes through the normal path, so stopShowingAds applies again and the round-robin
    // counter advances again: with two entries, if entry 0 failed, entry 1 is tried now. A
    // rewarded callback gets a second once-only wrapper around the first, and the inner flag still
    // limits the press to one reward.
    if (format == AdFormat::Interstitial)
        ShowInterstitial(press.sceneIndex);
    else
        ShowRewardedVideo(press.sceneIndex, press.callback);
    failedNetwork_ = nullptr;
}

// Reports on the networks alone: stopShowingAds is not considered, so true does not promise that
// ShowInterstitial will show something.
bool OrvaneAds::IsInterstitialLoaded(int sceneIndex) {
    const Placement* p = PlacementAt(sceneIndex);
    if (!p)
        return false;
    return AnyReady(
        p->interstitialAdSequence, p->failOverInterstitialAd,
        [this](InterstitialAdNetwork n) { return FindInterstitialAdNetwork(n); },
        [](AdNetworkBase& a) { return a.IsInterstitialLoaded(); });
}

bool OrvaneAds::IsRewardedVideoLoaded(int sceneIndex) {
    const Placement* p = PlacementAt(sceneIndex);
    if (!p)
        return false;
    return AnyReady(
        p->rewardedVideoAdSequence, p->failOverRewardedAd,
        [this](RewardedVideoAdNetwork n) { return FindRewardedAdNetwork(n); },
        [](AdNetworkBase& a) { return a.IsRewardedVideoLoaded(); });
}

void OrvaneAds::ShowInterstitial(PlacementName sceneName) {
    if (int i = IndexOf(sceneName); i >= 0)
        ShowInterstitial(i);
}

void OrvaneAds::ShowRewardedVideo(PlacementName sceneName, RewardCallback _onRewarded) {
    if (int i = IndexOf(sceneName); i >= 0)
        ShowRewardedVideo(i, std::move(_onRewarded));
}

// Unlike the by-name show, an unknown name is logged as an error here, which tells it apart from a
// known placement that has no ad ready.
bool OrvaneAds::IsInterstitialLoaded(PlacementName sceneName) {
    int i = IndexOf(sceneName);
    if (i < 0) {
        Log::Error(kPlaceholderNotFound);
        return false;
    }
    return IsInterstitialLoaded(i);
}

bool OrvaneAds::IsRewardedVideoLoaded(PlacementName sceneName) {
    int i = IndexOf(sceneName);
    if (i < 0) {
        Log::Error(kPlaceholderNotFound);
        return false;
    }
    return IsRewardedVideoLoaded(i);
}

// Safe to repeat in the sense that networks which already hold an ad, or have a request out, are
// skipped by LoadEach. The asked flag is set after the postponing check, so a deferred call sets
// it only when it really runs.
void OrvaneAds::LoadInterstitial() {
    if (DeferWhileConfiguring([this] { LoadInterstitial(); }))
        return;
    interstitialLoadAsked = true; // networks registered later are asked too, once they start
    LoadEach(
        kInterstitial, AdFormat::Interstitial, adNetworks, [](AdNetworkBase& a) { return a.IsInterstitialLoaded(); },
        [](AdNetworkBase& a) { a.LoadInterstitial(); });
}

void OrvaneAds::LoadRewardedVideo() {
    if (DeferWhileConfiguring([this] { LoadRewardedVideo(); }))
        return;
    // Has the same role as interstitialLoadAsked above, kept apart so that asking for one format
    // does not request the other.
    rewardedLoadAsked = true;
    LoadEach(
        kRewarded, AdFormat::Rewarded, adNetworks, [](AdNetworkBase& a) { return a.IsRewardedVideoLoaded(); },
        [](AdNetworkBase& a) { a.LoadRewardedVideo(); });
}

// --- app-open ads ----------------------------------------------------------------

void OrvaneAds::ShowAppOpenAd() {
    if (DeferWhileConfiguring([this] { ShowAppOpenAd(); }))
        return;
    if (stopShowingAds)
        return;
    // App-open ads have one configured network, with no sequence and no failover, so a missing
    // adapter ends the call.
    AdNetworkBase* adapter = FindAppOpenAdNetwork(appOpenAd);
    if (!adapter) {
        Log::Error("<color=red><b>ERROR:</b></color> Couldn't find app-open ad network <color=blue>" +
                   MemberName(appOpenAd) + "</color>");
        return;
    }
    const char* exception = "<color=red><b>ERROR:</b></color> Exception Occured during showing app-open ad network "
                            "<color=blue>";
    // One try covers the readiness check, the load and the show, so an exception from any of the
    // three is logged with the same showing text.
    try {
        if (!adapter->IsAppOpenAdLoaded()) {
            Log::Warning(std::string("<color=yellow><b>WARNING:</b></color> Couldn't load app-open ad network "
                                     "<color=blue>") +
                         adapter->TypeName() + "</color>. Trying for another network");
            // a load that failed (its retries spent) or a presentation that failed must not end app-open ads for
            // the run: each return with nothing ready asks for one (a request already out is left to finish)
            adapter->LoadAppOpenAd();
            return;
        }
        Log::Info(std::string("<color=green><b>SUCCESS:</b></color> Showing app-open ad <color=blue>") +
                  adapter->TypeName() + "</color>");
        adapter->ShowAppOpenAd();
    } catch (...) {
        LogException(exception, *adapter, std::current_exception());
    }
}

// --- server ------------------------------------------------------------------------

std::string OrvaneAds::SyncApp() {
    // The communicator's text is returned as it is; nothing here reads it or applies it to the
    // manager.
    return ServerCommunicator::SyncAppWithServer(GenerateAppDataJson());
}

} // namespace OrvaneStudio

// --- the manager in scene files ---------------------------------------------------------------------------------
// Its configuration fields, so the first scene ships the whole configuration.

namespace {
// Pairs each value with its name by position, which holds only because the enumerations run 0, 1,
// 2 without gaps. For BannerAdSize the pack is 0, 1, 2 and gives StandardBanner, AdaptiveBanner,
// LargeBanner. data() can serve as a C string because the names are views of whole literals.
template <class E, size_t... I> constexpr auto EngineNames(std::index_sequence<I...>) {
    return std::array<engine::EnumName<E>, sizeof...(I)>{
        engine::EnumName<E>{E(I), OrvaneStudio::EnumNames<E>::names[I].data()}...};
}
// Takes the count from the name table, so a member added there reaches the scene files without a
// change here.
template <class E> constexpr auto EngineNames() {
    return EngineNames<E>(std::make_index_sequence<OrvaneStudio::EnumNames<E>::names.size()>());
}
} // namespace

// scene files name the ad enumerations by the same member names the server and the push use
#define FROSTING_AD_ENUM_NAMES(E)                                                                                      \
    template <> struct engine::EnumNames<OrvaneStudio::E> {                                                            \
        static constexpr auto kNames = EngineNames<OrvaneStudio::E>();                                                 \
    }
// These specialisations must stand outside OrvaneStudio, as they belong to the engine namespace,
// and before the readers and the registration below, whose use of an enumeration would otherwise
// instantiate the general template first. An enumeration newly used in a scene field needs its own
// line here.
FROSTING_AD_ENUM_NAMES(PlacementName);
FROSTING_AD_ENUM_NAMES(Platform);
FROSTING_AD_ENUM_NAMES(AdShowMechanism);
FROSTING_AD_ENUM_NAMES(BannerAdNetwork);
FROSTING_AD_ENUM_NAMES(BannerAdSize);
FROSTING_AD_ENUM_NAMES(AdPosition);
FROSTING_AD_ENUM_NAMES(InterstitialAdNetwork);
FROSTING_AD_ENUM_NAMES(RewardedVideoAdNetwork);
FROSTING_AD_ENUM_NAMES(AppOpenAdNetwork);
FROSTING_AD_ENUM_NAMES(MRECAdNetwork);
#undef FROSTING_AD_ENUM_NAMES

namespace OrvaneStudio {

namespace {

using engine::FieldReader;
using engine::Json;

/// Reads a record written as an object of its fields; unknown keys are reported, missing ones keep their value.
/// Each field keeps its member pointer inline and shares the reader of its member type with the scene fields.
template <class R> class RecordReader {
public:
    // The reader function is chosen from the member's type at compile time, so a list, an
    // enumeration and a string are all added the same way. Returning the reader itself allows the
    // chained calls below.
    template <class M> RecordReader& Field(const char* name, M R::*member) {
        fields_.push_back(
            Entry::template Of<R, M>(name, engine::detail::KindName<M>(), member, &engine::detail::ReadMember<M>));
        return *this;
    }
    // Walks the keys found in the file, not the known fields, which is how unknown keys get
    // noticed and absent ones leave the record untouched.
    void Read(const Json& j, FieldReader& r, R& out) const {
        if (!j.is_object()) {
            r.Error("expected an object of fields");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Entry* e = nullptr;
            // Compares the key with each field name exactly, letter case included. The search does
            // not stop at a match, so field names must be unique or the last one would win.
            for (const auto& f : fields_)
                if (it.key() == f.name)
                    e = &f;
            // Enter and Leave bracket each key, the unknown ones too, so that an error is raised
            // while the reader stands at the key it concerns.
            r.Enter(std::string_view(it.key()));
            if (e)
                e->Read(out, it.value(), r);
            else
                r.Error("unknown field '" + it.key() + "'");
            r.Leave();
        }
    }

private:
    using Entry = engine::detail::MemberField<R>;
    // Filled while the reader is being built and only read afterwards, since the functions below
    // give out const references.
    std::vector<Entry> fields_;
};

// The static local is built on the first call and shared by all later ones. A new Placement field
// needs a row here, or its key is reported as unknown. The strings are the keys used in scene
// files, so they must keep their exact spelling, also where it looks odd, as in
// allowBannerCollabsible.
const RecordReader<Placement>& PlacementReader() {
    static const RecordReader<Placement> reader = [] {
        RecordReader<Placement> r;
        r.Field("name", &Placement::name)
            .Field("bannerAd", &Placement::bannerAd)
            .Field("bannerAdSize", &Placement::bannerAdSize)
            .Field("bannerAdPosition", &Placement::bannerAdPosition)
            .Field("allowBannerCollabsible", &Placement::allowBannerCollabsible)
            .Field("interstitialAdSequence", &Placement::interstitialAdSequence)
            .Field("failOverInterstitialAd", &Placement::failOverInterstitialAd)
            .Field("rewardedVideoAdSequence", &Placement::rewardedVideoAdSequence)
            .Field("failOverRewardedAd", &Placement::failOverRewardedAd)
            .Field("mrecAd", &Placement::mrecAd)
            .Field("mrecAdPosition", &Placement::mrecAdPosition);
        return r;
    }();
    return reader;
}

// Built once in the same way; the keys are those of the object stored under "settings".
const RecordReader<Settings>& SettingsReader() {
    static const RecordReader<Settings> reader = [] {
        RecordReader<Settings> r;
        r.Field("retryAfterFailingToLoadAd", &Settings::retryAfterFailingToLoadAd)
            .Field("maxRetryCount", &Settings::maxRetryCount)
            .Field("retryInterval", &Settings::retryInterval);
        return r;
    }();
    return reader;
}

// The identifiers are read as plain text with no check of their form, so a mistyped value is not
// noticed at this point, while a mistyped key is.
const RecordReader<AdIds>& AdIdsReader() {
    static const RecordReader<AdIds> reader = [] {
        RecordReader<AdIds> r;
        r.Field("admobAppId", &AdIds::admobAppId)
            .Field("admobAppOpenId", &AdIds::admobAppOpenId)
            .Field("admobBannerId", &AdIds::admobBannerId)
            .Field("admobInterstitialId", &AdIds::admobInterstitialId)
            .Field("admobRewardedVideoId", &AdIds::admobRewardedVideoId)
            .Field("admobMrecId", &AdIds::admobMrecId)
            .Field("unityAdsGameId", &AdIds::unityAdsGameId)
            .Field("unityAdsInterstitialPlacementId", &AdIds::unityAdsInterstitialPlacementId)
            .Field("unityAdsRewardedPlacementId", &AdIds::unityAdsRewardedPlacementId)
            .Field("applovinSdkKey", &AdIds::applovinSdkKey)
            .Field("facebookAppId", &AdIds::facebookAppId)
            .Field("facebookBannerId", &AdIds::facebookBannerId)
            .Field("facebookInterstitialId", &AdIds::facebookInterstitialId)
            .Field("facebookRewardedVideoId", &AdIds::facebookRewardedVideoId)
            .Field("facebookMrecId", &AdIds::facebookMrecId)
            .Field("chartboostAppId", &AdIds::chartboostAppId)
            .Field("chartboostAppSignature", &AdIds::chartboostAppSignature);
        return r;
    }();
    return reader;
}

// The list in the file replaces the whole table. The first function sets the size and resets every
// entry, so a key left out of an entry gets the default of Placement, for example no banner
// network, and not a value from an earlier table. The second then fills the entries in place by
// index.
void ReadPlacements(std::vector<Placement>& out, const Json& j, FieldReader& r) {
    engine::detail::ReadArray(
        j, r, [&out](size_t n) { out.assign(n, Placement{}); },
        [&out, &r](size_t i, const Json& e) { PlacementReader().Read(e, r, out[i]); });
}
// Nothing is reset first, unlike the placements: a key missing from the file leaves the value that
// the manager already holds. ReadAdIds works the same way.
void ReadSettings(Settings& out, const Json& j, FieldReader& r) {
    SettingsReader().Read(j, r, out);
}
void ReadAdIds(AdIds& out, const Json& j, FieldReader& r) {
    AdIdsReader().Read(j, r, out);
}

// A namespace-scope object, so the fields are registered during static initialisation, before main
// runs. Only configuration is listed; counters, flags of asked loads and the handed-over record
// are run-time state and stay out of scene files.
engine::Registration<OrvaneAds> registration([](auto& b) {
    b.Field("appName", &OrvaneAds::appName)
        .Field("bundleIdentifier", &OrvaneAds::bundleIdentifier)
        .Field("appleId", &OrvaneAds::appleId)
        .Field("platform", &OrvaneAds::platform)
        .Field("adShowMechanism", &OrvaneAds::adShowMechanism)
        .Field("stopShowingAds", &OrvaneAds::stopShowingAds)
        .Field("useTestAds", &OrvaneAds::useTestAds)
        .Field("appOpenAd", &OrvaneAds::appOpenAd);
    // These three members are records of their own, so each names its reading function as a
    // template argument. The last text describes the form that the value should have in the file.
    b.template Field<&ReadPlacements>("placements", &OrvaneAds::placements, "a list of placements");
    b.template Field<&ReadSettings>("settings", &OrvaneAds::settings, "an object of retry settings");
    b.template Field<&ReadAdIds>("adIds", &OrvaneAds::adIds, "an object of network identifiers");
});

} // namespace

} // namespace OrvaneStudio
