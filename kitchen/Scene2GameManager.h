#pragma once
#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetRefs.h"
#include "engine/tween/TweenManager.h"

class CakeMakingScript;

/// One ingredient of an ingredient stage (set in the scene, on an object of the stage).
class Item : public engine::ComponentT<Item> {
public:
    static constexpr const char* kTypeName = "Item";
    std::string nameOfItem;                                      ///< for the scene's author
    engine::Handle<engine::GameObject> item;                     ///< what moves in and out (this object when empty)
    engine::Vec3 itemToBringIn;                                  ///< where it waits for the player
    engine::Vec3 ItemToPour;                                     ///< where it pours or tips; the end of its hint
    engine::Vec3 rotateItem;                                     ///< the tilt used to pour or tip
    std::vector<engine::Handle<engine::GameObject>> DragObject;  ///< the eggs; else the object with the stream
    std::vector<engine::Handle<engine::GameObject>> LayerToShow; ///< what appears in the bowl
    engine::Vec3 scale{1, 1, 1};                                 ///< final scale of a poured layer
    int count = 0;                                               ///< progress within the item
    bool pourCheck = false;                                      ///< poured
    bool colorCheck = false;                                     ///< the colour panel comes before it
    engine::Vec3 initPos;                                        ///< where it was when the stage woke
    std::vector<engine::Vec3> DragObjectPosUp;                   ///< per egg: lifted to (local)
    std::vector<engine::Vec3> DragObjectPosDown;                 ///< per egg: knocked down to (local)
    std::vector<engine::Vec3> DragObjectPosBreak;                ///< per egg: opened at (local)
    engine::Handle<engine::GameObject> ind;                      ///< its hint marker
    engine::Handle<engine::SoundSource> pour;                    ///< pouring, or an egg emptying

    /// The object that moves: `item`, else this one (null once `item` is gone).
    engine::GameObject* Object() const;
    /// DragObject[i], or null.
    engine::GameObject* Drag(int i) const;
    /// LayerToShow[i], or null.
    engine::GameObject* Layer(int i) const;
};

/// Runs an ingredient stage: items come in one after another with a looping hint; an accepted drop plays its
/// sequence (the plate tipped, a pour, an egg knocked open); a colour panel comes before an item that takes a
/// colour. The batter instance sits under "Scene2" and hands over to the batter mixer; the cream instance is the
/// object "Scene4Manager" and hands over to the cream mixer.
class Scene2GameManager : public engine::ComponentT<Scene2GameManager> {
public:
    static constexpr const char* kTypeName = "Scene2GameManager";

    std::vector<engine::Handle<Item>> itemClass;                    ///< the stage's items in order
    engine::Handle<CakeMakingScript> cakeMakingScript;              ///< receives the hand-over
    int counter = 0;                                                ///< index of the current item
    int eggCounter = 0;                                             ///< knocks given to the current egg
    engine::Handle<engine::ParticleEffect> itemEndParticle;         ///< an item is done
    engine::SpriteRef eggSprite;                                    ///< the opened shell
    engine::Handle<engine::GameObject> boundToMove;                 ///< the bowl that takes the plate's contents
    engine::Handle<engine::GameObject> colorPanel;                  ///< its first child holds the colour buttons
    engine::Handle<engine::GameObject> colorPanelIn, colorPanelOut; ///< shown and hidden places
    std::vector<engine::Handle<engine::OverlayColor>> blendModes;   ///< recoloured with the chosen colour
    engine::Handle<engine::GameObject> goAd;                        ///< the colour button pressed last
    engine::Handle<engine::SoundSource> rightAppear, rightDis, colorBarAppear, particleSoundTask, eggHit, eggBreak;
    engine::Handle<engine::SoundSource> unlock; ///< a colour unlocked by a video

    /// Starts the stage with the ready places of its first two items.
    void Starting(engine::Vec3 pos, engine::Vec3 pos2);
    /// An egg was dropped on the bowl: the other eggs wait while it is knocked open.
    void EggBreak(engine::GameObject* egg);
    /// The current item was dropped on the bowl: pour it.
    void Pouring();
    /// The plate was dropped on the bowl: tip it.
    void PlateDrag();
    /// A colour button was pressed (bound to every button).
    void ColorCream();
    /// The same for a given button (tests, and scenes that pass the button).
    void ChooseColor(engine::GameObject* button);
    /// The rewarded video for `goAd` paid out: that colour is unlocked for good.
    void OnComplete();

    /// The ready place of item i (this object's place when the list has no such item).
    engine::Vec3 BringInPosition(int i) const;
    /// Item i, or null.
    Item* ItemAt(int i) const;
    /// The current item, or null.
    Item* Current() const { return ItemAt(counter); }
    /// Where a swatch's unlock is saved.
    static std::string UnlockKey(const std::string& swatchName);
    /// The colour buttons (children of the panel's first child).
    std::vector<engine::GameObject*> ColorButtons() const;
    /// Is this colour button locked (its third child, the lock, shown)?
    static bool Locked(const engine::GameObject& button);

    void Awake() override;

private:
    engine::Routine StartingWait(engine::Vec3 pos, engine::Vec3 pos2);
    /// What a tip works on, looked up again after every wait: the item or its object may be gone by then.
    struct Tipped {
        explicit Tipped(Item* i);
        /// Both still there (and `it`, `obj` read afresh).
        bool Alive();
        engine::Handle<Item> item;
        engine::Handle<engine::GameObject> object;
        Item* it = nullptr;
        engine::GameObject* obj = nullptr;
    };
    /// The current item goes over the bowl and tilts; then the plate is emptied or the carton poured.
    engine::Routine TipWait(bool pouring);
    engine::Routine PlateDragWait(Tipped t);
    engine::Routine PouringWait(Tipped t);
    engine::Routine EggBreakWait(engine::Handle<engine::GameObject> egg);
    engine::Routine ColorAccepted(engine::Handle<engine::GameObject> button);
    void HintLoop(Item& it);
    void ShowHintLoop(Item& it);
    /// The tap hint over the first colour the child can take, once the colour panel is in.
    void ShowColourHint(engine::GameObject* marker);
    void Unlock(engine::GameObject& button);
    bool IsCreamStage() const;

    engine::TweenSequence mySequence; ///< the running hint loop
    engine::Tween pourBob_;
    bool choosing_ = false; ///< a colour is being accepted
    bool colorChosen_ = false;
    bool panelOut_ = true;
};
