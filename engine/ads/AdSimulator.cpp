/*
 * Stands in for two ad networks behind the ports the game talks to, with an ad clock of its own. A
 * request is recorded in calls_, gets an answer from the script or from free play, and the result
 * is queued through Post. Frame moves the clock, runs timed actions, closes or rewards the
 * full-screen ad, and then delivers the events that are due. Loaded full-screen ads live in ads_,
 * banner views in views_, and screen_ holds the one ad that covers the game. App callbacks go
 * through the queue, whereas onFullScreen and a scripted throw reach the caller at once.
 */
#include "engine/ads/AdSimulator.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
constexpr double kHeadlessGrace = 0.5;        ///< a headless run closes this long after the close button came up
constexpr double kMaxCloseDelay = 5.0;        ///< the close button never waits longer than this
constexpr float kCloseButtonDp = 56;          ///< side of the round close button
constexpr float kCloseButtonInsetDp = 18;     ///< its distance from the top-right corner
constexpr float kContinueButtonWidthDp = 240; ///< width of an app-open ad's "Continue to app" pill
constexpr float kContinueButtonAspect = 104.0f / 480.0f; ///< continue.svg
constexpr float kContinueButtonInsetDp = 24;             ///< its distance from the bottom edge
constexpr float kAnswerButtonDp = 120;                   ///< side of each answer of the stay-or-leave question
constexpr float kAnswerGapDp = 36;                       ///< the space between the two answers
constexpr float kDpPerShortSide = 360;
constexpr uint64_t kStreamSalt = 0xAD5A17C0FFEEull; ///< keeps the ad stream apart from the game's
// Reported for each NoFill answer, whatever code the answer itself carries.
constexpr int kNoFillCode = 3;

size_t N(AdSimulator::Network n) {
    return size_t(n);
}
size_t F(AdSimulator::Format f) {
    return size_t(f);
}
AdSimulator::Format FormatOf(FullScreenFormat f) {
    switch (f) {
    case FullScreenFormat::Interstitial:
        return AdSimulator::Format::Interstitial;
    case FullScreenFormat::Rewarded:
        return AdSimulator::Format::Rewarded;
    case FullScreenFormat::AppOpen:
        return AdSimulator::Format::AppOpen;
    }
    return AdSimulator::Format::Interstitial;
}
// Flattens the settings into one line for the call log, with flags as 1 or 0.
std::string ConfigText(const AdRequestConfiguration& c) {
    return std::string("childDirected=") + (c.tagForChildDirectedTreatment ? "1" : "0") +
           " underAgeOfConsent=" + (c.tagForUnderAgeOfConsent ? "1" : "0") + " maxRating=" + c.maxAdContentRating +
           " advertisingId=" + (c.sendAdvertisingId ? "1" : "0");
}
std::string ExtrasText(const AdRequest& r) {
    std::string s;
    for (const auto& [k, v] : r.extras)
        s += " " + k + "=" + v;
    return s;
}
} // namespace

AdSimulator::AdSimulator(uint64_t seed, bool isHeadless) : headless(isHeadless) {
    Seed(seed);
}

AdSimulator::~AdSimulator() = default;

// The same seed repeats the same free-play answers, provided the loads that reach free play come
// in the same order.
void AdSimulator::Seed(uint64_t seed) {
    random_.Seed(seed ^ kStreamSalt);
}

// --- names ------------------------------------------------------------------------------------------------------

const char* AdSimulator::NetworkName(Network n) {
    return n == Network::Mobile ? "admob" : "unity";
}
const char* AdSimulator::NetworkLabel(Network n) {
    return n == Network::Mobile ? "Admob" : "Unity";
}
Color AdSimulator::NetworkColor(Network n) {
    // pastel blue for the mobile network, pastel green for the video one
    return n == Network::Mobile ? Color{0.55f, 0.74f, 0.95f, 1} : Color{0.56f, 0.86f, 0.62f, 1};
}
// The order of the names must follow the order of the Format values: ParseFormat walks the same
// table by index, so a name out of place would change both directions at once.
const char* AdSimulator::FormatName(Format f) {
    static constexpr const char* names[kFormats] = {"banner", "mrec", "interstitial", "rewarded", "appopen"};
    return names[F(f)];
}
std::optional<AdSimulator::Network> AdSimulator::ParseNetwork(std::string_view t) {
    if (t == "admob" || t == "mobile")
        return Network::Mobile;
    if (t == "unity" || t == "video")
        return Network::Video;
    return std::nullopt;
}
std::optional<AdSimulator::Format> AdSimulator::ParseFormat(std::string_view t) {
    for (int i = 0; i < kFormats; ++i)
        if (t == FormatName(Format(i)))
            return Format(i);
    return std::nullopt;
}
// The video network is given only a placement id, so the format is read from it. Leaving out the
// first letter matches both "Rewarded_X" and "my_rewarded"; an id without that text counts as an
// interstitial.
AdSimulator::Format AdSimulator::VideoPlacementFormat(std::string_view id) {
    return id.find("ewarded") != std::string_view::npos ? Format::Rewarded : Format::Interstitial;
}

// --- the frame ----------------------------------------------------------------------------------------------------

void AdSimulator::Frame(float realDelta) {
    clock_ += double(realDelta);
    // The earliest action is looked up anew on each turn, because an action may add others through
    // At; one that is already due then still runs in this frame.
    while (!timed_.empty()) {
        // the earliest action that is due, ties in the order they were given
        auto next = std::min_element(timed_.begin(), timed_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (next->due > clock_)
            break;
        // Taken out and erased before the call, since the action may add to timed_ and leave the
        // iterator dangling.
        auto fn = std::move(next->fn);
        timed_.erase(next);
        fn();
    }
    // Nobody presses a button in a headless run, so the ad closes itself. With closeDelay 8 an
    // interstitial closes after min(8, 5) + 0.5 = 5.5 seconds; a rewarded video with videoLength
    // 15 closes after 15.5. An open question stops this until it is answered.
    if (screen_ && headless && !screen_->asking) {
        double age = Played();
        // an interstitial once its close button has been up a moment; a rewarded video once its reward came
        double closeAt = kHeadlessGrace + (screen_->format == Format::Rewarded ? std::max(videoLength, 0.0)
                                                                               : std::min(closeDelay, kMaxCloseDelay));
        if (age >= closeAt)
            CloseFullScreen();
    }
    // The reward comes as soon as the video has run its length, without waiting for the close. It
    // is posted before DeliverEvents, so the app hears of it in this frame.
    if (screen_ && screen_->format == Format::Rewarded && !screen_->rewardGiven && Played() >= videoLength)
        GiveReward();
    DeliverEvents();
}

// The time is a point on the ad clock, not a delay. The sequence number keeps actions with equal
// times in the order they were added.
void AdSimulator::At(double at, std::function<void()> action) {
    timed_.push_back({at, seq_++, std::move(action)});
}

// Moves the clock only: actions and events that become due wait for the next Frame. Zero and
// negative values are ignored, so this cannot turn the clock back.
void AdSimulator::AdvanceClock(double seconds) {
    if (seconds > 0)
        clock_ += seconds;
}

// Runs the due events in order of time, then of posting. An event posted by a callback lands in
// pending_ and waits for a later call even with zero delay, so a callback that loads again on each
// failure cannot loop within one frame.
void AdSimulator::DeliverEvents() {
    if (pending_.empty())
        return;
    // take what is due now; what these events queue waits for the next frame's turn
    due_.clear();
    for (auto& p : pending_)
        if (p.due <= clock_) {
            due_.push_back(std::move(p));
            // An empty function marks the entry as taken for the erase below; a moved-from
            // std::function is not guaranteed to be empty, so it is cleared explicitly.
            p.fn = nullptr;
        }
    if (due_.empty())
        return;
    std::erase_if(pending_, [](const Pending& p) { return !p.fn; });
    std::sort(due_.begin(), due_.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // The events run from a local list, so the loop does not walk a member that a callback could
    // reach.
    std::vector<Pending> batch;
    batch.swap(due_);
    for (auto& p : batch)
        if (p.fn)
            p.fn();
    batch.clear();
    if (due_.empty())
        due_.swap(batch); // keep the storage
}

// Queues an app callback on the ad clock; a negative delay counts as zero. The "event:" entry is
// recorded at delivery, before the callback, so the log shows when the event came out. It is also
// written when the callback then finds its view, ad or listener gone and does nothing.
void AdSimulator::Post(double delay, Network network, std::string name, std::string args, std::function<void()> fn) {
    pending_.push_back({clock_ + std::max(0.0, delay), seq_++,
                        [this, network, name = std::move(name), args = std::move(args), fn = std::move(fn)] {
                            Record(network, "event:" + name, args);
                            fn();
                        }});
}

void AdSimulator::Record(Network network, std::string name, std::string args) {
    Call c;
    c.clock = clock_;
    c.network = network;
    c.name = std::move(name);
    c.args = std::move(args);
    calls_.push_back(std::move(c));
}

// Adds to the plain record a copy of the privacy settings in force at this moment, so a later
// change of configuration does not alter what an earlier request shows. The video network passes
// no request object, and c.request then keeps its default.
void AdSimulator::RecordRequest(Network network, Format format, std::string name, std::string args,
                                const AdRequest* request) {
    Record(network, std::move(name), std::move(args));
    Call& c = calls_.back();
    c.isRequest = true;
    c.format = format;
    c.config = config_;
    c.privacy = videoPrivacy_;
    if (request)
        c.request = *request;
}

// Names must match in full: requests are stored under the method name, delivered events with the
// "event:" prefix. Without a network the calls of both are counted.
int AdSimulator::CountCalls(std::string_view name, std::optional<Network> network) const {
    int n = 0;
    for (const auto& c : calls_)
        if (c.name == name && (!network || c.network == *network))
            ++n;
    return n;
}

// --- scripting ------------------------------------------------------------------------------------------------

void AdSimulator::ScriptInit(Network network, InitAnswer init) {
    nets_[N(network)].init = init;
}
void AdSimulator::ScriptLoad(Network network, Format format, LoadAnswer load) {
    nets_[N(network)].loads[F(format)].push_back(load);
}
void AdSimulator::ScriptAlways(Network network, Format format, LoadAnswer load) {
    nets_[N(network)].always[F(format)] = load;
}
void AdSimulator::ScriptShow(Network network, Format format, ShowAnswer show) {
    nets_[N(network)].shows[F(format)].push_back(show);
}
void AdSimulator::SetTimeToLive(Network network, Format format, double seconds) {
    nets_[N(network)].ttl[F(format)] = seconds;
}

// Readiness asks for clock_ < expiresAt, so setting the two equal makes the ad unusable at once.
// The ad already on screen is left alone.
void AdSimulator::ExpireNow(Network network, Format format) {
    Record(network, "expire", std::string("format=") + FormatName(format));
    for (auto& ad : ads_)
        if (ad.network == network && ad.format == format && ad.loaded && !ad.shown)
            ad.expiresAt = clock_;
}

bool AdSimulator::Release(Network network, Format format) {
    return Release(network, format, LoadAnswer{});
}

// Answers the oldest held load of this network and format, and returns false when none is held.
// The answer's delay counts from the release, not from the request, because the callback posts its
// event only now.
bool AdSimulator::Release(Network network, Format format, LoadAnswer answer) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->network != network || it->format != format)
            continue;
        // Moved out first, because erasing the entry destroys the function stored in it.
        auto fn = std::move(it->answer);
        held_.erase(it);
        Record(network, "release", std::string("format=") + FormatName(format));
        // A release has to settle the load: the callbacks have no case for Hold and would report
        // it as a failed request.
        if (answer.kind == LoadAnswer::Kind::Hold)
            answer.kind = LoadAnswer::Kind::Fill;
        fn(answer);
        return true;
    }
    return false;
}

// Picks the answer in a fixed order: the queue, then the standing answer, then free play. Only
// free play draws from the random stream, two values per load, so scripted loads do not shift the
// answers of the free ones.
AdSimulator::LoadAnswer AdSimulator::NextLoad(Network network, Format format) {
    NetState& net = nets_[N(network)];
    auto& queue = net.loads[F(format)];
    if (!queue.empty()) {
        LoadAnswer l = queue.front();
        queue.pop_front();
        return l;
    }
    if (net.always[F(format)])
        return *net.always[F(format)];
    LoadAnswer l;
    l.kind = random_.Value01() < freePlayFill ? LoadAnswer::Kind::Fill : LoadAnswer::Kind::NoFill;
    l.delay = double(random_.Range(freePlayMinDelay, freePlayMaxDelay));
    l.code = kNoFillCode;
    return l;
}

// The answer leaves the queue before the throw, so a scripted error hits one show only. Both
// callers ask before they touch the ad or the screen, so after a throw the ad is still unshown and
// can be tried again.
AdSimulator::ShowAnswer AdSimulator::NextShow(Network network, Format format) {
    auto& queue = nets_[N(network)].shows[F(format)];
    if (queue.empty())
        return ShowAnswer::Success;
    ShowAnswer s = queue.front();
    queue.pop_front();
    if (s == ShowAnswer::Throw)
        throw std::runtime_error("simulated SDK error while showing");
    return s;
}

// A held load keeps its callback in held_ until Release; every other answer goes to the callback
// at once, and the callback posts the event with the answer's delay.
void AdSimulator::Answer(Network network, Format format, std::function<void(const LoadAnswer&)> answer) {
    LoadAnswer l = NextLoad(network, format);
    if (l.kind == LoadAnswer::Kind::Hold) {
        held_.push_back({network, format, std::move(answer)});
        return;
    }
    answer(l);
}

// --- geometry and presses ------------------------------------------------------------------------------------------

float AdSimulator::DpScale(int sw, int sh) {
    return float(std::min(sw, sh)) / kDpPerShortSide;
}

// Rectangles have their origin at the bottom left with y pointing up, so Top is the screen height
// less the view's height. On 1080 by 1920 a 320 by 50 dp view is 960 by 150 pixels; at Top it
// starts at x 60, y 1770.
AdSimulator::Rect AdSimulator::ViewRect(const ViewState& v, int sw, int sh) {
    float dp = DpScale(sw, sh);
    float w = v.size.fullWidth ? float(sw) : float(v.size.width) * dp;
    float h = float(v.size.height) * dp;
    float x = (float(sw) - w) * 0.5f;
    float y = 0;
    switch (v.position) {
    case AdViewPosition::Top:
        y = float(sh) - h;
        break;
    case AdViewPosition::Bottom:
        break;
    case AdViewPosition::TopLeft:
        x = 0, y = float(sh) - h;
        break;
    case AdViewPosition::TopRight:
        x = float(sw) - w, y = float(sh) - h;
        break;
    case AdViewPosition::BottomLeft:
        x = 0;
        break;
    case AdViewPosition::BottomRight:
        x = float(sw) - w;
        break;
    case AdViewPosition::Center:
        y = (float(sh) - h) * 0.5f;
        break;
    }
    return {x, y, w, h};
}

// On 1080 by 1920 the scale is 3: a side of 168 and an inset of 54 put the corner at x 858, y
// 1698.
AdSimulator::Rect AdSimulator::CloseButtonRect(int sw, int sh) {
    float dp = DpScale(sw, sh);
    float side = kCloseButtonDp * dp, inset = kCloseButtonInsetDp * dp;
    return {float(sw) - inset - side, float(sh) - inset - side, side, side};
}

// The height follows from the width through the picture's aspect. On 1080 by 1920 it is 720 by 156
// pixels at x 180, y 72.
AdSimulator::Rect AdSimulator::ContinueButtonRect(int sw, int sh) {
    float dp = DpScale(sw, sh);
    float w = kContinueButtonWidthDp * dp, h = w * kContinueButtonAspect;
    return {(float(sw) - w) * 0.5f, kContinueButtonInsetDp * dp, w, h};
}

// Seconds the ad has really played: time spent on the stay-or-leave question does not count,
// neither past questions (paused) nor the open one. Opened at 10, asked at 14, now 20: 20 - 10 - 0
// - 6 = 4. If the player stays at 20, paused becomes 6 and play goes on from 4.
double AdSimulator::Played() const {
    if (!screen_)
        return 0;
    return clock_ - screen_->openedAt - screen_->paused - (screen_->asking ? clock_ - screen_->askedAt : 0);
}

// The time on the ad clock at which the close button appears, not a delay. With no ad or an open
// question it is a time never reached. For closeDelay 2 and videoLength 15, a rewarded video
// opened at 10 gets its button at 25, or at 12 where the network allows an early close.
double AdSimulator::CloseButtonAt() const {
    if (!screen_ || screen_->asking)
        return 1e300;
    double delay = std::min(closeDelay, kMaxCloseDelay);
    if (screen_->format == Format::Rewarded && !earlyRewardedClose[N(screen_->network)])
        delay = std::max(delay, videoLength); // no way out of a rewarded video before its end
    return screen_->openedAt + screen_->paused + delay;
}

bool AdSimulator::CloseButtonShown() const {
    return screen_ && !screen_->asking && clock_ >= CloseButtonAt();
}

double AdSimulator::VideoRemaining() const {
    if (!screen_ || screen_->format != Format::Rewarded)
        return 0;
    return std::max(0.0, videoLength - Played());
}

// Stay lies left of the middle and Leave right of it, each half a gap away. On 1080 by 1920 Stay
// covers x 126 to 486 and Leave x 594 to 954, both from y 780 to 1140.
AdSimulator::Rect AdSimulator::StayButtonRect(int sw, int sh) {
    float dp = DpScale(sw, sh);
    float side = kAnswerButtonDp * dp, gap = kAnswerGapDp * dp;
    return {float(sw) * 0.5f - gap * 0.5f - side, (float(sh) - side) * 0.5f, side, side};
}

AdSimulator::Rect AdSimulator::LeaveButtonRect(int sw, int sh) {
    float dp = DpScale(sw, sh);
    float side = kAnswerButtonDp * dp, gap = kAnswerGapDp * dp;
    return {float(sw) * 0.5f + gap * 0.5f, (float(sh) - side) * 0.5f, side, side};
}

int AdSimulator::VisibleViewCount() const {
    int n = 0;
    for (const auto& v : views_)
        n += v.state.Visible() ? 1 : 0;
    return n;
}

const AdSimulator::ViewState* AdSimulator::FindViewState(AdObjectId id) const {
    for (const auto& v : views_)
        if (v.state.id == id)
            return &v.state;
    return nullptr;
}

// Returns true when an ad takes the press, so the caller can keep it from the game. The press is
// only noted here; ReleaseAt decides what it does. The point uses the same bottom-left origin as
// the rectangles.
bool AdSimulator::PressAt(Vec2 p, int sw, int sh) {
    pressedAt_ = clock_;
    if (screen_) {
        pressOnScreen_ = true;
        return true; // a full-screen ad takes every press
    }
    // the view drawn last is on top
    for (size_t i = views_.size(); i-- > 0;) {
        const ViewState& v = views_[i].state;
        if (v.Visible() && ViewRect(v, sw, sh).Contains(p)) {
            // A view that has just appeared may have slid under a finger aimed at the game. Such a
            // press still returns true, so it does not reach the game beneath, but it makes no
            // click.
            if (clock_ - v.shownAt < kPressGuard) {
                pressedView_ = 0; // taken, and counted for nothing
                Record(v.network, "ignoredPress", "view=" + std::to_string(v.id));
            } else {
                pressedView_ = v.id;
            }
            return true;
        }
    }
    return false;
}

// Finishes the press begun in PressAt. A press that began on a full-screen ad stays with it: if
// that ad has closed meanwhile, the release does nothing and does not pass to a banner below.
void AdSimulator::ReleaseAt(Vec2 p, int sw, int sh) {
    if (pressOnScreen_) {
        pressOnScreen_ = false;
        if (screen_ && screen_->asking) {
            // only a press that began once the question had been up a moment answers it
            if (pressedAt_ - screen_->askedAt < kPressGuard)
                return;
            if (StayButtonRect(sw, sh).Contains(p)) {
                // Adding the wait to paused resumes the video where it stopped. CloseButtonAt
                // shifts by the same amount, so the button is back at once.
                screen_->paused += clock_ - screen_->askedAt;
                screen_->asking = false;
                Record(screen_->network, "stayed", "");
            } else if (LeaveButtonRect(sw, sh).Contains(p)) {
                // The question stays open during the close, so Played is still frozen short of the
                // end and the video counts as skipped, without a reward.
                Record(screen_->network, "left", "");
                CloseFullScreen();
            }
            return;
        }
        // The press itself must have begun after the button appeared; a finger already resting
        // there when it comes up closes nothing.
        if (screen_ && CloseButtonShown() && pressedAt_ >= CloseButtonAt() && CloseButtonRect(sw, sh).Contains(p)) {
            if (screen_->format == Format::Rewarded && Played() < videoLength) {
                screen_->asking = true; // closing early gives up the star: ask first
                screen_->askedAt = clock_;
                Record(screen_->network, "asked", "");
            } else {
                CloseFullScreen();
            }
        } else if (screen_ && screen_->format == Format::AppOpen && ContinueButtonRect(sw, sh).Contains(p))
            CloseFullScreen();
        return;
    }
    // A click needs the release on the same view as the press, and that view must still exist and
    // be visible.
    if (pressedView_) {
        if (const ViewState* v = FindViewState(pressedView_); v && v->Visible() && ViewRect(*v, sw, sh).Contains(p))
            Record(v->network, "click", "view=" + std::to_string(v->id)); // a test ad opens nothing
        pressedView_ = 0;
    }
}

// --- the full-screen ad on screen ----------------------------------------------------------------------------------

void AdSimulator::OpenScreen(FullAd& ad) {
    ad.shown = true;
    screen_ = ScreenState{ad.id, ad.network, ad.format, clock_, false};
    Record(ad.network, "opened", std::string("format=") + FormatName(ad.format) + " ad=" + std::to_string(ad.id));
    if (ad.network == Network::Video) {
        std::string placement = ad.unit;
        auto listener = ad.listener;
        Post(0, ad.network, "showStart", "placement=" + placement, [listener, placement] {
            if (auto l = listener.lock())
                l->OnShowStart(placement);
        });
    }
    if (onFullScreen)
        onFullScreen(true);
}

// Runs at most once per showing, guarded by rewardGiven. The flag is set for both networks,
// because CloseFullScreen reads it to tell a finished video from a skipped one.
void AdSimulator::GiveReward() {
    if (!screen_ || screen_->rewardGiven)
        return;
    screen_->rewardGiven = true;
    FullAd* ad = FindAd(screen_->ad);
    if (!ad || ad->network != Network::Mobile || !ad->onReward)
        return; // the video network tells its reward by the completion state
    // The callback is copied into the event, so it does not depend on the ad still existing at
    // delivery.
    auto reward = ad->onReward;
    Post(0, ad->network, "rewardEarned", "ad=" + std::to_string(ad->id), [reward] { reward(); });
}

// Does nothing without an ad on screen. The reward is posted before the close event; both are due
// at once, and their posting order makes the app hear of the reward first. With the reward given
// here, the skipped flag below comes out false.
void AdSimulator::CloseFullScreen() {
    if (!screen_)
        return;
    // a video that has run to its end has earned its reward, even when the close comes in that same frame
    if (screen_->format == Format::Rewarded && Played() >= videoLength)
        GiveReward();
    CloseScreen(screen_->format == Format::Rewarded && !screen_->rewardGiven);
}

// Needs an ad on screen. The state is copied and the screen freed first, so code run from here on
// sees no full-screen ad. Only a rewarded video can be skipped.
void AdSimulator::CloseScreen(bool skipped) {
    ScreenState s = *screen_;
    screen_.reset();
    Record(s.network, "dismissed", std::string("format=") + FormatName(s.format) + (skipped ? " skipped" : ""));
    if (FullAd* ad = FindAd(s.ad)) {
        if (ad->network == Network::Mobile && ad->destroyed) {
            // destroyed by the app while it was up: it goes now, and tells nobody
            std::erase_if(ads_, [id = s.ad](const FullAd& a) { return a.id == id; });
        } else if (ad->network == Network::Mobile) {
            // The event carries the id, not a pointer, because the app may destroy the ad before
            // delivery. A shown mobile ad stays in ads_ until DestroyFullScreen, so its closed
            // event can still find its callback.
            AdObjectId id = ad->id;
            Post(0, ad->network, "closed", "ad=" + std::to_string(id), [this, id] {
                if (FullAd* a = FindAd(id); a && a->events.closed)
                    a->events.closed();
            });
        } else {
            std::string placement = ad->unit;
            auto listener = ad->listener;
            VideoShowCompletion state = skipped ? VideoShowCompletion::Skipped : VideoShowCompletion::Completed;
            Post(0, ad->network, "showComplete",
                 "placement=" + placement + (skipped ? " state=SKIPPED" : " state=COMPLETED"),
                 [listener, placement, state] {
                     if (auto l = listener.lock())
                         l->OnShowComplete(placement, state);
                 });
            // A video ad is not destroyed by the app, so it is marked as spent here and
            // FindVideoAd removes it later.
            ad->destroyed = true;
        }
    }
    if (onFullScreen)
        onFullScreen(false);
}

// --- MobileAdsPort --------------------------------------------------------------------------------------------------

void AdSimulator::SetRequestConfiguration(const AdRequestConfiguration& c) {
    config_ = c;
    Record(Network::Mobile, "SetRequestConfiguration", ConfigText(c));
}
void AdSimulator::SetiOSAppPauseOnBackground(bool pause) {
    Record(Network::Mobile, "SetiOSAppPauseOnBackground", pause ? "true" : "false");
}
void AdSimulator::SetRaiseAdEventsOnUnityMainThread(bool mainThread) {
    Record(Network::Mobile, "SetRaiseAdEventsOnUnityMainThread", mainThread ? "true" : "false");
}

// Only the first call starts the network. Once the start has succeeded, a repeated call has its
// done posted again; before that, or after a failed start, the call is only recorded.
void AdSimulator::Initialize(std::function<void()> done) {
    NetState& net = nets_[N(Network::Mobile)];
    Record(Network::Mobile, "Initialize", "");
    if (net.initStarted) {
        if (net.initDone && done)
            Post(0, Network::Mobile, "initialized", "", std::move(done));
        return;
    }
    // the mobile SDK reports completion either way; a failed start serves nothing
    StartUp(Network::Mobile, "initialized", [done](bool) {
        if (done)
            done();
    });
}

// A hanging start posts nothing, so initDone stays false and later loads get the not-initialised
// error.
void AdSimulator::StartUp(Network network, const char* okEvent, std::function<void(bool ok)> then) {
    NetState& net = nets_[N(network)];
    net.initStarted = true;
    InitAnswer init = net.init.value_or(InitAnswer{});
    if (init.kind == InitAnswer::Kind::Hang)
        return;
    bool ok = init.kind == InitAnswer::Kind::Success;
    Post(init.delay, network, ok ? okEvent : "initializationFailed", "", [this, network, ok, then] {
        // Set before the callback, so a load made from inside it is already accepted.
        nets_[N(network)].initDone = ok;
        then(ok);
    });
}

AdObjectId AdSimulator::CreateBannerView(const std::string& unit, AdSizeDp size, AdViewPosition position) {
    View v;
    v.state.id = nextId_++;
    v.state.network = Network::Mobile;
    v.state.size = size;
    v.state.position = position;
    v.unit = unit;
    Record(Network::Mobile, "CreateBannerView",
           "view=" + std::to_string(v.state.id) + " unit=" + unit + " size=" + std::to_string(size.width) + "x" +
               std::to_string(size.height) + (size.fullWidth ? " adaptive" : "") +
               " position=" + std::to_string(int(position)));
    views_.push_back(std::move(v));
    return views_.back().state.id;
}

void AdSimulator::SetBannerEvents(AdObjectId id, BannerViewEvents events) {
    if (View* v = FindView(id))
        v->events = std::move(events);
}

// Each load raises the view's generation, on the error path too, and an answer carrying an older
// number is dropped. So only the latest load can change the view, even if an earlier held one is
// released afterwards.
void AdSimulator::LoadBanner(AdObjectId id, const AdRequest& request) {
    View* v = FindView(id);
    if (!v || v->state.destroyed)
        return;
    bool mrec = v->state.size == AdSizeDp::MediumRectangle();
    Format format = mrec ? Format::Mrec : Format::Banner;
    RecordRequest(Network::Mobile, format, "LoadBanner",
                  "view=" + std::to_string(id) + " unit=" + v->unit + ExtrasText(request), &request);
    // Checked before Answer, so a load refused here uses up no scripted answer and draws no random
    // value. If both conditions hold, the connection error is the one reported.
    if (!nets_[N(Network::Mobile)].initDone || Offline()) {
        // an SDK that has not started, or a device with no connection, answers every request with an error
        AdError error = Offline() ? AdError{kMobileNoConnection, "Network Error: no internet connection"}
                                  : AdError{0, "the SDK is not initialised"};
        Post(0.1, Network::Mobile, "bannerFailedToLoad", "view=" + std::to_string(id),
             [this, id, error, gen = ++v->generation] {
                 View* w = FindView(id);
                 if (w && w->generation == gen && !w->state.destroyed && w->events.failedToLoad)
                     w->events.failedToLoad(error);
             });
        return;
    }
    uint32_t gen = ++v->generation;
    Answer(Network::Mobile, format, [this, id, gen](const LoadAnswer& l) {
        bool fill = l.kind == LoadAnswer::Kind::Fill;
        Post(l.delay, Network::Mobile, fill ? "bannerLoaded" : "bannerFailedToLoad", "view=" + std::to_string(id),
             [this, id, gen, l, fill] {
                 View* w = FindView(id);
                 // a view destroyed or loaded again meanwhile never shows this answer
                 if (!w || w->generation != gen || w->state.destroyed)
                     return;
                 if (fill) {
                     // Visibility is asked before loaded is set, to catch the moment the view
                     // appears. A refresh of a view already on screen keeps its shownAt, so the
                     // guard against early presses does not start again.
                     if (!w->state.Visible())
                         w->state.shownAt = clock_;
                     w->state.loaded = true;
                     if (w->events.loaded)
                         w->events.loaded();
                 } else if (w->events.failedToLoad) {
                     // A failed load leaves the loaded flag alone: a view that already had an ad
                     // keeps it.
                     w->events.failedToLoad(AdError{l.kind == LoadAnswer::Kind::NoFill ? kNoFillCode : l.code,
                                                    l.kind == LoadAnswer::Kind::NoFill ? "no fill" : "request failed"});
                 }
             });
    });
}

void AdSimulator::ShowBanner(AdObjectId id) {
    Record(Network::Mobile, "ShowBanner", "view=" + std::to_string(id));
    if (View* v = FindView(id)) {
        // As after a load, the press guard starts only when the view was not visible before;
        // showing a visible view again changes nothing.
        if (!v->state.Visible())
            v->state.shownAt = clock_;
        v->state.hidden = false;
    }
}
void AdSimulator::HideBanner(AdObjectId id) {
    Record(Network::Mobile, "HideBanner", "view=" + std::to_string(id));
    if (View* v = FindView(id))
        v->state.hidden = true;
}
void AdSimulator::DestroyBanner(AdObjectId id) {
    Record(Network::Mobile, "DestroyBanner", "view=" + std::to_string(id));
    std::erase_if(views_, [id](const View& v) { return v.state.id == id; });
    // Forgets a press in progress on this view, so its release is not taken for a click.
    if (pressedView_ == id)
        pressedView_ = 0;
}

// The outcome reaches done as an id with no error, id 0 with an error, or, for an Empty answer, id
// 0 without an error. Callers must check the id and not the error alone.
void AdSimulator::LoadFullScreen(FullScreenFormat ff, const std::string& unit, const AdRequest& request,
                                 LoadDone done) {
    Format format = FormatOf(ff);
    RecordRequest(Network::Mobile, format, "LoadFullScreen",
                  std::string("format=") + FormatName(format) + " unit=" + unit + ExtrasText(request), &request);
    if (!nets_[N(Network::Mobile)].initDone || Offline()) {
        AdError error = Offline() ? AdError{kMobileNoConnection, "Network Error: no internet connection"}
                                  : AdError{0, "the SDK is not initialised"};
        Post(0.1, Network::Mobile, "loadFailed", std::string("format=") + FormatName(format), [done, error] {
            if (done)
                done(0, error);
        });
        return;
    }
    Answer(Network::Mobile, format, [this, format, unit, done](const LoadAnswer& l) {
        const char* name = l.kind == LoadAnswer::Kind::Fill ? "loaded" : "loadFailed";
        Post(l.delay, Network::Mobile, name, std::string("format=") + FormatName(format),
             [this, format, unit, done, l] {
                 switch (l.kind) {
                 case LoadAnswer::Kind::Fill: {
                     FullAd ad;
                     ad.id = nextId_++;
                     ad.network = Network::Mobile;
                     ad.format = format;
                     ad.unit = unit;
                     ad.loaded = true;
                     // The ad is created at delivery, so its lifetime starts when it loads, not
                     // when it was requested: delivered at 12 with a time to live of 30, it
                     // expires at 42.
                     ad.expiresAt = clock_ + nets_[N(Network::Mobile)].ttl[F(format)];
                     // Stored before done runs, so the callback can set its events or show it
                     // straight away.
                     ads_.push_back(std::move(ad));
                     if (done)
                         done(ads_.back().id, std::nullopt);
                     break;
                 }
                 case LoadAnswer::Kind::Empty:
                     if (done)
                         done(0, std::nullopt);
                     break;
                 default:
                     if (done)
                         done(0, AdError{l.kind == LoadAnswer::Kind::NoFill ? kNoFillCode : l.code,
                                         l.kind == LoadAnswer::Kind::NoFill ? "no fill" : "request failed"});
                     break;
                 }
             });
    });
}

void AdSimulator::SetFullScreenEvents(AdObjectId id, FullScreenEvents events) {
    if (FullAd* ad = FindAd(id))
        ad->events = std::move(events);
}

// The test for expiry is strict: at exactly expiresAt the ad is no longer usable.
bool AdSimulator::CanShowAd(AdObjectId id) {
    FullAd* ad = FindAd(id);
    return ad && ad->loaded && !ad->shown && !ad->destroyed && clock_ < ad->expiresAt;
}

// Failures are posted and arrive after this call has returned. The checks run from the ad's own
// state to the screen and only then to the script, so a show refused earlier uses up no scripted
// answer. An ad refused because the screen is taken is not spent.
void AdSimulator::ShowFullScreen(AdObjectId id, std::function<void()> onReward) {
    FullAd* ad = FindAd(id);
    Format format = ad ? ad->format : Format::Interstitial;
    Record(Network::Mobile, "ShowFullScreen", "ad=" + std::to_string(id));
    // The reason is kept as a bare pointer until delivery, so pass only string literals.
    auto fail = [this, id](const char* why) {
        Post(0, Network::Mobile, "failedToPresent", "ad=" + std::to_string(id) + " " + why, [this, id, why] {
            if (FullAd* a = FindAd(id); a && a->events.failedToPresent)
                a->events.failedToPresent(AdError{1, why});
        });
    };
    if (!ad || ad->destroyed || ad->shown || !ad->loaded) {
        fail("the ad is not ready");
        return;
    }
    if (clock_ >= ad->expiresAt) {
        fail("the ad expired");
        return;
    }
    if (screen_) {
        fail("another full-screen ad is showing");
        return;
    }
    if (NextShow(Network::Mobile, format) == ShowAnswer::PresentFail) {
        ad->shown = true; // a failed presentation spends the ad
        fail("presentation failed");
        return;
    }
    ad->onReward = std::move(onReward);
    OpenScreen(*ad);
}

// The ad on screen is only marked and its events cleared; its entry must stay until CloseScreen,
// which finds the mark and removes it. Any other ad goes at once, and events already posted for it
// find nothing to call.
void AdSimulator::DestroyFullScreen(AdObjectId id) {
    Record(Network::Mobile, "DestroyFullScreen", "ad=" + std::to_string(id));
    if (FullAd* ad = FindAd(id)) {
        ad->destroyed = true;
        ad->events = {};
        if (!(screen_ && screen_->ad == id))
            std::erase_if(ads_, [id](const FullAd& a) { return a.id == id; });
    }
}

// --- VideoAdsPort ------------------------------------------------------------------------------------------------

void AdSimulator::Initialize(const std::string& gameId, bool testMode, const VideoAdsPrivacy& privacy,
                             std::weak_ptr<VideoAdsListener> listener) {
    NetState& net = nets_[N(Network::Video)];
    // Stored on repeated calls too, so later requests are recorded with the newest privacy
    // settings although the network starts only once.
    videoPrivacy_ = privacy;
    Record(Network::Video, "Initialize",
           "gameId=" + gameId + " testMode=" + (testMode ? "1" : "0") + " childDirected=" +
               (privacy.childDirected ? "1" : "0") + " nonBehavioral=" + (privacy.nonBehavioral ? "1" : "0"));
    if (net.initStarted)
        return;
    StartUp(Network::Video, "initializationComplete", [listener](bool ok) {
        if (auto l = listener.lock()) {
            if (ok)
                l->OnInitializationComplete();
            else
                l->OnInitializationFailed(1, "simulated initialisation failure");
        }
    });
}

// Here the start is checked before the connection, so a network that has not started reports that
// even when offline. As with the mobile network, neither error uses up a scripted answer.
void AdSimulator::Load(const std::string& placement, std::weak_ptr<VideoAdsListener> listener) {
    Format format = VideoPlacementFormat(placement);
    RecordRequest(Network::Video, format, "Load", "placement=" + placement, nullptr);
    if (!nets_[N(Network::Video)].initDone) {
        Post(0.1, Network::Video, "failedToLoad", "placement=" + placement + " NOT_INITIALIZED", [listener, placement] {
            if (auto l = listener.lock())
                l->OnFailedToLoad(placement, 0, "not initialised");
        });
        return;
    }
    if (Offline()) {
        Post(0.1, Network::Video, "failedToLoad", "placement=" + placement + " INTERNAL_ERROR", [listener, placement] {
            if (auto l = listener.lock())
                l->OnFailedToLoad(placement, kVideoNoConnection, "Network error: no internet connection");
        });
        return;
    }
    Answer(Network::Video, format, [this, format, placement, listener](const LoadAnswer& l) {
        bool fill = l.kind == LoadAnswer::Kind::Fill;
        Post(l.delay, Network::Video, fill ? "adLoaded" : "failedToLoad", "placement=" + placement,
             [this, format, placement, listener, l, fill] {
                 if (fill) {
                     FullAd ad;
                     ad.id = nextId_++;
                     ad.network = Network::Video;
                     ad.format = format;
                     ad.unit = placement;
                     ad.loaded = true;
                     ad.listener = listener;
                     ad.expiresAt = clock_ + nets_[N(Network::Video)].ttl[F(format)];
                     // The ad is kept even if the listener has gone. A second fill for the same
                     // placement adds another ad and does not replace the first.
                     ads_.push_back(std::move(ad));
                 }
                 if (auto li = listener.lock()) {
                     if (fill)
                         li->OnAdLoaded(placement);
                     else
                         li->OnFailedToLoad(placement, l.kind == LoadAnswer::Kind::NoFill ? kNoFillCode : l.code,
                                            l.kind == LoadAnswer::Kind::NoFill ? "no fill" : "request failed");
                 }
             });
    });
}

// An unknown, spent or expired placement gives NOT_READY. As in ShowFullScreen, the scripted
// answer is asked last, and a failed presentation spends the ad.
void AdSimulator::Show(const std::string& placement, std::weak_ptr<VideoAdsListener> listener) {
    Format format = VideoPlacementFormat(placement);
    Record(Network::Video, "Show", "placement=" + placement);
    auto fail = [this, listener, placement](const char* why) {
        Post(0, Network::Video, "showFailure", "placement=" + placement + " " + why, [listener, placement, why] {
            if (auto l = listener.lock())
                l->OnShowFailure(placement, 1, why);
        });
    };
    FullAd* ad = FindVideoAd(placement, true);
    if (!ad) {
        fail("NOT_READY");
        return;
    }
    if (screen_) {
        fail("ALREADY_SHOWING");
        return;
    }
    if (NextShow(Network::Video, format) == ShowAnswer::PresentFail) {
        ad->destroyed = true;
        fail("VIDEO_PLAYER_ERROR");
        return;
    }
    // The listener given to this show replaces the one from the load, so start and completion go
    // to the caller of Show.
    ad->listener = listener;
    OpenScreen(*ad);
}

// --- lookups ---------------------------------------------------------------------------------------------------

AdSimulator::View* AdSimulator::FindView(AdObjectId id) {
    for (auto& v : views_)
        if (v.state.id == id)
            return &v;
    return nullptr;
}

AdSimulator::FullAd* AdSimulator::FindAd(AdObjectId id) {
    for (auto& a : ads_)
        if (a.id == id)
            return &a;
    return nullptr;
}

// Finds the oldest unspent ad of the placement; with loadedOnly it must also be unexpired. The
// call removes spent entries first, so pointers into ads_ obtained earlier must not be used after
// it.
AdSimulator::FullAd* AdSimulator::FindVideoAd(std::string_view placement, bool loadedOnly) {
    // spent video ads go once they are off screen
    std::erase_if(ads_, [this](const FullAd& a) {
        return a.network == Network::Video && a.destroyed && !(screen_ && screen_->ad == a.id);
    });
    for (auto& a : ads_)
        if (a.network == Network::Video && a.unit == placement && !a.shown && !a.destroyed &&
            (!loadedOnly || (a.loaded && clock_ < a.expiresAt)))
            return &a;
    return nullptr;
}

} // namespace engine
