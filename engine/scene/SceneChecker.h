#pragma once
#include <string>

namespace engine {

/// Loads every scene and prefab under ScenesDir() and the build list, adds each problem as a line to `report`
/// and returns how many there were. A component type's own rule (Registration::Check) runs on each built
/// component, references resolved, nothing woken.
int CheckScenes(std::string& report);

} // namespace engine
