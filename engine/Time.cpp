/*
 * Advances the clocks once per frame and deals scaled time out in fixed steps: BeginFrame fills an
 * accumulator, and each successful BeginFixedStep takes one step from it.
 */
#include "engine/Time.h"

#include <utility>

namespace engine {

Time::Time(std::shared_ptr<TimeSource> source) : _source(std::move(source)) {
    if (!_source) {
        _source = std::make_shared<ManualTimeSource>();
    }
    _realtimeOrigin = _source->MonotonicSeconds();
}

double Time::RealtimeSinceStartup() const {
    return _source->MonotonicSeconds() - _realtimeOrigin;
}

void Time::SetTimeScale(float scale) {
    _timeScale = scale > 0.0f ? scale : 0.0f;
}

void Time::SetFixedDeltaTime(double seconds) {
    if (seconds > 0.0) {
        _fixedDeltaTime = seconds;
    }
}

void Time::SetSource(std::shared_ptr<TimeSource> source) {
    if (!source) {
        return;
    }
    // Read before the old source is replaced: with 12 s elapsed and a new source at 100, the
    // origin becomes 88 and real time continues from 12.
    const double realNow = RealtimeSinceStartup();
    _source = std::move(source);
    _realtimeOrigin = _source->MonotonicSeconds() - realNow;
}

void Time::BeginFrame(double unscaledDelta) {
    if (unscaledDelta < 0.0) {
        unscaledDelta = 0.0;
    }
    ++_frameCount;
    _source->OnFrameAdvanced(unscaledDelta);
    _unscaledDeltaTime = unscaledDelta;
    _deltaTime = unscaledDelta * static_cast<double>(_timeScale);
    _unscaledTime += unscaledDelta;
    _time += _deltaTime;
    _fixedAccumulator += _deltaTime;
}

bool Time::BeginFixedStep() {
    // With a 0.02 step, an accumulated 0.05 yields two steps and leaves 0.01 for later frames.
    if (_fixedAccumulator + kEpsilon < _fixedDeltaTime) {
        return false;
    }
    _fixedAccumulator -= _fixedDeltaTime;
    // A step accepted within the margin can take out slightly more than was there.
    if (_fixedAccumulator < 0.0) {
        _fixedAccumulator = 0.0;
    }
    _fixedTime += _fixedDeltaTime;
    ++_fixedStepCount;
    _inFixedStep = true;
    return true;
}

} // namespace engine
