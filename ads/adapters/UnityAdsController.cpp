#include "ads/adapters/UnityAdsController.h"

#include <exception>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace OrvaneStudio {

using engine::Log;

namespace {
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

engine::VideoAdsPort& UnityAdsController::Port() {
    if (!port_)
        port_ = &engine::Engine::Get().ads;
    return *port_;
}

void UnityAdsController::Init() {
    Log::Info("UnityAdsController Init() Called!");
    // a game for young children: the SDK starts child-directed, with no behavioural targeting
    Port().Initialize(gameId, isTestMode, engine::VideoAdsPrivacy{true, true}, relay_);
}

void UnityAdsController::OnInitializationComplete() {
    Log::Info("UnityAds Initialization Completed!");
    initialized_ = true;
    interstitialWaiting_ = false;
    LoadInterstitial();
    if (rewardedWaiting_) {
        rewardedWaiting_ = false;
        LoadRewardedVideo();
    }
}

void UnityAdsController::OnInitializationFailed(int, const std::string&) {
    Log::Info("UnityAds Initialization Failed!");
}

void UnityAdsController::LoadPlacement(const std::string& placementId) {
    Port().Load(placementId, relay_);
}

void UnityAdsController::LoadInterstitial() {
    if (!initialized_) {
        interstitialWaiting_ = true;
        return;
    }
    if (!isInterstitialLoaded)
        LoadPlacement(interstitialPlacementId);
}

void UnityAdsController::ShowInterstitial() {
    if (!isInterstitialLoaded) {
        LoadInterstitial();
        return;
    }
    Port().Show(interstitialPlacementId, relay_);
    isInterstitialLoaded = false;
}

void UnityAdsController::LoadRewardedVideo() {
    Log::Info("Loading Unity Rewarded Ad ");
    if (!initialized_) {
        rewardedWaiting_ = true;
        return;
    }
    if (!isRewardedLoaded)
        LoadPlacement(rewardedVideoPlacementId);
}

void UnityAdsController::ShowRewardedVideo(Callback onVideoComplete) {
    if (!isRewardedLoaded)
        return;
    OnRewarded = std::move(onVideoComplete);
    Port().Show(rewardedVideoPlacementId, relay_);
    isRewardedLoaded = false;
}

void UnityAdsController::ShowRewardedVideo() {
    if (!isRewardedLoaded)
        return;
    Port().Show(rewardedVideoPlacementId, relay_);
    isRewardedLoaded = false;
}

void UnityAdsController::OnAdLoaded(const std::string& placementId) {
    if (placementId == interstitialPlacementId) {
        isInterstitialLoaded = true;
        Log::Info("UnityAds interstitial loaded!");
    } else if (placementId == rewardedVideoPlacementId) {
        isRewardedLoaded = true;
        Log::Info("UnityAds Rewarded loaded!");
    }
}

void UnityAdsController::OnFailedToLoad(const std::string& placementId, int error, const std::string&) {
    if (placementId == interstitialPlacementId) {
        isInterstitialLoaded = false;
        Log::Info(std::string("UnityAds Interstitial Failed to Load! Error: ") + ErrorName(error));
    } else if (placementId == rewardedVideoPlacementId) {
        isRewardedLoaded = false;
        Log::Info(std::string("UnityAds Rewarded Failed to Load! Error: ") + ErrorName(error));
    }
}

void UnityAdsController::OnShowFailure(const std::string&, int error, const std::string& message) {
    Log::Info(std::string("UnityAds Show Failure. error=") + ErrorName(error) + " message= " + message);
}

void UnityAdsController::OnShowComplete(const std::string& placementId, engine::VideoShowCompletion state) {
    if (placementId == rewardedVideoPlacementId && state == engine::VideoShowCompletion::Completed) {
        Log::Info("UnityAds RewardedAd Finished Successfully");
        if (OnRewarded) {
            try {
                OnRewarded();
            } catch (const std::exception& e) {
                Log::Error(std::string("The reward callback raised: ") + e.what());
            }
        }
    }
    if (placementId == interstitialPlacementId)
        LoadInterstitial();
    else if (placementId == rewardedVideoPlacementId)
        LoadRewardedVideo();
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
