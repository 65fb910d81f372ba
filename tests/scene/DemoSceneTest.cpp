#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

// The demo scene from scenes/, played by its input script the way `--script` plays it.
TEST(DemoScene, InputScriptRunsTheBindingDragsTheStarAndScrollsTheStrip) {
    Engine e;
    InstallSceneData(e.scenes);
    e.scenes.SetBuildList({"Demo"});
    LogCapture log;
    e.Boot();
    std::string error;
    ASSERT_TRUE(StartInputScript(e, ScenesDir() + "/Demo.script", error)) << error;
    auto* strip = e.world.FindPath("Canvas/Cakes")->Get<ScrollView>();
    EXPECT_FLOAT_EQ(strip->HorizontalNormalizedPosition(), 0.5f);
    e.RunFor(3.0);

    for (const auto& line : log.Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;
    EXPECT_TRUE(log.Contains("Loaded scene Demo"));
    EXPECT_TRUE(log.Contains("Demo: the button ran its operation"));
    EXPECT_EQ(e.world.FindPath("Canvas/PlayButton/Label")->Get<Text>()->text, "Again!");
    EXPECT_TRUE(log.Contains("Star dropped at (1.50, 1.00)"));
    EXPECT_TRUE(log.Contains("Demo: the cake strip stopped"));
    // dragged 2 units to the left over a scroll range of 10 - 4 units
    EXPECT_NEAR(strip->HorizontalNormalizedPosition(), 0.5f + 2.0f / 6.0f, 0.02f);
}
