#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Callbacks.h"

namespace engine {

/// Moves a content rectangle inside a viewport by dragging, with optional gliding after release.
///
/// Normalized position, per axis, from 0 to 1: horizontally 0 puts the content's left edge at the viewport's
/// left edge and 1 its right edge at the right; vertically 0 is the content's bottom at the bottom, 1 its top
/// at the top. Rectangles come from the RectSize of the content and of the viewport (the view's own object
/// when no viewport is set); rotation is not taken into account.
class ScrollView : public ComponentT<ScrollView> {
public:
    static constexpr const char* kTypeName = "ScrollView";

    Handle<GameObject> content; ///< the rectangle that moves
    /// The visible window; empty: this object.
    Handle<GameObject> viewport;
    bool horizontal = true; ///< drags move the content sideways
    bool vertical = false;  ///< drags move the content up and down
    /// Keeps gliding after a release, slowing down.
    bool inertia = true;
    /// Share of the glide speed left after one second.
    float decelerationRate = 0.135f;

    /// Raised when a drag on the view begins and when it ends.
    Callbacks onBeginDrag;
    Callbacks onEndDrag; ///< raised when the finger lets go after a drag
    /// Raised whenever the content moves.
    Callbacks onValueChanged;

    /// Position along x, 0 to 1 (0 when the content fits the viewport).
    float HorizontalNormalizedPosition() const;
    /// Moves the content to a position along x, kept in 0 to 1.
    void SetHorizontalNormalizedPosition(float value);
    /// Position along y, 0 to 1 (0 when the content fits the viewport).
    float VerticalNormalizedPosition() const;
    /// Moves the content to a position along y, kept in 0 to 1.
    void SetVerticalNormalizedPosition(float value);
    /// The content is longer than the viewport along x (y): there is something to scroll.
    bool CanScrollHorizontally() const { return Range(0) > kMinRange; }
    bool CanScrollVertically() const { return Range(1) > kMinRange; }
    /// Glide speed in world units per second.
    Vec2 Velocity() const { return velocity_; }
    /// Ends a glide at once.
    void StopMovement() { velocity_ = {}; }

    /// Pointer drag on the view, in world points (the event system calls these).
    void BeginDrag(Vec2 world);
    /// Moves the content with the pointer.
    void Drag(Vec2 world);
    /// The pointer let go; gliding starts when inertia is on.
    void EndDrag(Vec2 world);

    void Update() override;

private:
    GameObject* Viewport() const;
    /// Moves the content by a world offset, kept inside the scroll range; returns the offset applied.
    Vec2 MoveContent(Vec2 delta);
    static constexpr float kMinRange = 1e-6f;
    /// How much longer the content is than the viewport along an axis (0 or less: it fits).
    float Range(int axis) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);

    bool dragging_ = false;
    Vec2 lastPoint_{};
    Vec2 velocity_{};
    double lastDragTime_ = 0;
};

} // namespace engine
