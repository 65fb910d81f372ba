// The Unity Ads adapter over the simulated video network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "ads/adapters/UnityAdsController.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

using namespace OrvaneStudio;
using Sim = engine::AdSimulator;

namespace {

// Both video formats fill after 0.1 s unless a test scripts another answer, so a run of half a
// second or more is enough for a load to arrive. The engine is declared before the adapter: it is
// built first and destroyed last, so it is there for the adapter's whole life.
struct UnityFixture : ::testing::Test {
    UnityFixture() {
        Sim::LoadAnswer fill;
        fill.delay = 0.1;
        e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Interstitial, fill);
        e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Rewarded, fill);
        unity.interstitialPlacementId = "Interstitial_Android";
        unity.rewardedVideoPlacementId = "Rewarded_Android";
    }
    // Counts recorded Load calls whose argument text is exactly "placement=" plus the id; the
    // comparison adds 1 or 0 per call.
    int Loads(const char* placement) const {
        int n = 0;
        for (const auto& c : e.ads.Calls())
            n += c.name == "Load" && c.args == std::string("placement=") + placement;
        return n;
    }
    engine::Engine e;
    UnityAdsController unity;
};

} // namespace

TEST_F(UnityFixture, StartLoadsOneInterstitialAndKeepsARewardedAskedBeforeIt) {
    unity.Init();
    unity.LoadRewardedVideo(); // before the SDK has started
    // No time has run yet, so the request must be held back here and sent once the start is done,
    // not dropped.
    EXPECT_EQ(Loads("Rewarded_Android"), 0);
    e.RunFor(1.0);
    EXPECT_EQ(Loads("Interstitial_Android"), 1);
    EXPECT_EQ(Loads("Rewarded_Android"), 1);
    EXPECT_TRUE(unity.IsInterstitialLoaded());
    EXPECT_TRUE(unity.IsRewardedVideoLoaded());
}

TEST_F(UnityFixture, CompletedVideoRewardsOnceSkippedNoneAndBothLoadTheNext) {
    unity.Init();
    unity.LoadRewardedVideo();
    e.RunFor(1.0);
    int rewards = 0;
    unity.ShowRewardedVideo([&] { ++rewards; });
    EXPECT_FALSE(unity.IsRewardedVideoLoaded());
    // The extra second covers the close and the 0.1 s fill of the follow-up load: load 1 was asked
    // for, load 2 follows the show.
    e.RunFor(e.ads.videoLength + 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Loads("Rewarded_Android"), 2);
    e.RunFor(0.5);
    unity.ShowRewardedVideo([&] { ++rewards; });
    // Closing just past closeDelay ends the video before its reward, so the count stays at 1 while
    // load 3 still goes out.
    e.RunFor(e.ads.closeDelay + 0.1);
    e.ads.CloseFullScreen(); // skipped
    e.RunFor(1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Loads("Rewarded_Android"), 3);
}

TEST_F(UnityFixture, InterstitialShowWithNothingLoadedAsksForOneAndOtherPlacementsAreIgnored) {
    Sim::LoadAnswer none;
    none.kind = Sim::LoadAnswer::Kind::NoFill;
    none.delay = 0.1;
    // ScriptLoad overrides the standing fill for one load: the first finds nothing, and the one
    // that ShowInterstitial asks for fills again.
    e.ads.ScriptLoad(Sim::Network::Video, Sim::Format::Interstitial, none);
    unity.Init();
    e.RunFor(1.0);
    ASSERT_FALSE(unity.IsInterstitialLoaded());
    engine::LogCapture log;
    unity.ShowInterstitial();
    EXPECT_FALSE(e.ads.FullScreenUp());
    e.RunFor(0.5);
    EXPECT_EQ(Loads("Interstitial_Android"), 2);
    EXPECT_TRUE(unity.IsInterstitialLoaded());
    // The callbacks are called by hand with a foreign id. A handler that did not compare ids would
    // lose the ready interstitial or mark a rewarded video as loaded.
    unity.OnAdLoaded("Somewhere_Else");
    unity.OnFailedToLoad("Somewhere_Else", 3, "no fill");
    EXPECT_TRUE(unity.IsInterstitialLoaded());
    EXPECT_FALSE(unity.IsRewardedVideoLoaded());
    EXPECT_THROW(unity.ShowMREC(AdPosition::Top), std::logic_error);
}

namespace {

/// One way through the video adapter: what is set up, what the game does, and what must come of it.
struct VideoCase {
    // Shown when the case fails and also turned into the test name, so its letters and digits must
    // differ from every other case's.
    const char* what;
    std::function<void(UnityFixture&)> play;
    int interstitialLoads, rewardedLoads, rewards;
    bool interstitialReady, rewardedReady;
    const char* line; ///< a log line that must appear (part of it), or null
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in VideoCase's namespace;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.what;
}

class UnityCases : public UnityFixture, public ::testing::WithParamInterface<VideoCase> {};

Sim::LoadAnswer Answer(Sim::LoadAnswer::Kind kind) {
    Sim::LoadAnswer a;
    a.kind = kind;
    a.delay = 0.1;
    return a;
}

/// Starts the adapter with a rewarded video asked for, and lets both arrive.
void StartWithBoth(UnityFixture& f) {
    f.unity.Init();
    f.unity.LoadRewardedVideo();
    f.e.RunFor(1.0);
}

/// Shows the rewarded video and lets it run to its end (the headless network closes it after the reward).
void WatchVideo(UnityFixture& f, std::function<void()> reward) {
    f.unity.ShowRewardedVideo(std::move(reward));
    f.e.RunFor(f.e.ads.videoLength + 1.0);
}

// A global, so that the captureless reward lambdas can count; Behaves zeroes it before each case.
int gRewards = 0;

// After the steps come interstitial loads, rewarded loads, rewards, the two ready flags and the
// log text. For the completed video that is 1, 2, 1: Init loads an interstitial, the rewarded
// video is loaded on request and again after the show, and one reward is paid.
const VideoCase kVideoCases[] = {
    {"start: one interstitial load and no rewarded one", [](UnityFixture& f) { f.unity.Init(), f.e.RunFor(1.0); }, 1, 0,
     0, true, false, "UnityAds interstitial loaded!"},
    {"answers for another placement change nothing",
     [](UnityFixture& f) {
         f.unity.Init();
         f.e.RunFor(1.0);
         f.unity.OnAdLoaded("Rewarded_Elsewhere");
         f.unity.OnFailedToLoad("Interstitial_Elsewhere", 3, "no fill");
         f.unity.OnShowComplete("Interstitial_Elsewhere", engine::VideoShowCompletion::Completed);
     },
     1, 0, 0, true, false, nullptr},
    {"a completed video pays once and the next is asked for",
     [](UnityFixture& f) {
         StartWithBoth(f);
         WatchVideo(f, [] { ++gRewards; });
     },
     1, 2, 1, true, true, "UnityAds RewardedAd Finished Successfully"},
    {"a skipped video pays nothing and the next is asked for",
     [](UnityFixture& f) {
         StartWithBoth(f);
         f.unity.ShowRewardedVideo([] { ++gRewards; });
         f.e.RunFor(f.e.ads.closeDelay + 0.1);
         f.e.ads.CloseFullScreen();
         f.e.RunFor(1.0);
     },
     1, 2, 0, true, true, nullptr},
    {"an interstitial show with nothing loaded asks for one and shows nothing",
     [](UnityFixture& f) {
         f.e.ads.ScriptLoad(Sim::Network::Video, Sim::Format::Interstitial, Answer(Sim::LoadAnswer::Kind::NoFill));
         f.unity.Init();
         f.e.RunFor(1.0);
         f.unity.ShowInterstitial();
         EXPECT_FALSE(f.e.ads.FullScreenUp());
         f.e.RunFor(1.0);
     },
     2, 0, 0, true, false, "UnityAds Interstitial Failed to Load! Error: NO_FILL"},
    {"an empty interstitial placement id is refused, once, with a line",
     [](UnityFixture& f) {
         f.unity.interstitialPlacementId = "";
         f.unity.Init();
         f.e.RunFor(1.0);
         f.unity.ShowInterstitial();
         f.unity.LoadInterstitial();
         f.e.RunFor(1.0);
         // Counts Load calls for whatever placement, so no other id was tried either.
         EXPECT_EQ(f.e.ads.CountCalls("Load"), 0);
     },
     0, 0, 0, false, false, "interstitial placement id \"\" is empty"},
    {"a rewarded id repeating the interstitial's is refused; interstitials go on",
     [](UnityFixture& f) {
         // Both ids are now the same, so a count by id cannot separate the formats; Behaves leaves
         // out the rewarded count for this case.
         f.unity.rewardedVideoPlacementId = f.unity.interstitialPlacementId;
         StartWithBoth(f);
         f.unity.ShowRewardedVideo([] { ++gRewards; });
         f.e.RunFor(1.0);
         EXPECT_FALSE(f.e.ads.FullScreenUp());
     },
     1, 0, 0, true, false, "repeats the interstitial placement id"},
    {"a failed show loads a fresh ad, and the next show works",
     [](UnityFixture& f) {
         f.e.ads.ScriptShow(Sim::Network::Video, Sim::Format::Interstitial, Sim::ShowAnswer::PresentFail);
         f.unity.Init();
         f.e.RunFor(1.0);
         f.unity.ShowInterstitial();
         f.e.RunFor(1.0);
         ASSERT_TRUE(f.unity.IsInterstitialLoaded());
         f.unity.ShowInterstitial();
         EXPECT_TRUE(f.e.ads.FullScreenUp());
         // By the end three loads have gone out: at Init, after the failed show and after this
         // one.
         f.e.RunFor(f.e.ads.closeDelay + 1.0);
     },
     3, 0, 0, true, false, "UnityAds Show Failure. error="},
    {"one reward per show: a second completion and a later show without a callback pay nothing",
     [](UnityFixture& f) {
         StartWithBoth(f);
         WatchVideo(f, [] { ++gRewards; });
         // Three rewarded loads in all: the request and one after each of the two shows, so this
         // repeated completion adds neither a load nor a reward.
         f.unity.OnShowComplete("Rewarded_Android", engine::VideoShowCompletion::Completed);
         f.e.RunFor(1.0);
         f.unity.ShowRewardedVideo(); // the stored callback was paid: it is not paid again
         f.e.RunFor(f.e.ads.videoLength + 1.0);
     },
     1, 3, 1, true, true, nullptr},
    {"failed loads are tried again per the settings, three times in a row",
     [](UnityFixture& f) {
         f.unity.recheckAfterLoadFailed = true;
         f.unity.maxRecheckCount = 3;
         f.unity.recheckInterval = 0.5f;
         // NoFill has to stand for good here, or a retry would succeed. One load plus three
         // retries makes 4, about 1.9 s at 0.5 s waits and 0.1 s answers; the 5 s run would expose
         // a fifth.
         f.e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Interstitial, Answer(Sim::LoadAnswer::Kind::NoFill));
         f.unity.Init();
         f.e.RunFor(5.0);
     },
     4, 0, 0, false, false, "UnityAds Interstitial Failed to Load! Error: NO_FILL"},
};

} // namespace

TEST_P(UnityCases, Behaves) {
    const VideoCase& c = GetParam();
    gRewards = 0;
    // Has to exist before play runs, or the lines looked for below would be missed.
    engine::LogCapture log;
    c.play(*this);
    EXPECT_EQ(Loads(unity.interstitialPlacementId.c_str()), c.interstitialLoads);
    if (unity.rewardedVideoPlacementId != unity.interstitialPlacementId) {
        EXPECT_EQ(Loads(unity.rewardedVideoPlacementId.c_str()), c.rewardedLoads);
    }
    EXPECT_EQ(gRewards, c.rewards);
    EXPECT_EQ(unity.IsInterstitialLoaded(), c.interstitialReady);
    EXPECT_EQ(unity.IsRewardedVideoLoaded(), c.rewardedReady);
    if (c.line) {
        EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [&](const std::string& l) {
            return l.find(c.line) != std::string::npos;
        })) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(VideoAdapter, UnityCases, ::testing::ValuesIn(kVideoCases),
                         [](const ::testing::TestParamInfo<VideoCase>& i) {
                             // "a failed show loads..." -> "AFailedShowLoads..."
                             std::string name;
                             bool up = true;
                             for (const char* p = i.param.what; *p; ++p) {
                                 // The cast matters: isalnum and toupper are undefined for
                                 // negative char values.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) {
                                     name += up ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                     up = false;
                                 } else {
                                     // Other characters are dropped, since GoogleTest does not
                                     // take spaces or punctuation in these names, and the next
                                     // letter goes up: "interstitial's" becomes "InterstitialS".
                                     up = true;
                                 }
                             }
                             return name;
                         });
