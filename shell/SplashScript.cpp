#include "shell/SplashScript.h"

#include "ads/OrvaneAds.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/PrefKeys.h"
#include "shell/SceneNames.h"

using OrvaneStudio::OrvaneAds;

void SplashScript::BeforeDollRocks() {
    OrvaneAds::Instance().LoadRewardedVideo();
}

void SplashScript::BeforeFill() {
    OrvaneAds::Instance().ShowBanner(0);
}

void SplashScript::comp() {
    // the switch happens at the end of this frame, after the app-open ad was asked for
    engine::Engine::Get().scenes.Load(SceneNames::MainMenu);
    OrvaneAds::Instance().ShowAppOpenAd();
}

namespace {

engine::Registration<SplashScript> splashScriptRegistration([](auto& r) {
    IntroFields(r);
    r.Op("comp", &SplashScript::comp);
});

} // namespace
