/*
 * Plays the ad test screen against simulated ad networks and checks what the player, the inspector
 * panel and the simulator's call record show. Most tests open the screen through the fixture,
 * press its controls by calling the components, let simulated time pass and then compare. Others
 * run the input and ad scripts from the scenes folder and judge each picture at the moment it is
 * taken. The last ones leave the ads aside: they check the music of every scene and an offline run
 * of the whole game. Time moves only through Advance and Frames, so a result has to be waited for
 * before it is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/OrvaneAds.h"
#include "ads/demo/AdInspector.h"
#include "ads/demo/Demo.h"
#include "ads/utilities/CheckInternetConnection.h"
#include "engine/ads/AdSimScript.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/GameMusicPlayer.h"
#include "tests/kitchen/KitchenFixture.h"

using engine::AdSimulator;
using OrvaneStudio::AdInspector;
using OrvaneStudio::AdSimControls;
using OrvaneStudio::Demo;
using OrvaneStudio::OrvaneAds;
using Net = AdSimulator::Network;
using Fmt = AdSimulator::Format;

namespace {

// The ad test screen opened on its own, every network filling 0.3 s after each load.
class AdDemoScreen : public ShellFixture {
protected:
    // The fill answers are scripted before the scene loads, because the screen sends its first
    // load requests while the time below passes. A test that wants another start, such as a
    // hanging network, must script it before calling this.
    void Open(bool fill = true) {
        if (fill)
            for (Net n : {Net::Mobile, Net::Video})
                for (int f = 0; f < AdSimulator::kFormats; ++f)
                    engine->ads.ScriptAlways(n, Fmt(f), {});
        play->Load("AdDemo");
        play->Advance(2.5); // the refused server, both networks up, the first loads in
    }
    // These shortcuts dereference what they find, so they may be used only while the AdDemo scene
    // is loaded. The ad controls sit on the same object as the screen itself.
    Demo& Screen() { return *play->Get<Demo>("Screen"); }
    AdSimControls& Controls() { return *play->Get<AdSimControls>("Screen"); }
    AdInspector& Inspector() { return *play->Get<AdInspector>("Canvas/Inspector"); }
    std::string Status() { return play->Get<engine::Text>("Canvas/Manager/Status")->text; }
    void Type(const std::string& text) { play->Get<engine::InputField>("Canvas/Manager/Placement")->SetText(text); }
    // Looks at root objects only and skips those already marked as destroyed, which can still be
    // in the list. A result of 1 means that no second manager came with a scene change.
    int Managers() {
        int n = 0;
        for (engine::GameObject* o : engine->world.RootObjects())
            if (o->Get<OrvaneAds>() && !o->IsDestroyed())
                ++n;
        return n;
    }
    // Matches any part of a line in the whole log so far, so a line from an earlier step of the
    // same test counts too.
    bool Logged(const std::string& part) const {
        for (const auto& l : play->Log().Lines())
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Counts openings of every format since the engine started, so tests compare totals and not
    // the change since the last press.
    int Shown(Net n) const { return engine->ads.CountCalls("opened", n); }
    // a QA script's picture shows what its name says, at the moment it is taken
    void PictureShowsItsName(const std::string& file) {
        // The file name decides what is checked; a picture with none of these words in its name
        // passes unchecked.
        const auto& up = engine->ads.OnScreen();
        if (file.find("interstitial_admob") != std::string::npos ||
            file.find("interstitial_unity") != std::string::npos) {
            ASSERT_TRUE(up.has_value()) << file;
            EXPECT_EQ(up->format, Fmt::Interstitial) << file;
            EXPECT_EQ(up->network, file.find("admob") != std::string::npos ? Net::Mobile : Net::Video) << file;
        } else if (file.find("offline") != std::string::npos) {
            EXPECT_TRUE(play->Object("Canvas/NoNetwork")->ActiveInHierarchy()) << file;
        } else if (file.find("stale") != std::string::npos) {
            // The order matters: a load counts only once an expiry has been seen earlier in the
            // list. Expired then Loaded passes, while Loaded then Expired does not.
            bool expired = false, reloaded = false;
            for (const auto& e : OrvaneAds::Instance().RecentEvents()) {
                expired = expired || (e.network == "Unity" && e.kind == OrvaneStudio::AdEventKind::Expired);
                reloaded = reloaded || (expired && e.network == "Unity" && e.kind == OrvaneStudio::AdEventKind::Loaded);
            }
            EXPECT_TRUE(reloaded) << file << ": an expired ad and its fresh one";
        }
    }
};

// ParsePlacement is static, so this test needs neither a scene nor an engine.
TEST(AdDemoPlacement, TheFieldTakesOnlyAWhole32BitNumber) {
    struct Case {
        const char* text;
        std::optional<int32_t> placement;
    };
    // The cases mark the borders of the rule. Blanks around the number and one sign are accepted,
    // so " 1 " gives 1 and "+2" gives 2; a second sign, a fraction, inner blanks or a hex prefix
    // give nothing. 2147483647 is the largest 32-bit value and passes, while one more is refused
    // and not wrapped. Empty braces mean the same as nullopt.
    const Case cases[] = {{"0", 0},
                          {" 1 ", 1},
                          {"x", std::nullopt},
                          {"", std::nullopt},
                          {"-1", -1},
                          {"99999999999", {}},
                          {"1.5", {}},
                          {"1 2", {}},
                          {"+2", 2},
                          {"2147483647", 2147483647},
                          {"-2147483648", INT32_MIN},
                          {"2147483648", {}},
                          {"\t3\n", 3},
                          {"0x1", {}},
                          {"+-1", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(Demo::ParsePlacement(c.text), c.placement) << '"' << c.text << '"';
}

TEST_F(AdDemoScreen, ABadPlacementTextAsksTheManagerNothingAndSaysWhy) {
    Open();
    for (const char* bad : {"x", "", "99999999999"}) {
        SCOPED_TRACE(bad);
        Type(bad);
        // Taken just before the presses, so that the comparison below covers only what they
        // caused.
        const size_t calls = engine->ads.Calls().size();
        Screen().ShowInterstitial();
        Screen().ShowBanner();
        play->Advance(0.5);
        EXPECT_EQ(Status(), "\"" + std::string(bad) + "\" is not a placement number: nothing was asked");
        EXPECT_EQ(Shown(Net::Mobile) + Shown(Net::Video), 0);
        EXPECT_EQ(engine->ads.CountCalls("CreateBannerView"), 0);
        EXPECT_LE(engine->ads.Calls().size(), calls + 1); // at most a reload's answer, no new request
    }
    // a whole number outside the table reaches the manager, which refuses it itself
    Type("-1");
    // -1 is a whole number, so the field accepts it and the status line names the call. The
    // refusal comes from the manager, as the log line shows.
    Screen().ShowInterstitial();
    EXPECT_TRUE(Logged("Placement index -1 is outside the placements table"));
    EXPECT_EQ(Status(), "ShowInterstitial(-1)");
    Type(" 1 ");
    Screen().ShowBanner();
    play->Advance(0.5);
    EXPECT_EQ(engine->ads.VisibleViewCount(), 1);
}

TEST_F(AdDemoScreen, TheDropDownShowsTheManagersMechanismAndRoundRobinWalksTheSequence) {
    Open();
    auto* dropdown = play->Get<engine::Dropdown>("Canvas/Manager/Mechanism");
    EXPECT_EQ(dropdown->CaptionText(), "Priority");
    // Set behind the drop-down's back: the caption has to follow the manager, and not only the
    // player's own choice.
    OrvaneAds::Instance().adShowMechanism = OrvaneStudio::AdShowMechanism::RoundRobin; // as a server would
    play->Frames(2);
    EXPECT_EQ(dropdown->CaptionText(), "RoundRobin");

    play->Tap("Canvas/Manager/Mechanism");
    play->Advance(0.4); // a list that opened under the finger takes taps a moment later
    EXPECT_TRUE(play->Object("Canvas/MechanismList")->ActiveSelf());
    play->Tap("Canvas/MechanismList/Entry0");
    play->Frames(2);
    EXPECT_FALSE(play->Object("Canvas/MechanismList")->ActiveSelf());
    EXPECT_EQ(OrvaneAds::Instance().adShowMechanism, OrvaneStudio::AdShowMechanism::Priority);
    EXPECT_TRUE(play->Logged("Priority"));

    // placement 0 walks Admob, Unity under round robin: one entry a press
    dropdown->SetValue(1);
    // Choosing in the drop-down must reach the manager too, or the two presses below would not
    // alternate.
    EXPECT_TRUE(play->Logged("RoundRobin"));
    Screen().ShowInterstitial();
    play->Advance(1);
    Screen().ShowInterstitial();
    play->Advance(1);
    // One opening for each network shows the alternation. Under Priority both presses would have
    // gone to Admob, which has its next ad loaded again by the second press.
    EXPECT_EQ(Shown(Net::Mobile), 1);
    EXPECT_EQ(Shown(Net::Video), 1);
}

TEST_F(AdDemoScreen, TheInspectorShowsAnInterstitialAndARewardedVideoGoByAndThePaidReward) {
    Open();
    // The rewarded video is asked for explicitly, and the second that follows is longer than the
    // 0.3 s a fill takes.
    Screen().LoadRewarded();
    play->Advance(1);
    AdInspector& in = Inspector();
    EXPECT_TRUE(in.Ready(Net::Mobile, Fmt::Interstitial));
    EXPECT_FALSE(in.Ready(Net::Mobile, Fmt::Banner));
    ASSERT_TRUE(in.HeldAge(Net::Mobile, Fmt::Interstitial).has_value());
    // The interstitial was filled while the screen opened and another second has passed since, so
    // its age is well over half a second. An ad that is not held has no age at all, rather than an
    // age of 0.
    EXPECT_GT(*in.HeldAge(Net::Mobile, Fmt::Interstitial), 0.5);
    EXPECT_FALSE(in.HeldAge(Net::Mobile, Fmt::Banner).has_value());
    auto lamp = [&](const char* name) {
        return play->Get<engine::Image>(std::string("Canvas/Inspector/") + name)->color;
    };
    // The lamp names carry the network first and the format second, so Lamp0_0 and Lamp1_0 are the
    // banners of the two networks. An empty lamp and one for a format the network does not serve
    // have different colours.
    EXPECT_EQ(lamp("Lamp0_2"), in.readyColor);
    EXPECT_EQ(lamp("Lamp0_0"), in.emptyColor);
    EXPECT_EQ(lamp("Lamp1_0"), in.notServedColor); // the video network has no banners

    Screen().ShowInterstitial();
    play->Advance(1);
    Screen().ShowRewarded();
    play->Advance(1);
    EXPECT_EQ(Status(), Demo::kRewardLine);
    const std::vector<std::string> events = in.Events();
    // The list is capped, so the four events looked for below must be among the latest ones it
    // still shows.
    ASSERT_LE(events.size(), size_t(AdInspector::kEventsShown));
    std::string all;
    for (const auto& e : events)
        all += e + "\n";
    for (const char* seen : {"Admob  Interstitial  shown", "Admob  Interstitial  closed", "Admob  Rewarded  shown",
                             "Admob  Rewarded  reward"})
        EXPECT_NE(all.find(seen), std::string::npos) << seen << " in\n" << all;
    EXPECT_NE(play->Get<engine::Text>("Canvas/Inspector/Events")->text.find("Admob  Rewarded  reward"),
              std::string::npos);
    // both were shown by priority, and the interstitial is back after its reload
    EXPECT_NE(in.StateLine().find("mechanism Priority"), std::string::npos);
    EXPECT_TRUE(in.Ready(Net::Mobile, Fmt::Interstitial));
    // Unity's interstitial was never shown and is still the one from the opening, which makes it
    // the older of the two.
    EXPECT_LT(*in.HeldAge(Net::Mobile, Fmt::Interstitial), *in.HeldAge(Net::Video, Fmt::Interstitial))
        << "the age starts again with the reloaded ad";
}

TEST_F(AdDemoScreen, EachNetworkSaysWhileItIsStarting) {
    // Must come before Open, since the networks start while the scene loads. A hanging start never
    // answers, so the time Open waits does not clear the "(starting)" mark.
    engine->ads.ScriptInit(Net::Video, {AdSimulator::InitAnswer::Kind::Hang});
    Open();
    EXPECT_EQ(play->Get<engine::Text>("Canvas/Inspector/Net0")->text, "Admob");
    EXPECT_EQ(play->Get<engine::Text>("Canvas/Inspector/Net1")->text, "Unity\n(starting)");
}

TEST_F(AdDemoScreen, TheNetworksControlsReproduceNoFillExpiryAFailedShowAndStaleness) {
    Open();
    AdInspector& in = Inspector();
    AdSimControls& c = Controls(); // Admob interstitials
    // No fill is set before the expiry, so that the reload after the lost ad finds nothing. The
    // other way round, a fresh ad could arrive and Admob would be ready again.
    c.NoFill();
    c.Expire();
    play->Advance(1);
    EXPECT_FALSE(in.Ready(Net::Mobile, Fmt::Interstitial));
    Screen().ShowInterstitial(); // placement 0 falls over to the video network
    play->Advance(1);
    EXPECT_EQ(Shown(Net::Mobile), 0);
    EXPECT_EQ(Shown(Net::Video), 1);

    // Admob has no ad at this point, so filling is switched on again and one is loaded first; only
    // then is there something whose show can fail.
    c.Fill();
    c.FailNextShow();
    Screen().LoadInterstitial();
    play->Advance(1);
    ASSERT_TRUE(in.Ready(Net::Mobile, Fmt::Interstitial));
    Screen().ShowInterstitial();
    play->Advance(1);
    EXPECT_EQ(engine->ads.CountCalls("event:failedToPresent", Net::Mobile), 1);
    EXPECT_TRUE(in.Ready(Net::Mobile, Fmt::Interstitial)) << "a failed show is followed by a fresh load";

    // Holding keeps the answer to a load back. The ad in hand expires and the new request stays
    // open, so nothing is ready until Release lets the answer through.
    c.Hold();
    c.Expire();
    Screen().LoadInterstitial();
    play->Advance(1);
    EXPECT_FALSE(in.Ready(Net::Mobile, Fmt::Interstitial));
    c.Release();
    play->Advance(1);
    EXPECT_TRUE(in.Ready(Net::Mobile, Fmt::Interstitial));

    // The controls act on the chosen format, so from here on they work on Admob's app-open ad.
    c.format = int(Fmt::AppOpen);
    ASSERT_TRUE(in.Ready(Net::Mobile, Fmt::AppOpen));
    c.ClockForward();
    // Two frames are enough to notice the stale ad but far too short for the 0.3 s fill, so the
    // check falls before a replacement can arrive.
    play->Frames(2);
    EXPECT_FALSE(in.Ready(Net::Mobile, Fmt::AppOpen)) << "four hours make every held ad stale";
    EXPECT_NE(in.StateLine().find("ad clock 4:00 h"), std::string::npos) << in.StateLine();
    c.LeaveAndReturn();
    // One frame later the app is in the background, and its return is still to come when the next
    // scene is loaded.
    play->Frames(1);
    EXPECT_FALSE(engine->app.hasFocus);
    play->Load("Demo"); // left before the return: the app must not stay in the background
    EXPECT_TRUE(engine->app.hasFocus);
}

TEST_F(AdDemoScreen, OfflineItShowsThePanelAndRetryOnlineBringsBackOneManager) {
    // The network goes before the screen opens, so the panel has to come up by itself at the
    // start.
    play->Network(false);
    Open();
    EXPECT_TRUE(play->Object("Canvas/NoNetwork")->ActiveSelf());
    EXPECT_TRUE(play->Object("Canvas/NoNetwork/Popup/Quit")->ActiveSelf()); // a desktop build may quit
    play->Tap("Canvas/NoNetwork/Popup/Retry");
    play->Advance(0.5);
    // Retry without a network must stay on this screen; only the second press, with the network
    // back, goes on to the splash.
    EXPECT_EQ(play->SceneName(), "AdDemo");
    play->Network(true);
    play->Tap("Canvas/NoNetwork/Popup/Retry");
    play->Advance(1);
    EXPECT_EQ(play->SceneName(), "Splash");
    // The splash scene must not leave a second manager beside the one this screen brought along.
    EXPECT_EQ(Managers(), 1);
    EXPECT_EQ(OrvaneAds::Instance().appOpenAd, OrvaneStudio::AppOpenAdNetwork::Admob); // the screen's own stayed
}

TEST_F(AdDemoScreen, OpenedFromTheGameTheGamesManagerServesIt) {
    Boot();
    play->Advance(2);
    // The address is kept so that the test can tell the very same manager from a new one with
    // equal settings. The mechanism set below is a second proof, as the drop-down has to show it.
    OrvaneAds* game = &OrvaneAds::Instance();
    game->adShowMechanism = OrvaneStudio::AdShowMechanism::RoundRobin;
    play->Load("AdDemo");
    play->Advance(1);
    EXPECT_EQ(Managers(), 1);
    EXPECT_EQ(&OrvaneAds::Instance(), game);
    EXPECT_EQ(play->Get<engine::Dropdown>("Canvas/Manager/Mechanism")->CaptionText(), "RoundRobin");
    EXPECT_FALSE(play->Object("Canvas/NoNetwork")->ActiveSelf());
}

TEST_F(AdDemoScreen, ItsScriptPlaysEveryPath) {
    // Open is not used here because it lets 2.5 s pass, and the script has to start together with
    // the scene for its timing to fit.
    for (Net n : {Net::Mobile, Net::Video})
        for (int f = 0; f < AdSimulator::kFormats; ++f)
            engine->ads.ScriptAlways(n, Fmt(f), {});
    play->Load("AdDemo");
    std::string error;
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/AdDemo.script", error)) << error;
    // Long enough for the script to reach its last step, the change to the splash scene that is
    // looked for below.
    play->Advance(27);
    for (const char* line :
         {"RoundRobin", "Rewarded Video Completed! Here is the Reward!",
          "\"0x\" is not a placement number: nothing was asked", "Ad test: Admob interstitial loads: no fill",
          "Ad test: the ad clock moved on by 4 h", "Ad test: the app came back", "Loaded scene Splash"})
        EXPECT_TRUE(play->Logged(line)) << line;
    EXPECT_GE(Shown(Net::Video), 1) << "round robin's second interstitial";
    EXPECT_EQ(engine->ads.CountCalls("event:failedToPresent", Net::Mobile), 1);
    EXPECT_EQ(Managers(), 1);
    // No log line may contain "script line", the words that mark a complaint about a step of the
    // script.
    for (const auto& line : play->Log().Lines())
        EXPECT_EQ(line.find("script line"), std::string::npos) << line;
}

// With the demo's own placements and the game's (the rectangle at the top), whatever comes up where, every button
// of the cards stays in sight and clear of the ads: a finger (and the script player) can press each one.
TEST_F(AdDemoScreen, EveryButtonStaysPressableWhereverTheAdsComeUp) {
    using OrvaneStudio::AdPosition;
    struct Placements {
        const char* what;
        AdPosition banner0, banner1, mrec0, mrec1;
    };
    const Placements configs[] = {
        {"the demo's own", AdPosition::Bottom, AdPosition::Top, AdPosition::Bottom, AdPosition::Bottom},
        {"the game's", AdPosition::Bottom, AdPosition::Top, AdPosition::Top, AdPosition::Top}};
    // This local type hides the fixture's Shown method within the test, so openings cannot be
    // counted by that name here.
    struct Shown {
        int banner, mrec; ///< placement shown, or -1
    };
    // Each banner alone, each rectangle alone, then each banner together with rectangle 0. With
    // the two configurations this gives twelve layouts, and every one is walked in full.
    const Shown cases[] = {{0, -1}, {1, -1}, {-1, 0}, {-1, 1}, {0, 0}, {1, 0}};
    for (const Placements& c : configs) {
        Open();
        OrvaneAds& ads = OrvaneAds::Instance();
        // The positions are written after Open, when the manager exists, and before any ad of this
        // round is shown.
        ads.placements[0].bannerAdPosition = c.banner0;
        ads.placements[1].bannerAdPosition = c.banner1;
        ads.placements[0].mrecAdPosition = c.mrec0;
        ads.placements[1].mrecAdPosition = c.mrec1;
        for (const Shown& s : cases) {
            // Clears what the previous case left, so that the number of visible views below
            // belongs to this case alone.
            for (int p : {0, 1})
                ads.DestroyBanner(p);
            ads.DestroyMREC(0);
            if (s.banner >= 0)
                ads.ShowBanner(s.banner);
            if (s.mrec >= 0)
                ads.ShowMREC(s.mrec);
            play->Advance(1.0);
            // Each comparison adds 0 or 1: {1, -1} expects one view and {0, 0} expects two.
            // Without this check, an ad that failed to appear would make the buttons look free.
            ASSERT_EQ(engine->ads.VisibleViewCount(), (s.banner >= 0) + (s.mrec >= 0)) << c.what;
            int buttons = 0;
            // A std::function, because the walk calls itself for the children. Hidden branches and
            // the no-network panel are left out with everything below them.
            std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
                if (!o.ActiveInHierarchy() || o.Name() == "NoNetwork")
                    return;
                if (o.Get<engine::Button>()) {
                    ++buttons;
                    // An empty text means the button can be pressed; otherwise the text gives the
                    // reason and becomes part of the failure.
                    EXPECT_EQ(engine::PressRefusal(*engine, o), "")
                        << c.what << ", banner " << s.banner << ", rectangle " << s.mrec << ": @"
                        << engine::ObjectPath(o);
                }
                for (int i = 0; i < o.ChildCount(); ++i)
                    walk(*o.Child(i));
            };
            walk(*play->Object("Canvas"));
            // Guards against a walk that finds hardly any buttons and so passes without testing
            // anything.
            EXPECT_GT(buttons, 30);
        }
    }
}

// The QA scripts' pictures show what their names say: each interstitial of the ad tour is on screen, from the
// network its name gives; the ad test screen's stale picture shows a video ad that expired already reloaded, and
// its offline picture the no-network panel.
TEST_F(AdDemoScreen, TheAdToursPicturesShowBothInterstitials) {
    std::vector<std::string> taken;
    std::string error;
    auto check = [&](const std::string& file) {
        taken.push_back(file);
        PictureShowsItsName(file);
    };
    Boot();
    ASSERT_TRUE(engine::StartAdSimScript(*engine, engine::ScenesDir() + "/AdTour.adsim", error)) << error;
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/AdTour.script", error)) << error;
    // The check runs inside the screenshot call, while the ad is still up; after the run the
    // screen would show something else.
    engine->input.onScreenshot = check;
    play->Advance(48);
    // The count is needed because the check only judges pictures that are taken: a script that
    // took none would otherwise pass.
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                            [](const std::string& f) { return f.find("interstitial") != std::string::npos; }),
              2);
}

TEST_F(AdDemoScreen, TheAdTestScriptsPicturesShowTheReloadedExpiredAdAndTheOfflinePanel) {
    std::vector<std::string> taken;
    std::string error;
    auto check = [&](const std::string& file) {
        taken.push_back(file);
        PictureShowsItsName(file);
    };
    play->Load("AdDemo");
    // The fills come from the ad script here and not from the fixture, so the expiry and the
    // reload happen at the times that script sets.
    ASSERT_TRUE(engine::StartAdSimScript(*engine, engine::ScenesDir() + "/AdDemo.adsim", error)) << error;
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/AdDemo.script", error)) << error;
    engine->input.onScreenshot = check;
    play->Advance(27);
    // The full names are looked for, since a renamed or dropped picture would escape the check by
    // name.
    EXPECT_NE(std::find(taken.begin(), taken.end(), "addemo_stale.png"), taken.end());
    EXPECT_NE(std::find(taken.begin(), taken.end(), "addemo_offline.png"), taken.end());
}

// Every scene of the build list has its own tune, also the test screens opened on their own.
TEST_F(AdDemoScreen, EverySceneOfTheBuildListHasItsMusic) {
    Boot();
    play->Advance(0.5);
    GameMusicPlayer* player = GameMusicPlayer::Instance();
    ASSERT_NE(player, nullptr);
    const auto& scenes = engine->scenes.BuildList();
    // Tunes and scenes are matched by position, so the list must be at least as long as the build
    // list, and a scene inserted there shifts the tunes of all that follow.
    ASSERT_GE(player->audios.size(), scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i]);
        play->Load(scenes[i]);
        play->Frames(2);
        auto* source = player->gameObject().Get<engine::SoundSource>();
        // Tested on its own because two empty names would also be equal in the next check.
        EXPECT_FALSE(source->clip.name.empty());
        EXPECT_EQ(source->clip.name, player->audios[i].name);
        EXPECT_TRUE(source->IsPlaying());
    }
}

TEST_F(AdDemoScreen, OpenedOnItsOwnItBringsThePlayersTuneList) {
    Boot();
    play->Frames(2);
    std::vector<std::string> game;
    for (const auto& clip : GameMusicPlayer::Instance()->audios)
        game.push_back(clip.name);
    // Restarts the whole fixture, so that the second player comes from the AdDemo scene and is not
    // the one that survived from the splash. The names were copied as strings beforehand, as the
    // first player is gone after this.
    TearDown();
    SetUp();
    Open();
    ASSERT_NE(GameMusicPlayer::Instance(), nullptr);
    std::vector<std::string> own;
    for (const auto& clip : GameMusicPlayer::Instance()->audios)
        own.push_back(clip.name);
    EXPECT_EQ(own, game) << "the test screen's player and the splash's list the same tunes";
    EXPECT_TRUE(GameMusicPlayer::Instance()->gameObject().Get<engine::SoundSource>()->IsPlaying());
}

// The game itself needs no network: offline from the start, a fresh game plays through the kitchen to the doll
// scene, and no screen on the way carries the no-network panel (only the ad test screen has one).
TEST_F(KitchenFixture, OfflineTheGamePlaysToTheDollSceneWithNoPanelInTheWay) {
    // Offline before Boot, so that even the first ad calls of the splash find no network.
    play->Network(false);
    Boot();
    std::string error;
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/FreshGame.script", error)) << error;
    std::vector<std::string> scenesWithAPanel;
    // Steps of one second let the search below look at each scene along the way and not just the
    // last one.
    for (int second = 0; second < 175; ++second) {
        play->Advance(1);
        // Searches an object and everything below it and stops at the first panel found. It does
        // not ask whether the panel is active, so a hidden one counts too.
        std::function<bool(engine::GameObject*)> panel = [&](engine::GameObject* o) {
            if (o->Get<OrvaneStudio::CheckInternetConnection>())
                return true;
            for (int i = 0; i < o->ChildCount(); ++i)
                if (o->Child(i) && panel(o->Child(i)))
                    return true;
            return false;
        };
        for (engine::GameObject* root : engine->world.RootObjects())
            if (panel(root))
                scenesWithAPanel.push_back(play->SceneName());
    }
    EXPECT_EQ(play->SceneName(), "DollCakeGamePlay");
    // Exactly one load: the doll scene was reached once and not left and entered again.
    EXPECT_EQ(Count("Loaded scene DollCakeGamePlay"), 1);
    // The message is built only when the check fails, and then the list has at least one entry, so
    // front() is valid.
    EXPECT_TRUE(scenesWithAPanel.empty()) << scenesWithAPanel.front();
}

} // namespace
