/*
 * Plays the shipped input script in a freshly booted game and checks from the log that the kitchen
 * loads and the grating ends in exactly one stage request.
 */
#include <chrono>
#include <thread>

#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "tests/kitchen/KitchenFixture.h"

// The shipped script, played from a fresh start the way `--script` plays it.
TEST_F(KitchenFixture, TheShippedScriptPlaysFromTheMenuThroughTheGratingToTheBatter) {
    Boot();
    AnalyticsReady();
    std::string error;
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/CakeGamePlay.script", error)) << error;
    play->Advance(18.5);
    int kitchen = play->Log().IndexOf("Loaded scene CakeGamePlay");
    ASSERT_GE(kitchen, 0);
    EXPECT_EQ(Count("analytics making_0_start making_0_start=started"), 1);
    EXPECT_EQ(Count("stage 2 requested"), 1);
    EXPECT_EQ(Shreds(), 8 * 6);
    // A scene path in the log marks a loading problem, whichever scene it came from.
    for (const auto& line : play->Log().Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;
}
