#pragma once
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/TouchArea.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"

class CakeMakingScript;

/// The grating stage: plate, grater and cheese slide in; every stroke of the cheese down the grater drops eight
/// shreds at random spots on the plate and shaves 0.08 off the cheese; once the cheese is down to 0.2 the next
/// stroke finishes the stage, the props slide out and the controller starts the batter.
class RandomObjectDropper : public engine::ComponentT<RandomObjectDropper> {
public:
    static constexpr const char* kTypeName = "RandomObjectDropper";

    engine::Handle<CakeMakingScript> cakeMakingScript;           ///< told when the stage ends
    engine::Handle<engine::GameObject> objectToDrop;             ///< template of one shred (its renderer starts off)
    engine::Handle<engine::GameObject> plate;                    ///< shreds land under its first child
    float minX = -5, maxX = 5, minY = -5, maxY = 5;              ///< world rectangle of the drop targets
    engine::Handle<engine::GameObject> cheese;                   ///< the cheese picture; its parent is the holder
    std::set<std::pair<float, float>> usedPositions;             ///< drop targets used so far
    engine::Handle<engine::GameObject> grinder;                  ///< the grater
    engine::Vec3 grinderPos, platePos, cheesePos;                ///< resting places
    engine::Vec3 startPlatePos, startGrinderPos, startCheesePos; ///< where the props were when the stage began
    engine::Handle<engine::SoundSource> left, right, leftDis, rightDis; ///< props sliding in and out
    engine::Handle<engine::SoundSource> dropSound;                      ///< the shreds landing
    engine::Handle<engine::GameObject> hint;                            ///< "rub here", up until the first press
    /// The heap on the plate (the picture on the plate's first child) grows through these, one every two strokes.
    std::vector<engine::SpriteRef> heapPictures;

    /// Starts the bring-in.
    void MoveToScene1();
    /// Starts one drop sequence.
    void DropObjectsOnClick();
    /// A drop target on the plate; after 100 repeated draws the 101st is taken as it is.
    engine::Vec2 GetRandomPosition();
    /// The cheese was picked up: the hint goes for good.
    void HideHint();

    /// The cheese holder (the cheese's parent).
    engine::GameObject* Holder() const;

private:
    engine::Routine MoveToSceneWait();
    engine::Routine DropObjects();
    void GrowHeap();
    int strokes_ = 0;
    bool finishing_ = false;
    bool hintDone_ = false;
    engine::Vec3 hintRest_{}; ///< where the rub hint stands
};

/// The cheese holder's drag: follows the finger inside the grater's box; each time the holder is pulled at
/// least `thresholdY` up or down from where it was picked up while staying under `thresholdX` sideways, one
/// stroke is counted (holding still in that zone counts once; leaving it and coming back counts again).
class CheeseDrag : public engine::ComponentT<CheeseDrag>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "CheeseDrag";

    engine::Handle<RandomObjectDropper> randObjectDropper; ///< the stage
    engine::Vec3 offset;                                   ///< holder minus pointer at the press
    engine::Event<> ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    engine::Vec3 posOrig;                          ///< holder at the press
    float thresholdY = 5;                          ///< vertical pull that makes a stroke
    float thresholdX = 2;                          ///< sideways drift that spoils it
    engine::Handle<engine::GameObject> target;     ///< its renderer's box confines the holder
    bool hasReachedThresholdDuringDrag = false;    ///< this stroke was counted
    engine::Handle<engine::SoundSource> rubCheese; ///< the scrape
    engine::Handle<engine::SoundSource> pickup;    ///< picked up

    /// Counts one stroke: a drop sequence on the stage.
    void YourFunction();

    void Awake() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

    /// Tween id of the grater's shake.
    static constexpr const char* kShakeId = "GrinderAnim";

private:
    engine::Tween shake_;
};
