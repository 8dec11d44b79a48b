/*
 * Checks EvaluateEase and AnimationCurve at points whose values can be worked out by hand. For
 * eases it tests both ends of each listed curve, chosen points between, and, through Extreme, how
 * far some curves go beyond the range from 0 to 1. For curves it tests the keys, the values
 * outside them and the two ready-made shapes.
 */
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::AnimationCurve;
using engine::Ease;
using engine::EvaluateEase;

namespace {

// An ease must be listed here by hand for the end point test to cover it.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InCirc,     Ease::OutCirc,
    Ease::InOutCirc, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InBack,
    Ease::OutBack,   Ease::InOutBack, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
};

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(EvaluateEase(ease, 0.0), 0.0, 1e-9);
        EXPECT_NEAR(EvaluateEase(ease, 1.0), 1.0, 1e-9);
    }
}

TEST(Ease, KnownPoints) {
    struct Case {
        Ease ease;
        double t;
        double expected;
    };
    // The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, InCirc at
    // 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InExpo at 0.5 is 2 to the power -5, or 1 / 32.
    const Case cases[] = {
        {Ease::Linear, 0.3, 0.3},        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},      {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InCubic, 0.5, 0.125},     {Ease::OutCubic, 0.5, 0.875},
        {Ease::InOutCubic, 0.5, 0.5},    {Ease::InQuart, 0.5, 0.0625},
        {Ease::OutQuart, 0.5, 0.9375},   {Ease::InSine, 1.0 / 3.0, 1.0 - 0.8660254037844386},
        {Ease::OutSine, 1.0 / 3.0, 0.5}, {Ease::InOutSine, 0.5, 0.5},
        {Ease::InCirc, 0.6, 0.2},        {Ease::OutCirc, 0.4, 0.8},
        {Ease::InExpo, 0.5, 1.0 / 32.0}, {Ease::OutExpo, 0.5, 1.0 - 1.0 / 32.0},
        {Ease::InOutExpo, 0.5, 0.5},     {Ease::InOutBack, 0.5, 0.5},
        {Ease::InOutElastic, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-9);
    }
}

// Finds the highest or lowest value over 1001 evenly spaced points, both ends included. A peak
// between two points is missed slightly, so the result is close but not exact.
double Extreme(Ease ease, double overshoot, bool highest) {
    double best = highest ? -1e9 : 1e9;
    for (int i = 0; i <= 1000; ++i) {
        const double v = EvaluateEase(ease, i / 1000.0, overshoot);
        best = highest ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

TEST(Ease, BackAndElasticSwingPastTheirEnds) {
    EXPECT_GT(Extreme(Ease::OutBack, engine::kDefaultBackOvershoot, true), 1.05);
    EXPECT_LT(Extreme(Ease::InBack, engine::kDefaultBackOvershoot, false), -0.05);
    EXPECT_GT(Extreme(Ease::OutElastic, 0.0, true), 1.1);
    EXPECT_LT(Extreme(Ease::InElastic, 0.0, false), -0.1);
    // A bigger overshoot swings further; none stays inside the ends.
    EXPECT_GT(Extreme(Ease::OutBack, 3.0, true), Extreme(Ease::OutBack, 1.0, true));
    // Without overshoot the curve never dips, so its lowest value is the 0 at the start.
    EXPECT_NEAR(Extreme(Ease::InBack, 0.0, false), 0.0, 1e-12);
}

TEST(AnimationCurve, HoldsItsEndsAndPassesThroughItsKeys) {
    // The keys are out of time order, so the curve has to order them itself.
    const AnimationCurve curve({{1.0, 2.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.5, 3.0, 0.0, 0.0}});
    EXPECT_DOUBLE_EQ(curve.Evaluate(-1.0), 0.0);
    EXPECT_DOUBLE_EQ(curve.Evaluate(0.5), 3.0);
    EXPECT_DOUBLE_EQ(curve.Evaluate(2.0), 2.0);
    EXPECT_GT(curve.Evaluate(0.25), 0.0);
    EXPECT_LT(curve.Evaluate(0.25), 3.0);
    EXPECT_DOUBLE_EQ(AnimationCurve().Evaluate(0.5), 0.0);
}

TEST(AnimationCurve, LinearAndFlatEndedShapes) {
    const auto line = AnimationCurve::Linear(0.0, 1.0, 2.0, 5.0);
    // The line rises by 4 over a time of 2, so at 0.5 it is 1 + 2 * 0.5 = 2.
    EXPECT_NEAR(line.Evaluate(0.5), 2.0, 1e-12);
    EXPECT_NEAR(line.Evaluate(1.5), 4.0, 1e-12);

    const auto smooth = AnimationCurve::EaseInOut(0.0, 0.0, 1.0, 1.0);
    EXPECT_NEAR(smooth.Evaluate(0.5), 0.5, 1e-12);
    // Flat at both ends: it barely moves in the first and last hundredth.
    EXPECT_LT(smooth.Evaluate(0.01), 0.001);
    EXPECT_GT(smooth.Evaluate(0.99), 0.999);
}

} // namespace
