// The ads a player meets on the way through the game: the splash's banner, the loading screen's rectangle and
// interstitial, round robin between the networks, and the loading screen's timing when no network has anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/ads/AdSimScript.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectSize.h"
#include "shell/GameManager1.h"
#include "tests/shell/ShellFixture.h"

using Sim = engine::AdSimulator;
using Kind = Sim::LoadAnswer::Kind;

namespace {

struct AdJourney : ShellFixture {
    void Networks(Kind kind) {
        Sim::LoadAnswer a;
        a.kind = kind;
        a.delay = 0.3;
        for (auto n : {Sim::Network::Mobile, Sim::Network::Video})
            for (int f = 0; f < Sim::kFormats; ++f)
                engine->ads.ScriptAlways(n, Sim::Format(f), a);
    }
    /// Opens the loading screen towards the menu; returns the game time it opened at.
    double Route() {
        GameManager1::Instance().sceneSave = "Home";
        engine->scenes.Load("Loading");
        play->Frames(1);
        int from = play->Log().IndexOf("Loaded scene Loading", lastRoute_ + 1);
        lastRoute_ = from;
        return from < 0 ? -1 : play->Log().Times()[size_t(from)];
    }
    /// Game time of the first line at or after the last route that contains `part`, or -1.
    double TimeOfPart(const std::string& part) const {
        const auto& lines = play->Log().Lines();
        for (size_t i = size_t(std::max(0, lastRoute_)); i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos)
                return play->Log().Times()[i];
        return -1;
    }
    /// The screen rectangle of an interface object (pixels, origin bottom-left).
    Sim::Rect ScreenRect(const char* path) {
        auto* cam = engine->input.MainCamera();
        engine::Bounds b = play->Object(path)->Get<engine::RectSize>()->WorldBounds();
        engine::Vec3 lo = cam->WorldToScreenPoint(b.Min()), hi = cam->WorldToScreenPoint(b.Max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static bool Overlap(const Sim::Rect& a, const Sim::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    const Sim::ViewState* View(bool rectangle) {
        for (int i = 0; i < engine->ads.ViewCount(); ++i)
            if (const auto& v = engine->ads.ViewAt(i);
                v.Visible() && (v.size == engine::AdSizeDp::MediumRectangle()) == rectangle)
                return &v;
        return nullptr;
    }
    int lastRoute_ = -1;
};

} // namespace

TEST_F(AdJourney, BannerOnTheSplashRectangleAndInterstitialOnTheLoadingScreenRoundRobin) {
    Networks(Kind::Fill);
    Boot();
    play->Advance(3.2);
    const Sim::ViewState* banner = View(false);
    ASSERT_NE(banner, nullptr) << "a cold start shows banner 0";
    EXPECT_EQ(banner->network, Sim::Network::Mobile);
    Sim::Rect bannerRect = Sim::ViewRect(*banner, engine->ScreenWidth(), engine->ScreenHeight());
    EXPECT_EQ(bannerRect.y, 0) << "at the bottom";
    EXPECT_EQ(bannerRect.w, engine->ScreenWidth()) << "adaptive: the full width";
    play->Advance(4.0); // the menu (and the app-open ad, which closes by itself)

    for (Sim::Network expected : {Sim::Network::Mobile, Sim::Network::Video}) {
        double opened = Route();
        ASSERT_GE(opened, 0);
        play->Advance(2.0);
        const Sim::ViewState* rect = View(true);
        ASSERT_NE(rect, nullptr) << "the rectangle during the loading intro";
        Sim::Rect r = Sim::ViewRect(*rect, engine->ScreenWidth(), engine->ScreenHeight());
        EXPECT_FALSE(Overlap(r, bannerRect));
        EXPECT_FALSE(Overlap(r, ScreenRect("Canvas/BarFrame")));
        Sim::Rect bar = ScreenRect("Canvas/BarFrame");
        EXPECT_FALSE(Overlap(bannerRect, bar));
        // the interstitial comes 6.1 s after the screen opened, round robin: the first network, then the second
        play->Frames(int(3.9 / engine::kFixedStep));
        for (int i = 0; i < 30 && !engine->ads.FullScreenUp(); ++i)
            play->Frames(1);
        ASSERT_TRUE(engine->ads.FullScreenUp()) << int(expected);
        EXPECT_EQ(engine->ads.OnScreen()->network, expected);
        EXPECT_NEAR(TimeOfPart("Showing interstitial ad") - opened, 6.1, 1.5 / 60);
        play->Advance(1.0); // closes by itself; the menu opens at its time
        EXPECT_NEAR(TimeOfPart("Loaded scene MainMenu") - opened, 6.3, 1.5 / 60);
        EXPECT_EQ(View(true), nullptr) << "the rectangle went with the loading screen";
        play->Advance(2.0);
    }
}

TEST_F(AdJourney, WhenEveryNetworkFailsTheLoadingScreenKeepsItsTime) {
    Networks(Kind::NoFill);
    Boot();
    play->Advance(7.0);
    EXPECT_EQ(View(false), nullptr);
    double opened = Route();
    play->Advance(7.0);
    EXPECT_FALSE(engine->ads.FullScreenUp());
    EXPECT_NEAR(TimeOfPart("Loaded scene MainMenu") - opened, 6.3, 1.5 / 60);
    EXPECT_GE(TimeOfPart("Couldn't load interstitial ad network"), 0);
}

namespace {
int AppOpenAds(const engine::AdSimulator& ads, bool requests) {
    int n = 0;
    for (const auto& c : ads.Calls())
        n += requests ? c.isRequest && c.format == Sim::Format::AppOpen
                      : c.name == "opened" && c.args.find("format=appopen") != std::string::npos;
    return n;
}
} // namespace

TEST_F(AdJourney, AppOpenAdsOnlyWhenAQaRunTurnsThemOn) {
    struct Case {
        const char* adSim;
        int splashExit, menuReturn; ///< app-open ads seen
    };
    for (Case c : {Case{"", 0, 0}, Case{"appopen admob\n", 1, 1}}) {
        TearDown(); // a fresh app start for each case
        SetUp();
        Networks(Kind::Fill);
        std::string error;
        ASSERT_TRUE(engine::ApplyAdSimScript(*engine, c.adSim, error)) << error;
        Boot();
        play->Advance(7.0); // the splash asks for an app-open ad as it opens the menu
        ASSERT_NE(TimeOf("Loaded scene MainMenu"), -1) << c.adSim;
        EXPECT_EQ(AppOpenAds(engine->ads, false), c.splashExit) << c.adSim;
        play->FocusLost();
        play->Advance(1.0);
        play->FocusGained();
        play->Advance(5.0);
        EXPECT_EQ(AppOpenAds(engine->ads, false), c.splashExit + c.menuReturn) << c.adSim;
        if (c.splashExit == 0) {
            EXPECT_EQ(AppOpenAds(engine->ads, true), 0) << "the shipped game asks the network for no app-open ad";
        }
    }
}

// The banner the splash brings stays on the menu: every control there keeps at least 8 dp of room from it, from
// 4:3 to 20:9, so a child aiming at a button never lands on the ad.
TEST_F(AdJourney, TheMenusControlsKeepEightDpClearOfTheBannerOnEveryScreen) {
    const std::pair<int, int> sizes[] = {{1536, 2048}, {1200, 1600}, {1200, 1920},
                                         {1080, 1920}, {1080, 2340}, {1080, 2400}};
    Networks(Kind::Fill);
    Boot();
    play->Advance(10.0); // the splash, its banner, the menu and its buttons sliding in
    ASSERT_EQ(play->SceneName(), "MainMenu");
    for (auto [w, h] : sizes) {
        engine->SetScreenSize(w, h);
        play->Advance(0.5);
        const Sim::ViewState* banner = View(false);
        ASSERT_NE(banner, nullptr);
        Sim::Rect b = Sim::ViewRect(*banner, w, h);
        const float gap = 8 * Sim::DpScale(w, h);
        Sim::Rect kept{b.x - gap, b.y - gap, b.w + 2 * gap, b.h + 2 * gap};
        int controls = 0;
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            if (!o.ActiveInHierarchy())
                return;
            if (o.Get<engine::Button>() && o.Get<engine::RectSize>()) {
                ++controls;
                std::string path = engine::ObjectPath(o);
                EXPECT_FALSE(Overlap(ScreenRect(path.c_str()), kept)) << w << "x" << h << ": " << path;
            }
            for (int i = 0; i < o.ChildCount(); ++i)
                walk(*o.Child(i));
        };
        walk(*play->Object("Canvas"));
        EXPECT_GT(controls, 0);
    }
}
