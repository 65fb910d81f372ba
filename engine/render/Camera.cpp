/*
 * Converts between screen pixels and world units for an orthographic view, and enters enabled
 * cameras in the engine's input, which Main asks for the chosen one. Both conversions scale around
 * the object's position and take no account of its rotation.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
Registration<Camera> reg([](auto& r) {
    r.Field("orthographicSize", &Camera::orthographicSize)
        .Field("isMain", &Camera::isMain)
        .Field("backgroundColor", &Camera::backgroundColor);
});
} // namespace

Camera* Camera::Main() {
    Engine* e = Engine::TryGet();
    return e ? e->input.MainCamera() : nullptr;
}

float Camera::HalfWidth() const {
    const Engine& e = engine();
    int h = e.ScreenHeight() > 0 ? e.ScreenHeight() : 1;
    // At 1920 x 1080 with orthographicSize 5 this is 5 * 1920 / 1080, about 8.89.
    return orthographicSize * float(e.ScreenWidth()) / float(h);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Engine& e = engine();
    float w = float(e.ScreenWidth() > 0 ? e.ScreenWidth() : 1);
    float h = float(e.ScreenHeight() > 0 ? e.ScreenHeight() : 1);
    Vec3 c = gameObject().Position();
    return {c.x + (screen.x / w * 2 - 1) * HalfWidth(), c.y + (screen.y / h * 2 - 1) * orthographicSize,
            c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Engine& e = engine();
    float w = float(e.ScreenWidth()), h = float(e.ScreenHeight());
    Vec3 c = gameObject().Position();
    float hw = HalfWidth();
    // A view without extent yields 0 instead of a division by zero.
    float sx = hw > 0 ? ((world.x - c.x) / hw + 1) * 0.5f * w : 0;
    float sy = orthographicSize > 0 ? ((world.y - c.y) / orthographicSize + 1) * 0.5f * h : 0;
    return {sx, sy, world.z - c.z};
}

Vec3 Camera::ScreenToPlanePoint(Vec2 screen) const {
    // The depth cancels the camera's z: at z = -10 it is 10, and -10 + 10 gives 0.
    return ScreenToWorldPoint({screen.x, screen.y, -gameObject().Position().z});
}

void Camera::OnEnable() {
    engine().input.AddCamera(this);
}
void Camera::OnDisable() {
    engine().input.RemoveCamera(this);
}

} // namespace engine
