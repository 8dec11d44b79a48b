/*
 * Copies the sensor's readings into this component once per frame, so that getters called between
 * updates see one consistent sample.
 */
#include "framework/components/GyroscopeController.h"

namespace Assets::VornGames::Common::Scripts {

void GyroscopeController::Awake() {
    _attitude = engine::Quaternion::Identity();
    _rotationRate = _rotationRateUnbiased = _userAcceleration = _gravity = engine::Vector3::Zero();
    // _gyroscope stays null unless the device is supported, so Update's single null test covers
    // both the absent and the unsupported sensor.
    if (_device != nullptr && _device->IsSupported()) {
        _gyroscope = _device;
        _gyroscope->SetEnabled(true);
    }
}

void GyroscopeController::Update() {
    // While detection is off the last samples are kept, not reset to rest.
    if (_gyroscope == nullptr || !_isGyroscopeDetectionActive) {
        return;
    }
    const platform::GyroscopeReading& reading = _gyroscope->Reading();
    _attitude = reading.attitude;
    _rotationRate = reading.rotationRate;
    _rotationRateUnbiased = reading.rotationRateUnbiased;
    _userAcceleration = reading.userAcceleration;
    _gravity = reading.gravity;
}

} // namespace Assets::VornGames::Common::Scripts
