// Scene-file names of the kitchen's components.
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/CakeMakingScript.h"
#include "kitchen/CakeScene2Drag.h"
#include "kitchen/KitchenChecks.h"
#include "kitchen/RandomObjectDropper.h"
#include "kitchen/Scene2GameManager.h"
#include "kitchen/Scene3GameManager.h"
#include "kitchen/Scene6GameManager.h"
#include "kitchen/ScenePress.h"

namespace {

// The constructor of this namespace-scope object does the registering during static
// initialisation, so no start-up function has to call it. The unnamed namespace keeps the variable
// name private to this source.
engine::Registration<CakeMakingScript> controller([](auto& r) {
    // The string is the key a scene uses and the member pointer is where the value goes. A C++
    // member can be renamed while its string stays, but changing a string cuts off scenes that
    // still use the old one.
    r.Field("scene2GameManager", &CakeMakingScript::scene2GameManager)
        .Field("scene2GameManager1", &CakeMakingScript::scene2GameManager1)
        .Field("randomObjectDropper", &CakeMakingScript::randomObjectDropper)
        .Field("scene3GameManager", &CakeMakingScript::scene3GameManager)
        .Field("scene3GameManager1", &CakeMakingScript::scene3GameManager1)
        .Field("scene6GameManager", &CakeMakingScript::scene6GameManager)
        .Field("Loading", &CakeMakingScript::Loading)
        .Field("FillBar", &CakeMakingScript::FillBar);
    // Some of these are also the hand-over points between stages in C++: RandomObjectDropper calls
    // MoveToScene2 when the grating ends, and Scene2GameManager calls MoveToScene3 or MoveToScene5
    // after its last egg.
    r.Op("MoveToScene2", &CakeMakingScript::MoveToScene2)
        .Op("MoveToScene3", &CakeMakingScript::MoveToScene3)
        .Op("MoveToScene4", &CakeMakingScript::MoveToScene4)
        .Op("MoveToScene5", &CakeMakingScript::MoveToScene5)
        .Op("MoveToScene6", &CakeMakingScript::MoveToScene6)
        .Op("Home", &CakeMakingScript::Home)
        .Op("OptionalSkipBtn", &CakeMakingScript::OptionalSkipBtn);
    r.Check(KitchenChecks::Controller);
});

engine::Registration<RandomObjectDropper> dropper([](auto& r) {
    using R = RandomObjectDropper;
    // minX to maxY bound the random drop targets in world units. Each minimum should stay at or
    // below its maximum, because GetRandomPosition passes them in pairs as a range. The class
    // starts them at -5 and 5, a square of 10 by 10.
    r.Field("cakeMakingScript", &R::cakeMakingScript)
        .Field("objectToDrop", &R::objectToDrop)
        .Field("plate", &R::plate)
        .Field("minX", &R::minX)
        .Field("maxX", &R::maxX)
        .Field("minY", &R::minY)
        .Field("maxY", &R::maxY)
        .Field("cheese", &R::cheese)
        .Field("grinder", &R::grinder)
        .Field("grinderPos", &R::grinderPos)
        .Field("platePos", &R::platePos)
        .Field("cheesePos", &R::cheesePos)
        .Field("left", &R::left)
        .Field("right", &R::right)
        .Field("leftDis", &R::leftDis)
        .Field("rightDis", &R::rightDis)
        .Field("dropSound", &R::dropSound)
        .Field("hint", &R::hint)
        .Field("heapPictures", &R::heapPictures);
    // DropObjectsOnClick is what CheeseDrag calls for a counted stroke, so a scene binding to it
    // adds a full stroke: eight shreds, one more on the heap count and a shave off the cheese.
    r.Op("MoveToScene1", &R::MoveToScene1).Op("DropObjectsOnClick", &R::DropObjectsOnClick);
    r.Check(KitchenChecks::Grating);
});

engine::Registration<CheeseDrag> cheeseDrag([](auto& r) {
    // offset and posOrig are left out because each press overwrites them. With the class defaults
    // of 5 and 2, a pull of 5 units down with 1.9 sideways counts as a stroke, and the same pull
    // with 2 sideways does not.
    r.Field("randObjectDropper", &CheeseDrag::randObjectDropper)
        .Field("thresholdY", &CheeseDrag::thresholdY)
        .Field("thresholdX", &CheeseDrag::thresholdX)
        .Field("target", &CheeseDrag::target)
        .Field("rubCheese", &CheeseDrag::rubCheese)
        .Field("pickup", &CheeseDrag::pickup);
    r.Check(KitchenChecks::Cheese);
});

engine::Registration<Item> item([](auto& r) {
    // For eggs, DragObject, LayerToShow and the three DragObjectPos lists are parallel: egg i
    // takes its positions and its layer from the same index, so an insertion in one list needs the
    // same insertion in the others. For pouring, count picks the layer instead.
    r.Field("nameOfItem", &Item::nameOfItem)
        .Field("item", &Item::item)
        .Field("itemToBringIn", &Item::itemToBringIn)
        .Field("ItemToPour", &Item::ItemToPour)
        .Field("rotateItem", &Item::rotateItem)
        .Field("DragObject", &Item::DragObject)
        .Field("LayerToShow", &Item::LayerToShow)
        .Field("scale", &Item::scale)
        .Field("count", &Item::count)
        .Field("pourCheck", &Item::pourCheck)
        .Field("colorCheck", &Item::colorCheck)
        .Field("DragObjectPosUp", &Item::DragObjectPosUp)
        .Field("DragObjectPosDown", &Item::DragObjectPosDown)
        .Field("DragObjectPosBreak", &Item::DragObjectPosBreak)
        .Field("ind", &Item::ind)
        .Field("pour", &Item::pour);
});

engine::Registration<Scene2GameManager> scene2([](auto& r) {
    using S = Scene2GameManager;
    // counter is an index into itemClass and moves on as items are finished, so the order of
    // itemClass is the order of play. PlateDragWait sets it to 1, which ties the plate to the
    // second entry.
    r.Field("itemClass", &S::itemClass)
        .Field("cakeMakingScript", &S::cakeMakingScript)
        .Field("counter", &S::counter)
        .Field("itemEndParticle", &S::itemEndParticle)
        .Field("eggSprite", &S::eggSprite)
        .Field("boundToMove", &S::boundToMove)
        .Field("colorPanel", &S::colorPanel)
        .Field("colorPanelIn", &S::colorPanelIn)
        .Field("colorPanelOut", &S::colorPanelOut)
        .Field("blendModes", &S::blendModes)
        .Field("rightAppear", &S::rightAppear)
        .Field("rightDis", &S::rightDis)
        .Field("colorBarAppear", &S::colorBarAppear)
        .Field("particleSoundTask", &S::particleSoundTask)
        .Field("eggHit", &S::eggHit)
        .Field("eggBreak", &S::eggBreak)
        .Field("unlock", &S::unlock);
    // ColorCream takes no argument and reads the pressed swatch from the event system, while
    // EggBreak works on the egg object passed to it, so a binding has to supply one.
    r.Op("ColorCream", &S::ColorCream)
        .Op("Pouring", &S::Pouring)
        .Op("PlateDrag", &S::PlateDrag)
        .Op("OnComplete", &S::OnComplete)
        .Op("EggBreak", &S::EggBreak);
    r.Check(KitchenChecks::Ingredients);
});

engine::Registration<Scene3GameManager> scene3([](auto& r) {
    using S = Scene3GameManager;
    r.Field("mixer", &S::mixer)
        .Field("bowl", &S::bowl)
        .Field("oven", &S::oven)
        .Field("door", &S::door)
        .Field("time", &S::time)
        .Field("cakeBowl", &S::cakeBowl)
        .Field("mixerInPos", &S::mixerInPos)
        .Field("bowlPos", &S::bowlPos)
        .Field("ovenPos", &S::ovenPos)
        .Field("cakeBowlInPos", &S::cakeBowlInPos)
        .Field("bowlPourPos", &S::bowlPourPos)
        .Field("allLayers", &S::allLayers)
        .Field("particle", &S::particle)
        .Field("layer", &S::layer)
        .Field("red", &S::red)
        .Field("green", &S::green)
        .Field("button", &S::button)
        .Field("ind", &S::ind)
        .Field("cakeLayer", &S::cakeLayer)
        .Field("cakeMakingScript", &S::cakeMakingScript)
        .Field("mixerIn", &S::mixerIn)
        .Field("bowlPour", &S::bowlPour)
        .Field("diyBowlIn", &S::diyBowlIn)
        .Field("ovenBell", &S::ovenBell)
        .Field("ovenButton", &S::ovenButton)
        .Field("ovenDoorOpen", &S::ovenDoorOpen)
        .Field("ovenTimerSound", &S::ovenTimerSound)
        .Field("bowlOutPos", &S::bowlOutPos);
    r.Op("OpenDoor", &S::OpenDoor)
        .Op("ButtonFunc", &S::ButtonFunc)
        .Op("BowlPour", &S::BowlPour)
        .Op("MoveToOven", &S::MoveToOven);
    r.Check(KitchenChecks::Mixer);
});

engine::Registration<CakeScene2Drag> drag([](auto& r) {
    using D = CakeScene2Drag;
    // A draggable has a slot for either stage manager. Scene2GameManager also looks for this
    // component on an item's DragObject entries to decide which of them become touchable when the
    // item arrives.
    r.Field("scene2GameManager", &D::scene2GameManager)
        .Field("scene3GameManager", &D::scene3GameManager)
        .Field("target", &D::target)
        .Field("EggOrNot", &D::EggOrNot)
        .Field("MixerOrNot", &D::MixerOrNot)
        .Field("thresholdY", &D::thresholdY)
        .Field("thresholdX", &D::thresholdX)
        .Field("ind", &D::ind)
        .Field("pickup", &D::pickup)
        .Field("mixerSound", &D::mixerSound)
        .Field("mixerMin", &D::mixerMin)
        .Field("mixerMax", &D::mixerMax);
    r.Check(KitchenChecks::Draggable);
});

engine::Registration<ScenePress> press([](auto& r) { r.Field("onPress", &ScenePress::onPress); });

} // namespace
