/*
 * Checks the easing functions as pure calculations, without an engine or a scene. A table of known
 * points pins the shape of the curves, a sweep over the enum checks both ends of each one, and
 * dense sampling covers Spring and Punch, which have no row in the table. The last test covers
 * turning names into ease and loop types.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using eng::Ease;
using eng::EaseType;

namespace {

// One row of the table: the curve, the input from 0 to 1, and the value it must give. For example,
// EaseOutBounce at 0.2 is 7.5625 * 0.2 * 0.2 = 0.3025, and EaseInExpo at 0.5 is 2 to the power -5
// = 0.03125. Results may leave 0..1, as the back and elastic rows do.
struct EasePoint {
    EaseType type;
    float t;
    float expected;
};

// Reference values of the standard curves (back: overshoot 1.70158; bounce: 7.5625 / 2.75).
const EasePoint kPoints[] = {
    {EaseType::Linear, 0.3f, 0.3f},
    {EaseType::EaseInQuad, 0.5f, 0.25f},
    {EaseType::EaseOutQuad, 0.5f, 0.75f},
    {EaseType::EaseInOutQuad, 0.25f, 0.125f},
    {EaseType::EaseInOutQuad, 0.75f, 0.875f},
    {EaseType::EaseInCubic, 0.5f, 0.125f},
    {EaseType::EaseOutCubic, 0.5f, 0.875f},
    {EaseType::EaseInOutCubic, 0.25f, 0.0625f},
    {EaseType::EaseInQuart, 0.5f, 0.0625f},
    {EaseType::EaseOutQuart, 0.5f, 0.9375f},
    {EaseType::EaseInOutQuart, 0.25f, 0.03125f},
    {EaseType::EaseInQuint, 0.5f, 0.03125f},
    {EaseType::EaseOutQuint, 0.5f, 0.96875f},
    {EaseType::EaseInOutQuint, 0.25f, 0.015625f},
    {EaseType::EaseInSine, 0.5f, 0.2928932f},
    {EaseType::EaseOutSine, 0.5f, 0.7071068f},
    {EaseType::EaseInOutSine, 0.25f, 0.1464466f},
    {EaseType::EaseInExpo, 0.5f, 0.03125f},
    {EaseType::EaseOutExpo, 0.5f, 0.96875f},
    {EaseType::EaseInOutExpo, 0.25f, 0.015625f},
    {EaseType::EaseOutExpo, 0.1f, 0.5f},
    {EaseType::EaseInCirc, 0.5f, 0.1339746f},
    {EaseType::EaseOutCirc, 0.5f, 0.8660254f},
    {EaseType::EaseInOutCirc, 0.25f, 0.0669873f},
    {EaseType::EaseInBack, 0.5f, -0.0876975f},
    {EaseType::EaseOutBack, 0.5f, 1.0876975f},
    {EaseType::EaseInOutBack, 0.25f, -0.0996818f},
    {EaseType::EaseOutBounce, 0.5f, 0.765625f},
    {EaseType::EaseInBounce, 0.5f, 0.234375f},
    {EaseType::EaseOutBounce, 0.2f, 0.3025f},
    {EaseType::EaseInOutBounce, 0.25f, 0.1171875f},
    {EaseType::EaseOutElastic, 0.1f, 1.25f},
    {EaseType::EaseInElastic, 0.9f, -0.25f},
};

TEST(TweenEase, ReferencePoints) {
    for (const auto& p : kPoints)
        EXPECT_NEAR(Ease(p.type, p.t), p.expected, 2e-5f) << eng::EaseTypeName(p.type) << " at " << p.t;
}

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneExceptPunch) {
    // Relies on the enum running without gaps from 0 to Punch as its last member; a curve added
    // after Punch would not be visited.
    for (int i = 0; i <= static_cast<int>(EaseType::Punch); ++i) {
        auto type = static_cast<EaseType>(i);
        EXPECT_NEAR(Ease(type, 0), 0, 1e-5f) << eng::EaseTypeName(type);
        EXPECT_NEAR(Ease(type, 1), type == EaseType::Punch ? 0 : 1, 1e-5f) << eng::EaseTypeName(type);
    }
}

TEST(TweenEase, SpringOvershootsAndPunchPeaksAtOne) {
    float springPeak = 0, punchPeak = 0;
    // Steps of 0.001 are fine enough to catch the top of Punch within the tolerance below.
    for (int i = 0; i <= 1000; ++i) {
        springPeak = std::max(springPeak, Ease(EaseType::Spring, i / 1000.0f));
        punchPeak = std::max(punchPeak, Ease(EaseType::Punch, i / 1000.0f));
    }
    EXPECT_GT(springPeak, 1.05f);
    EXPECT_NEAR(punchPeak, 1, 1e-3f);
    EXPECT_GT(Ease(EaseType::Punch, 0.15f), 0.9f);
    EXPECT_LT(Ease(EaseType::Punch, 0.5f), 0);  // swings back past the start before settling
}

TEST(TweenEase, NamesParseInBothSpellings) {
    EaseType e = EaseType::Linear;
    ASSERT_TRUE(eng::ParseEaseType("easeOutExpo", e));
    EXPECT_EQ(e, EaseType::EaseOutExpo);
    ASSERT_TRUE(eng::ParseEaseType("EaseInOutSine", e));
    EXPECT_EQ(e, EaseType::EaseInOutSine);
    // An unknown name is reported by the return value, not by an exception.
    EXPECT_FALSE(eng::ParseEaseType("easeSideways", e));
    eng::LoopType l = eng::LoopType::None;
    ASSERT_TRUE(eng::ParseLoopType("pingPong", l));
    EXPECT_EQ(l, eng::LoopType::PingPong);
    EXPECT_FALSE(eng::ParseLoopType("forever", l));
}

}  // namespace
