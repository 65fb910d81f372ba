#pragma once
#include <string>

#include "engine/render/Camera.h"
#include "kitchen/CakeMakingScript.h"
#include "kitchen/RandomObjectDropper.h"
#include "tests/shell/ShellFixture.h"

/// The real kitchen scene on a fresh install, with analytics ready as it is after the splash.
class KitchenFixture : public ShellFixture {
protected:
    /// Runs the dependency check to its end (started here unless a scene started it) and a frame.
    void AnalyticsReady() {
        engine->analytics.CheckAndFixDependenciesAsync();
        engine->workers->RunAll();
        play->Frames(1);
    }
    /// Opens the kitchen and lets the grating props arrive.
    void EnterKitchen(double settle = 2.0) {
        play->Load("CakeGamePlay");
        play->Advance(settle);
    }
    /// 16 pixels a unit on a square screen: pointer points convert exactly, so the edges of the stroke rule
    /// can be tried as they stand.
    void ExactPointer() {
        engine->SetScreenSize(256, 256);
        engine::Camera::Main()->orthographicSize = 8;
    }
    engine::GameObject* Holder() { return play->Object("Scene1/CheeseHolder"); }
    engine::GameObject* Cheese() { return play->Object("Scene1/CheeseHolder/Cheese"); }
    RandomObjectDropper* Dropper() { return play->Get<RandomObjectDropper>("Scene1/Scene1Manager"); }
    CakeMakingScript* Controller() { return play->Get<CakeMakingScript>("GameController"); }
    /// Shreds on the plate so far.
    int Shreds() { return play->Object("Scene1/Plate/Pile")->ChildCount(); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : play->Log().Lines())
            n += l.find(part) != std::string::npos;
        return n;
    }
    /// One stroke down the grater from where the cheese rests.
    void Stroke() {
        engine::Vec3 at = Holder()->Position();
        play->Drag({at.x, at.y}, {at.x, at.y - 5.6f}, 0.3f);
        play->Advance(0.3);
    }
};
