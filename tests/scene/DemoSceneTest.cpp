#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ScratchSurface.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

// The demo scene from scenes/, played by its input script the way `--script` plays it.
TEST(DemoScene, InputScriptPressesDragsScrollsRubsAndBursts) {
    Engine e;
    e.scenes.SetBuildList({"Demo"});
    LogCapture log;
    e.Boot();
    std::string error;
    ASSERT_TRUE(StartInputScript(e, ScenesDir() + "/Demo.script", error)) << error;
    auto* strip = e.world.FindPath("Canvas/Cakes")->Get<ScrollView>();
    auto* card = e.world.FindPath("Scratch/Card")->Get<ScratchCard>();
    auto* bar = e.world.FindPath("Canvas/Progress/Fill")->Get<Image>();
    EXPECT_FLOAT_EQ(strip->HorizontalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(card->Progress(), 1.0f) << "the foil starts whole";
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    e.RunFor(3.85);

    for (const auto& line : log.Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;
    EXPECT_TRUE(log.Contains("Loaded scene Demo"));
    EXPECT_TRUE(log.Contains("Demo: the button ran its operation"));
    EXPECT_EQ(e.world.FindPath("Canvas/PlayButton/Label")->Get<Text>()->text, "Again!");
    EXPECT_TRUE(log.Contains("Star dropped at (2.10, -2.10)"));
    EXPECT_TRUE(log.Contains("Demo: the cake strip stopped"));
    // dragged 2 units to the left over a scroll range of 10 - 4 units
    EXPECT_NEAR(strip->HorizontalNormalizedPosition(), 0.5f + 2.0f / 6.0f, 0.02f);

    // Three strokes bare the middle of the card and leave a foil frame; the bar has caught up with them.
    float rubbed = 1.0f - card->Progress();
    EXPECT_GT(rubbed, 0.35f);
    EXPECT_LT(rubbed, 0.8f);
    EXPECT_NEAR(bar->FillAmount(), rubbed, 1e-4f);

    // The tap beside the card (at 3.7 s) set off both effects there (each rubbing stroke started a burst too).
    GameObject* sparkles = e.world.FindPath("Sparkles");
    EXPECT_NEAR(sparkles->Position().x, 1.8f, 0.02f);
    EXPECT_NEAR(sparkles->Position().y, -3.1f, 0.02f);
    int effects = 0;
    for (const auto& c : sparkles->Components()) {
        if (auto* fx = dynamic_cast<ParticleEffect*>(c.get())) {
            EXPECT_GE(int(fx->Particles().size()), fx->burstCount);
            ++effects;
        }
    }
    EXPECT_EQ(effects, 2);
}
