#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Tweens.h"
#include "shared/Drag.h"
#include "tests/support/Play.h"

using namespace engine;
using frosting::test::Play;

namespace {

// A spatula (2 x 0.6) resting at -20 degrees beside its home point, with a looping scrape and sparkles at its
// blade's edge half a unit left of its middle, and one interface button in the top left corner.
struct DragFixture : ::testing::Test {
    DragFixture() {
        SceneLoader::LoadText(e.world, R"({"objects": [
            {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "children": [
                {"name": "Button", "position": [-2, 3], "components": [
                    {"type": "RectSize", "size": [1, 1]}, {"type": "Image"}, {"type": "Button"}]}]},
            {"name": "Home", "position": [2, -2]},
            {"name": "Tool", "position": [2, -2], "rotation": -20, "components": [
                {"type": "SpriteRenderer", "size": [2, 0.6]},
                {"type": "SoundSource", "clip": "whoosh", "loop": true},
                {"type": "BoxArea", "size": [2, 0.6]},
                {"type": "Drag", "toolsRefIn": "Home", "rot": [0, 0, 30], "particleSystem": "Tool/Sparkles"}],
             "children": [{"name": "Sparkles", "position": [-0.5, 0],
                           "components": [{"type": "ParticleEffect", "loop": true, "rate": 20}]}]}
        ]})",
                              "scenes/DragTest.json");
        play.Frames(1);
        tool = play.Object("Tool");
        drag = tool->Get<Drag>();
    }
    ParticleEffect* sparkles() const { return play.Get<ParticleEffect>("Tool/Sparkles"); }
    Vec3 blade() const { return play.Object("Tool/Sparkles")->Position(); }
    Engine e;
    Play play{e};
    GameObject* tool = nullptr;
    Drag* drag = nullptr;
};

TEST_F(DragFixture, PressAnywhereTakesTheToolToTheFingerByItsBladeAndReleaseGlidesHomeTheShortWayRound) {
    EXPECT_NEAR(drag->rotOrig.z, 340, 1e-3f);
    EXPECT_FALSE(e.input.multiTouchEnabled);

    play.Press({-1, 0}); // empty space, well away from the tool
    EXPECT_TRUE(drag->isDragging);
    EXPECT_TRUE(drag->audioSource->IsPlaying());
    EXPECT_TRUE(sparkles()->IsEmitting());
    EXPECT_GT(tool->Position().x, 1.5f); // no jump at the press: it comes over as it tilts
    EXPECT_NEAR(tool->Position().y, -2, 1e-4f);
    for (int i = 1; i <= 20; ++i)
        play.MoveTo({-1.0f - 0.05f * i, 1});
    play.Frames(2);
    EXPECT_NEAR(tool->Euler().z, 30, 1e-3f);
    // the blade's edge (and its sparkles) is under the finger at (-2, 1); the handle reaches away up the tilt
    EXPECT_NEAR(blade().x, -2, 1e-3f);
    EXPECT_NEAR(blade().y, 1, 1e-3f);
    EXPECT_NEAR(tool->Position().x, -2 + 0.5f * std::cos(30 * kDegToRad), 1e-3f);
    EXPECT_NEAR(tool->Position().y, 1 + 0.5f * std::sin(30 * kDegToRad), 1e-3f);
    // the finger at the right edge: the handle would stick out, so the whole spatula stops inside the view
    const WorldRect view = Camera::Main()->ViewRect();
    play.MoveTo({view.right - 0.1f, 1});
    play.Frames(1);
    const Bounds b = tool->Get<SpriteRenderer>()->WorldBounds();
    EXPECT_LE(b.Max().x, view.right + 1e-4f);
    EXPECT_GT(b.Max().x, view.right - 0.05f);
    EXPECT_NEAR(blade().y, 1, 1e-3f);

    play.Object("Home")->SetPosition({0, -3}); // the home point is read at each press: not this time
    float lowest = 1e9f, highest = -1e9f;
    play.Release();
    for (int i = 0; i < 30; ++i) {
        play.Frames(1);
        lowest = std::min(lowest, tool->Euler().z);
        highest = std::max(highest, tool->Euler().z);
    }
    EXPECT_FALSE(drag->isDragging);
    EXPECT_FALSE(drag->audioSource->IsPlaying());
    EXPECT_FALSE(sparkles()->IsEmitting());
    EXPECT_NEAR(tool->Position().x, 2, 1e-4f);
    EXPECT_NEAR(tool->Position().y, -2, 1e-4f);
    EXPECT_NEAR(std::fmod(tool->Euler().z + 360.0f, 360.0f), 340, 1e-3f);
    EXPECT_GE(lowest, -20.01f); // turned back through 50 degrees, not 310 round the other way
    EXPECT_LE(highest, 30.01f);

    // the next press reads the moved home point
    play.Press({0, 0});
    play.Release();
    play.Advance(0.5);
    EXPECT_NEAR(tool->Position().x, 0, 1e-4f);
    EXPECT_NEAR(tool->Position().y, -3, 1e-4f);
}

TEST_F(DragFixture, APressOnTheInterfaceOrAReleaseWhileNotHeldLeavesTheToolAlone) {
    play.Release();
    play.Press({-2, 3});
    EXPECT_FALSE(drag->isDragging);
    // The finger slides off the button while still down; a press that began on the interface must
    // not turn into a drag.
    play.MoveTo({0, 0});
    play.Release();
    play.Advance(0.5);
    EXPECT_NEAR(tool->Position().x, 2, 1e-4f);
    EXPECT_NEAR(tool->Position().y, -2, 1e-4f);
    EXPECT_FALSE(drag->audioSource->IsPlaying());
}

TEST_F(DragFixture, APressDuringTheMoveInTakesTheToolFromWhereItIs) {
    Tweens::Move(tool, {-4, -4, 0}, 0.5f);
    play.Frames(10);
    ASSERT_GT(tool->Position().x, -4.0f);
    play.Press({0, 0});
    play.Advance(1.0);
    EXPECT_NEAR(blade().x, 0, 1e-3f); // the move-in no longer pulls it away from the finger
    EXPECT_NEAR(blade().y, 0, 1e-3f);
}

TEST_F(DragFixture, AToolWithoutSparklesKeepsItsDistanceFromTheFinger) {
    drag->particleSystem = {};
    play.Press({-1, 0});
    for (int i = 1; i <= 20; ++i)
        play.MoveTo({-1.0f - 0.05f * i, 1});
    play.Frames(2);
    EXPECT_NEAR(tool->Position().x, -2 + 3, 1e-4f); // the finger is at (-2, 1), the tool kept its (+3, -2)
    EXPECT_NEAR(tool->Position().y, 1 - 2, 1e-4f);
}

TEST_F(DragFixture, SwitchedOffWhileHeldItFallsSilentAndWaitsForAFreshPressOnceBackOn) {
    play.Press({0, 0});
    play.MoveTo({1, 1});
    drag->SetEnabled(false);
    EXPECT_FALSE(drag->audioSource->IsPlaying());
    EXPECT_FALSE(sparkles()->IsEmitting());
    Vec3 parked = tool->Position();
    // The finger is still down here, so a tool that went on following would leave its parked
    // place.
    play.MoveTo({-3, 2});
    EXPECT_EQ(tool->Position(), parked);

    drag->SetEnabled(true);
    // No new press came in between: the old one is still held, and switching back on must not
    // resume it.
    play.MoveTo({-2, 1});
    EXPECT_FALSE(drag->isDragging);
    EXPECT_EQ(tool->Position(), parked);
}

} // namespace
