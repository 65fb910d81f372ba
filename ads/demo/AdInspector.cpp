/*
 * Draws the ad manager's state on a test screen and turns that screen's buttons into commands for
 * the ad simulator. The inspector takes a state snapshot at each refresh, looks up a network and
 * format in it by the manager's name for the network, and writes lamps, ages and text from the
 * result. The controls keep a chosen network and format, with a remembered answer and delay for
 * each pair. A button changes the simulator or the device state first and then reports through
 * Said, which logs the line and redraws the labels.
 */
#include "ads/demo/AdInspector.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdState.h"
#include "ads/OrvaneAds.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

using engine::AdSimulator;

namespace {

constexpr double kComeBackAfter = 0.25; // seconds in the background for LeaveAndReturn

// N and F turn the simulator's enums into array indices, so those enums must count from 0, and the
// format order must match the formats array in the manager's state.
size_t N(AdSimulator::Network n) {
    return size_t(n);
}
size_t F(AdSimulator::Format f) {
    return size_t(f);
}

// Picks the unit by size and cuts off the remainder instead of rounding it: 12.34 gives "12.3 s",
// 754 gives "12:34 min" (754 / 60 = 12, 754 % 60 = 34) and 14400 gives "4:00 h".
std::string Clock(double seconds) {
    char buf[48];
    if (seconds < 60)
        std::snprintf(buf, sizeof buf, "%.1f s", seconds);
    else if (seconds < 3600) // minutes:seconds
        std::snprintf(buf, sizeof buf, "%d:%02d min", int(seconds / 60), int(seconds) % 60);
    else // hours:minutes
        std::snprintf(buf, sizeof buf, "%d:%02d h", int(seconds / 3600), int(seconds / 60) % 60);
    return buf;
}

/// The simulated networks by the manager's names for them.
const char* ManagerName(AdSimulator::Network network) {
    // These strings must equal the names in the manager's state, because Find matches on them; a
    // name that differs looks like a network that is not registered. "Unity" is what
    // UnityAdsController::NetworkName returns.
    return network == AdSimulator::Network::Mobile ? "Admob" : "Unity";
}

/// One network's state of one format, or null while that network is not registered.
const AdFormatState* Find(const AdManagerState& state, AdSimulator::Network network, AdSimulator::Format format) {
    // The returned pointer leads into the caller's state object, so it is valid only while that
    // object lives. Calling this with a temporary state would leave it dangling.
    for (const AdNetworkState& n : state.networks)
        if (n.name == ManagerName(network))
            return &n.formats[F(format)];
    return nullptr;
}

} // namespace

// A fixed table that needs no registered network. Refresh falls back on it before a network
// appears in the state, and the controls use it to refuse pairs that can't load.
bool AdInspector::Serves(Network network, Format format) {
    if (network == Network::Mobile)
        return true;
    return format == Format::Interstitial || format == Format::Rewarded;
}

// A network that is not registered yet gives a null entry and so reads as not ready, the same as a
// format it does not serve.
bool AdInspector::Ready(Network network, Format format) const {
    const AdManagerState state = OrvaneAds::Instance().State(); // Find points into it
    const AdFormatState* f = Find(state, network, format);
    return f && f->served && f->ready;
}

std::optional<double> AdInspector::HeldAge(Network network, Format format) const {
    const AdManagerState state = OrvaneAds::Instance().State();
    const AdFormatState* f = Find(state, network, format);
    // A negative age marks that no ad is held. Zero is a real age, that of an ad which has just
    // arrived, so the test must stay below zero and not include it.
    if (!f || !f->served || f->heldAge < 0)
        return std::nullopt;
    return f->heldAge;
}

// Builds three lines of text from one snapshot. The OFFLINE mark is the exception: it comes from
// the engine's app state, not from the manager.
std::string AdInspector::StateLine() const {
    const OrvaneAds& ads = OrvaneAds::Instance();
    const AdManagerState s = ads.State();
    return "mechanism " + MemberName(s.adShowMechanism) + "   round robin: interstitial " +
           std::to_string(s.roundRobinInterstitialAdIndex) + ", rewarded " +
           std::to_string(s.roundRobinRewardedVideoAdIndex) +
           "\napp-open on the next return: " + (s.canShowAppOpenAd ? "yes" : "no") + " (" + MemberName(s.appOpenAd) +
           ")" + "   ads stopped: " + (s.stopShowingAds ? "yes" : "no") + "\nad clock " + Clock(s.adClock) + "   " +
           std::to_string(s.networks.size()) + " networks registered" +
           (s.waitingForConfiguration ? ", waiting for the server" : "") +
           (engine::Engine::Get().app.InternetReachable() ? "" : "   OFFLINE");
}

std::vector<std::string> AdInspector::Events() const {
    std::vector<std::string> lines;
    for (const AdEventRecord& e : OrvaneAds::Instance().RecentEvents()) {
        char stamp[24];
        // The ad clock is padded to eight characters so the text after it lines up: 12.34 becomes
        // four spaces and "12.3". The lines keep the order in which RecentEvents delivers them.
        std::snprintf(stamp, sizeof stamp, "%8.1f  ", e.clock);
        std::string line = stamp + e.network + "  " + AdFormatName(e.format) + "  " + AdEventKindName(e.kind);
        if (!e.detail.empty())
            line += ": " + e.detail;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Runs on enable and on every Update, so it takes one snapshot up front and reads all lamps, ages
// and names from it; they then agree with each other within a frame.
void AdInspector::Refresh() {
    const AdManagerState state = OrvaneAds::Instance().State();
    for (int n = 0; n < kNetworks; ++n)
        for (int f = 0; f < kFormats; ++f) {
            // Network by network, then format by format. With five formats, the video network (1)
            // and rewarded (3) give 1 * 5 + 3 = 8, so the scene must list lamps and ages in that
            // order.
            const size_t i = size_t(n * kFormats + f);
            const Network net = Network(n);
            const Format fmt = Format(f);
            const AdFormatState* s = Find(state, net, fmt);
            // Before the network registers there is no entry to ask, so the fixed table decides
            // whether the lamp is dimmed as not served or shown as empty.
            const bool served = s ? s->served : Serves(net, fmt);
            // A list shorter than the grid, or a handle with nothing behind it, just leaves that
            // cell undrawn.
            if (i < lamps.size())
                if (engine::Image* lamp = lamps[i].Get())
                    lamp->color = !served ? notServedColor : s && s->ready ? readyColor : emptyColor;
            // The first match wins: blank for a format not served, then the age of a held ad, then
            // "loading", then a dash. A held ad therefore shows its age even while another load is
            // running.
            if (i < ages.size())
                if (engine::Text* age = ages[i].Get())
                    age->text = !served                ? ""
                                : s && s->heldAge >= 0 ? Clock(s->heldAge)
                                : s && s->loading      ? "loading"
                                                       : "-";
        }
    for (int n = 0; n < kNetworks && n < int(networkNames.size()); ++n)
        if (engine::Text* t = networkNames[size_t(n)].Get()) {
            const char* name = ManagerName(Network(n));
            bool started = false;
            // The name loses its "(starting)" line once an entry with that name reports it is
            // initialised. A network that is not registered at all also shows as starting.
            for (const AdNetworkState& net : state.networks)
                started = started || (net.name == name && net.initialized);
            t->text = started ? std::string(name) : std::string(name) + "\n(starting)";
        }
    if (engine::Text* t = stateText.Get())
        t->text = StateLine();
    const uint64_t count = OrvaneAds::Instance().EventCount();
    // The list is rebuilt only when the manager's event count has moved, which saves formatting it
    // every frame. eventsShown_ starts at the largest 64-bit value, so the first pass draws even
    // with a count of 0. Without a label the count is not stored, so the list is still drawn once
    // a label is there.
    if (engine::Text* t = eventsText.Get(); t && count != eventsShown_) {
        std::string text;
        for (const auto& e : Events())
            text += (text.empty() ? "" : "\n") + e;
        t->text = std::move(text);
        eventsShown_ = count;
    }
}

// --- the simulated networks' controls -------------------------------------------

AdSimulator::Format AdSimControls::Fmt() const {
    // The format is a registered field and can hold any int, while the result indexes the tables.
    // Clamping turns -1 into 0, and 9 into 4 with five formats.
    return Format(std::clamp(format, 0, engine::AdSimulator::kFormats - 1));
}

void AdSimControls::Start() {
    Refresh();
}

// Stores the line before Refresh, because Refresh appends last_ to the answer label; the other way
// round the label would show the previous action.
std::string AdSimControls::Said(const std::string& what) {
    last_ = what;
    engine::Log::Info("Ad test: " + what);
    Refresh();
    return what;
}

void AdSimControls::Refresh() {
    if (engine::Text* t = networkText.Get())
        t->text = AdSimulator::NetworkLabel(Net());
    if (engine::Text* t = formatText.Get())
        t->text = AdSimulator::FormatName(Fmt());
    if (engine::Text* t = answerText.Get()) {
        // Indexed by the Answer value, so the order must follow that enum. A new answer needs a
        // word here and in Apply's kWords.
        static constexpr const char* kAnswers[] = {"as they come", "fill", "no fill", "an error", "held"};
        const size_t n = N(Net()), f = F(Fmt());
        char delay[24];
        std::snprintf(delay, sizeof delay, "%.1f s", kLatencies[latency_[n][f]]);
        // A pair the network does not serve gets a fixed text. Free play names no delay, because
        // no scripted answer has been set for it.
        t->text = !AdInspector::Serves(Net(), Fmt())
                      ? std::string("not served by this network")
                      : std::string("loads: ") + kAnswers[size_t(answers_[n][f])] +
                            (answers_[n][f] == Answer::FreePlay ? "" : std::string(" after ") + delay);
        if (!last_.empty())
            t->text += "   (last: " + last_ + ")";
    }
}

void AdSimControls::NextNetwork() {
    network = (network + 1) % engine::AdSimulator::kNetworks;
    Refresh();
}

void AdSimControls::NextFormat() {
    // Steps from the clamped format, not the raw field, so an out-of-range value is back in range
    // after one press.
    format = (int(Fmt()) + 1) % engine::AdSimulator::kFormats;
    Refresh();
}

// Remembers the answer for the chosen pair, then scripts the simulator with it and the pair's
// current delay. For a pair that is not served it only says so: neither the table nor the
// simulator changes.
void AdSimControls::Apply(Answer answer) {
    const std::string what = std::string(AdSimulator::NetworkLabel(Net())) + " " + AdSimulator::FormatName(Fmt());
    if (!AdInspector::Serves(Net(), Fmt())) {
        Said(what + " is not served by this network");
        return;
    }
    answers_[N(Net())][F(Fmt())] = answer;
    AdSimulator::LoadAnswer load;
    load.delay = kLatencies[latency_[N(Net())][F(Fmt())]];
    switch (answer) {
    case Answer::NoFill:
        load.kind = AdSimulator::LoadAnswer::Kind::NoFill;
        break;
    case Answer::Error:
        load.kind = AdSimulator::LoadAnswer::Kind::Error;
        load.code = 0; // an internal error, not a plain no-fill
        break;
    case Answer::Hold:
        load.kind = AdSimulator::LoadAnswer::Kind::Hold;
        break;
    // Covers Fill. FreePlay would land here too, but no caller passes it: the four answer buttons
    // name their own answer, and Latency replaces it with Fill.
    default:
        load.kind = AdSimulator::LoadAnswer::Kind::Fill;
        break;
    }
    engine::Engine::Get().ads.ScriptAlways(Net(), Fmt(), load);
    // Indexed by Answer as well; the empty first word stands for FreePlay, which does not reach
    // this point.
    static constexpr const char* kWords[] = {"", "fill", "no fill", "an error", "are held until released"};
    Said(what + " loads: " + kWords[size_t(answer)]);
}

void AdSimControls::Fill() {
    Apply(Answer::Fill);
}
void AdSimControls::NoFill() {
    Apply(Answer::NoFill);
}
void AdSimControls::Error() {
    Apply(Answer::Error);
}
void AdSimControls::Hold() {
    Apply(Answer::Hold);
}

// Answers a held load with a fill after the pair's current delay. The remembered answer stays as
// it was, so the label still says "held" after a release.
void AdSimControls::Release() {
    const std::string what = std::string(AdSimulator::NetworkLabel(Net())) + " " + AdSimulator::FormatName(Fmt());
    AdSimulator::LoadAnswer fill;
    fill.delay = kLatencies[latency_[N(Net())][F(Fmt())]];
    Said(engine::Engine::Get().ads.Release(Net(), Fmt(), fill) ? what + ": a held load answers with a fill"
                                                               : what + ": no load is held");
}

// Steps the pair's delay through 0.3, 3 and 10 seconds and back to 0.3, then applies the
// remembered answer again so that the simulator gets the new delay.
void AdSimControls::Latency() {
    int& l = latency_[N(Net())][F(Fmt())];
    l = (l + 1) % int(std::size(kLatencies));
    Answer a = answers_[N(Net())][F(Fmt())];
    // A delay needs a scripted answer to travel with, so a pair still on free play changes to fill
    // here.
    Apply(a == Answer::FreePlay ? Answer::Fill : a);
}

void AdSimControls::Expire() {
    engine::Engine::Get().ads.ExpireNow(Net(), Fmt());
    Said(std::string(AdSimulator::NetworkLabel(Net())) + " " + AdSimulator::FormatName(Fmt()) + ": expired");
}

void AdSimControls::FailNextShow() {
    engine::Engine::Get().ads.ScriptShow(Net(), Fmt(), AdSimulator::ShowAnswer::PresentFail);
    Said(std::string(AdSimulator::NetworkLabel(Net())) + " " + AdSimulator::FormatName(Fmt()) +
         ": the next show fails");
}

void AdSimControls::ClockForward() {
    engine::Engine::Get().ads.AdvanceClock(kClockStep);
    // The "4 h" is plain text and not derived from kClockStep, so the two must be changed
    // together.
    Said("the ad clock moved on by 4 h");
}

void AdSimControls::LeaveAndReturn() {
    if (returnPending_)
        return;
    // Set before focus is dropped, so from here on OnDisable knows there is a return to make, and
    // a second press does nothing until it has been made.
    returnPending_ = true;
    engine::Engine::Get().app.SetFocus(false);
    Said("the app went to the background");
    StartRoutine(ComeBack());
}

engine::Routine AdSimControls::ComeBack() {
    co_await engine::WaitReal(kComeBackAfter);
    // Cleared before focus comes back, so an OnDisable that runs during the focus change does not
    // restore focus a second time.
    returnPending_ = false;
    engine::Engine::Get().app.SetFocus(true);
    Said("the app came back");
}

void AdSimControls::OnDisable() {
    if (!returnPending_)
        return;
    returnPending_ = false;
    // TryGet allows for the engine being gone already when the component is disabled; then there
    // is no focus left to restore.
    if (engine::Engine* e = engine::Engine::TryGet())
        e->app.SetFocus(true);
}

void AdSimControls::ToggleNetwork() {
    auto& app = engine::Engine::Get().app;
    // Read before the switch, so it means "was reachable, now goes off" and still names the new
    // state in the message below.
    const bool off = app.InternetReachable();
    app.reachability =
        off ? engine::NetworkReachability::NotReachable : engine::NetworkReachability::ReachableViaLocalArea;
    Said(off ? "the device's network is off" : "the device's network is on");
}

namespace {
engine::Registration<AdInspector> inspector([](auto& r) {
    r.Field("lamps", &AdInspector::lamps)
        .Field("ages", &AdInspector::ages)
        .Field("networkNames", &AdInspector::networkNames)
        .Field("stateText", &AdInspector::stateText)
        .Field("eventsText", &AdInspector::eventsText)
        .Field("readyColor", &AdInspector::readyColor)
        .Field("emptyColor", &AdInspector::emptyColor)
        .Field("notServedColor", &AdInspector::notServedColor);
});

// The remembered answers and delays are not registered. They start zeroed, which means free play
// and the first latency, 0.3 seconds, for each pair.
engine::Registration<AdSimControls> controls([](auto& r) {
    r.Field("networkText", &AdSimControls::networkText)
        .Field("formatText", &AdSimControls::formatText)
        .Field("answerText", &AdSimControls::answerText)
        .Field("network", &AdSimControls::network)
        .Field("format", &AdSimControls::format);
    r.Op("NextNetwork", &AdSimControls::NextNetwork)
        .Op("NextFormat", &AdSimControls::NextFormat)
        .Op("Fill", &AdSimControls::Fill)
        .Op("NoFill", &AdSimControls::NoFill)
        .Op("Error", &AdSimControls::Error)
        .Op("Hold", &AdSimControls::Hold)
        .Op("Release", &AdSimControls::Release)
        .Op("Latency", &AdSimControls::Latency)
        .Op("Expire", &AdSimControls::Expire)
        .Op("FailNextShow", &AdSimControls::FailNextShow)
        .Op("ClockForward", &AdSimControls::ClockForward)
        .Op("LeaveAndReturn", &AdSimControls::LeaveAndReturn)
        .Op("ToggleNetwork", &AdSimControls::ToggleNetwork);
});
} // namespace

} // namespace OrvaneStudio
