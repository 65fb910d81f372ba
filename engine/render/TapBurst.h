#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Plays the particle effects on its object where the player presses, so a tap anywhere on the play field
/// throws a little shower of sparkles. Presses on the interface (buttons, panels) are left alone.
class TapBurst final : public ComponentT<TapBurst> {
public:
    static constexpr const char* kTypeName = "TapBurst";

    /// Reacts to presses only while on.
    bool inputEnabled = true;

    void Update() override;
};

} // namespace engine
