/*
 * Tests whether kitchen components are wired the way their code takes for granted. Each check
 * takes one component, changes nothing, and returns the first problem as text, or an empty string
 * when it finds none. The tests run in order, and earlier ones often guard later ones: a handle or
 * child count is tested before what lies behind it is read. A touch area that must start off
 * belongs to something the child may not use until its stage gets there.
 */
#include "kitchen/KitchenChecks.h"

#include "engine/input/TouchArea.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "kitchen/CakeMakingScript.h"
#include "kitchen/CakeScene2Drag.h"
#include "kitchen/RandomObjectDropper.h"
#include "kitchen/Scene2GameManager.h"
#include "kitchen/Scene3GameManager.h"
#include "kitchen/ScenePress.h"

using namespace engine;

namespace {

// No component and no parent both give an empty name. That fails a test for "Scene2", but passes
// the stage 5 test, which only rules out "Scene3".
std::string ParentName(const Component* c) {
    GameObject* p = c ? c->gameObject().Parent() : nullptr;
    return p ? p->Name() : std::string();
}
// An object without a touch area also gives false, so where the area is required its presence has
// to be tested separately.
bool AreaStartsOn(const GameObject* obj) {
    auto* a = obj ? obj->Get<TouchArea>() : nullptr;
    return a && a->enabled();
}
bool HasPicture(const GameObject* obj) {
    return obj && obj->Get<SpriteRenderer>();
}
std::string Named(const GameObject* obj) {
    return obj ? "'" + obj->Path() + "'" : std::string("(none)");
}

} // namespace

namespace KitchenChecks {

// Stages 2 and 4 share a type, as do 3 and 5, so swapped handles would still fit; the object names
// tell them apart. Stage 6 is not tested because an empty handle is allowed: the controller then
// goes on to the doll cake.
std::string Controller(const CakeMakingScript& c) {
    if (!c.randomObjectDropper)
        return "randomObjectDropper (stage 1) is not set";
    if (!c.scene2GameManager || ParentName(c.scene2GameManager.Get()) != "Scene2")
        return "scene2GameManager (stage 2) must be a Scene2GameManager under the object named Scene2";
    if (!c.scene2GameManager1 || c.scene2GameManager1->gameObject().Name() != "Scene4Manager")
        return "scene2GameManager1 (stage 4) must be a Scene2GameManager on the object named Scene4Manager";
    if (!c.scene3GameManager || ParentName(c.scene3GameManager.Get()) != "Scene3")
        return "scene3GameManager (stage 3) must be a Scene3GameManager under the object named Scene3";
    if (!c.scene3GameManager1 || ParentName(c.scene3GameManager1.Get()) == "Scene3")
        return "scene3GameManager1 (stage 5) must be a Scene3GameManager not under Scene3";
    // The covered hand-over switches the card on and off again itself; a card that started visible
    // would lie over the first stage.
    if (!c.Loading || c.Loading->ActiveSelf())
        return "Loading (the covering card) must be set and start hidden";
    if (!c.FillBar || !c.FillBar->Get<Image>())
        return "FillBar must be an object with an Image";
    return {};
}

std::string Grating(const RandomObjectDropper& d) {
    if (!d.cakeMakingScript)
        return "cakeMakingScript is not set";
    if (!d.objectToDrop || !HasPicture(d.objectToDrop.Get()))
        return "objectToDrop must be an object with a SpriteRenderer";
    if (!d.plate || d.plate->ChildCount() < 1)
        return "plate must have a first child for the shreds";
    // The drag and the touch area sit on the cheese's parent, so the parent is looked up first and
    // may be missing.
    GameObject* holder = d.cheese ? d.cheese->Parent() : nullptr;
    if (!holder || !holder->Get<CheeseDrag>() || !holder->Get<TouchArea>())
        return "cheese must sit under a holder with a CheeseDrag and a touch area";
    if (!d.grinder)
        return "grinder is not set";
    // Equal limits pass: minX = maxX just drops everything on one vertical line.
    if (d.minX > d.maxX || d.minY > d.maxY)
        return "the drop rectangle is upside down (minX > maxX or minY > maxY)";
    return {};
}

std::string Cheese(const CheeseDrag& d) {
    if (!d.randObjectDropper)
        return "randObjectDropper is not set";
    if (!HasPicture(d.target.Get()))
        return "target must be an object with a SpriteRenderer (its box holds the cheese)";
    return {};
}

// Walks the items in playing order, since some rules depend on the position: the first item may
// start touchable, and eggs may not come last.
std::string Ingredients(const Scene2GameManager& m) {
    if (m.itemClass.size() < 2)
        return "itemClass needs at least two items (the first two come in together)";
    for (size_t i = 0; i < m.itemClass.size(); ++i) {
        const Item* it = m.itemClass[i].Get();
        if (!it)
            return "itemClass entry " + std::to_string(i) + " is empty";
        // Opens each message about this item with its index and path, so the faulty object can be
        // found in the scene.
        std::string at = "item " + std::to_string(i) + " (" + it->gameObject().Path() + ")";
        bool eggs = false;
        for (auto& d : it->DragObject) {
            if (!d)
                return at + " has an empty DragObject entry";
            if (auto* drag = d->Get<CakeScene2Drag>(); drag && drag->EggOrNot) {
                eggs = true;
                if (AreaStartsOn(d.Get()))
                    return at + ": the touch area of egg " + Named(d.Get()) + " must start off";
            }
        }
        // Item 0 is let off because it is in play from the beginning; a later item could otherwise
        // be dragged before its turn.
        if (i > 0 && AreaStartsOn(it->Object()))
            return at + ": the touch area of " + Named(it->Object()) + " must start off";
        if (eggs) {
            // The lists run in parallel, one entry per egg: three drag objects need exactly three
            // entries in each of the other four lists.
            size_t n = it->DragObject.size();
            if (it->LayerToShow.size() != n || it->DragObjectPosUp.size() != n || it->DragObjectPosDown.size() != n ||
                it->DragObjectPosBreak.size() != n)
                return at + ": LayerToShow and the three DragObjectPos lists need one entry per egg";
            // With three items, eggs at index 1 pass because item 2 follows; at index 2 they are
            // refused.
            if (i + 1 >= m.itemClass.size())
                return at + ": the eggs need an item after them (it comes in as they finish)";
        }
        // A pouring item needs both a layer to show and a stream. The stream is looked for on the
        // first child of the item's object, not on the object itself.
        if (it->pourCheck) {
            if (it->LayerToShow.empty() || !it->LayerToShow[0])
                return at + " pours but has no LayerToShow";
            GameObject* streamHolder = it->Object() ? it->Object()->Child(0) : nullptr;
            if (!streamHolder || !streamHolder->Get<ParticleEffect>())
                return at + " pours but its object has no first child with a ParticleEffect (the stream)";
        }
        if (it->colorCheck) {
            if (!m.colorPanel || !m.colorPanelIn || !m.colorPanelOut)
                return at + " takes a colour but colorPanel, colorPanelIn or colorPanelOut is not set";
            std::vector<GameObject*> buttons = m.ColorButtons();
            if (buttons.empty())
                return "the colour panel's first child holds no colour buttons";
            bool free = false;
            // The child count comes before Locked for each button. Once a free colour is found
            // Locked is no longer asked, but the remaining buttons still have their children
            // counted.
            for (GameObject* b : buttons) {
                if (b->ChildCount() < 3)
                    return "colour button " + Named(b) + " needs three children (the third is its lock)";
                free = free || !Scene2GameManager::Locked(*b);
            }
            if (!free)
                return "no colour is free: every colour button of " + Named(m.colorPanel.Get()) + " is locked";
        }
    }
    // The object is optional, but a child already there would hold index 0, the place meant for
    // the plate's contents.
    if (m.boundToMove && m.boundToMove->ChildCount() != 0)
        return "boundToMove must have no child of its own (the tipped plate's contents become its first child)";
    return {};
}

// The first part holds for both mixers. The cream mixer leaves at IsBatter, so the oven, tin,
// door, button and timer are only asked of the batter stage.
std::string Mixer(const Scene3GameManager& m) {
    GameObject* mixer = m.mixer.Get();
    auto* drag = mixer ? mixer->Get<CakeScene2Drag>() : nullptr;
    if (!drag || !drag->MixerOrNot)
        return "mixer must be an object with a CakeScene2Drag marked MixerOrNot";
    if (!mixer->Get<TouchArea>() || AreaStartsOn(mixer))
        return "the mixer needs a touch area that starts off";
    // A press and a release swap these two pictures by index, so their order matters.
    if (mixer->ChildCount() < 2 || !HasPicture(mixer->Child(0)) || !HasPicture(mixer->Child(1)))
        return "the mixer needs two children with pictures (at rest, running)";
    // Each stroke fades one of these layers. With both missing, the first stroke would already
    // finish the mixing.
    GameObject* mix = drag->target.Get();
    if (!mix || mix->ChildCount() < 2 || !HasPicture(mix->Child(0)) || !HasPicture(mix->Child(1)))
        return "the mixer's target needs two mix-layer children with pictures";
    // The drag clamps to this box, and std::clamp needs the lower limit not to exceed the upper. A
    // box of no height passes, but one of no width does not, because strokes go sideways.
    if (drag->mixerMin.x >= drag->mixerMax.x || drag->mixerMin.y > drag->mixerMax.y)
        return "the mixer's box is upside down (mixerMin must lie below and left of mixerMax)";
    if (!m.bowl)
        return "bowl is not set";
    if (!m.IsBatter())
        return {};
    if (!m.oven || !m.layer || !m.particle)
        return "the batter mixer needs oven, layer and particle";
    GameObject* tin = m.cakeBowl.Get();
    // The name is part of the wiring: the drag code compares it to decide that a drop leads to the
    // oven.
    if (!tin || tin->Name() != "CakeBowl" || tin->ChildCount() < 3 || !HasPicture(tin->Child(0)) ||
        !tin->Child(2)->Get<ParticleEffect>())
        return "cakeBowl must be the object named CakeBowl with a batter picture first and a ParticleEffect third";
    if (AreaStartsOn(tin) || AreaStartsOn(m.bowl.Get()))
        return "the touch areas of the tin and the bowl must start off";
    for (const GameObject* pressed : {m.door.Get(), m.button.Get()}) {
        if (!pressed || !pressed->Get<ScenePress>() || !pressed->Get<TouchArea>())
            return "door and button need a touch area and a ScenePress";
        if (AreaStartsOn(pressed))
            return "the touch area of " + Named(pressed) + " must start off";
    }
    // The timer's own switch must be off, whatever its parents' state.
    if (!m.time || m.time->ChildCount() < 1 || m.time->ActiveSelf())
        return "time (the oven timer) must start hidden and hold its hand as first child";
    return {};
}

// Looks for wiring that would let an object follow the finger and yet never be taken.
std::string Draggable(const CakeScene2Drag& d) {
    if (!d.scene2GameManager && !d.scene3GameManager)
        return "neither scene2GameManager nor scene3GameManager is set";
    if (!d.target)
        return "target is not set";
    // The mixer is let off because it is never dropped: it works on the target's children. For the
    // others, a target without a picture has no box, so no point counts as inside.
    if (!d.MixerOrNot && !d.target->Get<SpriteRenderer>())
        return "target " + Named(d.target.Get()) + " needs a SpriteRenderer (its box takes the drop)";
    const std::string& name = d.gameObject().Name();
    // These objects act only through the mixer stage, so an ingredient stage alone, which
    // satisfies the first test, is not enough.
    if ((name == "BowlBack" || name == "CakeBowl" || d.MixerOrNot) && !d.scene3GameManager)
        return name + " is handled by the mixer stage: scene3GameManager must be set";
    // The drag code leaves before its egg branch when there is no ingredient stage, so the egg
    // would never break.
    if (d.EggOrNot && !d.scene2GameManager)
        return "an egg needs scene2GameManager";
    if (!d.gameObject().Get<TouchArea>())
        return "the object has no touch area, so it can never be dragged";
    return {};
}

} // namespace KitchenChecks
