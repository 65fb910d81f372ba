/*
 * Works out which part of the world an orthographic camera shows and converts points between
 * screen and world. HalfHeight applies the fit rule to the current screen; the half width, the
 * view, the pixel scale and both conversions derive from it, so they agree with one another.
 * PlayRect narrows the view and SafeRect trims the result further. Nothing is cached here, so a
 * changed screen size or field counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
Registration<Camera> reg([](auto& r) {
    r.Field("orthographicSize", &Camera::orthographicSize)
        .Field("designWidth", &Camera::designWidth)
        .Field("playAspect", &Camera::playAspect)
        .Field("isMain", &Camera::isMain)
        .Field("backgroundColor", &Camera::backgroundColor);
});

// the phone shape the scenes were laid out on
constexpr float kDesignAspect = 9.0f / 16.0f;

float Aspect(const Engine& e) {
    int h = e.ScreenHeight() > 0 ? e.ScreenHeight() : 1;
    return float(std::max(e.ScreenWidth(), 1)) / float(h);
}
} // namespace

Camera* Camera::Main() {
    Engine* e = Engine::TryGet();
    return e ? e->input.MainCamera() : nullptr;
}

float Camera::FitHalfHeight(float size, float width, int screenWidth, int screenHeight) {
    // With size 5 and width 5.625, a 1080 x 2400 screen has aspect 0.45 and gets 2.8125 / 0.45 =
    // 6.25. The max below keeps a small width from shrinking the view.
    float aspect = float(std::max(screenWidth, 1)) / float(std::max(screenHeight, 1));
    // narrower than the phones the scenes were drawn for: keep the width, see more wall and floor
    if (width > 0 && aspect < kDesignAspect)
        return std::max(size, width * 0.5f / aspect);
    return size;
}

float Camera::HalfHeight() const {
    const Engine& e = engine();
    return FitHalfHeight(orthographicSize, designWidth, e.ScreenWidth(), e.ScreenHeight());
}

float Camera::HalfWidth() const {
    return HalfHeight() * Aspect(engine());
}

float Camera::UnitsPerPixel() const {
    const Engine& e = engine();
    return 2 * HalfHeight() / float(std::max(e.ScreenHeight(), 1));
}

WorldRect Camera::ViewRect() const {
    Vec3 c = gameObject().Position();
    float hw = HalfWidth(), hh = HalfHeight();
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

WorldRect Camera::PlayRect() const {
    WorldRect r = ViewRect();
    if (playAspect > 0) {
        // A view 10 high with playAspect 0.75 gives a half width of 3.75; a view narrower than 7.5
        // keeps its own width.
        float half = std::min(r.Width(), r.Height() * playAspect) * 0.5f;
        float mid = (r.left + r.right) * 0.5f;
        r.left = mid - half;
        r.right = mid + half;
    }
    return r;
}

WorldRect Camera::SafeRect() const {
    const Engine& e = engine();
    WorldRect r = PlayRect();
    WorldRect v = ViewRect();
    // Insets are in pixels and count from the view's edge, so an inset smaller than the strip
    // beside the play area changes nothing.
    float u = UnitsPerPixel();
    // an inset only eats into the play area where it reaches past the view's edge into it
    r.left = std::max(r.left, v.left + float(e.safeArea.left) * u);
    r.right = std::min(r.right, v.right - float(e.safeArea.right) * u);
    r.top = std::min(r.top, v.top - float(e.safeArea.top) * u);
    r.bottom = std::max(r.bottom, v.bottom + float(e.safeArea.bottom) * u);
    return r;
}

bool Camera::InPlayArea(Vec2 world) {
    Camera* cam = Main();
    if (!cam || cam->playAspect <= 0)
        return true;
    WorldRect r = cam->PlayRect();
    // Only x is compared, because PlayRect narrows the sides and leaves top and bottom alone.
    return world.x >= r.left && world.x <= r.right;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Engine& e = engine();
    float w = float(e.ScreenWidth() > 0 ? e.ScreenWidth() : 1);
    float h = float(e.ScreenHeight() > 0 ? e.ScreenHeight() : 1);
    Vec3 c = gameObject().Position();
    return {c.x + (screen.x / w * 2 - 1) * HalfWidth(), c.y + (screen.y / h * 2 - 1) * HalfHeight(), c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Engine& e = engine();
    float w = float(e.ScreenWidth()), h = float(e.ScreenHeight());
    Vec3 c = gameObject().Position();
    float hw = HalfWidth(), hh = HalfHeight();
    // A view of zero size maps to pixel 0 instead of dividing by zero.
    float sx = hw > 0 ? ((world.x - c.x) / hw + 1) * 0.5f * w : 0;
    float sy = hh > 0 ? ((world.y - c.y) / hh + 1) * 0.5f * h : 0;
    return {sx, sy, world.z - c.z};
}

Vec3 Camera::ScreenToPlanePoint(Vec2 screen) const {
    // The depth cancels the camera's own z, giving z = 0; x and y don't depend on depth in this
    // projection.
    return ScreenToWorldPoint({screen.x, screen.y, -gameObject().Position().z});
}

void Camera::OnEnable() {
    // The input object receives this camera's pointer, so OnDisable has to take it back.
    engine().input.AddCamera(this);
}
void Camera::OnDisable() {
    engine().input.RemoveCamera(this);
}

} // namespace engine
