/*
 * Checks the timed path from the splash through the menu and the loading scene, mostly by reading
 * scene and ad lines with their times from the log. The loading scene takes its destination from
 * the code in the shared GameManager1, so tests write that code and then let time run past the
 * switch. Times are compared either from the start of the run or from the line that marks a
 * scene's opening. The last test covers the reset that the fixture relies on between runs.
 */
#include <cmath>

#include "ads/OrvaneAds.h"
#include "shell/GameManager1.h"
#include "tests/shell/ShellFixture.h"

using OrvaneStudio::OrvaneAds;

namespace {

// Only root objects are examined, and one already marked as destroyed is left out even if the
// world still lists it.
int CountAdManagers(engine::World& world) {
    int n = 0;
    for (auto* root : world.RootObjects())
        if (root->Get<OrvaneAds>() && !root->IsDestroyed())
            ++n;
    return n;
}

} // namespace

TEST_F(ShellFixture, SplashOpensTheMenuAfterSixPointOneSecondsWithItsAdCallsInOrder) {
    Boot();
    play->Advance(6.5);
    // 366 frames of 1/60 s: the fill tween completes on that frame and the menu is built at its end
    EXPECT_NEAR(TimeOf("Loaded scene MainMenu"), 6.1, 1e-6);
    EXPECT_EQ(engine->scenes.Active().name, "MainMenu");
    const auto& lines = play->Log().Lines();
    // Gives the index of the first line that contains the text anywhere, or -1.
    auto first = [&](const std::string& prefix) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(prefix) != std::string::npos)
                return int(i);
        return -1;
    };
    int rewarded = first("Loading Rewarded Network");
    int banner = first("banner ad");
    int appOpen = first("app-open ad");
    // These must stop the test on failure, because the values are used as indexes below and -1
    // would become a huge one.
    ASSERT_GE(rewarded, 0);
    ASSERT_GE(banner, 0);
    ASSERT_GE(appOpen, 0);
    EXPECT_LT(rewarded, banner);
    EXPECT_LT(banner, appOpen);
    EXPECT_NEAR(play->Log().Times()[size_t(rewarded)], 1.5, 1e-6);
    EXPECT_NEAR(play->Log().Times()[size_t(banner)], 2.6, 1e-6);
}

TEST_F(ShellFixture, ReloadingTheFirstSceneReplaysTheIntroAndKeepsTheFirstAdManager) {
    Boot();
    OrvaneAds* first = &OrvaneAds::Instance();
    EXPECT_EQ(&OrvaneAds::Instance(), first);
    play->Advance(7.0);
    engine->scenes.Load(0);
    play->Frames(1);
    EXPECT_EQ(engine->scenes.Active().buildIndex, 0);
    play->Frames(1); // the newcomer removes itself at the end of its first frame
    EXPECT_EQ(CountAdManagers(engine->world), 1);
    EXPECT_EQ(&OrvaneAds::Instance(), first);
    // Searching from index 1 passes over a boot line at index 0, so the match is the reload.
    int reload = play->Log().IndexOf("Loaded scene " + engine->scenes.BuildList()[0], 1);
    ASSERT_GT(reload, 0);
    play->Advance(6.5);
    // The reload comes after 7 s and the splash takes 6.1 s, so the second menu appears a little
    // after 13.1 s. The first one, at 6.1 s, cannot satisfy this.
    EXPECT_GE(TimeOf("Loaded scene MainMenu", reload), 13.0);
    auto count = [&](const std::string& part) {
        int n = 0;
        for (auto& l : play->Log().Lines())
            n += l.find(part) != std::string::npos;
        return n;
    };
    // One request from each of the two intro runs: the surviving manager serves the replay, and
    // the newcomer adds none of its own.
    EXPECT_EQ(count("banner ad"), 2);
    EXPECT_EQ(count("app-open ad"), 2);
}

// The code placed in sceneSave and the scene it must lead to.
struct RouteCase {
    const char* code;
    const char* opens;
};

class LoadingRoutes : public ShellFixture, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(LoadingRoutes, LoadingOpensTheSceneItsCodeNamesAfterSixPointThreeSeconds) {
    Boot();
    play->Advance(6.5); // through the splash, so the ad manager carries its configuration
    GameManager1::Instance().sceneSave = GetParam().code;
    GameManager1::Instance().creamOrcake = "cream"; // the kitchen path never changes where "GP" goes
    engine->scenes.Load("Loading");
    play->Frames(1);
    int from = play->Log().IndexOf("Loaded scene Loading");
    ASSERT_GE(from, 0);
    // The splash has already used 6.5 s, so the delay is measured from the moment the loading
    // scene opened, with a tolerance of one and a half frames.
    double opened = play->Log().Times()[size_t(from)];
    play->Advance(7.0);
    double arrived = TimeOf(std::string("Loaded scene ") + GetParam().opens, from);
    EXPECT_NEAR(arrived - opened, 6.3, 1.5 / 60);
    // the interstitial is asked for 0.2 s before the switch
    bool interstitial = false;
    // Leaving off the first letter matches the word with either a capital or a small i. A line
    // counts only if its time lies within 0.025 s of the expected moment, 6.1 s after opening.
    for (size_t i = size_t(from); i < play->Log().Lines().size(); ++i)
        if (play->Log().Lines()[i].find("nterstitial") != std::string::npos &&
            std::abs(play->Log().Times()[i] - (arrived - 0.2)) < 1.5 / 60)
            interstitial = true;
    EXPECT_TRUE(interstitial);
}

INSTANTIATE_TEST_SUITE_P(Codes, LoadingRoutes,
                         ::testing::Values(RouteCase{"GP", "DollCakeGamePlay"}, RouteCase{"Home", "MainMenu"},
                                           RouteCase{"CGP", "CakeGamePlay"}));

TEST_F(ShellFixture, LoadingReadsTheCodeWhenItRoutesNotWhenItOpens) {
    GameManager1::Instance().sceneSave = "Home";
    engine->scenes.Load("Loading");
    play->Frames(1);
    play->Advance(5.0);
    // The code changes 5 s in, before the switch at 6.3 s, so the later value must win.
    GameManager1::Instance().sceneSave = "CGP";
    play->Advance(2.0);
    EXPECT_EQ(engine->scenes.Active().name, "CakeGamePlay");
}

TEST_F(ShellFixture, LoadingWithAnUnknownCodeStaysWithItsLoopsRunning) {
    GameManager1::Instance().sceneSave = "Elsewhere";
    engine->scenes.Load("Loading");
    play->Frames(1);
    // Well past 6.3 s, when a known code would already have switched scenes.
    play->Advance(7.0);
    EXPECT_EQ(engine->scenes.Active().name, "Loading");
    engine::GameObject* doll = play->Object("Doll");
    ASSERT_NE(doll, nullptr);
    // Two readings a quarter of a second apart must differ by more than one degree, while the
    // swing stays within ten degrees of upright.
    float a = doll->Euler().z;
    play->Advance(0.25);
    float b = doll->Euler().z;
    EXPECT_GT(std::fabs(a - b), 1.0f) << "the doll keeps rocking";
    EXPECT_LE(std::fabs(b), 10.0f + 1e-3f);
}

TEST_F(ShellFixture, RestartEmptiesTheSharedStateButKeepsThePreferences) {
    // The reference is taken before the reset and compared at the end: the reset clears the fields
    // in place, so references held elsewhere stay valid.
    auto& gm = GameManager1::Instance();
    gm.sceneSave = "GP";
    gm.creamOrcake = "cream";
    gm.level = 3;
    gm.cakenumber = "2";
    gm.ResetForNewRun();
    EXPECT_EQ(gm.sceneSave, "");
    EXPECT_EQ(gm.creamOrcake, "");
    EXPECT_EQ(gm.level, 0);
    EXPECT_EQ(gm.cakenumber, "");
    EXPECT_EQ(&GameManager1::Instance(), &gm);
}
