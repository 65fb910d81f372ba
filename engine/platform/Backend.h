#pragma once
#include <memory>

#include "engine/platform/CommandLine.h"

namespace engine {

class Engine;

/// A platform backend: owns the window (or none), feeds input, calls Engine::Frame and draws.
class Backend {
public:
    virtual ~Backend() = default;
    /// Runs until the app quits or the asked time is over; returns the process exit code.
    virtual int Run(Engine& engine, const AppOptions& options) = 0;
};

/// No window: fixed 1/60 s steps as fast as the CPU allows.
std::unique_ptr<Backend> MakeHeadlessBackend();
/// The desktop window (SDL); null where the build has none.
std::unique_ptr<Backend> MakeWindowBackend();

} // namespace engine
