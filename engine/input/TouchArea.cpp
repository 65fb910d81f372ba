/*
 * Tests whether a world point lies in a box, circle or polygon that moves with its object.
 * Contains takes the point into the object's local space and subtracts the offset, so each shape
 * tests around its own centre. Enabling an area adds it to the input's list and disabling removes
 * it.
 */
#include "engine/input/TouchArea.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
Registration<BoxArea> boxReg([](auto& r) { r.Field("offset", &BoxArea::offset).Field("size", &BoxArea::size); });
Registration<CircleArea> circleReg([](auto& r) {
    r.Field("offset", &CircleArea::offset).Field("radius", &CircleArea::radius);
});
Registration<PolygonArea> polygonReg([](auto& r) {
    r.Field("offset", &PolygonArea::offset).Field("points", &PolygonArea::points);
});
} // namespace

bool TouchArea::Contains(Vec2 worldPoint) const {
    Affine2 toLocal = gameObject().WorldMatrix().Inverse();
    return ContainsLocal(toLocal.Apply(worldPoint) - offset);
}

Vec2 TouchArea::WorldCenter() const {
    return gameObject().WorldMatrix().Apply(offset);
}

void TouchArea::OnEnable() {
    engine().input.AddArea(this);
}
void TouchArea::OnDisable() {
    engine().input.RemoveArea(this);
}

bool BoxArea::ContainsLocal(Vec2 p) const {
    return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
}

bool CircleArea::ContainsLocal(Vec2 p) const {
    return p.x * p.x + p.y * p.y <= radius * radius;
}

bool PolygonArea::ContainsLocal(Vec2 p) const {
    // even-odd crossing count, so concave outlines work too
    bool inside = false;
    size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = points[i], b = points[j];
        // The first test holds only when the edge crosses the point's height, so horizontal edges
        // are skipped and b.y - a.y is not zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace engine
