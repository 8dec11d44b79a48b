#pragma once

#include "engine/TimeSource.h"

#include <cstdint>
#include <memory>

namespace engine {

// The runtime's one clock. Game time runs under the time scale (0 stops it); unscaled time follows
// the frames; real time comes from the time source and keeps running between frames. All values
// are fixed for the length of a frame except RealtimeSinceStartup(), which reads the source.
class Time {
public:
    // Waits and the fixed-step accumulator count a time as reached within this margin, so that
    // sums of decimal deltas such as 0.05 + 0.1 + 0.05 meet a 0.2 s mark.
    static constexpr double kEpsilon = 1e-6;

    explicit Time(std::shared_ptr<TimeSource> source);

    // Scaled seconds of the current frame (the fixed step while fixed updates run).
    float DeltaTime() const { return static_cast<float>(_inFixedStep ? _fixedDeltaTime : _deltaTime); }
    float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
    // Scaled seconds since start-up, at the start of this frame.
    double TimeSinceStartup() const { return _time; }
    double UnscaledTimeSinceStartup() const { return _unscaledTime; }
    // Monotonic real seconds since the clock was made, read from the source.
    double RealtimeSinceStartup() const;

    float TimeScale() const { return _timeScale; }
    // Negative scales are taken as 0.
    void SetTimeScale(float scale);

    float FixedDeltaTime() const { return static_cast<float>(_fixedDeltaTime); }
    void SetFixedDeltaTime(double seconds);
    double FixedTime() const { return _fixedTime; }
    std::int64_t FixedStepCount() const { return _fixedStepCount; }
    bool InFixedStep() const { return _inFixedStep; }

    // Frames started so far; 1 during the first frame.
    std::int64_t FrameCount() const { return _frameCount; }

    std::int64_t UtcNowMilliseconds() const { return _source->UtcNowMilliseconds(); }
    std::int32_t UtcOffsetSeconds() const { return _source->UtcOffsetSeconds(); }
    std::int64_t LocalNowMilliseconds() const {
        return UtcNowMilliseconds() + static_cast<std::int64_t>(UtcOffsetSeconds()) * 1000;
    }

    TimeSource& Source() const { return *_source; }
    void SetSource(std::shared_ptr<TimeSource> source);

private:
    friend class Runtime;

    void BeginFrame(double unscaledDelta);
    // Takes one fixed step out of the accumulator when a whole step is due.
    bool BeginFixedStep();
    void EndFixedStep() { _inFixedStep = false; }

    std::shared_ptr<TimeSource> _source;
    double _realtimeOrigin = 0.0;
    double _deltaTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    float _timeScale = 1.0f;
    double _fixedDeltaTime = 0.02;
    double _fixedAccumulator = 0.0;
    double _fixedTime = 0.0;
    std::int64_t _fixedStepCount = 0;
    bool _inFixedStep = false;
    std::int64_t _frameCount = 0;
};

} // namespace engine
