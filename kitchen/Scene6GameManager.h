#pragma once
#include <optional>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/TouchArea.h"
#include "engine/render/ParticleEffect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetRefs.h"
#include "shared/ProgressChecker.h"

/// The layer cake, the kitchen's last stage: the mat, stand, cake and knife come in, the child drags the knife
/// onto two blinking lines, then gives each of the three layers two coats of cream (rubbed on with the spatula)
/// and a decoration. Each new layer drops on with a wobble; after the third the cake is saved for the doll
/// scene and the game goes on there.
///
/// Each press is taken only when the stage is waiting for it: a second press on a colour or a decoration
/// while one is being applied does nothing, so a double tap can never skip a layer or save a cake twice.
class Scene6GameManager : public engine::ComponentT<Scene6GameManager>, public RubbedStage {
public:
    static constexpr const char* kTypeName = "Scene6GameManager";

    /// Seconds most props take to slide in or out.
    static constexpr float kSlide = 0.3f;
    /// How far the knife travels through the cake in one stroke, and for how long.
    static constexpr float kStrokeLength = 5.5f;
    static constexpr float kStrokeSeconds = 1.0f;
    /// Drawing order of the knife when it is not cutting.
    static constexpr int kKnifeRestOrder = 8;
    /// A cut-off layer slides this far left, then waits at this local height until it drops back on.
    static constexpr float kSetAsideX = 8.5f;
    static constexpr float kWaitingY = 17.0f;
    /// A layer lands this far above the one under it (local units).
    static constexpr float kLayerStep = 0.59f;
    /// Layers of a cake, and parts of a layer (two creams, one decoration).
    static constexpr int kLayers = 3;
    static constexpr int kParts = 3;
    /// Reward-locked buttons are named "Button-1" to "Button-11".
    static constexpr int kUnlockButtons = 11;

    // --- the scene's objects ---------------------------------------------------------------------------------
    engine::Handle<engine::GameObject> mat, matRef;     ///< cutting mat and its place
    engine::Handle<engine::GameObject> stand, standRef; ///< cake stand and its place
    engine::Handle<engine::GameObject> cake, cakeRef;   ///< the baked cake and its place
    /// The knife (it carries the knife draggable) and its rest place, also the spatula's working place.
    engine::Handle<engine::GameObject> knife, knifeRef;
    engine::Handle<engine::GameObject> tool; ///< the cream spatula; its second child is tinted with the cream
    engine::Handle<engine::GameObject> sidePanelIn, sidePanelOut; ///< shown and hidden places of the panels
    engine::Handle<engine::GameObject> sidePanel; ///< cream colours; its first child holds the colour buttons
    /// The layers, bottom first: children 0 and 1 are the two cream coats, child 2 the decoration picture.
    std::vector<engine::Handle<engine::GameObject>> cakeLayers;
    engine::Handle<engine::GameObject> decorPanel;           ///< decorations; its first child holds the buttons
    engine::Vec3 knifeInitPos;                               ///< where the knife was at the start; it leaves there
    std::vector<engine::Handle<engine::GameObject>> targets; ///< cut zones, one per cut
    std::vector<engine::Handle<engine::GameObject>> lines;   ///< cut lines, one per cut
    std::vector<engine::Vec3> knifePos;                      ///< knife's local place for each cut
    std::vector<int> order;                                  ///< knife's drawing order during each cut
    int count = 0;                                           ///< cuts done
    int cakeCount = 0;                                       ///< the layer being finished
    int zeroOrOne1 = 0;                                      ///< its part: 0 first cream, 1 second cream, 2 decoration
    std::vector<engine::SpriteRef> CakeLayer1, CakeLayer2;   ///< coat pictures by colour number
    std::vector<engine::SpriteRef> decorLayer;               ///< decoration pictures by decoration number
    /// The same decorations round the front edge of a layer: a layer shows its decoration so once the next one
    /// sits on it, drawn over the layers above, so every decoration stays in sight on the finished cake.
    std::vector<engine::SpriteRef> decorRim;
    int decorRimOrder = 22; ///< drawing order of the bottom layer's rim decoration (+1 a layer up)
    engine::Handle<engine::GameObject> MoreCreamPanel; ///< its first child is the dialog box that grows
    engine::Handle<engine::SoundSource> rightAppear, leftAppear, knifeCut, cakeAppear, decorAppear, moreCream;
    engine::Handle<engine::SoundSource> cakeDone; ///< a little fanfare when the last decoration is on
    /// A colour or a decoration taken (only then: a press the stage cannot take yet makes no sound).
    engine::Handle<engine::SoundSource> tap;
    /// Spatula's working angle and sparkles while it is held.
    engine::Vec3 toolRot{0, 0, -25};
    engine::Handle<engine::ParticleEffect> toolSparkles;
    /// Rubbing hint shown over a fresh coat until the child starts (may be empty).
    engine::Handle<engine::GameObject> rubHint;

    // --- operations ------------------------------------------------------------------------------------------
    void Awake() override;
    /// Starts the stage (the kitchen controller calls it).
    void BringIn();
    /// One cut with the knife (the knife draggable starts it when the knife reaches the cut zone).
    void MoveKnife();
    /// A cream colour pressed (bound to each colour button; the pressed one is the selected control).
    void EnableInput();
    /// The current coat is done (its progress checker calls it).
    void MoveToNext();
    /// A decoration pressed (bound to each decoration button).
    void DecorBFunc();
    /// Restores the reward-locked buttons unlocked before.
    void ResetCreamData();
    /// A lock pressed: offers a rewarded video that unlocks that button.
    void CreamRewardBtn();
    /// The rewarded video paid out: the lock pressed goes.
    void OnComplete();
    /// The "make more cream?" dialog: open, no, yes.
    void MoreCreamPanelOn();
    void MoreCreamPanelOFF();
    void MoreCreamPanelYes();
    /// The jelly wobble of a layer that has just landed; it keeps the layer's depth scale and ends at rest.
    void StartJellyEffect(engine::GameObject* obj);

    // --- RubbedStage -----------------------------------------------------------------------------------------
    const engine::GameObject* CurrentSurface() const override;
    std::optional<bool> PaintsOn(const engine::GameObject& surface) const override;
    void SurfaceDone() override { MoveToNext(); }

    /// What the stage is waiting for.
    enum class Step { Idle, BringingIn, Cutting, PickColour, Rubbing, PickDecoration, Placing, Leaving };
    Step step() const { return step_; }

private:
    engine::Handle<engine::GameObject> askedColour_; ///< the locked colour that opened the more-cream dialog
    engine::Routine BringInWait();
    engine::Routine MoveKnifeWait();
    engine::Routine EnableInputWait(engine::Handle<engine::GameObject> b);
    engine::Routine MoveToNextWait();
    engine::Routine DecorBFuncWait(int decoration);
    engine::Routine Wobble(engine::Handle<engine::GameObject> obj, engine::Vec3 rest);
    /// Shows the knife's hint arrow over the cut zone it must reach now.
    void ShowKnifeHint();
    /// The stage waits for the knife, a colour, the rubbing of the coat or a decoration; its hint comes back
    /// whenever the child is stuck.
    void WaitForKnife();
    void WaitForColour();
    void WaitForRub();
    void WaitForDecoration();
    /// The tap hint over a button of a panel, where the button stands once the panel is in.
    void PointAtButton(const engine::Handle<engine::GameObject>& panel, engine::GameObject* button);
    engine::GameObject* KnifeHint() const;
    /// Blinks the picture of lines[i] black and back, for ever.
    void BlinkLine(int i);
    /// Layer L has the next one on it: its decoration goes round its front edge.
    void DecorationToRim(int layer);
    /// Sets a cut-off layer aside to wait above the cake.
    void SetAside(int layer);
    /// Shows the locks' cream colours the child has made.
    void UnlockMadeCreams();
    /// Stores one choice of the cake being made.
    void Store(int part, int value);
    /// The coat being rubbed (child zeroOrOne1 of the current layer), or null.
    engine::GameObject* CurrentCoat() const;
    void Play(const engine::Handle<engine::SoundSource>& s) const;

    Step step_ = Step::Idle;
    int choices_[kLayers][kParts] = {};
    engine::Vec3 toolRest_{}, toolRestEuler_{};
    std::vector<engine::Vec3> layerRest_; ///< each layer's scale at rest
    engine::Handle<engine::GameObject> pendingLock_;
    mutable engine::Handle<engine::GameObject> knifeHint_;
    bool leaving_ = false;
};

/// The knife: pressed on its touch area, it follows the finger at its distance; reaching the current cut zone
/// starts the cut, a release short of it sends it back to its rest place.
class CakeScene6Drag : public engine::ComponentT<CakeScene6Drag>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "CakeScene6Drag";

    engine::Vec3 offset;             ///< knife position minus the finger's world point, at the press
    engine::Event<> ActionDownEvent; ///< raised at the press
    engine::Event<> ActionMoveEvent; ///< raised at each drag step
    engine::Event<> ActionUpEvent;   ///< raised at the release
    engine::Handle<Scene6GameManager> scene6GameManager;
    engine::Handle<engine::GameObject> ind; ///< the knife's hint marker (may be empty)

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

private:
    bool cutting_ = false;
};

/// The jelly wobble as a component of its own, for props that wobble when something starts it.
class JellyEffect : public engine::ComponentT<JellyEffect> {
public:
    static constexpr const char* kTypeName = "JellyEffect";
    float jellyDuration = 0.5f;         ///< seconds of each of the three steps
    float jellyStrength = 0.2f;         ///< how far the scale goes wide and tall
    bool hasJellyEffectStarted = false; ///< set when a wobble starts
    /// Wobbles obj (wide, tall, back) and leaves it exactly at the scale it had.
    void StartJellyEffect(engine::GameObject* obj);
};

/// Scale steps of a wobble from rest (X, Y, Z): wide, tall, back at rest; the depth scale is kept.
std::vector<engine::Vec3> WobbleSteps(engine::Vec3 rest, float strength);
