#pragma once

#include <vector>

namespace engine {

// One key of a curve: its value at `time`, with the slopes on its left and right.
struct Keyframe {
    double time = 0.0;
    double value = 0.0;
    double inTangent = 0.0;
    double outTangent = 0.0;
};

// A curve drawn through keys with cubic Hermite segments, as an editor would store an easing
// curve. Before the first key and after the last it holds the end values; an empty curve is 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(double t0, double v0, double t1, double v1);
    // A curve from (t0, v0) to (t1, v1) that leaves and arrives flat.
    static AnimationCurve EaseInOut(double t0, double v0, double t1, double v1);

    double Evaluate(double time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    std::vector<Keyframe> _keys;
};

} // namespace engine
