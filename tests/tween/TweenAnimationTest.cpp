/*
 * Checks that a tween component with autoPlay off holds its object still until its id is played,
 * and that destroying the object ends the tween.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

using namespace engine;

// Rocking tweens prepared in a scene wait, paused, until the game plays their id.
TEST(TweenAnimation, PreparedTweensWaitForTheirIdAndDieWithTheirObject) {
    Engine e;
    GameObject* cake = e.world.Create("Cake");
    auto* anim = cake->Add<TweenAnimation>();
    anim->kind = TweenAnimationKind::Rotate;
    anim->to = {0, 0, 10};
    anim->duration = 0.5f;
    anim->ease = Ease::Linear;
    anim->loops = -1;
    anim->loopType = LoopType::Yoyo;
    anim->id = "VsRotate";
    anim->autoPlay = false;
    e.RunFor(1);
    EXPECT_EQ(cake->Euler().z, 0.0f);
    Tweens::Play("VsRotate");
    e.RunFor(0.25);
    // Halfway through the first 0.5 s swing to 10 degrees.
    EXPECT_NEAR(cake->Euler().z, 5, 1e-3);
    e.world.Destroy(cake);
    e.RunFor(0.1);
    // The loop is endless, so only the object's destruction can have removed the tween.
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}
