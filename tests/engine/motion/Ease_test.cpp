/*
 * Checks the easing curves as plain functions from a fraction of time to a fraction of progress. A
 * table pins single points, then loops over the enum check what whole groups of curves share:
 * fixed ends, clamping outside 0 to 1, and a common middle. Failures print the curve's enum
 * number.
 */
#include <gtest/gtest.h>

#include "engine/motion/Ease.h"

using engine::Ease;
using engine::EaseAt;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from each curve's definition.
TEST(EaseTest, KnownValues) {
    // For example, out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The in-out curves are tried at
    // 0.25, since at 0.5 they would give 0.5 whatever their shape.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
        {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
        {Ease::InExpo, 0.5f, 0.03125f},         // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.13397460f},  // 1 - sqrt(3/4)
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InBack, 0.5f, -0.08769750f},     // dips below 0 before leaving
        {Ease::OutBounce, 4.0f / 11.0f, 1.0f},  // touches the ground...
        {Ease::OutBounce, 8.0f / 11.0f, 1.0f},
        {Ease::OutBounce, 0.9f, 1.0f},          // ...three times before the end
        {Ease::InOutBounce, 0.25f, 0.140625f},  // half of in-bounce at 0.5
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(EaseAt(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsClamped) {
    // Walks the enum by number, so it relies on values without gaps and on InOutBounce being the
    // last; a curve added after it would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        // Compared exactly: the bare formula 2^(10(t - 1)) would give about 0.001 at 0, so the
        // ends need values of their own.
        EXPECT_EQ(EaseAt(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(EaseAt(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(EaseAt(ease, -0.5f), 0.0f) << e;
        EXPECT_EQ(EaseAt(ease, 1.5f), 1.0f) << e;
    }
}

TEST(EaseTest, InOutCurvesPassTheMiddleAtOneHalf) {
    for (Ease ease :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce})
        EXPECT_NEAR(EaseAt(ease, 0.5f), 0.5f, 1e-5f) << static_cast<int>(ease);
}

TEST(EaseTest, DefaultIsOutQuad) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
