#pragma once
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Time.h"

namespace engine {

/// Runs every tween (placeholder until the tween facility lands).
class TweenManager {
public:
    /// Advances every tween by this frame's time.
    void Update(const Time& time) { (void)time; }
    /// Kills every tween whose target is this object (it was destroyed).
    void KillTarget(SlotId object) { (void)object; }
    void KillAll() {}
};

} // namespace engine
