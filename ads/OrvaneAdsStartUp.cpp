// The manager's start-up: connectivity, the server's configuration, the network registry, initialisation.
#include <chrono>
#include <exception>
#include <string>
#include <typeinfo>

#include "ads/AdEnums.h"
#include "ads/OrvaneAds.h"
#include "ads/ServerCommunicator.h"
#include "ads/adapters/AdmobAdsController.h"
#include "ads/adapters/UnityAdsController.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"

namespace OrvaneStudio {

using engine::Log;

// Both early exits fetch nothing, queue nothing and register no network. A missing connection also
// raises stopShowingAds, while a flag that is already set just ends the start-up.
void OrvaneAds::StartUp() {
    if (!engine::Engine::Get().app.InternetReachable()) {
        stopShowingAds = true;
        return;
    }
    if (stopShowingAds)
        return;
    // Raised before the routine starts, so that ad calls arriving from here on are queued by
    // DeferWhileConfiguring instead of looking for networks that are not registered yet.
    waitingForConfiguration_ = true;
    StartRoutine(StartUpByFrames());
}

engine::Routine OrvaneAds::StartUpByFrames() {
    // no frame ever waits for the server: the splash keeps drawing while the reply comes in, and a request
    // still running at its deadline is dropped (with its name lookup) when this routine lets it go
    std::string id = bundleIdentifier.empty() ? engine::Engine::Get().app.BundleIdentifier() : bundleIdentifier;
    auto request = ServerCommunicator::BeginNetworkIdsFetch(id, MemberName(platform));
    // 4.0 s times 1000 puts the deadline 4000 ms from now. The steady clock keeps a change of the
    // system time from shortening or stretching the wait.
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(int(ServerCommunicator::SERVER_REQUEST_TIME_OUT * 1000));
    co_await engine::WaitUntil([&] { return request->IsDone() || std::chrono::steady_clock::now() >= deadline; });
    std::string text = ServerCommunicator::FinishNetworkIdsFetch(*request, request->IsDone());
    request.reset();
    // Lowered before the queue is replayed: a replayed call that asks DeferWhileConfiguring again
    // must get false, or it would go back into the queue instead of running.
    waitingForConfiguration_ = false;
    // Empty text means the fetch failed or ran out of time, and the networks then start with the
    // identifiers the manager already holds. A document that did arrive must be accepted by
    // ApplyServerDocument; if that returns false, no network is started here, though the queued
    // calls below still run.
    if (text.empty() || ApplyServerDocument(text))
        StartNetworks();
    // the splash's calls made meanwhile (rewarded load, banner) now reach the networks, in their order
    auto calls = std::move(deferredCalls_);
    // A moved-from container may still hold something, so it is emptied explicitly. Running the
    // calls from the local one also means that a call which queues another cannot disturb the
    // loop.
    deferredCalls_.clear();
    for (auto& call : calls)
        call();
}

// True tells the caller that its call was taken over and will run from StartUpByFrames, so it must
// stop there. False means nothing was kept and the caller carries on itself.
bool OrvaneAds::DeferWhileConfiguring(std::function<void()> call) {
    if (!waitingForConfiguration_)
        return false;
    deferredCalls_.push_back(std::move(call));
    return true;
}

void OrvaneAds::StartNetworks() {
    // The order matters: identifiers and settings are written into adapters that are already
    // registered, and both must be in place before Init, because an adapter may start loading as
    // soon as its SDK reports back.
    CacheAllAdNetworks();
    AssignIdsToEachNetwork();
    ApplySettingsToEachNetwork();
    StartRoutine(InitializeAdNetworks());
}

// The order of registration is also the order of initialisation. Naming a network repeatedly is
// harmless: a banner on Admob followed by the sequence Unity, Admob leaves two entries, Admob and
// then Unity.
void OrvaneAds::CacheAllAdNetworks() {
    Log::Info("Trying to caching ad networks");
    ApplyQaAppOpenSetting();
    CacheAdNetwork(appOpenAd);
    for (const Placement& p : placements) {
        CacheAdNetwork(p.bannerAd);
        for (InterstitialAdNetwork n : p.interstitialAdSequence)
            CacheAdNetwork(n);
        CacheAdNetwork(p.failOverInterstitialAd);
        for (RewardedVideoAdNetwork n : p.rewardedVideoAdSequence)
            CacheAdNetwork(n);
        CacheAdNetwork(p.failOverRewardedAd);
        CacheAdNetwork(p.mrecAd);
    }
}

void OrvaneAds::CacheAdNetwork(AppOpenAdNetwork appOpenAdNetwork) {
    if (appOpenAdNetwork == AppOpenAdNetwork::Admob)
        InsertAdNetworkToAdNetworksList(std::make_unique<AdmobAdsController>());
}

void OrvaneAds::CacheAdNetwork(BannerAdNetwork bannerAdNetwork) {
    if (bannerAdNetwork == BannerAdNetwork::Admob)
        InsertAdNetworkToAdNetworksList(std::make_unique<AdmobAdsController>());
}

namespace {
// interstitials and rewarded videos are served by the same two adapters
template <class Network> const std::type_info* FullScreenAdapterType(Network network) {
    // These pairs must match those in MakeFullScreenAdapter. A network created there but not
    // listed here would be registered and yet not be found by the interstitial and rewarded
    // lookups.
    if (network == Network::Admob)
        return &typeid(AdmobAdsController);
    if (network == Network::Unity)
        return &typeid(UnityAdsController);
    return nullptr;
}
template <class Network> std::unique_ptr<AdNetworkBase> MakeFullScreenAdapter(Network network) {
    if (network == Network::Admob)
        return std::make_unique<AdmobAdsController>();
    if (network == Network::Unity)
        return std::make_unique<UnityAdsController>();
    // A value without an adapter gives null, which InsertAdNetworkToAdNetworksList ignores.
    return nullptr;
}
} // namespace

void OrvaneAds::CacheAdNetwork(InterstitialAdNetwork interAdNetwork) {
    InsertAdNetworkToAdNetworksList(MakeFullScreenAdapter(interAdNetwork));
}

void OrvaneAds::CacheAdNetwork(RewardedVideoAdNetwork rewardedAdNetwork) {
    InsertAdNetworkToAdNetworksList(MakeFullScreenAdapter(rewardedAdNetwork));
}

void OrvaneAds::CacheAdNetwork(MRECAdNetwork mrecAdNetwork) {
    if (mrecAdNetwork == MRECAdNetwork::Admob)
        InsertAdNetworkToAdNetworksList(std::make_unique<AdmobAdsController>());
}

// Keeps one adapter per concrete type. typeid on the dereferenced pointer gives the dynamic type,
// so a second AdmobAdsController is recognised although both are held as AdNetworkBase, and the
// duplicate is destroyed on return.
void OrvaneAds::InsertAdNetworkToAdNetworksList(std::unique_ptr<AdNetworkBase> adNetwork) {
    if (!adNetwork || FindAdnetworkFromNetworksList(typeid(*adNetwork)))
        return;
    // the adapters live as long as the manager: what they report is kept for the ad inspector
    AdNetworkBase* network = adNetwork.get();
    // The raw pointer stays valid when the list grows, since only the owning pointers move and not
    // the adapters themselves.
    network->onAdEvent = [this, network](AdFormat format, AdEventKind kind, const std::string& detail) {
        RecordAdEvent(network->NetworkName(), format, kind, detail);
    };
    adNetworks.push_back(std::move(adNetwork));
}

// Compares exact dynamic types, so a class derived from a registered adapter would not match its
// base. The list keeps ownership of the result; null means that no such network is registered.
AdNetworkBase* OrvaneAds::FindAdnetworkFromNetworksList(const std::type_info& networkType) const {
    for (const auto& n : adNetworks)
        if (typeid(*n) == networkType)
            return n.get();
    return nullptr;
}

AdNetworkBase* OrvaneAds::FindAppOpenAdNetwork(AppOpenAdNetwork appOpenAdNetwork) const {
    return appOpenAdNetwork == AppOpenAdNetwork::Admob ? FindAdnetworkFromNetworksList(typeid(AdmobAdsController))
                                                       : nullptr;
}

AdNetworkBase* OrvaneAds::FindMrecNetwork(MRECAdNetwork mrecAdNetwork) const {
    return mrecAdNetwork == MRECAdNetwork::Admob ? FindAdnetworkFromNetworksList(typeid(AdmobAdsController)) : nullptr;
}

AdNetworkBase* OrvaneAds::FindBannerAdNetwork(BannerAdNetwork bannerAdNetwork) const {
    return bannerAdNetwork == BannerAdNetwork::Admob ? FindAdnetworkFromNetworksList(typeid(AdmobAdsController))
                                                     : nullptr;
}

AdNetworkBase* OrvaneAds::FindInterstitialAdNetwork(InterstitialAdNetwork interAdNetwork) const {
    // The type is looked up first because typeid needs a known class; a value without an adapter
    // ends as null, just like a network that was not registered.
    const std::type_info* type = FullScreenAdapterType(interAdNetwork);
    return type ? FindAdnetworkFromNetworksList(*type) : nullptr;
}

AdNetworkBase* OrvaneAds::FindRewardedAdNetwork(RewardedVideoAdNetwork rewardedAdNetwork) const {
    const std::type_info* type = FullScreenAdapterType(rewardedAdNetwork);
    return type ? FindAdnetworkFromNetworksList(*type) : nullptr;
}

// Must run before Init, since in test mode the Admob adapter replaces these identifiers with its
// test units there.
void OrvaneAds::AssignIdsToEachNetwork() {
    for (const auto& n : adNetworks) {
        if (auto* admob = dynamic_cast<AdmobAdsController*>(n.get())) {
            admob->bannerId = adIds.admobBannerId;
            admob->interstitialId = adIds.admobInterstitialId;
            admob->rewardedVideoId = adIds.admobRewardedVideoId;
            admob->appOpenAdId = adIds.admobAppOpenId;
            admob->mrecId = adIds.admobMrecId;
            admob->isTestMode = useTestAds;
            // The adapter may be registered for banners or videos alone, so it has to be told
            // whether app-open ads are wanted from it; without this flag it loads none.
            admob->servesAppOpen = appOpenAd == AppOpenAdNetwork::Admob;
        } else if (auto* unity = dynamic_cast<UnityAdsController*>(n.get())) {
            unity->gameId = adIds.unityAdsGameId;
            unity->interstitialPlacementId = adIds.unityAdsInterstitialPlacementId;
            unity->rewardedVideoPlacementId = adIds.unityAdsRewardedPlacementId;
            unity->isTestMode = useTestAds;
        }
    }
}

void OrvaneAds::ApplySettingsToEachNetwork() {
    for (const auto& n : adNetworks) {
        n->recheckAfterLoadFailed = settings.retryAfterFailingToLoadAd;
        n->maxRecheckCount = settings.maxRetryCount;
        n->recheckInterval = settings.retryInterval;
    }
}

void OrvaneAds::PassOnAskedLoads(AdNetworkBase& network) {
    // loads asked for before this network was registered (the splash asks for a rewarded video early); the
    // adapter makes them once its SDK has started
    auto pass = [&](const char* requested, const char* error, AdFormat format, auto ready, auto load) {
        try {
            // For Admob, loading also covers a request that is waiting for the SDK to start, so a
            // load already noted there is not asked for twice.
            if (ready() || network.Inspect(format).loading)
                return; // already asked for: no second request, no second line
            Log::Info(std::string(requested) + network.TypeName());
            load();
        } catch (const std::exception& e) {
            Log::Error(std::string(error) + network.TypeName() + "</color>. Exeption: " + e.what());
        } catch (...) {
            Log::Error(std::string(error) + network.TypeName() + "</color>. Exeption: unknown error");
        }
    };
    // Each format is passed on separately, and an exception is caught inside the helper, so a
    // failing interstitial load does not hold back the rewarded one.
    if (interstitialLoadAsked)
        pass(
            "Loading Interstitial Network: ",
            "<color=red><b>ERROR:</b></color> Exception Occured during loading interstitial ad network <color=blue>",
            AdFormat::Interstitial, [&] { return network.IsInterstitialLoaded(); },
            [&] { network.LoadInterstitial(); });
    if (rewardedLoadAsked)
        pass(
            "Loading Rewarded Network: ",
            "<color=red><b>ERROR:</b></color> Exception Occured during loading rewarded ad network <color=blue>",
            AdFormat::Rewarded, [&] { return network.IsRewardedVideoLoaded(); }, [&] { network.LoadRewardedVideo(); });
}

engine::Routine OrvaneAds::InitializeAdNetworks() {
    Log::Info("Initialization Start... ");
    // entries are never removed, so walking by index stays valid across the waits
    for (size_t i = 0; i < adNetworks.size(); ++i) {
        // Refers to the adapter itself and not to the list's entry, so it survives the wait below
        // even if the list grows meanwhile.
        AdNetworkBase& network = *adNetworks[i];
        Log::Info(std::string("Initializing Network: ") + network.TypeName());
        // An adapter that throws is logged and the loop goes on, so one broken SDK does not keep
        // the later networks from starting.
        try {
            network.Init();
        } catch (const std::exception& e) {
            Log::Error(std::string("<color=red><b>ERROR:</b></color> Exception Occured during initializing ad "
                                   "<color=blue>") +
                       network.TypeName() + "</color>. Exeption: " + e.what());
        } catch (...) {
            Log::Error(std::string("<color=red><b>ERROR:</b></color> Exception Occured during initializing ad "
                                   "<color=blue>") +
                       network.TypeName() + "</color>. Exeption: unknown error");
        }
        // Runs even after a failed Init. With a normal start the SDK may still be starting, and
        // the adapter then notes the load for later.
        PassOnAskedLoads(network);
        // Spreads the SDK starts out: with two networks, the second Init comes half a second after
        // the first.
        co_await engine::Wait(0.5);
    }
}

} // namespace OrvaneStudio
