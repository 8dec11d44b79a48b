/*
 * Keeps keys sorted by time and evaluates the cubic between the two keys around a given time.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Evaluate's binary search needs this order. The stable sort keeps keys of equal time as
    // given, which makes a step: between other keys, the last of them counts from that time on.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(double t0, double v0, double t1, double v1) {
    // Two keys at one time have no slope; 0 avoids dividing by zero.
    const double slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(double t0, double v0, double t1, double v1) {
    return AnimationCurve({{t0, v0, 0.0, 0.0}, {t1, v1, 0.0, 0.0}});
}

double AnimationCurve::Evaluate(double time) const {
    if (_keys.empty())
        return 0.0;
    if (time <= _keys.front().time)
        return _keys.front().value;
    if (time >= _keys.back().time)
        return _keys.back().value;
    // The first key after `time`; the segment runs from the key before it.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](double t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const double span = b.time - a.time;
    if (span <= 0.0)
        return b.value;
    const double s = (time - a.time) / span;
    const double s2 = s * s;
    const double s3 = s2 * s;
    // Tangents are slopes per unit of time, so span scales them to s. EaseInOut(0, 0, 2, 10) at
    // 0.5 has s = 0.25 and gives 1.5625.
    return (2.0 * s3 - 3.0 * s2 + 1.0) * a.value + (s3 - 2.0 * s2 + s) * span * a.outTangent +
           (-2.0 * s3 + 3.0 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

} // namespace engine
