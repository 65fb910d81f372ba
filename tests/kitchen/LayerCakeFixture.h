#pragma once
#include <string>

#include "engine/render/ScratchSurface.h"
#include "kitchen/Scene6GameManager.h"
#include "shell/GameManager1.h"
#include "tests/shell/ShellFixture.h"

/// The layer-cake stage on its own, from its dev scene (the prefab with the kitchen's camera and worktop),
/// on a fresh install with the ad server refusing. Plays it the way a child does: knife drags, taps on the
/// panels, zigzag rubbing over each coat.
class LayerCakeFixture : public ShellFixture {
protected:
    static constexpr const char* kColours = "Scene6/Panels/SidePanel/Colours/Cream";
    static constexpr const char* kDecors = "Scene6/Panels/DecorPanel/Decorations/";

    /// Opens the stage scene (prefs set before this are what the stage reads when it wakes).
    void Open() {
        play->Load("LayerCakeStage");
        play->Frames(2);
        stage = play->Get<Scene6GameManager>("Scene6");
        ASSERT_NE(stage, nullptr);
    }
    /// Presses the start button and waits for the knife to be ready.
    void BringIn() {
        play->Tap("Canvas/Start");
        play->Advance(1.5);
    }
    /// Drags the knife onto cut zone i and waits for the cut to end.
    void Cut(int i) {
        play->Drag("Scene6/Knife", i == 0 ? engine::Vec2{5.6f, -0.44f} : engine::Vec2{5.6f, -1.62f}, 0.6f);
        play->Advance(i == 0 ? 2.6 : 3.3);
    }
    void CutBoth() {
        Cut(0);
        Cut(1);
    }
    void TapColour(int i) { play->Tap(std::string(kColours) + std::to_string(i)); }
    /// Rubs the whole current coat of layer L in seven strokes to and fro, then waits for the panel.
    void RubLayer(int L) {
        float y0 = -2.2f + 1.18f * float(L);
        int k = 0;
        for (float dy : {-0.7f, -0.45f, -0.2f, 0.05f, 0.3f, 0.55f, 0.75f}) {
            float x = k++ % 2 == 0 ? 2.7f : -2.7f;
            play->Drag({-x, y0 + dy}, {x, y0 + dy}, 0.35f);
        }
        play->Advance(0.9);
    }
    /// One coat: colour, wait for the spatula, rub.
    void Coat(int L, int colour) {
        TapColour(colour);
        play->Advance(0.6);
        RubLayer(L);
    }
    void TapDecor(const std::string& name) { play->Tap(std::string(kDecors) + name); }
    /// A decoration on the current layer and the wait for the next layer to land.
    void Decorate(int i) {
        TapDecor("Decor" + std::to_string(i));
        play->Advance(2.2);
    }
    /// The coat object of layer L, part c.
    engine::GameObject* CoatOf(int L, int c) {
        return play->Object("Scene6/Cake/Layer" + std::to_string(L) + "/Coat" + std::to_string(c + 1));
    }
    int LoadingLoads() const {
        int n = 0;
        for (const auto& l : play->Log().Lines())
            n += l.find("Loaded scene Loading") != std::string::npos;
        return n;
    }

    Scene6GameManager* stage = nullptr;
};
