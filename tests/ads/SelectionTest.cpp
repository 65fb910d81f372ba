// Interstitial and rewarded selection through the manager, over the real adapters and the simulated networks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/ads/AdsTestSupport.h"

using namespace OrvaneStudio;
using frosting_test::AdsWorld;
using Sim = engine::AdSimulator;
using Kind = Sim::LoadAnswer::Kind;
using IN = InterstitialAdNetwork;
using RN = RewardedVideoAdNetwork;

namespace {

// The fixed 0.1 s delay keeps each scripted answer well inside the seconds a test runs between its
// steps, so a load has been filled or refused by the time the next show is made.
Sim::LoadAnswer Answer(Kind kind) {
    Sim::LoadAnswer a;
    a.kind = kind;
    a.delay = 0.1;
    return a;
}

/// The selection lines of a log, short: "shown Admob", "failover Unity", "notready Unity", "missing Applovin",
/// "error Admob".
std::vector<std::string> Trace(const std::vector<std::string>& lines) {
    // The result keeps the order of the log, and lines that match none of the patterns are
    // dropped. Tests can therefore compare the whole vector and catch an extra or misplaced
    // selection line.
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // An unregistered network matches neither adapter name and leaves this empty, which is why
        // the "missing" branch cuts the name out of the line itself.
        std::string net = l.find("AdmobAdsController") != std::string::npos   ? "Admob"
                          : l.find("UnityAdsController") != std::string::npos ? "Unity"
                                                                              : "";
        // The failover check comes first, so a line that also carried the success text would still
        // count as a failover. In the "missing" branch, 12 is the length of "<color=blue>": with
        // that tag at 20 and "</color> at" at 40, the cut starts at 32 and takes 8 characters,
        // "Applovin".
        if (l.find("Showing failover") != std::string::npos)
            out.push_back("failover " + net);
        else if (l.find("SUCCESS:</b></color> Showing") != std::string::npos)
            out.push_back("shown " + net);
        else if (l.find("Couldn't load") != std::string::npos)
            out.push_back("notready " + net);
        else if (l.find("Couldn't find") != std::string::npos)
            out.push_back("missing " +
                          l.substr(l.find("<color=blue>") + 12, l.find("</color> at") - l.find("<color=blue>") - 12));
        else if (l.find("Exception Occured during showing") != std::string::npos)
            out.push_back("error " + net);
    }
    return out;
}

/// A manager with both adapters registered and started over the simulated networks, each network filling
/// interstitials and rewarded videos or not as asked.
struct Selection {
    AdsWorld w;
    // Counts raised events rather than log lines, so a test can check that the log and the event
    // agree.
    int interstitialShown = 0;
    uint64_t shownId = 0;

    Selection(bool admobFills, bool unityFills) {
        w.ads->stopShowingAds = true; // no start-up of its own: the steps are driven here
        w.engine.RunFor(0.1);
        w.ads->stopShowingAds = false;
        // Both formats are scripted before the networks start, because the first loads already
        // take these answers.
        for (auto f : {Sim::Format::Interstitial, Sim::Format::Rewarded}) {
            w.engine.ads.ScriptAlways(Sim::Network::Mobile, f, Answer(admobFills ? Kind::Fill : Kind::NoFill));
            w.engine.ads.ScriptAlways(Sim::Network::Video, f, Answer(unityFills ? Kind::Fill : Kind::NoFill));
        }
        // The shipped placement lists AdMob alone, so Unity is added here to give the tests two
        // entries to choose between. Tests that need another order overwrite these fields
        // afterwards.
        w.ads->placements[0].interstitialAdSequence = {IN::Admob, IN::Unity};
        w.ads->placements[0].failOverInterstitialAd = IN::Unity;
        // The order matters: the adapters must be registered before identifiers can be handed to
        // them, and must have their identifiers before the routine starts them.
        OrvaneAdsTestPeer::CacheAllAdNetworks(*w.ads);
        OrvaneAdsTestPeer::AssignIds(*w.ads);
        w.ads->StartRoutine(OrvaneAdsTestPeer::InitializeAdNetworks(*w.ads));
        w.ads->LoadRewardedVideo();
        // Two seconds cover the start-up routine and the 0.1 s load answers, so tests begin with
        // the networks settled.
        w.engine.RunFor(2.0);
        shownId = OrvaneAds::OnInterstitialAdShown.Add([this] { ++interstitialShown; });
    }
    // The event is static and outlives this object, while the handler captures this. Without the
    // removal, a later test's show would call into a destroyed Selection.
    ~Selection() { OrvaneAds::OnInterstitialAdShown.Remove(shownId); }
    /// Shows, returns the trace of its lines, and lets the ad close and the networks reload.
    std::vector<std::string> ShowInterstitial(int index = 0) {
        // The trace is taken before the engine runs on, so it holds what the call itself logged
        // and nothing from the closing ad or the reloads.
        engine::LogCapture log;
        w.ads->ShowInterstitial(index);
        auto t = Trace(log.Lines());
        w.engine.RunFor(5.0);
        return t;
    }
    // Dereferenced without a check, so these are usable once the constructor has registered both
    // adapters. The adapter found by interstitial also serves rewarded videos, which the expiry
    // test relies on.
    AdNetworkBase& Admob() { return *OrvaneAdsTestPeer::FindInterstitial(*w.ads, IN::Admob); }
    AdNetworkBase& Unity() { return *OrvaneAdsTestPeer::FindInterstitial(*w.ads, IN::Unity); }
};

} // namespace

TEST(AdsSelection, PriorityAndFailoverTable) {
    struct Case {
        const char* what;
        bool admobFills, unityFills;
        std::vector<IN> sequence;
        IN failover;
        std::vector<std::string> trace;
        int shown; ///< OnInterstitialAdShown raised
    };
    // In the first row Unity has no fill and AdMob does, so the walk logs "notready Unity", then
    // "shown Admob", and stops there with one event raised.
    const Case cases[] = {
        {"first not ready, second shows",
         true,
         false,
         {IN::Unity, IN::Admob},
         IN::None,
         {"notready Unity", "shown Admob"},
         1},
        {"sequence fails, failover shows",
         false,
         true,
         {IN::Admob},
         IN::Unity,
         {"notready Admob", "failover Unity"},
         1},
        {"nothing ready: one line per entry, none for the failover",
         false,
         false,
         {IN::Admob, IN::Unity},
         IN::Unity,
         {"notready Admob", "notready Unity"},
         0},
        {"an unregistered network is named and skipped",
         true,
         false,
         {IN::Applovin, IN::Admob},
         IN::None,
         {"missing Applovin", "shown Admob"},
         1},
        {"empty sequence goes to the failover", true, true, {}, IN::Admob, {"failover Admob"}, 1},
    };
    for (const Case& c : cases) {
        // A fresh manager for each row keeps loaded ads and event counts from leaking into the
        // next. The sequence is replaced after start-up, since the show call reads it at that
        // moment.
        Selection s(c.admobFills, c.unityFills);
        s.w.ads->placements[0].interstitialAdSequence = c.sequence;
        s.w.ads->placements[0].failOverInterstitialAd = c.failover;
        EXPECT_EQ(s.ShowInterstitial(), c.trace) << c.what;
        EXPECT_EQ(s.interstitialShown, c.shown) << c.what;
    }
}

TEST(AdsSelection, RoundRobinAdvancesOnEveryCallAndTriesTheFailoverInTheSameCall) {
    Selection s(true, true);
    s.w.ads->adShowMechanism = AdShowMechanism::RoundRobin;
    std::vector<std::string> shown;
    std::vector<int> counter;
    for (int i = 0; i < 3; ++i) {
        auto t = s.ShowInterstitial();
        // The last line of a call is its outcome; any lines before it are entries that were passed
        // over.
        shown.push_back(t.empty() ? "" : t.back());
        counter.push_back(s.w.ads->roundRobinInterstitialAdIndex);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"shown Admob", "shown Unity", "shown Admob"}));
    // The counter holds the entry for the next call and wraps at the sequence length: with two
    // entries it goes from 0 to 1, back to 0, then to 1.
    EXPECT_EQ(counter, (std::vector<int>{1, 0, 1}));

    // the current entry (Unity) has nothing: the counter still moves and the failover serves at once
    Selection t(true, false);
    t.w.ads->adShowMechanism = AdShowMechanism::RoundRobin;
    t.w.ads->placements[0].failOverInterstitialAd = IN::Admob;
    // Starting at 1 makes Unity the current entry of {Admob, Unity}, and the move past it wraps to
    // 0.
    t.w.ads->roundRobinInterstitialAdIndex = 1;
    EXPECT_EQ(t.ShowInterstitial(), (std::vector<std::string>{"notready Unity", "failover Admob"}));
    EXPECT_EQ(t.w.ads->roundRobinInterstitialAdIndex, 0);
}

TEST(AdsSelection, OtherMechanismsOnlyTryTheFailoverAndAThrowEndsTheCall) {
    Selection s(true, true);
    // A value handled as neither priority nor round robin. AdMob is loaded and first in the
    // sequence, yet the sequence is skipped and the failover, Unity, serves.
    s.w.ads->adShowMechanism = AdShowMechanism(2);
    EXPECT_EQ(s.ShowInterstitial(), (std::vector<std::string>{"failover Unity"}));

    s.w.ads->adShowMechanism = AdShowMechanism::Priority;
    s.w.engine.ads.ScriptShow(Sim::Network::Mobile, Sim::Format::Interstitial, Sim::ShowAnswer::Throw);
    // the shown line is written before the adapter is called
    EXPECT_EQ(s.ShowInterstitial(), (std::vector<std::string>{"shown Admob", "error Admob"}))
        << "the failover is not tried";
    EXPECT_FALSE(s.w.engine.ads.FullScreenUp());
}

TEST(AdsSelection, AShowThatFindsNothingAsksThatNetworkToLoad) {
    Selection s(false, false);
    // Counts requests since the engine began, so the test takes a baseline and compares
    // differences.
    auto requests = [&](Sim::Network n) {
        int r = 0;
        for (const auto& c : s.w.engine.ads.Calls())
            r += c.isRequest && c.network == n && c.format == Sim::Format::Interstitial;
        return r;
    };
    int admob = requests(Sim::Network::Mobile), unity = requests(Sim::Network::Video);
    s.w.engine.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(Kind::Fill));
    // Two lines, one "notready" for each entry; the failover adds none. The counts below are read
    // after the five seconds that follow the show, so a repeated request in that time would show
    // up too.
    EXPECT_EQ(s.ShowInterstitial().size(), 2u);
    EXPECT_EQ(requests(Sim::Network::Mobile), admob + 1);
    EXPECT_EQ(requests(Sim::Network::Video), unity + 1);
    EXPECT_EQ(s.ShowInterstitial(), (std::vector<std::string>{"shown Admob"})) << "one failure is not for good";
}

TEST(AdsSelection, RewardsGoToTheSubscribersOfTheMomentOnceAndAlsoWhileAdsAreStopped) {
    Selection s(true, true);
    s.w.ads->stopShowingAds = true;
    int left = 0, stayed = 0;
    uint64_t leaving = OrvaneAds::OnRewardedVideoComplete.Add([&] { ++left; });
    s.w.ads->ShowRewardedVideo(0);
    ASSERT_TRUE(s.w.engine.ads.FullScreenUp()) << "rewarded videos show while ads are stopped";
    // Removing the handler while the video is on screen shows that subscribers are looked up when
    // the reward is given, not when the video starts.
    OrvaneAds::OnRewardedVideoComplete.Remove(leaving); // its screen went while the video played
    uint64_t staying = OrvaneAds::OnRewardedVideoComplete.Add([&] { ++stayed; });
    s.w.engine.RunFor(s.w.engine.ads.videoLength + 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(stayed, 1);
    // The handler refers to a local counter, so it has to leave the static event before the test
    // returns.
    OrvaneAds::OnRewardedVideoComplete.Remove(staying);

    // a caller's own callback, once; the video network's completion too
    int own = 0;
    s.w.ads->placements[0].rewardedVideoAdSequence = {RN::Unity};
    s.w.engine.RunFor(1.0);
    s.w.ads->ShowRewardedVideo(0, [&] { ++own; });
    ASSERT_TRUE(s.w.engine.ads.FullScreenUp());
    s.w.engine.RunFor(s.w.engine.ads.videoLength + 1);
    EXPECT_EQ(own, 1);
}

TEST(AdsSelection, LoadsAskedBeforeTheNetworksWereRegisteredArePassedOn) {
    // Selection is not used here because its constructor registers the adapters, and this test
    // needs a request made before that.
    AdsWorld w;
    w.ads->stopShowingAds = true;
    w.engine.RunFor(0.1);
    w.ads->stopShowingAds = false;
    w.ads->LoadRewardedVideo(); // the splash asks before any network is registered
    EXPECT_TRUE(w.ads->AdNetworks().empty());
    for (auto n : {Sim::Network::Mobile, Sim::Network::Video})
        w.engine.ads.ScriptAlways(n, Sim::Format::Rewarded, Answer(Kind::Fill));
    // Capturing begins before registration, so the counts below cover the passed-on request and
    // the repeated one together.
    engine::LogCapture log;
    OrvaneAdsTestPeer::CacheAllAdNetworks(*w.ads);
    OrvaneAdsTestPeer::AssignIds(*w.ads);
    w.ads->LoadRewardedVideo(); // asked again meanwhile (a late server reply hands on the splash's call)
    w.ads->StartRoutine(OrvaneAdsTestPeer::InitializeAdNetworks(*w.ads));
    w.engine.RunFor(2.0);
    auto lines = [&](const std::string& part) {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(lines("Loading Rewarded Network: OrvaneStudio.UnityAdsController"), 1);
    EXPECT_EQ(lines("Loading Unity Rewarded Ad"), 1) << "one request, one line";
    EXPECT_TRUE(OrvaneAdsTestPeer::FindRewarded(*w.ads, RN::Admob)->IsRewardedVideoLoaded());
    EXPECT_TRUE(OrvaneAdsTestPeer::FindRewarded(*w.ads, RN::Unity)->IsRewardedVideoLoaded());
    EXPECT_TRUE(w.ads->IsRewardedVideoLoaded(0));
}

TEST(AdsSelection, AnExpiredVideoNetworkAdIsNotPickedAndThePressShowsTheOtherNetworkAtOnce) {
    struct Case {
        const char* what;
        Sim::Format format;
        bool droppedEarly; ///< the network let it go before its hour was up: only the failed show tells
    };
    const Case cases[] = {
        {"interstitial held past its hour", Sim::Format::Interstitial, false},
        {"rewarded held past its hour", Sim::Format::Rewarded, false},
        {"interstitial dropped early", Sim::Format::Interstitial, true},
        {"rewarded dropped early", Sim::Format::Rewarded, true},
    };
    for (const Case& c : cases) {
        Selection s(true, true);
        auto& placement = s.w.ads->placements[0];
        // Unity is the whole sequence and AdMob the failover for both formats, so a stale Unity ad
        // leaves AdMob as the one network that can serve the press.
        placement.interstitialAdSequence = {IN::Unity};
        placement.failOverInterstitialAd = IN::Admob;
        placement.rewardedVideoAdSequence = {RN::Unity};
        placement.failOverRewardedAd = RN::Admob;
        const bool rewarded = c.format == Sim::Format::Rewarded;
        const AdFormat format = rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
        if (c.droppedEarly) {
            s.w.engine.ads.ExpireNow(Sim::Network::Video, c.format);
        } else {
            // the other network's ad keeps (its own rule), so it stands ready when the video network's is stale
            s.w.engine.ads.SetTimeToLive(Sim::Network::Mobile, c.format, 10 * 3600.0);
            s.Admob().LoadInterstitial();
            s.Admob().LoadRewardedVideo();
            s.w.engine.RunFor(1.0);
            s.w.engine.ads.AdvanceClock(4 * 3600.0);
            s.w.engine.RunFor(0.1);
            EXPECT_FALSE(s.w.ads->FormatState("Unity", format)->ready) << c.what << ": the inspector's lamp";
            EXPECT_TRUE(s.w.ads->FormatState("Admob", format)->ready) << c.what;
        }
        int rewards = 0;
        if (rewarded)
            s.w.ads->ShowRewardedVideo(0, [&] { ++rewards; });
        else
            s.w.ads->ShowInterstitial(0);
        s.w.engine.RunFor(0.1); // a dropped ad's failed show comes back a frame later
        ASSERT_TRUE(s.w.engine.ads.FullScreenUp()) << c.what << ": one press is enough";
        // The mobile network on screen means the failover served, without a second call to the
        // manager.
        EXPECT_EQ(s.w.engine.ads.OnScreen()->network, Sim::Network::Mobile) << c.what;
        // Long enough for the video to finish and for Unity's replacement, answered after 0.1 s,
        // to arrive.
        s.w.engine.RunFor(s.w.engine.ads.videoLength + 2.0);
        // The callback went in with a press that Unity could not serve, so one reward shows it was
        // carried over to AdMob and not called twice.
        EXPECT_EQ(rewards, rewarded ? 1 : 0) << c.what;
        EXPECT_TRUE(s.w.ads->FormatState("Unity", format)->ready) << c.what << ": a fresh one was loaded";
    }
}
