/*
 * Works out an element's rectangle and tests points against it, for objects with a RectSize and,
 * through a default unit square, for those without. The rectangle also supplies the clip box for
 * the object's children.
 */
#include "engine/ui/RectSize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void ElementRect(const GameObject& obj, Vec2& size, Vec2& pivot) {
    if (auto* r = obj.Get<RectSize>()) {
        size = r->size;
        pivot = r->pivot;
    } else {
        size = {1, 1};
        pivot = {0.5f, 0.5f};
    }
}

static bool RectContains(const GameObject& obj, Vec2 size, Vec2 pivot, Vec2 world) {
    Affine2 m = obj.WorldMatrix();
    // a control scaled to nothing (a lock that vanished) covers no point
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f)
        return false;
    // The point is taken into the object's own space, where the rectangle is upright whatever the
    // rotation. With width 4 and pivot 0.25, x runs from -1 to 3, edges included.
    Vec2 local = m.Inverse().Apply(world);
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    return local.x >= x0 && local.x <= x0 + size.x && local.y >= y0 && local.y <= y0 + size.y;
}

bool RectSize::Contains(Vec2 world) const {
    return RectContains(gameObject(), size, pivot, world);
}

bool ElementContains(const GameObject& obj, Vec2 world) {
    Vec2 size, pivot;
    ElementRect(obj, size, pivot);
    return RectContains(obj, size, pivot, world);
}

void RectSize::Collect(DrawList& list) {
    // TakeClip comes before the clipChildren test, so a first rectangle with clipping off still
    // uses up the object's one decision.
    if (IsDestroyed() || !list.TakeClip() || !clipChildren)
        return;
    // The clip is an upright box, so a rotated rectangle clips its children to the larger box
    // around it.
    Bounds b = WorldBounds();
    list.ClipChildren(b.Min().x, b.Min().y, b.Max().x, b.Max().y);
}

namespace {

Registration<RectSize> rectSizeRegistration([](auto& r) {
    r.Field("size", &RectSize::size).Field("pivot", &RectSize::pivot).Field("clipChildren", &RectSize::clipChildren);
});

} // namespace

} // namespace engine
