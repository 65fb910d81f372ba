#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

class CakeMakingScript;

/// One ingredient of an ingredient stage, on the ingredient's own object (set in the scene).
class Item : public engine::ComponentT<Item> {
public:
    static constexpr const char* kTypeName = "Item";
    std::string nameOfItem;                  ///< for the scene's author
    engine::Handle<engine::GameObject> item; ///< what moves in and out (the object itself when empty)
    engine::Vec3 itemToBringIn;              ///< where it waits for the player
    engine::Vec3 ItemToPour;                 ///< where it pours or tips; the end of its hint motion
    engine::Vec3 rotateItem;                 ///< the tilt used to pour or tip
    std::vector<engine::Handle<engine::GameObject>> DragObject;  ///< what the player drags for it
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

    /// The object that moves: `item`, else this one.
    engine::GameObject* Object() const;
};

/// Runs an ingredient stage: the batter ingredients under "Scene2", the cream ingredients on "Scene4Manager".
class Scene2GameManager : public engine::ComponentT<Scene2GameManager> {
public:
    static constexpr const char* kTypeName = "Scene2GameManager";

    std::vector<engine::Handle<Item>> itemClass;       ///< the stage's items in order
    engine::Handle<CakeMakingScript> cakeMakingScript; ///< receives the hand-over
    int counter = 0;                                   ///< index of the current item

    /// Starts the stage with the ready places of its first two items.
    void Starting(engine::Vec3 pos, engine::Vec3 pos2);
    /// The ready place of item i (its position now when the list has no such item).
    engine::Vec3 BringInPosition(int i) const;
    /// Item i, or null when the list has no such item.
    Item* ItemAt(int i) const;

private:
    engine::Routine StartingWait(engine::Vec3 pos, engine::Vec3 pos2);
};
