/*
 * Builds the triangles for a quad of which only a share is shown. BuildFilledQuad works out the
 * cut in (s, t) coordinates of a unit square, and QuadPoint turns each such point into a vertex,
 * so the cutting does not depend on the quad's position or size. Straight fills become a smaller
 * quad, radial ones a fan around the centre.
 */
#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Point on the rim of the unit square centred at (0.5, 0.5) in the direction of `angle` (radians).
void Rim(float angle, float& s, float& t) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Dividing by the larger component pushes the direction out to the square's edge: 0 degrees
    // gives (1, 0.5), 45 degrees gives (1, 1). It cannot be zero, as sine and cosine never vanish
    // together.
    float m = std::max(std::abs(dx), std::abs(dy));
    s = 0.5f + 0.5f * dx / m;
    t = 0.5f + 0.5f * dy / m;
}
} // namespace

Vertex QuadPoint(const Vertex (&c)[4], float s, float t) {
    auto lerp2 = [&](auto field) {
        float bottom = Mix(float(field(c[0])), float(field(c[1])), s);
        float top = Mix(float(field(c[3])), float(field(c[2])), s);
        return Mix(bottom, top, t);
    };
    // Fields not interpolated below are taken from the first corner.
    Vertex v = c[0];
    v.x = lerp2([](const Vertex& q) { return q.x; });
    v.y = lerp2([](const Vertex& q) { return q.y; });
    v.u = lerp2([](const Vertex& q) { return q.u; });
    v.v = lerp2([](const Vertex& q) { return q.v; });
    v.mu = uint16_t(std::lround(lerp2([](const Vertex& q) { return q.mu; })));
    v.mv = uint16_t(std::lround(lerp2([](const Vertex& q) { return q.mv; })));
    return v;
}

void BuildFilledQuad(const Vertex (&c)[4], const PartialFill& fill, std::vector<Vertex>& vertices,
                     std::vector<uint16_t>& indices) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0)
        return;
    // Indices are positions in the whole vertices list, so that list must stay within the 16-bit
    // range.
    auto base = uint16_t(vertices.size());
    if (fill.shape != FillShape::Radial360) {
        float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        bool fromFar = fill.origin == 1;
        if (fill.shape == FillShape::Horizontal) {
            // A horizontal fill of 0.3 from the right keeps s from 0.7 to 1.
            if (fromFar)
                s0 = 1 - amount;
            else
                s1 = amount;
        } else {
            if (fromFar)
                t0 = 1 - amount;
            else
                t1 = amount;
        }
        vertices.push_back(QuadPoint(c, s0, t0));
        vertices.push_back(QuadPoint(c, s1, t0));
        vertices.push_back(QuadPoint(c, s1, t1));
        vertices.push_back(QuadPoint(c, s0, t1));
        for (uint16_t k : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(base + k));
        return;
    }
    // Start direction by origin (bottom, right, top, left); clockwise turns the angle down.
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = kStart[std::clamp(fill.origin, 0, 3)];
    float dir = fill.clockwise ? -1.0f : 1.0f;
    float sweep = amount * 2 * kPi;
    vertices.push_back(QuadPoint(c, 0.5f, 0.5f));
    auto addRim = [&](float a) {
        float s, t;
        Rim(a, s, t);
        vertices.push_back(QuadPoint(c, s, t));
    };
    addRim(start);
    // Corners of the square sit at odd multiples of 45 degrees; the rim bends only there.
    float walked = 0;
    while (true) {
        float a = start + dir * walked;
        // distance to the next corner in the direction of travel
        float q = (a - kPi / 4) / (kPi / 2);
        // The small offset keeps rounding from finding the corner just reached again, which would
        // give a zero step and an endless loop.
        float next = dir > 0 ? (std::floor(q + 1e-4f) + 1) : (std::ceil(q - 1e-4f) - 1);
        float cornerAngle = next * (kPi / 2) + kPi / 4;
        float step = std::abs(cornerAngle - a);
        // A quarter fill clockwise from the bottom walks 45 degrees to the bottom-left corner; the
        // next corner, at 135, lies past the sweep of 90, so the loop ends and the last rim point
        // is the middle of the left edge. The tolerance avoids a sliver when the sweep ends on a
        // corner.
        if (walked + step >= sweep - 1e-5f)
            break;
        walked += step;
        addRim(start + dir * walked);
    }
    addRim(start + dir * sweep);
    auto rimCount = uint16_t(vertices.size() - base - 1);
    // Each neighbouring pair of rim points forms a triangle with the centre: three rim points give
    // two.
    for (uint16_t k = 1; k + 1 <= rimCount; ++k) {
        indices.push_back(base);
        indices.push_back(uint16_t(base + k));
        indices.push_back(uint16_t(base + k + 1));
    }
}

} // namespace engine
