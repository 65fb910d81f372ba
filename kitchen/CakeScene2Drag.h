#pragma once
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/TouchArea.h"
#include "engine/tween/TweenManager.h"

class Scene2GameManager;
class Scene3GameManager;

/// A kitchen object the child drags: it follows the finger; over its target it is taken at once and its stage
/// plays the matching steps; let go anywhere else it glides home. The mixer is rubbed left and right inside its
/// box over the bowl instead, each stroke mixing a little more.
///
/// Names that choose what happens: "BowlBack" (the batter bowl poured into the tin), "CakeBowl" (the tin that goes
/// into the oven), "BowlCheck" (a bowl that only returns to the bowl place), "Plate" (the grated cheese).
class CakeScene2Drag : public engine::ComponentT<CakeScene2Drag>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "CakeScene2Drag";

    engine::Handle<Scene2GameManager> scene2GameManager; ///< the ingredient stage it belongs to, or none
    engine::Handle<Scene3GameManager> scene3GameManager; ///< the mixer stage it belongs to, or none
    engine::Vec3 offset;                                 ///< object minus pointer at the press
    engine::Event<> ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    engine::Vec3 posOrig;                           ///< where it was picked up
    engine::Handle<engine::GameObject> target;      ///< where it is taken; the mixer's bowl
    bool EggOrNot = false;                          ///< an egg
    bool MixerOrNot = false;                        ///< the mixer
    engine::Vec3 startPos;                          ///< local place when it first woke
    float thresholdY = 0.2f;                        ///< the mixer's stroke: at most this far up or down
    float thresholdX = 0.1f;                        ///< and at least this far sideways
    bool hasReachedThresholdDuringDrag = false;     ///< this mixing stroke was counted
    engine::Handle<engine::GameObject> ind;         ///< own hint, shown when it is home again
    engine::Handle<engine::SoundSource> pickup;     ///< picked up
    engine::Handle<engine::SoundSource> mixerSound; ///< the mixer running; the tin going in
    engine::Vec2 mixerMin{0.21f, -2.12f};           ///< the box the mixer is held in (world)
    engine::Vec2 mixerMax{3.08f, -1.5f};            ///< see mixerMin

    /// One mixing stroke.
    void YourFunction();
    /// Is a world point strictly inside the target's picture?
    bool InsideTarget(engine::Vec3 p) const;

    void Awake() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

private:
    bool Accept();
    void MixingDone();
    engine::Tween home_;
    bool accepted_ = false;
};
