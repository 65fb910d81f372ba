/*
 * Runs colour, fade, fill and scroll tweens side by side on one Engine and reads their targets
 * after half a second and again after a full one. The widgets are built first and the tweens
 * started together, so RunFor moves them all on the same clock.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

// The colour, fill and scroll helpers plug into the engine's own sprite, image and scroll view.
TEST(TweenWidget, SpriteImageAndScrollViewTakeTheirTweens) {
    Engine e;
    auto* sprite = e.world.Create("Line")->Add<SpriteRenderer>();
    auto* image = e.world.Create("FillBar")->Add<Image>();
    image->fillAmount = 0;
    GameObject* panel = e.world.Create("Panel");
    panel->Add<RectSize>()->size = {2, 2};
    GameObject* content = e.world.Create("Content", panel);
    content->Add<RectSize>()->size = {2, 6};
    auto* scroll = panel->Add<ScrollView>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->inertia = false;
    // Content 6 high in a panel of 2 leaves 4 units of range; starting at 1 gives the tween to 0
    // all of it.
    scroll->SetVerticalNormalizedPosition(1);

    Tweens::ColorTo(sprite, Color{0, 0, 0, 1}, 0.5f).Ease(Ease::Linear);
    Tweens::Fade(image, 0.5f, 0.5f);
    Tweens::Fill(image, 1, 1).Ease(Ease::Linear);
    Tweens::ScrollVertical(scroll, 0, 1).Ease(Ease::Linear);
    e.RunFor(0.5);
    EXPECT_EQ(sprite->color, (Color{0, 0, 0, 1}));
    // This fade names no ease, so it is read only at its end, where the curve no longer matters.
    EXPECT_EQ(image->color.a, 0.5f);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-4);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-3);
    e.RunFor(0.5);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-5);
}
