#pragma once
#include <iosfwd>

namespace engine {

/// Loads every scene and prefab under ScenesDir() and the build list, writes each problem on a line to `out`
/// and returns how many there were. A component type's own rule (Registration::Check) runs on each built
/// component, references resolved, nothing woken.
int CheckScenes(std::ostream& out);

} // namespace engine
