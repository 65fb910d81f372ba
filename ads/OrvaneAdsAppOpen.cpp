// The manager's focus handling for app-open ads, its subscriptions, and what the ad inspector reads.
#include <string>

#include "ads/OrvaneAds.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace OrvaneStudio {

using engine::Log;

namespace {
constexpr const char* kManager = "Manager";
constexpr const char* kOwnClose = "its own close";
constexpr const char* kInterstitialHandedOver = "interstitial handed over";
constexpr const char* kRewardedHandedOver = "rewarded video handed over";
} // namespace

void OrvaneAds::Start() {
    // the engine starts focused and tells nobody: the launch is the first focus gain (it shows nothing, and
    // the first real return may then show an ad)
    if (!launchSeen_) {
        launchSeen_ = true;
        if (engine::Engine::Get().app.hasFocus)
            OnApplicationFocus(true);
    }
    StartUp();
}

void OrvaneAds::OnEnable() {
    Subscribe();
}

void OrvaneAds::OnDisable() {
    Unsubscribe();
}

void OrvaneAds::Subscribe() {
    if (_instance.Get() != this || focusSubscription_)
        return; // a copy that a reloaded scene brought goes at once and hears nothing
    // handing over an interstitial or a rewarded video takes the focus: its return shows no app-open ad
    interstitialShownSubscription_ = OnInterstitialAdShown.Add([this] { DisarmAppOpen(kInterstitialHandedOver); });
    rewardedShownSubscription_ = OnRewardedAdShown.Add([this] { DisarmAppOpen(kRewardedHandedOver); });
    focusSubscription_ =
        engine::Engine::Get().app.focusChanged.Add([this](bool focused) { OnApplicationFocus(focused); });
}

void OrvaneAds::Unsubscribe() {
    if (!focusSubscription_)
        return;
    OnInterstitialAdShown.Remove(interstitialShownSubscription_);
    OnRewardedAdShown.Remove(rewardedShownSubscription_);
    if (auto* e = engine::Engine::TryGet())
        e->app.focusChanged.Remove(focusSubscription_);
    focusSubscription_ = interstitialShownSubscription_ = rewardedShownSubscription_ = 0;
}

void OrvaneAds::OnApplicationFocus(bool focusStatus) {
    Log::Info(std::string("App focus state changed to : ") + (focusStatus ? "True" : "False"));
    RecordAdEvent(kManager, AdFormat::AppOpen, AdEventKind::Focus, focusStatus ? "gained" : "lost");
    if (focusStatus) {
        // armed before the show, so that the show's own disarm (its close gives the focus back) holds
        bool show = canShowAppOpenAd;
        canShowAppOpenAd = true;
        if (show)
            ShowAppOpenAd();
        else
            RecordAdEvent(kManager, AdFormat::AppOpen, AdEventKind::Skipped, disarmedBy_);
        return;
    }
    // a child typing in a text field who glances at another app comes back to the field, not to an ad
    if (engine::Engine::Get().app.keyboardVisible)
        DisarmAppOpen("left with the keyboard up");
}

void OrvaneAds::SkipNextAppOpenAdShowCall() {
    DisarmAppOpen("skip asked");
}

void OrvaneAds::DisarmAppOpen(const char* reason) {
    canShowAppOpenAd = false;
    disarmedBy_ = reason;
}

void OrvaneAds::RecordAdEvent(const std::string& network, AdFormat format, AdEventKind kind,
                              const std::string& detail) {
    // the close of an app-open ad gives the focus back: that return must not bring the next one at once
    if (format == AdFormat::AppOpen && kind == AdEventKind::Shown)
        DisarmAppOpen(kOwnClose);
    // one that failed to come up never took the focus: the next return is a real one
    // (nor did an interstitial or a rewarded video that failed to come up)
    if (kind == AdEventKind::ShowFailed && !canShowAppOpenAd &&
        ((format == AdFormat::AppOpen && disarmedBy_ == kOwnClose) ||
         (format == AdFormat::Interstitial && disarmedBy_ == kInterstitialHandedOver) ||
         (format == AdFormat::Rewarded && disarmedBy_ == kRewardedHandedOver)))
        canShowAppOpenAd = true;
    recentEvents_.push_back({AdClock(), network, format, kind, detail});
    while (recentEvents_.size() > kRecentEvents)
        recentEvents_.pop_front();
    ++eventCount_;
    if (kind == AdEventKind::ShowFailed)
        FailOverFailedShow(network, format);
}

double OrvaneAds::AdClock() const {
    auto* e = engine::Engine::TryGet();
    return e ? e->ads.AdClock() : engine::MonotonicSeconds();
}

void OrvaneAds::ApplyQaAppOpenSetting() {
    auto* e = engine::Engine::TryGet();
    if (!e || !e->ads.appOpenForQa || appOpenAd != AppOpenAdNetwork::None)
        return;
    if (*e->ads.appOpenForQa == engine::AdSimulator::Network::Mobile) {
        appOpenAd = AppOpenAdNetwork::Admob;
        Log::Info("App-open ads are on for this run (ad simulation)");
    }
}

std::optional<AdFormatState> OrvaneAds::FormatState(std::string_view network, AdFormat format) const {
    for (const auto& n : adNetworks)
        if (network == n->NetworkName())
            return n->Inspect(format);
    return std::nullopt;
}

AdManagerState OrvaneAds::State() const {
    AdManagerState s;
    s.stopShowingAds = stopShowingAds;
    s.canShowAppOpenAd = canShowAppOpenAd;
    s.waitingForConfiguration = waitingForConfiguration_;
    s.adShowMechanism = adShowMechanism;
    s.appOpenAd = appOpenAd;
    s.roundRobinInterstitialAdIndex = roundRobinInterstitialAdIndex;
    s.roundRobinRewardedVideoAdIndex = roundRobinRewardedVideoAdIndex;
    s.adClock = AdClock();
    s.networks.reserve(adNetworks.size());
    for (const auto& n : adNetworks) {
        AdNetworkState ns;
        ns.name = n->NetworkName();
        ns.typeName = n->TypeName();
        ns.initialized = n->Initialized();
        for (int f = 0; f < kAdFormats; ++f)
            ns.formats[size_t(f)] = n->Inspect(AdFormat(f));
        s.networks.push_back(std::move(ns));
    }
    return s;
}

} // namespace OrvaneStudio
