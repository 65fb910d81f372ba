// Scene-file names of the doll-cake scene's components.
#include "dollcake/Accessories.h"
#include "dollcake/CakeManager.h"
#include "dollcake/CakeSaving.h"
#include "dollcake/GamePlayManager.h"
#include "dollcake/HintBob.h"
#include "dollcake/ScratchObjectsData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

// Gives scene files a text for each value, used when the scratchObjectsType field below is
// registered. The specialisation has to stand before that registration, because a template may not
// be specialised after its first use. Scenes hold the text, so enumerators can be reordered
// freely, but a changed string no longer matches existing scenes, and a new enumerator needs its
// own entry here.
template <> struct engine::EnumNames<ScratchObjectsType> {
    static constexpr engine::EnumName<ScratchObjectsType> kNames[] = {{ScratchObjectsType::Making, "Making"},
                                                                      {ScratchObjectsType::Painting, "Painting"},
                                                                      {ScratchObjectsType::Overlay, "Overlay"}};
};
// The same table for the accessoryType field of AccessoryScript: the scene text "Tap" becomes
// AccessoryType::Tap.
template <> struct engine::EnumNames<AccessoryType> {
    static constexpr engine::EnumName<AccessoryType> kNames[] = {
        {AccessoryType::Simple, "Simple"}, {AccessoryType::Tap, "Tap"}, {AccessoryType::Colorful, "Colorful"}};
};

// Starts an endless up-and-down movement the first time the object is enabled. The movement then
// belongs to the tween, so no per-frame code is needed here.
void HintBob::OnEnable() {
    // OnEnable runs again whenever a hidden hint is shown. Without this flag each showing would
    // add another endless tween on the same object, measured from wherever the last one had left
    // it, and the hint would drift upwards.
    if (started_)
        return;
    started_ = true;
    using namespace engine;
    // The top is worked out once from the local height at this moment: starting at y 2 with a
    // height of 0.5, the object swings between 2 and 2.5. Being local, the swing follows a parent
    // that moves, but code that sets this object's own local y while the tween runs is
    // overwritten. Place the object sideways, or move its parent.
    Tweens::LocalMoveY(&gameObject(), gameObject().LocalPosition().y + height, seconds)
        .Ease(Ease::OutQuad)
        .Loops(-1, LoopType::Yoyo);
}

namespace {

// The strings are the keys scenes use, so a member can be renamed in C++ while its string stays.
// The lambda takes auto& so that one list can serve different kinds of registrar. These objects
// are built during static initialisation, whose order across files is unspecified, so a lambda
// should only name members and not lean on other globals.
engine::Registration<ScratchObjectsData> scratchObjectsData([](auto& r) {
    r.Field("scratchObjects", &ScratchObjectsData::scratchObjects)
        .Field("scratchObjectsInd", &ScratchObjectsData::scratchObjectsInd)
        .Field("tempCount", &ScratchObjectsData::tempCount)
        .Field("tool", &ScratchObjectsData::tool)
        .Field("scratchObjectsType", &ScratchObjectsData::scratchObjectsType);
});

engine::Registration<CakeManager> cakeManager([](auto& r) {
    // Progress counters such as scratchObjectCounter, accessoryCount and totalTaps are left out on
    // purpose of this list's role as scene set-up: a fresh component begins with their in-class
    // values, here 0, 0 and 8.
    r.Field("scratchObjectsData", &CakeManager::scratchObjectsData)
        .Field("sidePanel", &CakeManager::sidePanel)
        .Field("accessoryPanel", &CakeManager::accessoryPanel)
        .Field("sidePanelIn", &CakeManager::sidePanelIn)
        .Field("sidePanelOut", &CakeManager::sidePanelOut)
        .Field("accessoryIn", &CakeManager::accessoryIn)
        .Field("overlays", &CakeManager::overlays)
        .Field("character", &CakeManager::character)
        .Field("arm", &CakeManager::arm)
        .Field("nextButton", &CakeManager::nextButton)
        .Field("nextCakeButton", &CakeManager::nextCakeButton)
        .Field("tapsLeft", &CakeManager::tapsLeft)
        .Field("toolsRefIn", &CakeManager::toolsRefIn)
        .Field("toolsRefOut", &CakeManager::toolsRefOut)
        .Field("moreTapPanel", &CakeManager::moreTapPanel)
        .Field("cakeSelectPanel", &CakeManager::cakeSelectPanel)
        .Field("Buttons", &CakeManager::Buttons)
        .Field("InstantiatedObjects", &CakeManager::InstantiatedObjects)
        .Field("characterSprite", &CakeManager::characterSprite)
        .Field("endingParticle", &CakeManager::endingParticle)
        .Field("Instantiated", &CakeManager::Instantiated)
        .Field("Parent", &CakeManager::Parent)
        .Field("Cake", &CakeManager::Cake)
        .Field("Loading", &CakeManager::Loading)
        .Field("fillImage", &CakeManager::fillImage)
        .Field("submit", &CakeManager::submit)
        .Field("readyCake", &CakeManager::readyCake)
        .Field("accessoryHint", &CakeManager::accessoryHint)
        .Field("rightAppear", &CakeManager::rightAppear)
        .Field("rightClick", &CakeManager::rightClick)
        .Field("instantiateSound", &CakeManager::instantiateSound)
        .Field("getMoreTap", &CakeManager::getMoreTap)
        .Field("yesOrno", &CakeManager::yesOrno)
        .Field("confettiAfterDoll", &CakeManager::confettiAfterDoll)
        .Field("confettiAfterCake", &CakeManager::confettiAfterCake)
        .Field("cakeAppear", &CakeManager::cakeAppear)
        .Field("dollAppear", &CakeManager::dollAppear);
    // The operations listed here take no argument. AssignCakeFrom needs the button handed to it,
    // so it is reached from code, while a scene binds AssignCake, which works from the selected
    // control. MoveToNextWait only forwards to MoveToNext, yet both keys must stay as long as
    // scenes may bind either one.
    r.Op("AssignCake", &CakeManager::AssignCake)
        .Op("NextCake", &CakeManager::NextCake)
        .Op("LoadingShow", &CakeManager::LoadingShow)
        .Op("MoveToNext", &CakeManager::MoveToNext)
        .Op("MoveToNextWait", &CakeManager::MoveToNextWait)
        .Op("MoveToAccessory", &CakeManager::MoveToAccessory)
        .Op("Next", &CakeManager::Next)
        .Op("GetMoreTapsYes", &CakeManager::GetMoreTapsYes)
        .Op("GetMoreTapNo", &CakeManager::GetMoreTapNo)
        .Op("Success", &CakeManager::Success)
        .Op("Home", &CakeManager::Home)
        .Op("MoveToLevel", &CakeManager::MoveToLevel);
});

engine::Registration<ButtonsClick> buttonsClick([](auto& r) {
    // The link to the manager is a field of each button, so every instance in a scene carries its
    // own.
    r.Field("cakeManager", &ButtonsClick::cakeManager);
    r.Op("AssignColor", &ButtonsClick::AssignColor).Op("OnComplete", &ButtonsClick::OnComplete);
});

engine::Registration<AccessoryScript> accessoryScript([](auto& r) {
    r.Field("cakeManager", &AccessoryScript::cakeManager)
        .Field("InstanAndColor", &AccessoryScript::InstanAndColor)
        .Field("tapColors", &AccessoryScript::tapColors)
        .Field("accessoryType", &AccessoryScript::accessoryType);
    // Keys are matched letter by letter, InstatiateAccessory included: a different spelling here
    // needs the same change in the scenes that bind it.
    r.Op("AccessoryClick", &AccessoryScript::AccessoryClick)
        .Op("BringAccessoryPanel", &AccessoryScript::BringAccessoryPanel)
        .Op("AccessoryColorFunc", &AccessoryScript::AccessoryColorFunc)
        .Op("InstatiateAccessory", &AccessoryScript::InstatiateAccessory);
});

// Only fields are listed, so a scene can set this component up but has no operation of it to bind
// to a control.
engine::Registration<InstantiateOnVisibleArea> instantiateOnVisibleArea([](auto& r) {
    r.Field("objectToInstantiate", &InstantiateOnVisibleArea::objectToInstantiate)
        .Field("cakeManager", &InstantiateOnVisibleArea::cakeManager)
        .Field("parent", &InstantiateOnVisibleArea::parent);
});

// Unlike the component above, this one has no cakeManager field and is driven through its
// InstantiateObject operation.
engine::Registration<InstantiateOn> instantiateOn([](auto& r) {
    r.Field("objectToInstantiate", &InstantiateOn::objectToInstantiate).Field("parent", &InstantiateOn::parent);
    r.Op("InstantiateObject", &InstantiateOn::InstantiateObject);
});

engine::Registration<CakeSaving> cakeSaving([](auto& r) {
    r.Field("Layers", &CakeSaving::Layers).Field("fixedIndex", &CakeSaving::fixedIndex);
});

engine::Registration<GamePlayManager> gamePlayManager([](auto& r) {
    using G = GamePlayManager;
    // Home and NextCake are fields here but operations on CakeManager. Keys belong to the
    // component type they are registered for, so the same word can serve both, just as "parent"
    // does for the two components above.
    r.Field("Cakes", &G::Cakes)
        .Field("CakePrefabs", &G::CakePrefabs)
        .Field("AllCakes", &G::AllCakes)
        .Field("playerCake", &G::playerCake)
        .Field("randomCake", &G::randomCake)
        .Field("line", &G::line)
        .Field("vs", &G::vs)
        .Field("playerCakeRef", &G::playerCakeRef)
        .Field("randomCakeRef", &G::randomCakeRef)
        .Field("playerCakeRefCenter", &G::playerCakeRefCenter)
        .Field("lineRef", &G::lineRef)
        .Field("score1Pop", &G::score1Pop)
        .Field("score2Pop", &G::score2Pop)
        .Field("win", &G::win)
        .Field("ComparisonScene", &G::ComparisonScene)
        .Field("Home", &G::Home)
        .Field("NextCake", &G::NextCake)
        .Field("EatAgain", &G::EatAgain)
        .Field("TapToEat", &G::TapToEat)
        .Field("depthMask", &G::depthMask)
        .Field("depthMaskParent", &G::depthMaskParent)
        .Field("BG", &G::BG)
        .Field("winOrlose", &G::winOrlose)
        .Field("blue", &G::blue)
        .Field("red", &G::red)
        .Field("audioClip", &G::audioClip)
        .Field("scoreRelease", &G::scoreRelease)
        .Field("scoreCollect", &G::scoreCollect)
        .Field("scoreCount", &G::scoreCount)
        .Field("gameWon", &G::gameWon)
        .Field("biteSound", &G::biteSound);
    // A control that should leave for home binds MoveToHome, since Home is an object reference on
    // this component. Likewise EatAgainCake is the operation and EatAgain the field.
    r.Op("AllCakeOff", &G::AllCakeOff)
        .Op("Scoring", &G::Scoring)
        .Op("EatAgainCake", &G::EatAgainCake)
        .Op("MoveToHome", &G::MoveToHome)
        .Op("MoveToLevel", &G::MoveToLevel);
});

// HintBob::OnEnable reads both values once, at the first enabling. They must be set by then, and
// changing them later leaves the running tween as it is.
engine::Registration<HintBob> hintBob([](auto& r) {
    r.Field("height", &HintBob::height).Field("seconds", &HintBob::seconds);
});

} // namespace
