#include "ads/demo/AdInspector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <thread>

#include "ads/OrvaneAds.h"
#include "ads/adapters/AdmobAdsController.h"
#include "ads/adapters/UnityAdsController.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

using engine::AdSimulator;

namespace {

constexpr size_t kLineLength = 92;      // what fits across the events panel at its font size
constexpr double kComeBackAfter = 0.25; // seconds in the background for LeaveAndReturn

size_t N(AdSimulator::Network n) {
    return size_t(n);
}
size_t F(AdSimulator::Format f) {
    return size_t(f);
}

/// The value of "key=" in a recorded call's arguments, up to the next blank.
std::string_view Arg(std::string_view args, std::string_view key) {
    size_t at = args.find(key);
    if (at == std::string_view::npos)
        return {};
    args.remove_prefix(at + key.size());
    return args.substr(0, args.find(' '));
}

/// The manager's lines carry colour and bold tags for a rich console; the panel shows plain text.
std::string WithoutTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::string_view rest = text.substr(i + 1);
            const bool tag = rest.starts_with("color") || rest.starts_with("/color") || rest.starts_with("b>") ||
                             rest.starts_with("/b>");
            const size_t close = text.find('>', i);
            if (tag && close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string Clock(double seconds) {
    char buf[48];
    if (seconds < 60)
        std::snprintf(buf, sizeof buf, "%.1f s", seconds);
    else if (seconds < 3600)
        std::snprintf(buf, sizeof buf, "%d min %02d s", int(seconds / 60), int(seconds) % 60);
    else
        std::snprintf(buf, sizeof buf, "%d h %02d min", int(seconds / 3600), int(seconds / 60) % 60);
    return buf;
}

/// The adapter of a simulated network in the manager's registry, or null.
AdNetworkBase* AdapterOf(AdSimulator::Network network) {
    for (const auto& adapter : OrvaneAds::Instance().AdNetworks()) {
        AdNetworkBase* a = adapter.get();
        if (network == AdSimulator::Network::Mobile ? dynamic_cast<AdmobAdsController*>(a) != nullptr
                                                    : dynamic_cast<UnityAdsController*>(a) != nullptr)
            return a;
    }
    return nullptr;
}

bool ViewIsRectangle(const AdSimulator::ViewState& view) {
    return view.size == engine::AdSizeDp::MediumRectangle();
}

} // namespace

struct AdInspector::LogLines {
    std::mutex mutex;
    std::vector<std::pair<double, std::string>> lines; ///< ad clock when logged (NaN: off the main thread)
    std::thread::id mainThread = std::this_thread::get_id();
};

bool AdInspector::Serves(Network network, Format format) {
    if (network == Network::Mobile)
        return true;
    return format == Format::Interstitial || format == Format::Rewarded;
}

bool AdInspector::Ready(Network network, Format format) const {
    if (!Serves(network, format))
        return false;
    const AdSimulator& ads = engine().ads;
    if (format == Format::Banner || format == Format::Mrec) {
        for (int i = 0; i < ads.ViewCount(); ++i) {
            const AdSimulator::ViewState& v = ads.ViewAt(i);
            if (v.network == network && v.loaded && !v.destroyed && ViewIsRectangle(v) == (format == Format::Mrec))
                return true;
        }
        return false;
    }
    AdNetworkBase* adapter = AdapterOf(network);
    if (!adapter)
        return false;
    switch (format) {
    case Format::Interstitial:
        return adapter->IsInterstitialLoaded();
    case Format::Rewarded:
        return adapter->IsRewardedVideoLoaded();
    case Format::AppOpen:
        return adapter->IsAppOpenAdLoaded();
    default:
        return false;
    }
}

std::optional<double> AdInspector::HeldAge(Network network, Format format) const {
    const std::optional<double>& at = arrivedAt_[N(network)][F(format)];
    if (!at || !Ready(network, format))
        return std::nullopt;
    return engine().ads.Clock() - *at;
}

std::string AdInspector::StateLine() const {
    const OrvaneAds& ads = OrvaneAds::Instance();
    std::string line = "mechanism " + MemberName(ads.adShowMechanism) + "   round robin: interstitial " +
                       std::to_string(ads.roundRobinInterstitialAdIndex) + ", rewarded " +
                       std::to_string(ads.roundRobinRewardedVideoAdIndex) +
                       "\napp-open on the next return: " + (ads.canShowAppOpenAd ? "yes" : "no") + " (" +
                       MemberName(ads.appOpenAd) + ")" + "   ads stopped: " + (ads.stopShowingAds ? "yes" : "no") +
                       "\nad clock " + Clock(engine().ads.Clock()) + "   " + std::to_string(ads.AdNetworks().size()) +
                       " networks registered" + (ads.WaitingForConfiguration() ? ", waiting for the server" : "") +
                       (engine().app.InternetReachable() ? "" : "   OFFLINE");
    return line;
}

void AdInspector::OnEnable() {
    callsSeen_ = 0;
    arrivedAt_ = {};
    logLines_ = std::make_shared<LogLines>();
    // the manager's and the test screen's own lines; the listener may run on a worker thread
    logListener_ = engine::Log::AddListener(
        [lines = std::weak_ptr<LogLines>(logLines_)](engine::LogLevel level, double, std::string_view text) {
            const bool adLine = text.find("<color=") != std::string_view::npos || text.starts_with("Ad test: ") ||
                                text.starts_with("Placement ") || level >= engine::LogLevel::Warning;
            if (!adLine)
                return;
            if (auto l = lines.lock()) {
                // a line logged while a full-screen ad holds the game keeps its own moment on the ad clock
                const engine::Engine* e = engine::Engine::TryGet();
                const double at = e && std::this_thread::get_id() == l->mainThread ? e->ads.Clock() : std::nan("");
                std::lock_guard lock(l->mutex);
                l->lines.emplace_back(at, WithoutTags(text));
            }
        });
    Refresh();
}

void AdInspector::OnDisable() {
    engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
}

void AdInspector::Push(std::string line) {
    if (line.size() > kLineLength)
        line = line.substr(0, kLineLength - 3) + "...";
    events_.push_back(std::move(line));
    while (events_.size() > size_t(kEventsShown))
        events_.pop_front();
}

void AdInspector::TakeNewCalls() {
    const AdSimulator& ads = engine().ads;
    const auto& calls = ads.Calls();
    if (callsSeen_ > calls.size())
        callsSeen_ = 0; // the record was cleared
    for (; callsSeen_ < calls.size(); ++callsSeen_) {
        const AdSimulator::Call& c = calls[callsSeen_];
        std::optional<Format> arrived;
        if (c.name == "event:loaded")
            arrived = AdSimulator::ParseFormat(Arg(c.args, "format="));
        else if (c.name == "event:adLoaded")
            arrived = AdSimulator::VideoPlacementFormat(Arg(c.args, "placement="));
        else if (c.name == "event:bannerLoaded") {
            const std::string_view id = Arg(c.args, "view=");
            engine::AdObjectId view = 0;
            std::from_chars(id.data(), id.data() + id.size(), view);
            if (const AdSimulator::ViewState* v = ads.FindViewState(view))
                arrived = ViewIsRectangle(*v) ? Format::Mrec : Format::Banner;
        }
        if (arrived)
            arrivedAt_[N(c.network)][F(*arrived)] = c.clock;
        char stamp[24];
        std::snprintf(stamp, sizeof stamp, "%8.1f ", c.clock);
        Push(stamp + std::string(AdSimulator::NetworkLabel(c.network)) + " " + c.name + " " + c.args);
    }
}

void AdInspector::TakeLogLines() {
    std::vector<std::pair<double, std::string>> lines;
    {
        std::lock_guard lock(logLines_->mutex);
        lines.swap(logLines_->lines);
    }
    for (auto& [at, line] : lines) {
        char stamp[24];
        std::snprintf(stamp, sizeof stamp, "%8.1f ", std::isnan(at) ? engine().ads.Clock() : at);
        Push(stamp + line);
    }
}

void AdInspector::Update() {
    TakeLogLines();
    TakeNewCalls();
    Refresh();
}

void AdInspector::Refresh() {
    for (int n = 0; n < kNetworks; ++n)
        for (int f = 0; f < kFormats; ++f) {
            const size_t i = size_t(n * kFormats + f);
            const Network net = Network(n);
            const Format fmt = Format(f);
            if (i < lamps.size())
                if (engine::Image* lamp = lamps[i].Get())
                    lamp->color = !Serves(net, fmt) ? notServedColor : Ready(net, fmt) ? readyColor : emptyColor;
            if (i < ages.size())
                if (engine::Text* age = ages[i].Get()) {
                    const std::optional<double> held = HeldAge(net, fmt);
                    age->text = !Serves(net, fmt) ? "" : held ? Clock(*held) : "-";
                }
        }
    if (engine::Text* t = stateText.Get())
        t->text = StateLine();
    if (engine::Text* t = eventsText.Get()) {
        std::string text;
        for (const auto& e : events_)
            text += (text.empty() ? "" : "\n") + e;
        t->text = std::move(text);
    }
}

// --- the simulated networks' controls -------------------------------------------

AdSimulator::Format AdSimControls::Fmt() const {
    return Format(std::clamp(format, 0, engine::AdSimulator::kFormats - 1));
}

void AdSimControls::Start() {
    Refresh();
}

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
        static constexpr const char* kAnswers[] = {"as they come", "fill", "no fill", "an error", "held"};
        const size_t n = N(Net()), f = F(Fmt());
        char delay[24];
        std::snprintf(delay, sizeof delay, "%.1f s", kLatencies[latency_[n][f]]);
        t->text = !AdInspector::Serves(Net(), Fmt())
                      ? std::string("not served by this network")
                      : std::string("loads: ") + kAnswers[size_t(answers_[n][f])] +
                            (answers_[n][f] == Answer::FreePlay ? "" : std::string(" after ") + delay);
    }
}

void AdSimControls::NextNetwork() {
    network = (network + 1) % engine::AdSimulator::kNetworks;
    Refresh();
}

void AdSimControls::NextFormat() {
    format = (int(Fmt()) + 1) % engine::AdSimulator::kFormats;
    Refresh();
}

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
    default:
        load.kind = AdSimulator::LoadAnswer::Kind::Fill;
        break;
    }
    engine().ads.ScriptAlways(Net(), Fmt(), load);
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

void AdSimControls::Release() {
    const std::string what = std::string(AdSimulator::NetworkLabel(Net())) + " " + AdSimulator::FormatName(Fmt());
    AdSimulator::LoadAnswer fill;
    fill.delay = kLatencies[latency_[N(Net())][F(Fmt())]];
    Said(engine().ads.Release(Net(), Fmt(), fill) ? what + ": a held load answers with a fill"
                                                  : what + ": no load is held");
}

void AdSimControls::Latency() {
    int& l = latency_[N(Net())][F(Fmt())];
    l = (l + 1) % int(std::size(kLatencies));
    Answer a = answers_[N(Net())][F(Fmt())];
    Apply(a == Answer::FreePlay ? Answer::Fill : a);
}

void AdSimControls::Expire() {
    engine().ads.ExpireNow(Net(), Fmt());
    Said(std::string(AdSimulator::NetworkLabel(Net())) + " " + AdSimulator::FormatName(Fmt()) + ": expired");
}

void AdSimControls::FailNextShow() {
    engine().ads.ScriptShow(Net(), Fmt(), AdSimulator::ShowAnswer::PresentFail);
    Said(std::string(AdSimulator::NetworkLabel(Net())) + " " + AdSimulator::FormatName(Fmt()) +
         ": the next show fails");
}

void AdSimControls::ClockForward() {
    engine().ads.AdvanceClock(kClockStep);
    Said("the ad clock moved on by 4 h");
}

void AdSimControls::LeaveAndReturn() {
    engine().app.SetFocus(false);
    Said("the app went to the background");
    StartRoutine(ComeBack());
}

engine::Routine AdSimControls::ComeBack() {
    co_await engine::WaitReal(kComeBackAfter);
    engine().app.SetFocus(true);
    Said("the app came back");
}

void AdSimControls::ToggleNetwork() {
    auto& app = engine().app;
    const bool off = app.InternetReachable();
    app.reachability =
        off ? engine::NetworkReachability::NotReachable : engine::NetworkReachability::ReachableViaLocalArea;
    Said(off ? "the device's network is off" : "the device's network is on");
}

namespace {
engine::Registration<AdInspector> inspector([](auto& r) {
    r.Field("lamps", &AdInspector::lamps)
        .Field("ages", &AdInspector::ages)
        .Field("stateText", &AdInspector::stateText)
        .Field("eventsText", &AdInspector::eventsText)
        .Field("readyColor", &AdInspector::readyColor)
        .Field("emptyColor", &AdInspector::emptyColor)
        .Field("notServedColor", &AdInspector::notServedColor);
});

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
