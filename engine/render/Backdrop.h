#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

struct AtlasSprite;
struct Bounds;
enum class ShaderKind : uint8_t;

/// Makes the sprite on its object a backdrop that fills every screen: copies of the picture, mirrored so that
/// their edges meet, continue it to the left and right edges of the view, and its top and bottom bands (wall
/// stripes, a floor) are repeated up and down to the view's top and bottom. A backdrop and its children are
/// drawn over the whole screen, also beside a narrowed play area (Camera::playAspect).
class Backdrop final : public DrawnComponentT<Backdrop> {
public:
    static constexpr const char* kTypeName = "Backdrop";

    /// Continue the picture sideways.
    bool sideways = true;
    /// Share of the picture's height, from its top, repeated upwards (0: nothing above the picture).
    float topBand = 0.04f;
    /// Share of the picture's height, from its bottom, repeated downwards (0: nothing below it).
    float bottomBand = 0.04f;

    void Collect(DrawList& list) override;
    /// The picture's copies and bands around the sprite `s` drawn over `box` (the sprite itself is drawn already).
    void DrawAround(Renderer& renderer, const AtlasSprite& s, const Bounds& box, Color tint, ShaderKind shader,
                    Color effect) const;
};

} // namespace engine
