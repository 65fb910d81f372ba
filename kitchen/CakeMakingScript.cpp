/*
 * Runs one kitchen visit from its first stage to the way out. OnEnable picks the opening stage
 * from the creamOrcake text in GameManager1, so Awake has to fill that in first; later stages are
 * reached through the MoveToScene operations. The two mixer stages share one coroutine that covers
 * the change with the loading card and the ads. Flags on this component make the one-time steps
 * ignore repeated calls, and Home and the skip button meet in Leave.
 */
#include "kitchen/CakeMakingScript.h"

#include "ads/OrvaneAds.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "kitchen/KitchenChecks.h"
#include "kitchen/RandomObjectDropper.h"
#include "kitchen/Scene2GameManager.h"
#include "kitchen/Scene3GameManager.h"
#include "kitchen/Scene6GameManager.h"
#include "shell/AnalyticsEvents.h"
#include "shell/GameManager1.h"
#include "shell/PrefKeys.h"
#include "shell/Routing.h"
#include "shell/SceneNames.h"

using namespace engine;
using OrvaneStudio::OrvaneAds;

namespace {
// the tall tablet the kitchen was laid out on gets a closer camera
constexpr int kTabletWidth = 1200;
constexpr int kTabletHeight = 1920;
constexpr float kTabletCameraSize = 9.31f;
constexpr float kCameraSize = 12.28f;

constexpr int kKitchenOverlayPlacement = 0;
constexpr float kBarFillSeconds = 3.0f;
constexpr double kCoverBeforeAd = 2.8;
constexpr double kCoverAfterAd = 0.3;

int CurrentCake() {
    return Engine::Get().prefs->GetInt(PrefKeys::CurrentCake);
}
} // namespace

// Both sides must match exactly: 1200 x 1920 gives 9.31, while 1920 x 1200 or 1200 x 1919 gives
// 12.28.
float CakeMakingScript::CameraSizeFor(int width, int height) {
    return width == kTabletWidth && height == kTabletHeight ? kTabletCameraSize : kCameraSize;
}

void CakeMakingScript::FitCamera() {
    Engine& e = Engine::Get();
    if (Camera* cam = Camera::Main())
        cam->orthographicSize = CameraSizeFor(e.ScreenWidth(), e.ScreenHeight());
}

void CakeMakingScript::Awake() {
    FitCamera();
    // An empty choice becomes a whole cake. OnEnable compares with "cake", so text left empty
    // would open the cream stage instead.
    auto& game = GameManager1::Instance();
    if (game.creamOrcake.empty())
        game.creamOrcake = "cake";
}

// the camera may only join after the controller woke (a camera later in the scene)
void CakeMakingScript::Start() {
    FitCamera();
}

void CakeMakingScript::OnEnable() {
    // Enabling the object again must not restart the first stage or log a second start.
    if (started_)
        return;
    started_ = true;
    if (GameManager1::Instance().creamOrcake == "cake") {
        if (randomObjectDropper)
            randomObjectDropper->MoveToScene1();
    } else {
        MoveToScene4();
    }
    // the doll scene names its events after the cake being made here
    int cake = CurrentCake();
    // The number is read once, so the doll scene and the start event agree on the cake.
    GameManager1::Instance().cakenumber = std::to_string(cake);
    std::string name = AnalyticsEvents::MakingEvent(cake, "_start");
    AnalyticsEvents::LogEvent(name, name, "started");
}

void CakeMakingScript::MoveToScene2() {
    if (check)
        return;
    check = true;
    Log::Info("stage 2 requested");
    Scene2GameManager* m = scene2GameManager.Get();
    if (!m)
        return;
    // The counter goes back to the first item before Starting, which gets two places because items
    // 0 and 1 come in together.
    m->counter = 0;
    m->Starting(m->BringInPosition(0), m->BringInPosition(1));
}

void CakeMakingScript::MoveToScene3() {
    StartRoutine(CoveredHandOver(scene3GameManager.Get()));
}

void CakeMakingScript::MoveToScene4() {
    if (stage4Started_)
        return;
    stage4Started_ = true;
    Log::Info("stage 4 requested");
    Scene2GameManager* m = scene2GameManager1.Get();
    if (!m)
        return;
    m->counter = 0;
    m->Starting(m->BringInPosition(0), m->BringInPosition(1));
}

void CakeMakingScript::MoveToScene5() {
    StartRoutine(CoveredHandOver(scene3GameManager1.Get()));
}

void CakeMakingScript::MoveToScene6() {
    if (stage6Started_)
        return;
    stage6Started_ = true;
    if (Scene6GameManager* m = scene6GameManager.Get()) {
        Log::Info("stage 6 requested");
        m->BringIn();
        return;
    }
    // no layer-cake stage in this kitchen: the cake goes on to the doll as it always did
    GameManager1::Instance().sceneSave = Routing::ToDollCake;
    Engine::Get().scenes.Load(SceneNames::Loading);
}

// A coroutine with 3.1 s of waiting in all: 2.8 s under the card before the interstitial and 0.3 s
// after it, just longer than the 3 s the bar takes to fill.
Routine CakeMakingScript::CoveredHandOver(Scene3GameManager* next) {
    // Objects may be destroyed during the waits, so the stage is kept by handle and asked for
    // again at the end; the raw pointer must not be used past this line.
    Handle<Scene3GameManager> nextStage(next);
    auto* bar = FillBar ? FillBar->Get<Image>() : nullptr;
    if (Loading)
        Loading->SetActive(true);
    // the cover hides Home a moment after a child could press it: the rectangle goes in the middle, never on
    // the corner an impatient tap would go for
    OrvaneAds::Instance().ShowMREC(kKitchenOverlayPlacement, OrvaneStudio::AdPosition::Center);
    Tweens::Fill(bar, 1.0f, kBarFillSeconds);
    co_await Wait(kCoverBeforeAd);

    OrvaneAds::Instance().ShowInterstitial(kKitchenOverlayPlacement);
    co_await Wait(kCoverAfterAd);

    OrvaneAds::Instance().DestroyMREC(kKitchenOverlayPlacement);
    if (Loading)
        Loading->SetActive(false);
    bar = FillBar ? FillBar->Get<Image>() : nullptr;
    if (bar) {
        // A fill still running would write over the reset, and the second covered hand-over has to
        // begin with an empty bar.
        Tweens::Kill(&bar->gameObject());
        bar->SetFillAmount(0);
    }
    if (Scene3GameManager* m = nextStage.Get())
        m->MixerBringIn(m->mixerInPos);
}

// Home and the skip button share one flag: the first press decides the destination and logs the
// end event.
void CakeMakingScript::Leave(const char* destination) {
    // a second press while the loading screen is on its way changes nothing
    if (leaving_)
        return;
    leaving_ = true;
    std::string name = AnalyticsEvents::MakingEvent(CurrentCake(), "_end");
    AnalyticsEvents::LogEvent(name, name, "completed");
    Routing::GoThroughLoading(destination);
}

void CakeMakingScript::Home() {
    Leave(Routing::ToMenu);
}

void CakeMakingScript::OptionalSkipBtn() {
    Leave(Routing::ToDollCake);
}

namespace {

// These strings are the names the registry knows the members by, so a rename has to be matched
// wherever a scene uses them.
engine::Registration<CakeMakingScript> cakeMakingScriptRegistration([](auto& r) {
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
    r.Check(KitchenChecks::Controller);
});

} // namespace
