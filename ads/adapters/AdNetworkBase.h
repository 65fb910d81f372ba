#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdEnums.h"
#include "ads/AdState.h"

namespace OrvaneStudio {

/// The contract every ad network adapter fulfils; the manager calls nothing else on a network.
class AdNetworkBase {
public:
    /// A callback without arguments (the reward callback).
    using Callback = std::function<void()>;

    virtual ~AdNetworkBase() = default;

    /// Full type name printed in the manager's log lines, e.g. "OrvaneStudio.AdmobAdsController".
    virtual const char* TypeName() const = 0;

    /// Starts the network's SDK.
    virtual void Init() = 0;
    /// Shows placement `id`'s banner again, or loads one with the last size and position.
    virtual void ShowBanner(int32_t id) = 0;
    /// Requests a new banner for placement `id`.
    virtual void ShowBanner(int32_t id, BannerAdSize size, AdPosition position, bool isCollabsible) = 0;
    /// Hides placement `id`'s banner.
    virtual void HideBanner(int32_t id) = 0;
    /// Removes placement `id`'s banner.
    virtual void DestroyBanner(int32_t id) = 0;
    /// Loads an interstitial.
    virtual void LoadInterstitial() = 0;
    /// Shows the loaded interstitial.
    virtual void ShowInterstitial() = 0;
    /// An interstitial is ready.
    virtual bool IsInterstitialLoaded() = 0;
    /// Loads a rewarded video.
    virtual void LoadRewardedVideo() = 0;
    /// Shows the loaded rewarded video with the reward callback last stored.
    virtual void ShowRewardedVideo() = 0;
    /// Shows the loaded rewarded video; `onVideoComplete` (may be empty) is called when the reward is earned.
    virtual void ShowRewardedVideo(Callback onVideoComplete) = 0;
    /// A rewarded video is ready.
    virtual bool IsRewardedVideoLoaded() = 0;
    /// A fresh app-open ad is ready.
    virtual bool IsAppOpenAdLoaded() = 0;
    /// Shows the app-open ad.
    virtual void ShowAppOpenAd() = 0;
    /// Shows the medium rectangle (loading it at `position` when there is none).
    virtual void ShowMREC(AdPosition position) = 0;
    /// Hides the medium rectangle.
    virtual void HideMREC() = 0;
    /// Removes the medium rectangle.
    virtual void DestroyMREC() = 0;
    /// Logs an impression (nothing calls it).
    virtual void RecordImpression();
    /// Loads an app-open ad (networks that serve none do nothing).
    virtual void LoadAppOpenAd() {}

    /// Short name of the network ("Admob", "Unity").
    virtual const char* NetworkName() const { return TypeName(); }
    /// What the network holds of `format` now (read by the ad inspector; changes nothing).
    virtual AdFormatState Inspect(AdFormat format) const;
    /// Its SDK reported that it started.
    virtual bool Initialized() const { return false; }

    /// Told of each thing that happens to this network's ads (the manager keeps the last few).
    std::function<void(AdFormat format, AdEventKind kind, const std::string& detail)> onAdEvent;

    bool recheckAfterLoadFailed = false; ///< retry setting, stored only
    int32_t maxRecheckCount = 3;         ///< retry setting, stored only
    float recheckInterval = 1.0f;        ///< retry setting, stored only

protected:
    /// Tells onAdEvent, if anyone listens.
    void Report(AdFormat format, AdEventKind kind, const std::string& detail = {}) const {
        if (onAdEvent)
            onAdEvent(format, kind, detail);
    }

    Callback OnRewarded; ///< reward callback of the rewarded video being shown
};

} // namespace OrvaneStudio
