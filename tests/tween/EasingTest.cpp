/*
 * Checks the engine's float easing curves against double-precision reference formulas. A table
 * pairs each enum value with its curve and its reference, and one loop samples them at eleven
 * points, calling the curve directly and through Evaluate, so a wrong formula and a wrong enum
 * mapping both show up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Easing.h"

using namespace engine;

namespace {

// Reference curves in their published (t, b, c, d) form, computed in double.
double PennerOutQuad(double t, double b, double c, double d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
double PennerOutBack(double t, double b, double c, double d) {
    const double s = 1.70158;
    // Shifts time to run from -1 to 0, so the polynomial vanishes at the end and leaves exactly b
    // + c.
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double PennerOutExpo(double t, double b, double c, double d) {
    // The end needs its own case: the formula alone would stop at 1 - 2^-10, about 0.999 of the
    // change.
    return t == d ? b + c : c * (-std::pow(2.0, -10 * t / d) + 1) + b;
}
double PennerOutBounce(double t, double b, double c, double d) {
    // The division happens inside this test, and the later branches rely on t being a fraction by
    // then. For t = 0.5 the second arc applies: 7.5625 * 0.04545^2 + 0.75 = 0.765625.
    if ((t /= d) < (1 / 2.75))
        return c * (7.5625 * t * t) + b;
    if (t < (2 / 2.75)) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + .75) + b;
    }
    if (t < (2.5 / 2.75)) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + .9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + .984375) + b;
}
double PennerLinear(double t, double b, double c, double d) {
    return c * t / d + b;
}

struct EaseCase {
    Ease ease;
    float (*curve)(float);
    double (*reference)(double, double, double, double);
    const char* name;
};

} // namespace

TEST(Easing, MatchesPublishedEquationsAtTenthSteps) {
    const EaseCase cases[] = {
        {Ease::Linear, Easing::Linear, PennerLinear, "linear"},
        {Ease::OutBack, Easing::OutBack, PennerOutBack, "out-back"},
        {Ease::OutExpo, Easing::OutExpo, PennerOutExpo, "out-expo"},
        {Ease::OutBounce, Easing::OutBounce, PennerOutBounce, "out-bounce"},
        {Ease::OutQuad, Easing::OutQuad, PennerOutQuad, "out-quad"},
    };
    for (const auto& c : cases) {
        for (int i = 0; i <= 10; ++i) {
            double t = i / 10.0;
            double want = c.reference(t, 0, 1, 1);
            EXPECT_NEAR(c.curve(float(t)), want, 1e-5) << c.name << " at t=" << t;
            EXPECT_NEAR(Easing::Evaluate(c.ease, float(t)), want, 1e-5) << c.name << " via Evaluate at t=" << t;
        }
    }
}

TEST(Easing, OutBackOvershootsAndDefaultIsOutQuad) {
    // the out-back peak of the 1.70158 overshoot is about 10% past the end
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Easing::OutBack(i / 1000.0f));
    // The curve peaks near t = 0.58, well inside the sampled range.
    EXPECT_NEAR(peak, 1.1, 0.01);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
