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
    NetworkReachability Reachability() const { return reachability; }
    bool InternetReachable() const { return reachability != NetworkReachability::NotReachable; }

    /// Hands an address to the system browser or store. Only http, https and store addresses are opened;
    /// anything else is refused (logged) and returns false.
    bool OpenURL(const std::string& url);
    /// True when the address may be handed to the system.
    static bool IsOpenableURL(const std::string& url);
    /// Asks the app to close at the end of the frame.
    void Quit() { quitRequested = true; }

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
    /// Addresses handed over so far (read by tests and the headless runner).
    std::vector<std::string> openedURLs;
    /// The backend's way of opening an address (none headless).
    std::function<void(const std::string&)> opener;
    /// Fired with the new focus state.
    Event<bool> focusChanged;
};

} // namespace engine
