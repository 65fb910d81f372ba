#pragma once
#include <cstdint>
#include <vector>

#include "dollcake/ScratchObjectsData.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetRefs.h"
#include "shared/ProgressChecker.h"

class AccessoryScript;

/// One level of the doll cake: the doll is unwrapped, painted and printed with tools, dressed with accessories
/// and stamped with decorations, then seated on one of the cakes baked in the kitchen.
///
/// Three phases, each moved on by the child: the rubbing steps (groups of surfaces, each worked with its tool
/// until its ProgressChecker reports it done), the accessory row, and the cake choice with the presentation
/// that ends on the submit control. The phase follows from the counters; they only grow during a visit.
class CakeManager : public engine::ComponentT<CakeManager>, public RubbedStage {
public:
    static constexpr const char* kTypeName = "CakeManager";

    /// Taps of a tap accessory, at its start and after each refill.
    static constexpr int kTapsPerAccessory = 8;

    // --- the rubbing steps ----------------------------------------------------------------------------------
    std::vector<engine::Handle<ScratchObjectsData>> scratchObjectsData; ///< the groups, in playing order
    int32_t scratchObjectCounter = 0;                                   ///< group being played
    int32_t scratchObjectMax = 0; ///< the count of groups less one: the rubbing ends when the counter gets there

    // --- the accessories ------------------------------------------------------------------------------------
    int32_t accessoryCount = 0; ///< accessory button in play
    int32_t indexOfButton = 0;  ///< accessory button pressed last
    int32_t tapObjectcount = 0; ///< stamp template in use; one more per finished tap accessory

    engine::Handle<engine::GameObject> sidePanel;      ///< painting colours, a vertical scroll view
    engine::Handle<engine::GameObject> accessoryPanel; ///< accessory colours
    engine::Handle<engine::GameObject> sidePanelIn;    ///< where both panels show
    engine::Handle<engine::GameObject> sidePanelOut;   ///< where both panels hide
    engine::Handle<engine::GameObject> accessoryIn;    ///< where the accessory button in play waits
    engine::Handle<engine::GameObject> overlays;       ///< the dress parts stamps land on (tap spawners)
    engine::Handle<engine::GameObject> character;      ///< the doll
    engine::Handle<engine::GameObject> arm;            ///< the doll's arm, shown once she is finished
    engine::Handle<engine::GameObject> nextButton;     ///< closes a tap accessory (its image shows it)
    engine::Handle<engine::GameObject> nextCakeButton; ///< shown when the doll is finished: opens the cakes
    engine::Handle<engine::GameObject> tapsLeft;       ///< children 1 and 2 show the taps left
    engine::Handle<engine::GameObject> toolsRefIn;     ///< where a tool waits while in use
    engine::Handle<engine::GameObject> toolsRefOut;    ///< where tools are put away
    engine::Handle<engine::GameObject> moreTapPanel;   ///< the more-taps dialog
    engine::Handle<engine::GameObject> cakeSelectPanel;
    std::vector<engine::Handle<engine::GameObject>> Buttons; ///< accessory buttons, each with an AccessoryScript
    std::vector<engine::Handle<engine::GameObject>> InstantiatedObjects; ///< accessory templates, on the doll
    engine::SpriteRef characterSprite;                                   ///< the doll's finished look
    std::vector<engine::Handle<engine::ParticleEffect>> endingParticle;  ///< each celebration plays them

    // --- the cake ---------------------------------------------------------------------------------------------
    engine::Handle<engine::GameObject> Instantiated; ///< template of one cake-choice button
    engine::Handle<engine::GameObject> Parent;       ///< holds the cake-choice buttons (grandparent scrolls)
    /// The carousel's arrows and "Cake 3" label, shown only when the row of cakes is longer than its window.
    engine::Handle<engine::GameObject> cakeCarousel;
    /// Distance between two cake-choice buttons in the row, world units.
    float cakeButtonSpacing = 3.3f;
    engine::Handle<engine::GameObject> Cake;      ///< the cake the doll sits on: tiers of layer sprites
    engine::Handle<engine::GameObject> Loading;   ///< the loading overlay
    engine::Handle<engine::GameObject> fillImage; ///< its bar
    engine::Handle<engine::GameObject> submit;    ///< starts the tasting
    /// Pictures (tier by tier, three a tier) of the level's own cake, offered when none was baked yet.
    std::vector<int32_t> readyCake;

    engine::Handle<engine::SoundSource> rightAppear, rightClick, instantiateSound, getMoreTap, yesOrno,
        confettiAfterDoll, confettiAfterCake, cakeAppear, dollAppear;

    int32_t totalTaps = kTapsPerAccessory; ///< taps left of the tap accessory in play
    /// The hint of the accessory phase: over the button in play, then over the dress while stamps are in play.
    engine::Handle<engine::GameObject> accessoryHint;

    /// The fingers tapping the first colour of the painting colours and of the accessory colours (children of it,
    /// so they scroll and slide with it).
    engine::Handle<engine::GameObject> colourHint, accessoryColourHint;
    /// The cake row's own finger, over the cake in the middle of the row (drawn with the row, above its panel).
    engine::Handle<engine::GameObject> cakeRowHint;

    /// Puts the accessory hint over `target` (null: hides it).
    void PointAt(engine::GameObject* target);

    // --- operations ---------------------------------------------------------------------------------------------
    /// A cake-choice button was pressed (the selected control); listeners added here pass the button itself.
    void AssignCake();
    void AssignCakeFrom(engine::GameObject* button);
    /// Presents the doll on the cake as it looks now.
    void NextCake();
    /// The cake row came up: its finger taps the cake in the middle, now and whenever the child is stuck.
    void ShowCakeRow();
    /// The loading overlay with its ads (also started by the tasting).
    void LoadingShow();
    /// Moves the current tool to `target` and switches its dragging.
    void ToolMoveAndInd(engine::GameObject* target, bool dragCheck);
    /// Switches rubbing of the current surface.
    void InputEnabled(bool on);
    /// The current surface is done: put its tool away, prepare the next (once per surface).
    void MoveToNext();
    void MoveToNextWait() { MoveToNext(); }
    /// Slides the accessory button in play in.
    void MoveToAccessory();
    /// Closes the tap accessory in play.
    void Next();
    void GetMoreTapsYes();
    void GetMoreTapNo();
    void Success();
    void Home();
    void MoveToLevel();

    // --- for the controls (colour buttons, accessories, spawners) and the rubbing watchers ---------------
    ScratchObjectsData* EntryAt(int index) const;
    ScratchObjectsData* CurrentEntry() const { return EntryAt(scratchObjectCounter); }
    engine::GameObject* CurrentObject() const;
    engine::GameObject* CurrentTool() const;
    engine::GameObject* CurrentInd() const;
    /// The accessory button in play, or null past the end of the row.
    AccessoryScript* AccessoryInPlay() const;
    /// A painting group waits for its colour (the side panel is in, the tool away).
    bool ChoosingColour() const { return choosingColour_; }
    /// A free colour was pressed: the tool comes in (once per painting step).
    bool TakeColourChoice();
    /// Called by a surface's watcher: this surface is done; only the current one moves the steps on.
    void SurfaceDone(engine::GameObject* surface);

    // --- RubbedStage: its current step's surface is the one it waits on; a print (an overlay group) is painted
    // on, every other group rubbed
    const engine::GameObject* CurrentSurface() const override { return CurrentObject(); }
    std::optional<bool> PaintsOn(const engine::GameObject& surface) const override;
    void SurfaceDone() override { SurfaceDone(CurrentObject()); }
    /// A tap accessory was pressed and its stamps are in play until Next.
    void BeginTaps();
    /// A colourful accessory waits for its colour; TakeAccessoryColour answers once.
    void AwaitAccessoryColour();
    /// The rubbing hand over the surface the group works now (its tool has come in).
    void ShowSurfaceHint(ScratchObjectsData* entry);
    bool TakeAccessoryColour();
    /// Places one more accessory; runs the celebration once the row is done.
    void AccessoryPlaced(engine::Component& placer);
    /// Shows the number of taps left on both labels.
    void ShowTapsLeft();
    /// The doll is finished (celebration running or over).
    bool DollFinished() const { return finished_; }
    bool TapsInPlay() const { return tapsInPlay_; }
    /// Runs the finishing celebration (once).
    void Celebrate();

    void Awake() override;
    void Start() override;

private:
    engine::Routine StartSequence();
    engine::Routine MoveToNextRoutine();
    engine::Routine SidePanelIn();
    engine::Routine AssignCakeRoutine();
    engine::Routine LoadingRoutine();
    engine::Routine CelebrationRoutine();
    engine::Routine AccessoryWait();
    void BuildCakeChoice();
    /// Stands the cake buttons in a row: centred when they fit the window, else a carousel strip whose every
    /// stop centres one cake.
    void LayOutCakeChoice(int buttons);
    void ShowInd(ScratchObjectsData* entry, int index, bool on);
    void SetDragging(engine::GameObject* tool, bool on);
    void SetSpawners(bool on);
    /// The accessory hint over the dress, where stamps go.
    void PointAtDress();
    /// A colour panel waits for a choice: its finger taps a colour, now and whenever the child is stuck.
    void PointAtColours(engine::GameObject* finger);

    bool stepRunning_ = false;
    bool choosingColour_ = false;
    bool accessoryColourPending_ = false;
    bool tapsInPlay_ = false;
    bool finished_ = false;
    bool cakeChosen_ = false;
    bool presenting_ = false;
};
