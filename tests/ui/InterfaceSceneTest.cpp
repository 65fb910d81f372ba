/*
 * Loads one scene from JSON text and checks that component data, references between objects and a
 * click binding arrive as written. Fields are read straight after loading, then one frame runs so
 * that start-up work can show its results. Last, a press and a release go through the engine's
 * input to reach a button whose binding moves a scroll view elsewhere in the scene.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Joins the problem texts, one a line, so a failed comparison with the empty string prints what
// the loader complained about.
std::string Lines(const std::vector<SceneProblem>& problems) {
    std::string s;
    for (const auto& p : problems)
        s += p.Text() + "\n";
    return s;
}
} // namespace

// Every field of the interface and drawable components is set from data, and a click binding runs.
TEST(InterfaceScene, ControlsAndComponentDataComeFromSceneFiles) {
    Engine e;
    std::vector<SceneProblem> problems;
    // References are paths from the root, such as View/Content, and may name an object that the
    // text lists further down.
    SceneLoader::LoadText(e.world, R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Cake", "components": [
        {"type": "SpriteRenderer", "sprite": "demo/square", "color": "#FF000080", "flipX": true, "sortingOrder": 3,
         "size": [2, 1]},
        {"type": "OverlayColor", "color": "#00FF00"}]},
      {"name": "Coat", "components": [{"type": "ScratchSurface", "surfaceSprite": "demo/scratch_foil"}],
       "children": [{"name": "Card", "components": [{"type": "SpriteRenderer", "size": [2, 2]},
         {"type": "ScratchCard", "mode": "Paint", "maskWidth": 16, "maskHeight": 8, "brushRadius": 0.5}]}]},
      {"name": "Sparkles", "components": [{"type": "ParticleEffect", "burstCount": 7, "startColor": "#FFFF00"}]},
      {"name": "Music", "components": [{"type": "SoundSource", "clip": "tap", "loop": true,
        "ignoreListenerPause": true}]},
      {"name": "View", "components": [{"type": "RectSize", "size": [4, 2], "clipChildren": true},
         {"type": "Image"}, {"type": "ScrollView", "content": "View/Content", "inertia": false}],
       "children": [{"name": "Content", "components": [{"type": "RectSize", "size": [12, 2]}]}]},
      {"name": "Mechanism", "position": [0, -3, 0], "components": [{"type": "RectSize", "size": [2, 1]},
         {"type": "Dropdown", "options": ["Priority", "RoundRobin"], "value": 1, "captionText": "Mechanism/Label"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "alignment": "MiddleLeft"}]}]},
      {"name": "Next", "position": [0, 3, 0], "components": [
        {"type": "RectSize", "size": [2, 1]},
        {"type": "Image", "sprite": "demo/button", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.5},
        {"type": "Button", "onClick": [
          {"target": "View", "component": "ScrollView", "op": "SetHorizontalNormalizedPosition", "arg": 1}]}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "Next", "fontSize": 0.6}]}]}
    ]})",
                          "scenes/InterfaceTest.json", &problems);
    EXPECT_EQ(Lines(problems), "");

    // No frame has run yet, so the values checked from here to the Label text come from loading
    // alone.
    auto* sr = e.world.FindPath("Cake")->Get<SpriteRenderer>();
    EXPECT_EQ(sr->sprite.name, "demo/square");
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_EQ(sr->size, Vec2(2, 1));
    // Six hex digits carry no alpha, and the colour comes out opaque.
    EXPECT_EQ(e.world.FindPath("Cake")->Get<OverlayColor>()->GetOverlayColor(), (Color{0, 1, 0, 1}));
    auto* card = e.world.FindPath("Coat/Card")->Get<ScratchCard>();
    EXPECT_EQ(card->mode, ScratchMode::Paint);
    EXPECT_EQ(card->Mask().Width(), 16);
    // An untouched card in Paint mode reads 0; the card in InterfaceTest, which leaves the mode at
    // its default, reads 1 before any stroke.
    EXPECT_FLOAT_EQ(card->Progress(), 0.0f);
    // The scene data does not name the card on the surface; the two are tied only by Card being a
    // child of Coat.
    EXPECT_EQ(e.world.FindPath("Coat")->Get<ScratchSurface>()->Card(), card);
    EXPECT_EQ(e.world.FindPath("Sparkles")->Get<ParticleEffect>()->burstCount, 7);
    EXPECT_TRUE(e.world.FindPath("Music")->Get<SoundSource>()->ignoreListenerPause);
    auto* img = e.world.FindPath("Next")->Get<Image>();
    EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.5f);
    EXPECT_EQ(e.world.FindPath("Next/Label")->Get<Text>()->text, "Next");

    e.Frame(kFixedStep); // first frame: Start shows the dropdown's caption
    // Option values count from 0, so the value 1 shows the second entry.
    EXPECT_EQ(e.world.FindPath("Mechanism/Label")->Get<Text>()->text, "RoundRobin");
    // the card's picture comes from its manager
    EXPECT_EQ(e.world.FindPath("Coat/Card")->Get<SpriteRenderer>()->sprite.name, "demo/scratch_foil");

    // a tap on "Next" (world (0, 3): 96 pixels a unit, y from the top) runs its bound operation
    auto* view = e.world.FindPath("View")->Get<ScrollView>();
    // The content is 12 wide and centred in a view of 4, so its left edge lies 4 of the 8 units of
    // range beyond the view's: 0.5 before anything is clicked.
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 0.5f);
    // 270 is the middle of a 540 pixel wide screen, and 480 - 288 = 192 is 3 units above its
    // centre.
    e.input.PointerDown(0, 270, 480 - 3 * 96);
    // Press and release each get a frame of their own, as the click needs both to be handled, in
    // that order.
    e.Frame(kFixedStep);
    e.input.PointerUp(0, 270, 480 - 3 * 96);
    e.Frame(kFixedStep);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1.0f);
    // The tap also selects the button's object, not the Label child drawn on it.
    EXPECT_EQ(EventSystem::Current()->currentSelectedGameObject(), e.world.FindPath("Next"));
}
