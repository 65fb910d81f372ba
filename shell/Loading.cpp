/*
 * Plugs the ad calls and the scene choice into the intro: a full bar calls comp, whose routine
 * requests an interstitial, waits 0.2 seconds and then loads the destination.
 */
#include "shell/Loading.h"

#include "ads/OrvaneAds.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/GameManager1.h"
#include "shell/Routing.h"
#include "shell/SceneNames.h"

using OrvaneStudio::OrvaneAds;

void Loading::BeforeFirstWait() {
    OrvaneAds::Instance().ShowMREC(0);
}

void Loading::comp() {
    StartRoutine(wait1());
}

engine::Routine Loading::wait1() {
    OrvaneAds::Instance().ShowInterstitial(1);
    co_await engine::Wait(0.2);
    // the destination is read now, not when the screen opened
    const std::string& to = GameManager1::Instance().sceneSave;
    auto& scenes = engine::Engine::Get().scenes;
    // A sceneSave that matches none of the three names loads nothing, yet the MREC is still
    // destroyed below.
    if (to == Routing::ToDollCake)
        scenes.Load(SceneNames::DollCakeGamePlay);
    else if (to == Routing::ToMenu)
        scenes.Load(SceneNames::MainMenu);
    else if (to == Routing::ToKitchen)
        scenes.Load(SceneNames::CakeGamePlay);
    OrvaneAds::Instance().DestroyMREC(0);
}

namespace {

engine::Registration<Loading> loadingRegistration([](auto& r) {
    IntroFields(r);
    r.Op("comp", &Loading::comp);
});

} // namespace
