#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// Reachability as the device reports it.
enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

/// Application services of the platform: identity, reachability, focus, keyboard, links, quit.
class AppServices {
public:
    std::string BundleIdentifier() const { return bundleId; }
    std::string VersionText() const { return version; }
    bool InternetReachable() const { return reachability != NetworkReachability::NotReachable; }

    /// Hands an address to the system browser or store. Only http, https and store addresses are opened;
    /// anything else is refused (logged) and returns false. With the grown-up's gate on, the gate takes the address
    /// first and opens it only once a grown-up answered (see `gate`).
    bool OpenURL(const std::string& url);
    /// Opens an address the gate has let through (checked like OpenURL, never asked again).
    bool OpenURLPastGate(const std::string& url);
    /// True when the address may be handed to the system.
    static bool IsOpenableURL(const std::string& url);
    /// Asks the app to close at the end of the frame.
    void Quit() { quitRequested = true; }
    /// Asks the app to close at the end of the frame and the process to end with this code (a refused script).
    void QuitWithCode(int code) {
        quitRequested = true;
        exitCode = code;
    }

    /// Focus gained (true) or lost (false), from the backend or a script.
    void SetFocus(bool focused);

    std::string bundleId = "com.orvanestudio.frosting";
    std::string version = "1.0";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalArea;
    bool hasFocus = true;
    /// A grown-up's gate stands before every address that leaves the game (build setting FROSTING_PARENTAL_GATE).
    bool parentalGate = true;
    bool keyboardVisible = false;
    bool quitRequested = false;
    /// The process's exit code once the app closes (0 unless QuitWithCode said otherwise).
    int exitCode = 0;
    /// The app can close itself (a browser page cannot: it would only freeze); from the platform bundle.
    bool canQuit = true;
    /// Addresses handed over so far (read by tests and the headless runner).
    std::vector<std::string> openedURLs;
    /// The platform bundle's way of opening an address (Platform::openLink; none headless or in tests).
    std::function<void(const std::string&)> opener;
    /// Stands before every address that leaves the game while parentalGate is on; true when it took the address
    /// (it opens it later through OpenURLPastGate, or never). Installed by the game (AppHooks).
    std::function<bool(const std::string&)> gate;
    /// Fired with the new focus state.
    Event<bool> focusChanged;
};

/// Game code that sets up the app services of every engine (the grown-up's gate), registered once at start-up as
/// components are, so tests and players run the same wiring.
class AppHooks {
public:
    using Install = void (*)(AppServices&);
    /// Registers an installer (a static object in the game's code).
    explicit AppHooks(Install install);
    /// Runs every installer on `app` (the engine does, once, when it is made).
    static void InstallAll(AppServices& app);
};

} // namespace engine
