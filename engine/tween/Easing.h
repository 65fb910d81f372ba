#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

/// Shape of a tween's progress over its duration.
enum class Ease : uint8_t { Linear, OutBack, OutExpo, OutBounce, OutQuad };

/// The easing of a tween that names none: a gentle slow-down at the end suits most props gliding into place.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Easing curves as pure functions of progress t in [0, 1]; each maps 0 to 0 and 1 to 1. They are inline: every
/// running tween evaluates one each frame.
namespace Easing {
/// Constant speed.
inline float Linear(float t) {
    return t;
}
/// Overshoots the end by about 10% (overshoot 1.70158) and settles back.
inline float OutBack(float t) {
    constexpr float s = 1.70158f;
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
/// Fast start, exponential slow-down.
inline float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
/// Bounces three times against the end value.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
/// Quadratic slow-down.
inline float OutQuad(float t) {
    return t * (2.0f - t);
}
/// The curve of `ease` at t.
inline float Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return Linear(t);
    case Ease::OutBack:
        return OutBack(t);
    case Ease::OutExpo:
        return OutExpo(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::OutQuad:
        return OutQuad(t);
    }
    return t;
}
} // namespace Easing

} // namespace engine
