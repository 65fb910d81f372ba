/*
 * Maps a tween's progress to its eased position with stateless curves, one of which Evaluate picks
 * by enum value.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine::Easing {

float Linear(float t) {
    return t;
}

float OutBack(float t) {
    constexpr float s = 1.70158f;
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float OutExpo(float t) {
    // At t = 1 the formula gives only 1 - 2^-10, about 0.999, so the end is returned exactly.
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        // Centres t on this arc's low point: t = 1.5 / 2.75 gives 0.75, and both ends of the arc
        // give 1.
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

float OutQuad(float t) {
    return t * (2.0f - t);
}

float Evaluate(Ease ease, float t) {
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

} // namespace engine::Easing
