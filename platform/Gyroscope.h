#pragma once

// The device's motion sensor. The desktop has none, so this is a stand-in whose readings a test (or a
// scene) scripts:
//
//   platform::Gyroscope gyro(/*supported*/ true);
//   gyro.SetReading({.attitude = engine::Quaternion::Euler(0, 30, 0), .gravity = {0, -1, 0}});
//   gyro.Enabled();   // what the game turned on; readings are given whether or not it is
//
// A gyroscope built as unsupported (the default, as on the desktop) is never taken by the game.

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace platform {

struct GyroscopeReading {
    engine::Quaternion attitude;
    engine::Vector3 rotationRate;
    engine::Vector3 rotationRateUnbiased;
    engine::Vector3 userAcceleration;
    engine::Vector3 gravity;
};

class Gyroscope {
public:
    explicit Gyroscope(bool supported = false) : _supported(supported) {}

    bool IsSupported() const { return _supported; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    const GyroscopeReading& Reading() const { return _reading; }
    void SetReading(const GyroscopeReading& reading) { _reading = reading; }

private:
    bool _supported;
    bool _enabled = false;
    GyroscopeReading _reading;
};

} // namespace platform
