#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// An orthographic camera looking along +z. Its object's world position is the centre of the view.
class Camera final : public ComponentT<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    /// Half the visible height in world units.
    float orthographicSize = 5;
    /// The camera the game's pointer and drawing use; the first enabled one marked main wins.
    bool isMain = true;
    /// Background colour the frame is cleared to.
    Color backgroundColor{0.2f, 0.2f, 0.25f, 1};

    /// The main camera of the running engine, or null.
    static Camera* Main();

    /// Screen pixels (bottom-left origin, y up) with a depth in z (distance in front of the camera) to world.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// World point to screen pixels (bottom-left origin); z is the depth in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// A screen point given the depth -(camera z), converted: the point on the plane z = 0 for a camera at
    /// negative z. This is how draggables turn the pointer into a world point.
    Vec3 ScreenToPlanePoint(Vec2 screen) const;
    /// Half the visible width in world units at the current screen size.
    float HalfWidth() const;

    /// Becomes a candidate for the main camera.
    void OnEnable() override;
    /// Stops being one.
    void OnDisable() override;
};

} // namespace engine
