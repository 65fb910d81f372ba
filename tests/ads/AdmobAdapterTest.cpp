// The AdMob adapter over the simulated mobile network.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/adapters/AdmobAdsController.h"
#include "ads/adapters/UnityAdsController.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

using namespace OrvaneStudio;
using engine::AdSimulator;
using Sim = engine::AdSimulator;
using Kind = Sim::LoadAnswer::Kind;

namespace {

// With a delay of 0 the answer still waits for the next frame, so tests that check request times
// pass 0 to keep the answer's own delay out of the sums.
Sim::LoadAnswer Answer(Kind kind, double delay = 0.1) {
    Sim::LoadAnswer a;
    a.kind = kind;
    a.delay = delay;
    return a;
}

// Starts from a mobile network where every format fills, so a test scripts just the answers that
// differ. Answers queued with ScriptLoad are used up first, in order, and then the standing fill
// set here takes over again.
struct AdmobFixture : ::testing::Test {
    AdmobFixture() {
        for (int f = 0; f < Sim::kFormats; ++f)
            e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format(f), Answer(Kind::Fill));
    }
    /// Starts the adapter with its SDK and lets the first loads come in.
    void Start(double settle = 1.0) {
        // The first request goes out about 0.2 s after Init and its fill takes 0.1 s more, so the
        // default second leaves the first interstitial ready to show. Rewarded videos are not part
        // of this start and need a LoadRewardedVideo or ShowRewardedVideo call.
        admob.Init();
        e.RunFor(settle);
    }
    /// Ad-clock times of the requests of one format.
    std::vector<double> RequestTimes(Sim::Format format) const { return TimesOf(e, format); }
    // Static and given the engine, because the retry test builds an engine of its own for each
    // case. The call list also holds entries that are no requests, such as
    // SetRequestConfiguration, so isRequest has to be checked besides the format.
    static std::vector<double> TimesOf(const engine::Engine& engine, Sim::Format format) {
        std::vector<double> t;
        for (const auto& c : engine.ads.Calls())
            if (c.isRequest && c.format == format)
                t.push_back(c.clock);
        return t;
    }
    // Declared before the adapter, so the engine is built first and destroyed last. The adapter
    // takes no engine in its constructor, so keep this order.
    engine::Engine e;
    AdmobAdsController admob;
};

/// Times match within a few frames (an answer and a retry each wait for the next frame).
void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    // A failed ASSERT leaves just this helper, not the calling test. It must come first, since the
    // loop below indexes both lists by the length of one.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.1) << what << ", request " << i;
}

} // namespace

TEST_F(AdmobFixture, RetryTimingOfFailedLoads) {
    struct Case {
        const char* what;
        bool retry;
        int count;
        float interval;
        std::vector<Kind> answers; ///< then fills
        std::vector<double> requests;
    };
    // The count is of retries, not requests. With count 3 and interval 2 the first request at 0.2
    // is followed by 2.2, 4.2 and 6.2, four in all. The fourth failure finds the count used up; a
    // wrong fifth request would get a fill and show up as an extra time near 8.2.
    const Case cases[] = {
        {"three failures 2 s apart, then none",
         true,
         3,
         2.0f,
         {Kind::NoFill, Kind::NoFill, Kind::NoFill, Kind::NoFill},
         {0.2, 2.2, 4.2, 6.2}},
        {"an empty answer counts as a failure", true, 2, 1.0f, {Kind::Empty, Kind::Error}, {0.2, 1.2, 2.2}},
        {"retry off: one request, as shipped before", false, 3, 2.0f, {Kind::NoFill}, {0.2}},
        {"a fill ends the run", true, 3, 2.0f, {Kind::NoFill}, {0.2, 2.2}},
    };
    for (const Case& c : cases) {
        // A new engine and adapter for each case put the ad clock back to zero and drop answers
        // that the case before left in the queue.
        engine::Engine engine;
        AdmobAdsController adapter;
        adapter.recheckAfterLoadFailed = c.retry;
        adapter.maxRecheckCount = c.count;
        adapter.recheckInterval = c.interval;
        // Init by itself leads to an interstitial and an app open request, so both get a standing
        // fill here. The fixture's scripts belong to its own engine and do not reach this one.
        engine.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(Kind::Fill, 0));
        engine.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::AppOpen, Answer(Kind::Fill, 0));
        for (Kind k : c.answers)
            engine.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(k, 0));
        adapter.Init();
        // Runs well past the last expected request, 6.2 s plus another 2 s interval, so that a
        // retry too many would be recorded and break the size check.
        engine.RunFor(15);
        ExpectTimes(TimesOf(engine, Sim::Format::Interstitial), c.requests, c.what);
    }
}

// With two retries allowed, the failures at 0.2 and 1.2 use up the count and the fill comes at
// 2.2. The ad is shown at 3.0 and closes at 4.5, and the reload then fails at 4.5, 5.5 and 6.5.
// Had the fill not reset the count, the request at 4.5 would be the last one.
TEST_F(AdmobFixture, ASuccessStartsTheRetryCountAgain) {
    admob.recheckAfterLoadFailed = true;
    admob.maxRecheckCount = 2;
    admob.recheckInterval = 1.0f;
    e.ads.closeDelay = 1.0;
    for (Kind k : {Kind::NoFill, Kind::NoFill, Kind::Fill, Kind::NoFill, Kind::NoFill, Kind::NoFill})
        e.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(k, 0));
    Start(3.0); // failed at 0.2 and 1.2, filled at 2.2
    ASSERT_TRUE(admob.IsInterstitialLoaded());
    admob.ShowInterstitial();
    e.RunFor(10); // closes itself 1.5 s later; the reload fails and is retried twice more
    ExpectTimes(RequestTimes(Sim::Format::Interstitial), {0.2, 1.2, 2.2, 4.5, 5.5, 6.5}, "after a success");
}

// An ad that fails to present is spent, so the adapter must request another without being asked:
// one request from the start plus one after the failure makes two.
TEST_F(AdmobFixture, AFailedPresentationLoadsAFreshAd) {
    Start();
    ASSERT_TRUE(admob.IsInterstitialLoaded());
    e.ads.ScriptShow(Sim::Network::Mobile, Sim::Format::Interstitial, Sim::ShowAnswer::PresentFail);
    // Capturing starts after the first load, so that the front line is the one the failed show
    // writes. The adapter reports a failed presentation with the same "Failed to load" wording as
    // a failed load.
    engine::LogCapture log;
    admob.ShowInterstitial();
    EXPECT_FALSE(e.ads.FullScreenUp());
    e.RunFor(0.5);
    EXPECT_EQ(RequestTimes(Sim::Format::Interstitial).size(), 2u);
    EXPECT_TRUE(admob.IsInterstitialLoaded()) << "a showable ad again";
    EXPECT_EQ(log.Lines().front(), "Interstitial Failed to load: code 1: presentation failed");

    // the same for rewarded videos
    admob.LoadRewardedVideo();
    // Lets the requested video arrive first, since a show with nothing loaded would start a load
    // instead of reaching the scripted presentation failure.
    e.RunFor(0.5);
    e.ads.ScriptShow(Sim::Network::Mobile, Sim::Format::Rewarded, Sim::ShowAnswer::PresentFail);
    admob.ShowRewardedVideo([] {});
    e.RunFor(0.5);
    EXPECT_EQ(RequestTimes(Sim::Format::Rewarded).size(), 2u);
    EXPECT_TRUE(admob.IsRewardedVideoLoaded());
}

// Covers a load request that arrives while an interstitial is on screen. It must neither destroy
// the ad nor send a request, so the count stays at 1 until the close event raises it to 2.
TEST_F(AdmobFixture, TheAdOnScreenIsNeverDestroyedByALoadAndItsCloseLoadsTheNext) {
    Start();
    admob.ShowInterstitial();
    // One frame is enough to bring the ad up and far too short for it to close itself, so the load
    // below really meets an ad on screen.
    e.Frame(engine::kFixedStep);
    ASSERT_TRUE(e.ads.FullScreenUp());
    admob.LoadInterstitial(); // the manager asks while the ad is up
    EXPECT_EQ(e.ads.CountCalls("DestroyFullScreen"), 0);
    EXPECT_EQ(RequestTimes(Sim::Format::Interstitial).size(), 1u);
    engine::LogCapture log;
    e.RunFor(4);
    EXPECT_FALSE(e.ads.FullScreenUp());
    EXPECT_TRUE(log.Contains("Interstitial Closed event received."));
    EXPECT_EQ(RequestTimes(Sim::Format::Interstitial).size(), 2u);
    EXPECT_TRUE(admob.IsInterstitialLoaded());
}

// The SDK needs 2 s to start here. At 1.0 s no load call may have been made, and at 3.0 s each
// format must have exactly one request: banner, rectangle and rewarded from the kept calls,
// interstitial and app open from the start itself.
TEST_F(AdmobFixture, AsksBeforeTheSdkStartedAreKeptAndMadeOnceItHas) {
    e.ads.ScriptInit(Sim::Network::Mobile, {Sim::InitAnswer::Kind::Success, 2.0});
    admob.Init();
    admob.LoadRewardedVideo();
    admob.ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Bottom, false);
    admob.ShowMREC(AdPosition::Top);
    e.RunFor(1.0);
    EXPECT_EQ(e.ads.CountCalls("LoadBanner") + e.ads.CountCalls("LoadFullScreen"), 0);
    e.RunFor(2.0);
    for (auto f : {Sim::Format::Banner, Sim::Format::Mrec, Sim::Format::Interstitial, Sim::Format::Rewarded,
                   Sim::Format::AppOpen})
        EXPECT_EQ(RequestTimes(f).size(), 1u) << Sim::FormatName(f);
    // The two views are the banner and the rectangle. They become visible without a second show
    // call, so the wish to show is kept along with the load.
    EXPECT_EQ(e.ads.VisibleViewCount(), 2);
    EXPECT_TRUE(admob.IsRewardedVideoLoaded());
}

// Walks the whole call list instead of single formats, so a request added to either adapter later
// is checked too. Both adapters run on one engine and are told apart by the network of the call.
TEST_F(AdmobFixture, EveryRequestOfEveryFormatIsChildDirected) {
    UnityAdsController unity;
    e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Interstitial, Answer(Kind::Fill));
    e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Rewarded, Answer(Kind::Fill));
    Start();
    unity.Init();
    e.RunFor(1.0);
    admob.ShowBanner(0, BannerAdSize::AdaptiveBanner, AdPosition::Bottom, true);
    admob.ShowMREC(AdPosition::Top);
    admob.LoadRewardedVideo();
    unity.LoadRewardedVideo();
    e.RunFor(1.0);
    // Counted per format because the loop alone would pass if a format had sent no request at all.
    int formats[Sim::kFormats] = {};
    int video = 0;
    for (const auto& c : e.ads.Calls()) {
        if (!c.isRequest)
            continue;
        // The two networks carry the flags differently: a video request has them in its own
        // privacy data, while a mobile request is checked for the configuration in force and for
        // the "npa" extra.
        if (c.network == Sim::Network::Video) {
            ++video;
            EXPECT_TRUE(c.privacy.childDirected && c.privacy.nonBehavioral) << c.name << " " << c.args;
            continue;
        }
        ++formats[int(c.format)];
        EXPECT_EQ(c.config, AdmobAdsController::ChildDirectedConfiguration()) << c.name << " " << c.args;
        EXPECT_TRUE(c.config.tagForChildDirectedTreatment && c.config.tagForUnderAgeOfConsent &&
                    c.config.maxAdContentRating == "G" && !c.config.sendAdvertisingId);
        EXPECT_EQ(c.request.extras.count("npa"), 1u) << c.name << " " << c.args;
    }
    for (int f = 0; f < Sim::kFormats; ++f)
        EXPECT_GE(formats[f], 1) << Sim::FormatName(Sim::Format(f));
    EXPECT_GE(video, 2);
    // set once, before the SDK started
    EXPECT_EQ(e.ads.CountCalls("SetRequestConfiguration"), 1);
    EXPECT_EQ(e.ads.Calls().front().name, "SetRequestConfiguration");
}

TEST_F(AdmobFixture, BannerSizesPositionsAndTheCollapsibleExtra) {
    Start();
    struct Case {
        int id;
        BannerAdSize size;
        AdPosition position;
        bool collapsible;
        engine::AdSizeDp dp;
        engine::AdViewPosition code;
        const char* extra; ///< null: none
    };
    // The extra follows the edge the banner sits on: BottomLeft gives "bottom" and TopRight gives
    // "top", and without the collapsible flag the key is absent. LargeBanner maps to the medium
    // rectangle. In the last case 9 names no size or position, and the adapter falls back to the
    // standard banner at the top.
    const Case cases[] = {
        {0, BannerAdSize::LargeBanner, AdPosition::BottomLeft, true, engine::AdSizeDp::MediumRectangle(),
         engine::AdViewPosition::BottomLeft, "bottom"},
        {1, BannerAdSize::AdaptiveBanner, AdPosition::TopRight, true, engine::AdSizeDp::AnchoredAdaptive(),
         engine::AdViewPosition::TopRight, "top"},
        {2, BannerAdSize::StandardBanner, AdPosition::Top, false, engine::AdSizeDp::Standard(),
         engine::AdViewPosition::Top, nullptr},
        {3, BannerAdSize(9), AdPosition(9), false, engine::AdSizeDp::Standard(), engine::AdViewPosition::Top, nullptr},
    };
    for (const Case& c : cases) {
        // Clears the calls so that the loop below sees just the request of this placement, not
        // those of the cases before it.
        e.ads.ClearCalls();
        admob.ShowBanner(c.id, c.size, c.position, c.collapsible);
        e.RunFor(0.3);
        const engine::AdSimulator::ViewState& v = e.ads.ViewAt(e.ads.ViewCount() - 1);
        EXPECT_EQ(v.size, c.dp) << c.id;
        EXPECT_EQ(v.position, c.code) << c.id;
        for (const auto& call : e.ads.Calls())
            if (call.name == "LoadBanner") {
                EXPECT_EQ(call.request.extras.count("collapsible"), c.extra ? 1u : 0u) << c.id;
                if (c.extra) {
                    EXPECT_EQ(call.request.extras.at("collapsible"), c.extra);
                }
            }
    }
    EXPECT_EQ(e.ads.VisibleViewCount(), 4) << "one banner per placement";
    // a second show of a placement replaces its banner; a view replaced while loading never shows
    engine::LogCapture log;
    // Two shows with no frame between them, so the first view is still loading when the second
    // replaces it. Its id is kept to prove that the view is gone, and a single "Loaded" line
    // proves that its late answer was dropped.
    admob.ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Bottom, false);
    engine::AdObjectId replaced = e.ads.ViewAt(e.ads.ViewCount() - 1).id;
    admob.ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Bottom, false);
    e.RunFor(0.3);
    EXPECT_EQ(e.ads.VisibleViewCount(), 4);
    EXPECT_EQ(e.ads.FindViewState(replaced), nullptr);
    int loaded = 0;
    for (const auto& l : log.Lines())
        loaded += l == "Banner Loaded event received.";
    EXPECT_EQ(loaded, 1);
}

// Test mode overwrites the identifiers, even one set by hand, by the time Start returns. The
// second half shows that a rectangle's position is fixed when its view is made: asking for Top
// while the Bottom view exists changes nothing, and Top takes hold after DestroyMREC.
TEST_F(AdmobFixture, TestUnitsAndTheRectangleStaysWhereItWasMade) {
    admob.isTestMode = true;
    admob.interstitialId = "real";
    Start();
    EXPECT_EQ(admob.interstitialId, AdmobAdsController::kTestInterstitialUnit);
    EXPECT_EQ(admob.bannerId, AdmobAdsController::kTestBannerUnit);
    EXPECT_EQ(admob.mrecId, AdmobAdsController::kTestMrecUnit);
    admob.ShowMREC(AdPosition::Bottom);
    e.RunFor(0.3);
    admob.ShowMREC(AdPosition::Top);
    e.RunFor(0.3);
    ASSERT_EQ(e.ads.ViewCount(), 1);
    EXPECT_EQ(e.ads.ViewAt(0).position, engine::AdViewPosition::Bottom);
    admob.DestroyMREC();
    admob.ShowMREC(AdPosition::Top);
    e.RunFor(0.3);
    ASSERT_EQ(e.ads.ViewCount(), 1);
    EXPECT_EQ(e.ads.ViewAt(0).position, engine::AdViewPosition::Top);
}

// The first callback comes with a show that had no ad and must be dropped, not saved for the next
// video. If it were kept, the count after the first full video would be 2 instead of 1.
TEST_F(AdmobFixture, RewardOncePerShowSkipGivesNothingNoFillShowsNothing) {
    Start();
    int rewards = 0;
    admob.ShowRewardedVideo([&] { ++rewards; }); // nothing loaded yet: a load starts, nothing shows
    EXPECT_FALSE(e.ads.FullScreenUp());
    e.RunFor(0.5);
    ASSERT_TRUE(admob.IsRewardedVideoLoaded());
    admob.ShowRewardedVideo([&] { ++rewards; });
    e.RunFor(e.ads.videoLength + 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(e.ads.FullScreenUp());
    e.RunFor(0.5); // the close loaded the next
    ASSERT_TRUE(admob.IsRewardedVideoLoaded());
    admob.ShowRewardedVideo([&] { ++rewards; });
    e.RunFor(e.ads.closeDelay + 0.1);
    e.ads.CloseFullScreen(); // skipped
    // Runs on for a full video length after the skip, so that a reward still waiting on a timer
    // would be caught.
    e.RunFor(e.ads.videoLength);
    EXPECT_EQ(rewards, 1);
}
