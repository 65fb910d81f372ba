#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

/// The rectangle an interface element takes up, in world units on its object (before the object's scale).
class RectSize : public DrawnComponentT<RectSize> {
public:
    static constexpr const char* kTypeName = "RectSize";

    Vec2 size{1, 1}; ///< width and height in world units
    /// Point of the rectangle at the object's position, 0 to 1 from the bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    /// Children are hit (and drawn) only inside this rectangle: a scroll view's viewport sets it.
    bool clipChildren = false;

    /// True when the world point lies inside (rotation and scale included).
    bool Contains(Vec2 world) const;
    /// World-space box around the rectangle.
    Bounds WorldBounds() const { return WorldRectBounds(gameObject(), size, pivot); }
    /// The object's first rectangle decides whether its children are clipped to it.
    void Collect(DrawList& list) override;
};

/// Size and pivot of an interface element: its RectSize, else a unit square about the centre.
void ElementRect(const GameObject& obj, Vec2& size, Vec2& pivot);
/// True when the world point lies in the element's rectangle.
bool ElementContains(const GameObject& obj, Vec2 world);

} // namespace engine
