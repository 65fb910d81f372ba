// The simulated ad networks and the ad layer's hold on presses, under the engine's frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdSimScript.h"
#include "engine/ads/AdSimulator.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"

using namespace engine;
using Sim = AdSimulator;
using Kind = Sim::LoadAnswer::Kind;

namespace {

// Fields other than the kind and delay keep their defaults, so a test that needs a certain error
// code sets it on the returned answer.
Sim::LoadAnswer Answer(Kind kind, double delay) {
    Sim::LoadAnswer a;
    a.kind = kind;
    a.delay = delay;
    return a;
}

/// Loads one interstitial and runs frames until it came; returns its id.
AdObjectId LoadedInterstitial(Engine& e, const std::string& unit = "unit") {
    // Stays 0 unless the callback hands over an ad, so a caller can tell a failed load by its 0.
    AdObjectId got = 0;
    e.ads.LoadFullScreen(FullScreenFormat::Interstitial, unit, {}, [&](AdObjectId ad, const auto&) { got = ad; });
    // Half a second outlasts the fixture's 0.1 s fill. The callback holds a reference to the local
    // above, so the answer has to arrive within this wait and not after the return.
    e.RunFor(0.5);
    return got;
}

// Gives each test its own engine, where the mobile network fills every interstitial and rewarded
// request after 0.1 s. A test lays single answers over these with ScriptLoad. Those are used up
// first, one per request, and then the standing answer applies again.
struct SimFixture : ::testing::Test {
    SimFixture() {
        e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(Kind::Fill, 0.1));
        e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Rewarded, Answer(Kind::Fill, 0.1));
        e.ads.Initialize([] {});
        // Lets the initialization finish, so a test body starts with the network ready for loads.
        e.RunFor(0.5);
    }
    Engine e;
};

} // namespace

// Three loads take the three queued answers in the order they are made: "slow" gets the fill at
// 0.3 s, "first" the no-fill at 0 and "second" the error at 0. The callbacks note the name
// whatever the outcome, so the list shows delivery order alone.
TEST_F(SimFixture, EventsComeOnlyAtTheFramesFixedPointInDueOrder) {
    std::vector<std::string> heard;
    e.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(Kind::Fill, 0.3));
    e.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(Kind::NoFill, 0.0));
    e.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(Kind::Error, 0.0));
    auto load = [&](const char* name) {
        e.ads.LoadFullScreen(FullScreenFormat::Interstitial, name, {},
                             [&heard, name](AdObjectId, const auto&) { heard.push_back(name); });
    };
    load("slow");
    load("first");
    load("second");
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    // One second makes all three answers overdue at once. The single frame below must then deliver
    // them sorted by due time (0, 0, 0.3) and not by the order of the calls.
    e.ads.AdvanceClock(1.0);
    EXPECT_TRUE(heard.empty()) << "moving the clock delivers nothing by itself";
    e.Frame(kFixedStep);
    // due order; the two due at once in the order they were asked
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "slow"}));
}

TEST_F(SimFixture, AnswersScriptedPerFormatHoldExpiryAndTimeToLive) {
    std::optional<AdError> error;
    // 99 means the callback has not run yet. Zero can't serve for that, because an empty answer
    // really does report ad 0 with no error.
    AdObjectId got = 99;
    auto load = [&](FullScreenFormat f) {
        got = 99;
        error.reset();
        // Writes to the test's own locals and not the lambda's, since a held request is answered
        // long after this call has returned.
        e.ads.LoadFullScreen(f, "u", {}, [&](AdObjectId ad, const std::optional<AdError>& err) {
            got = ad;
            error = err;
        });
    };
    // empty: neither ad nor error
    e.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Rewarded, Answer(Kind::Empty, 0));
    load(FullScreenFormat::Rewarded);
    e.RunFor(0.1);
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(error);
    // an error code; the interstitial script is not touched by the rewarded one
    auto err = Answer(Kind::Error, 0);
    err.code = 7;
    e.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Rewarded, err);
    load(FullScreenFormat::Rewarded);
    e.RunFor(0.1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 7);
    // held until released
    e.ads.ScriptLoad(Sim::Network::Mobile, Sim::Format::Interstitial, Answer(Kind::Hold, 0));
    load(FullScreenFormat::Interstitial);
    // Any scripted delay here would be long past after two seconds, so a marker still at 99 shows
    // that the request waits for Release and not for the clock.
    e.RunFor(2.0);
    EXPECT_EQ(got, 99u);
    EXPECT_TRUE(e.ads.Release(Sim::Network::Mobile, Sim::Format::Interstitial));
    e.RunFor(0.5);
    ASSERT_NE(got, 99u);
    EXPECT_TRUE(e.ads.CanShowAd(got));
    // The id stays the same, but the loaded ad behind it can no longer be shown. Code that keeps
    // an id therefore has to ask CanShowAd again right before showing.
    e.ads.ExpireNow(Sim::Network::Mobile, Sim::Format::Interstitial);
    EXPECT_FALSE(e.ads.CanShowAd(got));
    // a time to live runs on the ad clock
    e.ads.SetTimeToLive(Sim::Network::Mobile, Sim::Format::Interstitial, 5);
    // The hold was used up by the earlier load, so this one gets the standing fill. Part of its 5
    // seconds passes in the helper's wait, and moving the clock by 5 more takes it past the end.
    AdObjectId ad = LoadedInterstitial(e);
    EXPECT_TRUE(e.ads.CanShowAd(ad));
    e.ads.AdvanceClock(5);
    EXPECT_FALSE(e.ads.CanShowAd(ad));
}

TEST_F(SimFixture, SecondFullScreenShowFailsAndTheGameIsSuspendedUntilTheClose) {
    // Both ads are loaded before either is shown, so the second show can fail for no other reason
    // than the first ad being on screen.
    AdObjectId a = LoadedInterstitial(e), b = LoadedInterstitial(e);
    std::optional<AdError> failed;
    bool closed = false;
    // The first callback in the pair hears the close, the second a failed show. Each ad gets just
    // the one this test expects from it.
    e.ads.SetFullScreenEvents(a, {[&] { closed = true; }, {}});
    e.ads.SetFullScreenEvents(b, {{}, [&](const AdError& err) { failed = err; }});
    PcmData tone;
    // 22050 samples a second for 4 seconds makes 88200. The clip has to be long enough to be still
    // playing when the ad has closed, as the last checks ask.
    tone.samples.assign(22050 * 4, 1000); // four seconds
    e.audio.AddClip("tone", tone);
    uint32_t voice = e.audio.Play("tone", false, 1.0f);
    // Taken before the show and later compared for exact equality, since not even one step of game
    // time may pass while the ad is up.
    double gameTime = e.time.gameTime;
    e.ads.ShowFullScreen(a);
    e.ads.ShowFullScreen(b);
    EXPECT_FALSE(failed) << "the failure is an event";
    e.Frame(kFixedStep);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(e.Suspended());
    EXPECT_FALSE(e.app.hasFocus);
    EXPECT_TRUE(e.audio.IsPaused(voice)) << "sound is held under the ad";
    // The close button is still missing after these 2 seconds and there after 1.2 more, and the ad
    // is gone 0.5 s later. Changing the close delay means changing these three waits together.
    e.RunFor(2.0);
    EXPECT_EQ(e.time.gameTime, gameTime) << "no game time under the ad";
    EXPECT_FALSE(e.ads.CloseButtonShown());
    // headless, the ad closes itself once its close button has been up a moment
    e.RunFor(1.2);
    EXPECT_TRUE(e.ads.CloseButtonShown());
    EXPECT_FALSE(closed);
    e.RunFor(0.5);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(e.Suspended());
    EXPECT_TRUE(e.app.hasFocus);
    EXPECT_FALSE(e.audio.IsPaused(voice));
    EXPECT_TRUE(e.audio.IsPlaying(voice)) << "the held sound goes on from where it was";
    EXPECT_GT(e.time.gameTime, gameTime);
}

TEST_F(SimFixture, RewardComesAtTheVideosEndAndASkipGivesNone) {
    int rewards = 0;
    // Loads a rewarded ad, waits past its 0.1 s fill and shows it, so on return the video is just
    // starting and the waits that follow count from there.
    auto show = [&] {
        AdObjectId ad = 0;
        e.ads.LoadFullScreen(FullScreenFormat::Rewarded, "r", {}, [&](AdObjectId got, const auto&) { ad = got; });
        e.RunFor(0.3);
        e.ads.ShowFullScreen(ad, [&] { ++rewards; });
    };
    show();
    // Stops 0.2 s short of the end, where no reward may have come yet. The next 0.4 s carries the
    // video 0.2 s past its end, where exactly one is due.
    e.RunFor(e.ads.videoLength - 0.2);
    EXPECT_EQ(rewards, 0);
    e.RunFor(0.4);
    EXPECT_EQ(rewards, 1);
    e.RunFor(1.0);
    EXPECT_FALSE(e.ads.FullScreenUp());

    // no close button before the end: a child cannot give up the star by a stray tap
    auto tapAt = [&](Sim::Rect (*button)(int, int)) {
        auto r = button(e.ScreenWidth(), e.ScreenHeight());
        // The button rectangles count y from the bottom of the screen, while pointer input counts
        // it from the top. On a 960 pixel high screen a button at y 900 with height 40 has its
        // centre at 920, so the press goes to 40.
        float x = r.x + r.w / 2, y = float(e.ScreenHeight()) - (r.y + r.h / 2);
        e.input.PointerDown(0, x, y);
        // Press and release each get a frame of their own, so the tap is seen as a down followed
        // by an up.
        e.Frame(kFixedStep);
        e.input.PointerUp(0, x, y);
        e.Frame(kFixedStep);
    };
    // From here an ad no longer closes itself, so each close has to come from a tap or from
    // CloseFullScreen.
    e.ads.headless = false;
    show();
    e.RunFor(e.ads.closeDelay + 0.1);
    EXPECT_FALSE(e.ads.CloseButtonShown());
    tapAt(&Sim::CloseButtonRect);
    EXPECT_TRUE(e.ads.FullScreenUp());
    EXPECT_FALSE(e.ads.Asking());
    // Together with the closeDelay + 0.1 already run, this comes to videoLength + 0.1, just past
    // the end of the video.
    e.RunFor(e.ads.videoLength - e.ads.closeDelay);
    EXPECT_EQ(rewards, 2);
    ASSERT_TRUE(e.ads.CloseButtonShown()) << "over: now it may close";
    tapAt(&Sim::CloseButtonRect);
    EXPECT_FALSE(e.ads.FullScreenUp());

    // a network whose rules want an early close button: closing early asks first, and the video waits
    e.ads.earlyRewardedClose[size_t(Sim::Network::Mobile)] = true;
    // Each round shows a new ad and closes it early. The first round chooses to stay and watches
    // to the end, the second leaves.
    for (bool stay : {true, false}) {
        show();
        e.RunFor(e.ads.closeDelay + 0.1);
        ASSERT_TRUE(e.ads.CloseButtonShown());
        tapAt(&Sim::CloseButtonRect);
        ASSERT_TRUE(e.ads.Asking());
        double left = e.ads.VideoRemaining();
        // Taps the button opposite to the round's choice. If this hasty tap counted, the staying
        // round would leave and the leaving round would stay, and the checks below would catch it.
        tapAt(stay ? &Sim::LeaveButtonRect : &Sim::StayButtonRect); // a second tap at once answers nothing
        EXPECT_TRUE(e.ads.Asking());
        // Does two jobs: it gives the video time to move if it were not paused, and it lets the
        // question get old enough to accept an answer.
        e.RunFor(1.5);
        EXPECT_DOUBLE_EQ(e.ads.VideoRemaining(), left) << "the video stands still while it asks";
        tapAt(stay ? &Sim::StayButtonRect : &Sim::LeaveButtonRect);
        EXPECT_FALSE(e.ads.Asking());
        EXPECT_EQ(e.ads.FullScreenUp(), stay);
        // A full length is more than what remains of a video that was resumed, so the reward has
        // surely come. The close after it clears the screen for the next round.
        e.RunFor(e.ads.videoLength);
        e.ads.CloseFullScreen();
    }
    // One from the first video, one from the second watched to its end, and one from the round
    // that stayed.
    EXPECT_EQ(rewards, 3) << "stayed: the star; left: none";
}

TEST_F(SimFixture, ViewDestroyedWhileLoadingNeverShowsAndCallsAreRecorded) {
    e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Banner, Answer(Kind::Fill, 0.5));
    AdObjectId gone = e.ads.CreateBannerView("b", AdSizeDp::Standard(), AdViewPosition::Bottom);
    bool loadedEvent = false;
    e.ads.SetBannerEvents(gone, {[&] { loadedEvent = true; }, {}});
    AdRequest request;
    request.extras["npa"] = "1";
    e.ads.LoadBanner(gone, request);
    // The fill is due after 0.5 s, so at 0.2 s the view is destroyed with its load still under
    // way. The later one second run goes past that due time and would bring out a late event.
    e.RunFor(0.2);
    e.ads.DestroyBanner(gone);
    AdObjectId kept = e.ads.CreateBannerView("b", AdSizeDp::Standard(), AdViewPosition::Bottom);
    e.ads.LoadBanner(kept, request);
    e.RunFor(1.0);
    EXPECT_FALSE(loadedEvent);
    EXPECT_EQ(e.ads.FindViewState(gone), nullptr);
    ASSERT_EQ(e.ads.VisibleViewCount(), 1);
    EXPECT_EQ(e.ads.ViewAt(0).id, kept);

    int loads = 0;
    // The record keeps the request of the destroyed view too, so both loads must show up with
    // their extras and unit.
    for (const auto& c : e.ads.Calls())
        if (c.name == "LoadBanner") {
            ++loads;
            EXPECT_TRUE(c.isRequest);
            EXPECT_EQ(c.request.extras.at("npa"), "1");
            EXPECT_NE(c.args.find("unit=b"), std::string::npos);
        }
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(e.ads.CountCalls("DestroyBanner"), 1);
}

namespace {
/// Hears the video network's load answers.
struct LoadListener final : VideoAdsListener {
    std::vector<std::string> answers; ///< "loaded" or the error code
    void OnInitializationComplete() override {}
    void OnInitializationFailed(int, const std::string&) override {}
    // Successes and failures go into one list, so comparing it with a single entry also proves
    // that no second answer came.
    void OnAdLoaded(const std::string&) override { answers.push_back("loaded"); }
    void OnFailedToLoad(const std::string&, int error, const std::string&) override {
        answers.push_back(std::to_string(error));
    }
    void OnShowFailure(const std::string&, int, const std::string&) override {}
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, VideoShowCompletion) override {}
};
} // namespace

TEST_F(SimFixture, OfflineEveryLoadFailsWithItsNetworksNoConnectionErrorAndOnlineTheyFillAgain) {
    auto listener = std::make_shared<LoadListener>();
    e.ads.ScriptAlways(Sim::Network::Video, Sim::Format::Interstitial, Answer(Kind::Fill, 0.1));
    e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Banner, Answer(Kind::Fill, 0.1));
    e.ads.Initialize("game", true, {}, listener);
    e.RunFor(0.5);
    // Loaded while there is still a connection, to check below that losing it does not take away
    // an ad already in hand.
    AdObjectId kept = LoadedInterstitial(e);
    AdObjectId view = e.ads.CreateBannerView("b", AdSizeDp::Standard(), AdViewPosition::Bottom);
    std::vector<std::string> banner;
    e.ads.SetBannerEvents(view, {[&] { banner.push_back("loaded"); },
                                 [&](const AdError& err) { banner.push_back(std::to_string(err.code)); }});
    std::vector<std::string> full;
    auto loadAll = [&] {
        e.ads.LoadFullScreen(FullScreenFormat::Interstitial, "unit", {}, [&](AdObjectId ad, const auto& err) {
            // An id other than 0 is a loaded ad. Otherwise the error code is noted, with -1 for an
            // answer that brings neither ad nor error, so an empty answer can't pass for a
            // failure.
            full.push_back(ad ? "loaded" : std::to_string(err ? err->code : -1));
        });
        e.ads.Load("Interstitial_Android", listener);
        e.ads.LoadBanner(view, {});
        e.RunFor(0.5);
    };
    // The scripts still say fill, so the failures that follow come from the reachability alone.
    // Setting it back is enough to make the same loads succeed.
    e.app.reachability = NetworkReachability::NotReachable;
    loadAll();
    EXPECT_EQ(full, std::vector<std::string>{std::to_string(Sim::kMobileNoConnection)});
    EXPECT_EQ(listener->answers, std::vector<std::string>{std::to_string(Sim::kVideoNoConnection)});
    EXPECT_EQ(banner, std::vector<std::string>{std::to_string(Sim::kMobileNoConnection)});
    EXPECT_TRUE(e.ads.CanShowAd(kept)) << "an ad loaded before still shows";

    e.app.reachability = NetworkReachability::ReachableViaLocalArea;
    full.clear(), listener->answers.clear(), banner.clear();
    loadAll();
    EXPECT_EQ(full, std::vector<std::string>{"loaded"});
    EXPECT_EQ(listener->answers, std::vector<std::string>{"loaded"});
    EXPECT_EQ(banner, std::vector<std::string>{"loaded"});
}

// Each run yields twelve letters, F for an ad and - for none, then a space and the game's next
// random number. Comparing the first 12 characters looks at the ads alone, while the whole string
// takes in the game's stream as well.
TEST(AdSimFreePlay, DrawsFromItsOwnSeededStreamNeverTheGames) {
    auto outcomes = [](uint64_t seed, bool drawGame) {
        EngineConfig config;
        config.seed = seed;
        Engine e(config);
        e.ads.Initialize([] {});
        e.RunFor(0.5);
        std::string s;
        for (int i = 0; i < 12; ++i) {
            if (drawGame)
                e.random.NextU32();
            e.ads.LoadFullScreen(FullScreenFormat::Interstitial, "u", {},
                                 [&s](AdObjectId ad, const auto&) { s += ad ? 'F' : '-'; });
            // Waits for each answer before the next request, so the letters stand in request
            // order.
            e.RunFor(2.0);
        }
        return s + " " + std::to_string(e.random.NextU32());
    };
    std::string a = outcomes(7, false), b = outcomes(7, true), c = outcomes(8, false);
    EXPECT_EQ(a.substr(0, 12), b.substr(0, 12)) << "the game's draws do not move the ads' stream";
    EXPECT_EQ(a, outcomes(7, false));
    EXPECT_NE(a.substr(0, 12), c.substr(0, 12));
    // At least one ad must have come, or the equal strings above could be nothing but rows of
    // failures.
    EXPECT_NE(a.find('F'), std::string::npos);
}

TEST(AdSimScript, ScriptLinesAndTheirErrors) {
    Engine e;
    std::string error;
    EXPECT_TRUE(ApplyAdSimScript(e,
                                 "# a QA run\n"
                                 "init unity hang\n"
                                 "load admob interstitial nofill after 0.1\n"
                                 "load admob interstitial error 2\n"
                                 "always admob all fill after 0.2\n"
                                 "show admob rewarded fail\n"
                                 "ttl unity rewarded 30\n"
                                 "closedelay 2\n"
                                 "video 4\n"
                                 "appopen admob\n"
                                 "at 3 expire admob interstitial\n"
                                 "at 4 close\n",
                                 error))
        << error;
    // These settings can be read back from the simulator. For the other lines the test asks that
    // the parser accepts them.
    EXPECT_EQ(e.ads.closeDelay, 2);
    EXPECT_EQ(e.ads.videoLength, 4);
    EXPECT_EQ(e.ads.appOpenForQa, AdSimulator::Network::Mobile);
    struct Bad {
        const char* text;
        const char* says;
    };
    for (Bad bad : {Bad{"load admob cake fill", "line 1: unknown format 'cake'"},
                    Bad{"\nload nobody banner fill", "line 2: unknown network 'nobody' (admob or unity)"},
                    Bad{"load admob banner fill after", "line 1: expected 'after SECONDS' at the end"},
                    Bad{"always admob banner hold", "line 1: unknown answer 'hold'"},
                    Bad{"dance", "line 1: unknown command 'dance'"}, Bad{"appopen unity", "line 1: appopen admob"},
                    Bad{"at x close", "line 1: at T ACTION"}}) {
        std::string why;
        EXPECT_FALSE(ApplyAdSimScript(e, bad.text, why)) << bad.text;
        EXPECT_EQ(why, bad.says);
    }
}

// a 540x960 screen over a camera of half-height 5, an event system and a button along the bottom edge
TEST(AdLayerInput, APressOnABannerNeverReachesTheGame) {
    Engine e;
    GameObject* camObj = e.world.Create("Main Camera");
    camObj->SetPosition({0, 0, -10});
    auto* cam = camObj->Add<Camera>();
    e.world.Create("EventSystem")->Add<EventSystem>();
    GameObject* button = e.world.Create("Button");
    // Height 1 around y -4.5 covers -5 to -4, the very bottom of the view. The view is 10 x 540 /
    // 960 = 5.625 wide, so the 5.6 wide button fills nearly the whole strip that the banner will
    // cover.
    button->SetPosition({0, -4.5f, 0});
    button->Add<RectSize>()->size = {5.6f, 1.0f};
    button->Add<Image>();
    int clicks = 0;
    button->Add<Button>()->onClick.AddListener([&] { ++clicks; });
    e.Frame(kFixedStep);

    auto tap = [&](Vec2 world) {
        Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        // World y -4.5 lies 48 pixels above the bottom of a 960 pixel high screen, and the pointer
        // counts from the top, so the press lands at 912.
        float x = s.x, y = float(e.ScreenHeight()) - s.y;
        e.input.PointerDown(0, x, y);
        e.Frame(kFixedStep);
        e.input.PointerUp(0, x, y);
        e.Frame(kFixedStep);
    };
    tap({0, -4.5f});
    EXPECT_EQ(clicks, 1) << "no banner yet";

    e.ads.ScriptAlways(Sim::Network::Mobile, Sim::Format::Banner, Answer(Kind::Fill, 0.1));
    e.ads.Initialize([] {});
    e.RunFor(0.5);
    // a finger already down when the banner comes up under it: that press is never the ad's
    Vec3 at = cam->WorldToScreenPoint({0, -4.5f, 0});
    e.input.PointerDown(0, at.x, float(e.ScreenHeight()) - at.y);
    e.RunFor(0.2);
    AdObjectId view = e.ads.CreateBannerView("b", AdSizeDp::AnchoredAdaptive(), AdViewPosition::Bottom);
    e.ads.LoadBanner(view, {}); // comes up 0.3 s after the press began
    // The banner fills 0.1 s into this run, so it has been up for about 0.4 s when the finger
    // lifts on top of it.
    e.RunFor(0.5);
    ASSERT_EQ(e.ads.VisibleViewCount(), 1);
    e.input.PointerUp(0, at.x, float(e.ScreenHeight()) - at.y);
    e.Frame(kFixedStep);
    EXPECT_EQ(e.ads.CountCalls("click"), 0) << "a press that began before the ad came up";
    clicks = 1; // that press was the button's, begun before the banner covered it
    // The banner is still in its first second here, so it keeps the press from the button without
    // counting a click of its own. After one more second the same tap does count.
    tap({0, -4.5f});
    EXPECT_EQ(clicks, 1) << "the banner took the press";
    EXPECT_EQ(e.ads.CountCalls("click"), 0) << "in its first second it counts no press";
    e.RunFor(1.0);
    tap({0, -4.5f});
    EXPECT_EQ(e.ads.CountCalls("click"), 1);
    // The game's own input must see nothing of the press either, not just the button.
    EXPECT_FALSE(e.input.PrimaryDown() || e.input.PrimaryHeld());

    e.ads.HideBanner(view);
    tap({0, -4.5f});
    EXPECT_EQ(clicks, 2) << "a hidden banner lets presses through";
}
