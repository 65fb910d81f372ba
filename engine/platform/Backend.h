#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"
#include "engine/platform/Platform.h"

namespace engine {

class Engine;

/// A platform backend: owns the window (or none), feeds input, calls Engine::Frame and draws.
class Backend {
public:
    virtual ~Backend() = default;
    /// Runs until the app quits or the asked time is over; returns the process exit code.
    virtual int Run(Engine& engine, const AppOptions& options) = 0;
};

/// No window: fixed 1/60 s steps as fast as the CPU allows (native builds).
std::unique_ptr<Backend> MakeHeadlessBackend();
/// The build's window: the desktop's (SDL) natively, the page's canvas in the browser build.
std::unique_ptr<Backend> MakeWindowBackend();

/// The command line this build runs with: natively argv; in the browser the page's address, each option checked
/// (a link can come from anyone), what is left out logged.
std::vector<std::string> PlatformArguments(int argc, char** argv);

/// A backend and the platform pieces it gives the engine (the engine takes the pieces, the backend runs it).
struct BackendChoice {
    std::unique_ptr<Backend> backend;
    Platform platform;
};
/// What this build runs for these options, defined once per build: natively the window, or headless with
/// --headless (engine/platform/native/); in the browser, the page (engine/platform/web/).
BackendChoice ChooseBackend(const AppOptions& options);

} // namespace engine
