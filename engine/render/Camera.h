#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A box in world units, sides parallel to the axes.
struct WorldRect {
    float left = 0, bottom = 0, right = 0, top = 0;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

/// An orthographic camera looking along +z. Its object's world position is the centre of the view.
///
/// How much of the world shows follows one rule for every scene and screen:
/// - the scene sets `orthographicSize`, the half height it was laid out for;
/// - on a screen narrower than 9:16 the camera sees further up and down so that `designWidth` stays whole
///   (the scene's backdrop fills the extra height);
/// - on a screen wider than `playAspect` the play area keeps that shape, centred: beyond it only backdrops are
///   drawn and nothing takes a press, so things parked just outside the play area never show.
class Camera final : public ComponentT<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    /// Half the height, in world units, the scene was laid out for (what the view shows at 9:16 and wider).
    float orthographicSize = 5;
    /// World units across that every screen shows whole; 0 leaves the height alone on narrow screens.
    float designWidth = 0;
    /// Widest shape of the play area, width over height; 0 lets it take the whole screen.
    float playAspect = 0;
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
    /// Half the visible height in world units at the current screen size.
    float HalfHeight() const;
    /// Half the visible width in world units at the current screen size.
    float HalfWidth() const;
    /// The half height the fit rule gives a screen of this size for a scene laid out at `size`.
    static float FitHalfHeight(float size, float designWidth, int screenWidth, int screenHeight);
    /// World units per screen pixel.
    float UnitsPerPixel() const;

    /// What the screen shows, in world units.
    WorldRect ViewRect() const;
    /// The part of the view the game plays in: the view, narrowed to `playAspect` on a wide screen.
    WorldRect PlayRect() const;
    /// The play area less the screen's safe-area insets: where controls may sit.
    WorldRect SafeRect() const;
    /// True when the world point lies in the main camera's play area (or there is no main camera): beside a
    /// narrowed play area nothing takes a press.
    static bool InPlayArea(Vec2 world);

    /// Becomes a candidate for the main camera.
    void OnEnable() override;
    /// Stops being one.
    void OnDisable() override;
};

} // namespace engine
