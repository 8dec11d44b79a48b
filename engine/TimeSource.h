#pragma once

#include <cstdint>

namespace engine {

// Where the clock gets the device's wall time and its monotonic real time. The system source is
// the only code that reads the wall clock; tests use the manual source.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    // Device UTC as Unix milliseconds.
    virtual std::int64_t UtcNowMilliseconds() const = 0;
    // The device's offset of local time from UTC, in seconds.
    virtual std::int32_t UtcOffsetSeconds() const = 0;
    // Monotonic seconds from an arbitrary origin.
    virtual double MonotonicSeconds() const = 0;
    // Told by the runtime after each frame's time step (the unscaled delta it was given).
    virtual void OnFrameAdvanced(double /*unscaledDelta*/) {}
};

// A time source that moves only when told: by each frame's delta, or by Advance().
class ManualTimeSource final : public TimeSource {
public:
    // 2024-01-01 00:00:00 UTC.
    static constexpr std::int64_t kDefaultUtcMilliseconds = 1704067200000;

    explicit ManualTimeSource(std::int64_t utcMilliseconds = kDefaultUtcMilliseconds,
                              std::int32_t utcOffsetSeconds = 0)
        : _utcMilliseconds(utcMilliseconds), _utcOffsetSeconds(utcOffsetSeconds) {}

    std::int64_t UtcNowMilliseconds() const override {
        return _utcMilliseconds + static_cast<std::int64_t>(_carryMs);
    }
    std::int32_t UtcOffsetSeconds() const override { return _utcOffsetSeconds; }
    double MonotonicSeconds() const override { return _monotonic; }
    void OnFrameAdvanced(double unscaledDelta) override { Advance(unscaledDelta); }

    // Time passing without a frame (for instance while the application is paused).
    void Advance(double seconds) {
        if (seconds <= 0.0) {
            return;
        }
        _monotonic += seconds;
        _carryMs += seconds * 1000.0;
        const auto whole = static_cast<std::int64_t>(_carryMs);
        _utcMilliseconds += whole;
        _carryMs -= static_cast<double>(whole);
    }

    void SetUtcMilliseconds(std::int64_t utcMilliseconds) {
        _utcMilliseconds = utcMilliseconds;
        _carryMs = 0.0;
    }
    void SetUtcOffsetSeconds(std::int32_t seconds) { _utcOffsetSeconds = seconds; }

private:
    std::int64_t _utcMilliseconds;
    std::int32_t _utcOffsetSeconds;
    double _monotonic = 0.0;
    double _carryMs = 0.0;
};

// The device's clocks.
class SystemTimeSource final : public TimeSource {
public:
    std::int64_t UtcNowMilliseconds() const override;
    std::int32_t UtcOffsetSeconds() const override;
    double MonotonicSeconds() const override;
};

} // namespace engine
