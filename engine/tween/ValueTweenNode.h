#pragma once

#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace engine {

enum class ValueTweenKind {
    To,    // from the start value to the end value
    Punch, // swings out by the punch and back, settling on the start value
    Shake, // jitters around the start value in random directions, settling on it
};

// A tween of one value reached through a getter and a setter.
template <tween_value::Tweenable T> class ValueTweenNode final : public TweenNode {
public:
    ValueTweenNode(ValueTweenKind kind, std::function<T()> getter, std::function<void(T)> setter, T target,
                   double duration)
        : _kind(kind), _getter(std::move(getter)), _setter(std::move(setter)), _target(target),
          _duration(std::max(0.0, duration)) {}

    double LoopDuration() const override { return _duration; }

    // A fixed start value, used instead of reading the getter when the tween starts.
    void SetFrom(const T& from) {
        _from = from;
        _hasFrom = true;
    }
    void SetShake(int vibrato, double elasticityOrRandomness, bool fadeOut, std::uint64_t seed) {
        _vibrato = std::max(0, vibrato);
        _shape = elasticityOrRandomness;
        _fadeOut = fadeOut;
        _seed = seed;
        if (_kind == ValueTweenKind::Shake)
            _points.resize(kMaxShakeSegments + 1);
    }

private:
    static constexpr int kDims = tween_value::Dimensions<T>();
    static constexpr int kMaxShakeSegments = 32;
    using Offset = std::array<double, 4>;

    void Begin() override {
        if (!_hasFrom && _getter)
            _from = _getter();
        if (_kind == ValueTweenKind::To) {
            _end = _relative ? tween_value::AddScaled(_from, _target, 1.0) : _target;
            if (_shortestAngles)
                _end = tween_value::ShortestAngles(_from, _end);
        } else {
            _end = _from;
            if (_kind == ValueTweenKind::Shake && !_points.empty())
                BuildShake();
        }
    }

    void MoveContent(double, double to, bool) override {
        if (!_setter)
            return;
        const double progress = _duration > 0.0 ? std::clamp(to / _duration, 0.0, 1.0) : 1.0;
        if (progress >= 1.0) {
            _setter(_end);
            return;
        }
        if (progress <= 0.0) {
            _setter(_from);
            return;
        }
        const double eased = Eased(progress);
        if (_kind == ValueTweenKind::To) {
            _setter(tween_value::Lerp(_from, _end, eased));
        } else if (_kind == ValueTweenKind::Punch) {
            _setter(tween_value::AddScaled(_from, _target, PunchShape(eased)));
        } else if (!_points.empty()) {
            const Offset offset = ShakeOffset(eased);
            _setter(tween_value::AddComponents(_from, offset.data()));
        }
    }

    // vibrato + 1 half swings, each smaller than the last; the swings against the punch are
    // scaled by the elasticity (0: never past the start value, 1: as far back as forth).
    double PunchShape(double t) const {
        const int swings = _vibrato + 1;
        const double s = std::clamp(t, 0.0, 1.0) * swings;
        const int i = std::min(swings - 1, static_cast<int>(s));
        const double amplitude = 1.0 - static_cast<double>(i) / swings;
        const double side = i % 2 == 0 ? 1.0 : -std::clamp(_shape, 0.0, 1.0);
        return amplitude * side * std::sin(std::numbers::pi * (s - i));
    }

    Offset ShakeOffset(double t) const {
        const double s = std::clamp(t, 0.0, 1.0) * _segments;
        const int i = std::min(_segments - 1, static_cast<int>(s));
        const double f = s - i;
        Offset r{};
        for (int d = 0; d < kDims; ++d)
            r[d] = _points[i][d] + (_points[i + 1][d] - _points[i][d]) * f;
        return r;
    }

    double Random() { // in [0, 1)
        _seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = _seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }

    // The shake's path: from the start value out to points in turn, each roughly opposite the
    // last (up to `randomness` degrees off), and back to the start value.
    void BuildShake() {
        _segments =
            std::clamp(static_cast<int>(std::lround(_vibrato * _duration)), 1, kMaxShakeSegments - 1) + 1;
        const double spread = std::clamp(_shape, 0.0, 180.0) * std::numbers::pi / 180.0;
        Offset dir{};
        for (int p = 1; p < _segments; ++p) {
            dir = p == 1 ? RandomDirection() : TurnAround(dir, spread);
            const double amplitude = _fadeOut ? 1.0 - static_cast<double>(p) / _segments : 1.0;
            for (int d = 0; d < kDims; ++d)
                _points[p][d] = dir[d] * tween_value::Get(_target, d) * amplitude;
        }
        _points[0] = Offset{};
        _points[_segments] = Offset{};
    }

    Offset RandomDirection() {
        Offset v{};
        if constexpr (kDims == 1) {
            v[0] = Random() < 0.5 ? -1.0 : 1.0;
        } else if constexpr (kDims == 2) {
            const double a = Random() * 2.0 * std::numbers::pi;
            v[0] = std::cos(a);
            v[1] = std::sin(a);
        } else {
            const double z = Random() * 2.0 - 1.0;
            const double a = Random() * 2.0 * std::numbers::pi;
            const double r = std::sqrt(1.0 - z * z);
            v[0] = r * std::cos(a);
            v[1] = r * std::sin(a);
            v[2] = z;
        }
        return v;
    }

    // The opposite of `dir`, turned by a random angle of at most `spread`.
    Offset TurnAround(const Offset& dir, double spread) {
        Offset back{};
        for (int d = 0; d < kDims; ++d)
            back[d] = -dir[d];
        if constexpr (kDims == 1) {
            return back;
        } else if constexpr (kDims == 2) {
            const double a = std::atan2(back[1], back[0]) + (Random() * 2.0 - 1.0) * spread;
            return Offset{std::cos(a), std::sin(a), 0.0, 0.0};
        } else {
            // Tilt towards a random direction at right angles to `back`.
            Offset side = RandomDirection();
            const double along = side[0] * back[0] + side[1] * back[1] + side[2] * back[2];
            double len = 0.0;
            for (int d = 0; d < 3; ++d) {
                side[d] -= along * back[d];
                len += side[d] * side[d];
            }
            len = std::sqrt(len);
            if (len < 1e-9)
                return back;
            const double angle = Random() * spread;
            Offset r{};
            for (int d = 0; d < 3; ++d)
                r[d] = back[d] * std::cos(angle) + side[d] / len * std::sin(angle);
            return r;
        }
    }

    ValueTweenKind _kind;
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _target; // end value, relative end, punch or shake strength
    T _from{};
    T _end{};
    double _duration;
    bool _hasFrom = false;
    int _vibrato = 10;
    double _shape = 1.0; // punch elasticity or shake randomness in degrees
    bool _fadeOut = true;
    std::uint64_t _seed = 0;
    int _segments = 1;
    std::vector<Offset> _points; // the shake's path, sized when the shake is made
};

} // namespace engine
