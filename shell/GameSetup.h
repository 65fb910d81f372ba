#pragma once

namespace engine {
class Engine;
struct AppOptions;
} // namespace engine

/// Puts the game into an engine: the build list, the scenes and the services the game needs.
void SetUpGame(engine::Engine& engine, const engine::AppOptions& options);
