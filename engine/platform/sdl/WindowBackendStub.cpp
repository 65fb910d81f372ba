#include "engine/platform/Backend.h"

namespace engine {

// The window arrives with the renderer; until then the game runs headless.
std::unique_ptr<Backend> MakeWindowBackend() { return nullptr; }

} // namespace engine
