#pragma once

namespace engine {

// Easing curves: each maps a tween's progress in [0, 1] to its eased progress, 0 at 0 and 1 at 1
// (back and elastic curves leave [0, 1] on the way).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InCirc,
    OutCirc,
    InOutCirc,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The easing of a tween that sets none of its own.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves swing past their ends unless told otherwise.
inline constexpr float kDefaultBackOvershoot = 1.70158f;

// Eased progress of `ease` at progress t; `overshoot` shapes the back curves only.
double EvaluateEase(Ease ease, double t, double overshoot = kDefaultBackOvershoot);

} // namespace engine
