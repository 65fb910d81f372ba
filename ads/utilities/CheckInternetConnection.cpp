/*
 * Raises a panel when the app reports no connection and answers its two buttons. Start settles
 * whether Quit is offered and makes the first check; Update repeats that check while checkOnUpdate
 * is set. The check can open the panel but does not close it again when a network returns: Retry
 * does the leaving, by loading the first scene.
 */
#include "ads/utilities/CheckInternetConnection.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

namespace {
constexpr int kFirstScene = 0; // the splash
} // namespace

void CheckInternetConnection::Start() {
    // Can only narrow the flag: a false set beforehand stays false, and QuitGame tests this same
    // result later.
    canQuit = canQuit && engine::Engine::Get().app.canQuit;
    if (engine::GameObject* quit = quitButton.Get())
        quit->SetActive(canQuit);
    // without Quit beside it, Retry stands alone in the middle of the panel
    if (engine::GameObject* retry = retryButton.Get(); retry && !canQuit) {
        engine::Vec3 p = retry->LocalPosition();
        p.x = 0;
        retry->SetLocalPosition(p);
    }
    CheckForInternet();
}

void CheckInternetConnection::Update() {
    if (checkOnUpdate)
        CheckForInternet();
}

void CheckInternetConnection::CheckForInternet() {
    if (engine::Engine::Get().app.InternetReachable())
        return;
    engine::GameObject* panel = networkNotAvailablePanel.Get();
    // An open panel ends the check here, so checking every frame still logs once per opening.
    if (!panel || panel->ActiveSelf())
        return;
    panel->SetActive(true);
    // one line when the panel comes up, saying what the player can press (a browser page offers no Quit)
    engine::GameObject* quit = quitButton.Get();
    // Asked after the panel is switched on, since a button under an inactive panel counts as
    // inactive too.
    engine::Log::Info(quit && quit->ActiveInHierarchy() ? "No network: the panel offers Retry and Quit"
                                                        : "No network: the panel offers Retry alone");
}

void CheckInternetConnection::Retry() {
    // While still offline, a press changes nothing and can be repeated.
    if (engine::Engine::Get().app.InternetReachable())
        engine::Engine::Get().scenes.Load(kFirstScene);
}

void CheckInternetConnection::QuitGame() {
    if (canQuit)
        engine::Engine::Get().app.Quit();
}

namespace {
engine::Registration<CheckInternetConnection> checkInternet([](auto& r) {
    r.Field("networkNotAvailablePanel", &CheckInternetConnection::networkNotAvailablePanel)
        .Field("quitButton", &CheckInternetConnection::quitButton)
        .Field("retryButton", &CheckInternetConnection::retryButton)
        .Field("checkOnUpdate", &CheckInternetConnection::checkOnUpdate);
    r.Op("QuitGame", &CheckInternetConnection::QuitGame).Op("Retry", &CheckInternetConnection::Retry);
});
} // namespace

} // namespace OrvaneStudio
