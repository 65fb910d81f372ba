#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Grayscale.h"
#include "engine/scene/AssetRefs.h"

namespace engine {

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{};  ///< middle of the box
    Vec3 extents{}; ///< half the size on each axis
    /// Lower-left corner.
    Vec3 Min() const { return center - extents; }
    /// Upper-right corner.
    Vec3 Max() const { return center + extents; }
    /// Full size on each axis.
    Vec3 Size() const { return extents * 2.0f; }
    /// True when the point lies inside in x and y.
    bool Contains(Vec2 p) const;
};

/// Draws a sprite on its object: picture, tint, flip and drawing order.
class SpriteRenderer : public DrawnComponentT<SpriteRenderer> {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";

    SpriteRef sprite;   ///< the picture; empty draws nothing
    Color color{};      ///< tint and opacity
    bool flipX = false; ///< mirrored left to right
    bool flipY = false; ///< mirrored top to bottom
    /// Higher draws later (on top) within the sprite layer; ties go by tree order.
    int sortingOrder = 0;
    /// Size of the picture in world units before the object's scale (pixels / 100 once the art is known).
    Vec2 size{1, 1};
    /// Point of the picture at the object's position, 0 to 1 from the bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    /// Shared material; null draws with the default sprite shader.
    MaterialRef sharedMaterial;

    /// World-space box around the drawn picture (rotation and scale included).
    Bounds WorldBounds() const;
    /// The four corners in world space, counter-clockwise from the bottom-left.
    void WorldCorners(Vec2 out[4]) const;

    void Collect(DrawList& list) override;
    void Draw(Renderer& renderer, uint8_t effects) override;
};

/// Box around the rectangle of size `size` with the given pivot, placed by the object's world matrix.
Bounds WorldRectBounds(const GameObject& obj, Vec2 size, Vec2 pivot);
/// The rectangle's world corners, counter-clockwise from the bottom-left.
void WorldRectCorners(const GameObject& obj, Vec2 size, Vec2 pivot, Vec2 out[4]);

} // namespace engine
