/*
 * Checks the easing curves as plain functions of time from 0 to 1, with no engine or tween
 * running. Points inside the curves are compared with hand-worked values, and both ends must be
 * exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween.h"

using eng::Ease;
using eng::Easing;

namespace {

// One point on a curve. OutBack at 0.5, for instance, is 0.25 * (2.70158 * -0.5 + 1.70158) + 1 =
// 1.0876975.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Expected values worked out from Penner's equations by hand.
const EaseCase easeCases[] = {
    {Ease::Linear, 0.25f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},        // 1 - (1 - t)^2
    {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutSine, 0.5f, 0.70710678f},  // sin(t * pi / 2)
    {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::OutBack, 0.5f, 1.0876975f},  // (t-1)^2 ((s+1)(t-1) + s) + 1, s = 1.70158
    {Ease::OutBack, 0.25f, 0.8174097f}, {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InOutSine, 0.5f, 0.5f},
};

TEST(EasingTest, CurvesMatchPennersEquations) {
    for (const EaseCase& c : easeCases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e :
         {Ease::Linear, Ease::OutQuad, Ease::OutSine, Ease::OutBack, Ease::InQuad, Ease::InOutQuad, Ease::InOutSine}) {
        // Exact equality, as a rounding error at an end would leave a value beside its start or
        // target.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
}

TEST(EasingTest, OutBackOvershootsByAboutTenPercent) {
    float peak = 0.0f;
    // The highest point lies near t = 0.58, which steps of a thousandth come close enough to.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
}

}  // namespace
