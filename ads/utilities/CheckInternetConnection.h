#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace OrvaneStudio {

/// The no-network panel for a screen that cannot work offline (the ad test screen): shown when the device
/// reports no network, with Retry (restarts the game at its first screen once a network is back) and Quit.
/// The game itself plays offline, so no play screen carries one. Once shown, the panel stays until Retry.
class CheckInternetConnection : public engine::ComponentT<CheckInternetConnection> {
public:
    static constexpr const char* kTypeName = "CheckInternetConnection";

    engine::Handle<engine::GameObject> networkNotAvailablePanel; ///< shown when no network is reachable
    engine::Handle<engine::GameObject> quitButton;               ///< hidden where quitting is not offered
    engine::Handle<engine::GameObject> retryButton;              ///< may be empty; alone, it moves to the middle
    bool checkOnUpdate = false;                                  ///< check every frame, not only on the first
    bool canQuit = true; ///< offer Quit where the platform can close the app (a browser page would only freeze)

    /// The panel's Quit button.
    void QuitGame();
    /// The panel's Retry button: with a network back, the game starts again at its first screen.
    void Retry();

    void Start() override;
    void Update() override;

private:
    void CheckForInternet();
};

} // namespace OrvaneStudio
