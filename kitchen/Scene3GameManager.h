#pragma once
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetRefs.h"
#include "engine/tween/TweenManager.h"

class CakeMakingScript;

/// Runs a mixing stage: the mixer comes in and is rubbed over the bowl, then leaves and the bowl takes its place.
/// The batter instance (under "Scene3") goes on to pour the batter into the tin and bake it; the cream instance
/// slides the cream bowl out and hands over to the layer cake.
class Scene3GameManager : public engine::ComponentT<Scene3GameManager> {
public:
    static constexpr const char* kTypeName = "Scene3GameManager";

    engine::Handle<engine::GameObject> mixer;                  ///< the mixer (a mixer draggable)
    engine::Handle<engine::GameObject> bowl;                   ///< the bowl
    engine::Handle<engine::GameObject> oven;                   ///< the oven
    engine::Handle<engine::GameObject> door;                   ///< the oven door; a press calls OpenDoor
    engine::Handle<engine::GameObject> time;                   ///< the timer; its first child is the hand
    engine::Handle<engine::GameObject> cakeBowl;               ///< the tin: batter picture, -, particle holder
    engine::Vec3 mixerInPos;                                   ///< the mixer's working place
    engine::Vec3 bowlPos;                                      ///< the bowl's place after mixing
    engine::Vec3 ovenPos;                                      ///< the oven on screen
    engine::Vec3 cakeBowlInPos;                                ///< the tin's ready place
    engine::Vec3 bowlPourPos;                                  ///< where the bowl pours into the tin
    std::vector<engine::Handle<engine::GameObject>> allLayers; ///< the unmixed layers, removed once mixed
    engine::Vec3 mixerOutPos, cakeBowlInitPos, ovenInitPos;    ///< start places, recorded when it wakes
    engine::Handle<engine::ParticleEffect> particle;           ///< the batter stream
    engine::Handle<engine::GameObject> layer;                  ///< the batter in the bowl
    int count = 0;                                             ///< the door has opened once
    engine::Handle<engine::GameObject> red, green;             ///< the oven's lights
    engine::Handle<engine::GameObject> button;                 ///< the bake button; a press calls ButtonFunc
    engine::Handle<engine::GameObject> ind;                    ///< the stage's hint
    engine::SpriteRef cakeLayer;                               ///< the baked cake
    engine::Handle<CakeMakingScript> cakeMakingScript;         ///< receives the hand-over
    engine::Handle<engine::SoundSource> mixerIn, bowlPour, diyBowlIn, ovenBell, ovenButton, ovenDoorOpen,
        ovenTimerSound;
    /// Where the cream bowl slides out to before the layer cake comes (cream instance).
    engine::Vec3 bowlOutPos{-12.75f, 0, 0};

    /// Brings the mixer to `pos` (in for mixing, or out once it is done).
    void MixerBringIn(engine::Vec3 pos);
    /// Starts the leave-or-arrive steps of the mixer.
    void StartMixerBringInWait(engine::Vec3 pos);
    /// Pours the batter into the tin.
    void BowlPour();
    /// The tin is in the oven: the door may close.
    void MoveToOven();
    /// A press on the oven door.
    void OpenDoor();
    /// A press on the bake button.
    void ButtonFunc();
    /// Is this the batter instance?
    bool IsBatter() const;

    void Awake() override;

private:
    static constexpr int kMixLayers = 2;
    /// The bowl's mixing layer i (the first children of the mixer's target), or null.
    engine::SpriteRenderer* MixLayer(int i) const;
    float mixAlpha_[kMixLayers] = {0, 0}; ///< the layers' opacity as the scene has them, shown when the mixer comes
    engine::Routine MixerBringInWait(engine::Vec3 pos);
    engine::Routine BowlPourWait();
    engine::Routine MoveToOvenWait();
    engine::Routine ButtonFuncWait();
    /// The stage waits for a drag from a to b, or a tap on a: the hint shows it, and comes back when stuck.
    void PointFromTo(engine::GameObject* a, engine::GameObject* b);
    void PulseOn(engine::GameObject* a, float seconds);
    void ShowPointFromTo(engine::GameObject* a, engine::GameObject* b);
    void ShowPulseOn(engine::GameObject* a, float seconds);
    /// The rubbing hand swinging over the mixer.
    void ShowMixerRub();
    /// Dresses the hint marker as the pointing hand or the rubbing hand.
    void HintLook(bool rub);
    /// The stage plays on by itself: no hint.
    void HideHint();

    engine::Tween indSequence;
    engine::SpriteRef pointSprite_; ///< the marker's own picture (the pointing hand)
    engine::Vec2 pointSize_{};
    float doorShutX_ = 0;
    bool baking_ = false;
    bool pouring_ = false;
    bool doorMoving_ = false;
};
