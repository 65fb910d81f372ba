#pragma once
#include <cstdint>

namespace engine {

/// Shape of a tween's progress over its duration.
enum class Ease : uint8_t { Linear, OutBack, OutExpo, OutBounce, OutQuad };

/// The easing of a tween that names none: a gentle slow-down at the end suits most props gliding into place.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Easing curves as pure functions of progress t in [0, 1]; each maps 0 to 0 and 1 to 1.
namespace Easing {
/// Constant speed.
float Linear(float t);
/// Overshoots the end by about 10% (overshoot 1.70158) and settles back.
float OutBack(float t);
/// Fast start, exponential slow-down.
float OutExpo(float t);
/// Bounces three times against the end value.
float OutBounce(float t);
/// Quadratic slow-down.
float OutQuad(float t);
/// The curve of `ease` at t.
float Evaluate(Ease ease, float t);
} // namespace Easing

} // namespace engine
