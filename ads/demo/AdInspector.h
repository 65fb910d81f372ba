#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdSimulator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace OrvaneStudio {

/// The ad inspector of the ad test screen: what the ad manager and the networks hold right now, so a
/// developer sees every ad path without the log. Per network and format a lamp (lit: an ad is ready) and the
/// held ad's age on the ad clock; the show mechanism, the round-robin counters, the app-open and stop-ads
/// flags; and the last twenty ad events. It reads the manager's own account (OrvaneAds::State and
/// RecentEvents) and changes nothing.
class AdInspector : public engine::ComponentT<AdInspector> {
public:
    static constexpr const char* kTypeName = "AdInspector";
    using Network = engine::AdSimulator::Network;
    using Format = engine::AdSimulator::Format;
    static constexpr int kNetworks = engine::AdSimulator::kNetworks;
    static constexpr int kFormats = engine::AdSimulator::kFormats;
    static constexpr int kEventsShown = 20;

    /// One lamp and one age label per network and format, network by network in the order of
    /// engine::AdSimulator (mobile, video) and format by format (banner, MREC, interstitial, rewarded, app-open).
    std::vector<engine::Handle<engine::Image>> lamps;
    std::vector<engine::Handle<engine::Text>> ages;
    /// Each network's name, with "starting" until its SDK reported that it started (mobile, video).
    std::vector<engine::Handle<engine::Text>> networkNames;
    /// Mechanism, round-robin counters, app-open and stop-ads flags, the ad clock.
    engine::Handle<engine::Text> stateText;
    /// The last twenty events, newest last.
    engine::Handle<engine::Text> eventsText;
    engine::Color readyColor{0.42f, 0.80f, 0.47f, 1};
    engine::Color emptyColor{0.80f, 0.76f, 0.72f, 1};
    engine::Color notServedColor{0.80f, 0.76f, 0.72f, 0.25f}; ///< a format the network does not serve

    /// The network serves this format at all.
    static bool Serves(Network network, Format format);
    /// An ad of this network and format is ready to show (banners and rectangles: loaded, shown or hidden).
    bool Ready(Network network, Format format) const;
    /// Seconds on the ad clock since the ready ad of this kind arrived, while one is ready.
    std::optional<double> HeldAge(Network network, Format format) const;
    /// The last events as shown, oldest first (at most kEventsShown).
    std::vector<std::string> Events() const;
    /// The flags line as shown.
    std::string StateLine() const;

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    uint64_t eventsShown_ = ~uint64_t(0); ///< the manager's event count when the list was last drawn
};

/// The simulated networks' controls of the ad test screen: choose a network and a format, then say how its
/// next loads answer (fill, no fill, an error, held until released, slow), expire what it holds, make its
/// next show fail, or move the ad clock on by four hours (every held ad goes stale). Also the device's side:
/// leave the app and come back (the return that may bring an app-open ad) and the network switch.
class AdSimControls : public engine::ComponentT<AdSimControls> {
public:
    static constexpr const char* kTypeName = "AdSimControls";
    using Network = engine::AdSimulator::Network;
    using Format = engine::AdSimulator::Format;

    engine::Handle<engine::Text> networkText; ///< the chosen network's name
    engine::Handle<engine::Text> formatText;  ///< the chosen format's name
    engine::Handle<engine::Text> answerText;  ///< how its loads answer now
    int network = 0;                          ///< 0 mobile, 1 video
    int format = 2;                           ///< the format order of engine::AdSimulator (2: interstitial)

    /// Seconds between a load and its answer, stepped through by Latency().
    static constexpr double kLatencies[] = {0.3, 3.0, 10.0};
    /// The ad clock moves this far with ClockForward (the app-open ad's time to live).
    static constexpr double kClockStep = 4 * 3600.0;

    void NextNetwork();
    void NextFormat();
    void Fill();
    void NoFill();
    void Error();
    /// Loads wait until Release.
    void Hold();
    /// The oldest held load answers with a fill.
    void Release();
    /// The next answers come after the next latency of kLatencies.
    void Latency();
    /// What the network holds of this format expires now.
    void Expire();
    void FailNextShow();
    void ClockForward();
    /// The app goes to the background and comes back a moment later.
    void LeaveAndReturn();
    /// The device's network off or on again.
    void ToggleNetwork();

    void Start() override;
    /// A return still to come is made at once: leaving the screen must not leave the app in the background.
    void OnDisable() override;

private:
    enum class Answer : uint8_t { FreePlay, Fill, NoFill, Error, Hold };
    Network Net() const { return network == 1 ? Network::Video : Network::Mobile; }
    Format Fmt() const;
    void Apply(Answer answer);
    void Refresh();
    std::string Said(const std::string& what);
    engine::Routine ComeBack();
    std::array<std::array<Answer, engine::AdSimulator::kFormats>, engine::AdSimulator::kNetworks> answers_{};
    std::array<std::array<int, engine::AdSimulator::kFormats>, engine::AdSimulator::kNetworks> latency_{};
    std::string last_;
    bool returnPending_ = false;
};

} // namespace OrvaneStudio
