/*
 * Computes eased progress from closed formulas, one for each Ease value. EvaluateEase picks the
 * formula and hands the elastic curves to helpers; nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

double InElastic(double t) {
    // The ends are returned outright, because the decaying power never reaches 0: at t = 0 it is
    // still 2^-10.
    if (t <= 0.0 || t >= 1.0)
        return t <= 0.0 ? 0.0 : 1.0;
    return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * (2.0 * kPi / 3.0));
}

double OutElastic(double t) {
    if (t <= 0.0 || t >= 1.0)
        return t <= 0.0 ? 0.0 : 1.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
}

double InOutElastic(double t) {
    if (t <= 0.0 || t >= 1.0)
        return t <= 0.0 ? 0.0 : 1.0;
    // The two halves meet at t = 0.5, where the sine is -1 and both give 0.5.
    constexpr double c = 2.0 * kPi / 4.5;
    if (t < 0.5)
        return -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0;
    return std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c) / 2.0 + 1.0;
}

} // namespace

// Most formulas do not clamp t, so the caller keeps it in [0, 1].
double EvaluateEase(Ease ease, double t, double overshoot) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad:
        // The first half is the In curve squeezed into half the time and height, the second its
        // mirror image: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The other InOut powers work
        // alike.
        return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0 - std::pow(1.0 - t, 3.0);
    case Ease::InOutCubic:
        return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0 - std::pow(1.0 - t, 4.0);
    case Ease::InOutQuart:
        return t < 0.5 ? 8.0 * t * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
    case Ease::InCirc:
        // Above t = 1 the root would be of a negative number, giving NaN.
        return 1.0 - std::sqrt(1.0 - std::pow(t, 2.0));
    case Ease::OutCirc:
        return std::sqrt(1.0 - std::pow(t - 1.0, 2.0));
    case Ease::InOutCirc:
        return t < 0.5 ? (1.0 - std::sqrt(1.0 - std::pow(2.0 * t, 2.0))) / 2.0
                       : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
    case Ease::InExpo:
        // The power alone would start at 2^-10, about 0.001, so 0 is returned outright; OutExpo
        // does the same for its end.
        return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
        return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        if (t <= 0.0 || t >= 1.0)
            return t <= 0.0 ? 0.0 : 1.0;
        return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InBack:
        // The subtracted square wins early on, so the curve first dips below 0: about -0.088 at t
        // = 0.5 with the default overshoot.
        return (overshoot + 1.0) * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
        // InBack turned around: u runs from -1 to 0, so the swing past 1 comes near the end.
        const double u = t - 1.0;
        return 1.0 + (overshoot + 1.0) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutBack: {
        const double c = overshoot * 1.525;
        return t < 0.5 ? (std::pow(2.0 * t, 2.0) * ((c + 1.0) * 2.0 * t - c)) / 2.0
                       : (std::pow(2.0 * t - 2.0, 2.0) * ((c + 1.0) * (t * 2.0 - 2.0) + c) + 2.0) / 2.0;
    }
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

} // namespace engine
