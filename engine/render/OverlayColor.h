#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

/// Blends the sprite on its object with a colour in overlay mode (light parts lighten, dark parts darken).
class OverlayColor : public DrawnComponentT<OverlayColor> {
public:
    static constexpr const char* kTypeName = "OverlayColor";

    /// The overlay colour; its alpha is the strength of the blend.
    Color color{1, 1, 1, 1};

    /// Sets the overlay colour.
    void SetOverlayColor(Color c) { color = c; }
    /// Reads the overlay colour.
    Color GetOverlayColor() const { return color; }
    void Collect(DrawList& list) override { list.AddEffects(kOverlaid); }
};

} // namespace engine
