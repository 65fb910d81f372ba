// Scene-file names of the kitchen's components.
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/CakeMakingScript.h"
#include "kitchen/RandomObjectDropper.h"
#include "kitchen/Scene2GameManager.h"
#include "kitchen/Scene3GameManager.h"
#include "kitchen/Scene6GameManager.h"

namespace {

engine::Registration<CakeMakingScript> controller([](auto& r) {
    r.Field("scene2GameManager", &CakeMakingScript::scene2GameManager)
        .Field("scene2GameManager1", &CakeMakingScript::scene2GameManager1)
        .Field("randomObjectDropper", &CakeMakingScript::randomObjectDropper)
        .Field("scene3GameManager", &CakeMakingScript::scene3GameManager)
        .Field("scene3GameManager1", &CakeMakingScript::scene3GameManager1)
        .Field("scene6GameManager", &CakeMakingScript::scene6GameManager)
        .Field("Loading", &CakeMakingScript::Loading)
        .Field("FillBar", &CakeMakingScript::FillBar);
    r.Op("MoveToScene2", &CakeMakingScript::MoveToScene2)
        .Op("MoveToScene3", &CakeMakingScript::MoveToScene3)
        .Op("MoveToScene4", &CakeMakingScript::MoveToScene4)
        .Op("MoveToScene5", &CakeMakingScript::MoveToScene5)
        .Op("MoveToScene6", &CakeMakingScript::MoveToScene6)
        .Op("Home", &CakeMakingScript::Home)
        .Op("OptionalSkipBtn", &CakeMakingScript::OptionalSkipBtn);
});

engine::Registration<RandomObjectDropper> dropper([](auto& r) {
    using R = RandomObjectDropper;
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
    r.Op("MoveToScene1", &R::MoveToScene1).Op("DropObjectsOnClick", &R::DropObjectsOnClick);
});

engine::Registration<CheeseDrag> cheeseDrag([](auto& r) {
    r.Field("randObjectDropper", &CheeseDrag::randObjectDropper)
        .Field("thresholdY", &CheeseDrag::thresholdY)
        .Field("thresholdX", &CheeseDrag::thresholdX)
        .Field("target", &CheeseDrag::target)
        .Field("rubCheese", &CheeseDrag::rubCheese)
        .Field("pickup", &CheeseDrag::pickup);
});

engine::Registration<Item> item([](auto& r) {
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
        .Field("ind", &Item::ind);
});

engine::Registration<Scene2GameManager> scene2([](auto& r) {
    r.Field("itemClass", &Scene2GameManager::itemClass)
        .Field("cakeMakingScript", &Scene2GameManager::cakeMakingScript)
        .Field("counter", &Scene2GameManager::counter);
});

engine::Registration<Scene3GameManager> scene3([](auto& r) {
    r.Field("mixer", &Scene3GameManager::mixer)
        .Field("mixerInPos", &Scene3GameManager::mixerInPos)
        .Field("cakeMakingScript", &Scene3GameManager::cakeMakingScript);
});

} // namespace
