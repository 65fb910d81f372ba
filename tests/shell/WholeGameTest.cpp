#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/services/FilePreferences.h"
#include "shell/PrefKeys.h"
#include "tests/kitchen/KitchenFixture.h"

// Two rounds on a fresh install, the way a child plays them: the first cake through the kitchen, the doll scene,
// the contest, fifty bites and Next; Home from the kitchen Next opened, the menu with cake 2 unlocked; the second
// cake through the kitchen and the second doll, Home at the end. The script is put together from the kitchen's and
// the dolls' scripts by tools/whole_game.py: after changing those, run it again.
TEST_F(KitchenFixture, TheWholeGamePlaysTwoRoundsFromAFreshInstall) {
    // the saved cakes go to a real preferences file, read back after the game has closed
    const std::string path = ::testing::TempDir() + "frosting_whole_game_prefs_" + std::to_string(getpid()) + ".json";
    std::remove(path.c_str());
    play.reset();
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineConfig{}, std::make_unique<engine::FilePreferences>(path));
    play = std::make_unique<frosting::test::Play>(*engine);
    Boot();
    for (int i = 0; i < 2000 && !engine->analytics.CheckDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ifstream file(engine::ScenesDir() + "/WholeGame.script");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<engine::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript(text.str(), actions, error)) << error;
    ASSERT_FALSE(actions.empty());
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/WholeGame.script", error)) << error;
    engine->input.onScreenshot = nullptr; // no pictures headless in the test
    play->Advance(actions.back().time);
    // Home in the second contest: the loading screen (and its interstitial) until the menu
    for (int i = 0; i < 60 && Count("Loaded scene MainMenu") < 3; ++i)
        play->Advance(1.0);

    std::string loads;
    for (const auto& line : play->Log().Lines())
        if (line.rfind("Loaded scene ", 0) == 0)
            loads += line.substr(13) + " ";
    EXPECT_EQ(loads, "Splash MainMenu CakeGamePlay Loading DollCakeGamePlay " // round 1
                     "Loading CakeGamePlay Loading MainMenu "                 // Next, then Home from the kitchen
                     "CakeGamePlay Loading DollCakeGamePlay "                 // round 2
                     "Loading MainMenu ");

    // every analytics event of both rounds, in order: a kitchen that ends in the doll scene sends no end event,
    // the one Next opened is left by Home and sends one
    std::vector<std::string> events;
    for (const auto& line : play->Log().Lines())
        if (line.rfind("analytics ", 0) == 0)
            events.push_back(line.substr(10));
    const std::vector<std::string> expectedEvents = {
        "making_0_start making_0_start=started", "doll_0_start doll_0_start=started",
        "doll_0_end doll_0_end=completed",       "making_1_start making_1_start=started",
        "making_1_end making_1_end=completed",   "making_1_start making_1_start=started",
        "doll_1_start doll_1_start=started",     "doll_end doll_end=completed"};
    EXPECT_EQ(events, expectedEvents);

    // the first contest is the child's (each side logs the result once), and both cakes were eaten up
    std::vector<std::string> results;
    for (const auto& line : play->Log().Lines())
        if (line == "player1 won" || line == "player2 won")
            results.push_back(line);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], "player1 won");
    EXPECT_EQ(results[1], "player1 won");
    EXPECT_EQ(Count("Cake eaten up"), 2);

    EXPECT_EQ(play->SceneName(), "MainMenu");
    for (const auto& line : play->Log().Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;

    // both cakes in the file, the second unlocked and nothing beyond it
    play.reset();
    engine.reset();
    engine::FilePreferences saved(path);
    EXPECT_EQ(saved.GetInt(PrefKeys::BakeCakeTotal), 2);
    for (int cake = 0; cake < 2; ++cake)
        for (int layer = 0; layer < 3; ++layer)
            for (int slot = 0; slot < 3; ++slot)
                EXPECT_TRUE(saved.HasKey(PrefKeys::BakeCake(layer, slot, cake))) << cake << layer << slot;
    EXPECT_EQ(saved.GetInt(PrefKeys::CurrentCake), 1);
    std::remove(path.c_str());
}
