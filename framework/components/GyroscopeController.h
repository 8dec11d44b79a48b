#pragma once

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "platform/Gyroscope.h"

namespace Assets::VornGames::Common::Scripts {

// Samples the device gyroscope each frame while sampling is on. `_device` is the device's sensor,
// handed in before the component comes to life; without one, or when it is unsupported, the samples
// stay at rest (identity attitude, zero vectors).
class GyroscopeController : public engine::Component {
public:
    platform::Gyroscope* _device = nullptr;

    void SetGyroscopeDetectionStatus(bool active) { _isGyroscopeDetectionActive = active; }

    engine::Quaternion GetGyroscopeAttitude() const { return _attitude; }
    engine::Vector3 GetGyroscopeRotationRate() const { return _rotationRate; }
    engine::Vector3 GetGyroscopeRotationRateUnbiased() const { return _rotationRateUnbiased; }
    engine::Vector3 GetGyroscopeGravity() const { return _gravity; }
    engine::Vector3 GetGyroscopeUserAcceleration() const { return _userAcceleration; }

protected:
    void Awake() override;
    void Update() override;

private:
    platform::Gyroscope* _gyroscope = nullptr;
    engine::Quaternion _attitude;
    engine::Vector3 _rotationRate;
    engine::Vector3 _rotationRateUnbiased;
    engine::Vector3 _userAcceleration;
    engine::Vector3 _gravity;
    bool _isGyroscopeDetectionActive = false;
};

} // namespace Assets::VornGames::Common::Scripts
