/*
 * Passes haptic requests on to the stage of the component's runtime. Each call looks the device up
 * anew through Device, which gives null when there is no stage, and the request is then silently
 * dropped. The on or off state of the haptics is not kept here.
 */
#include "framework/haptics/VibrationController.h"

#include "engine/Runtime.h"
#include "engine/Stage.h"

namespace Assets::Scripts {

engine::Haptics* VibrationController::Device() const {
    engine::Stage* stage = engine::Stage::Of(GetRuntime());
    return stage != nullptr ? &stage->GetHaptics() : nullptr;
}

void VibrationController::FollowVibrationSetting(engine::Event<>& loaded, std::function<bool()> isActive) {
    // isActive is moved into the handler and read at each event, so whatever it refers to must
    // live as long as the subscription. An event that arrives while the controller is disabled is
    // skipped, not saved for later.
    _settingLoaded = loaded.Subscribe([this, isActive = std::move(isActive)] {
        if (IsActiveAndEnabled())
            SetHapticStatus(isActive());
    });
}

void VibrationController::OnDisable() {
    if (engine::Haptics* haptics = Device())
        haptics->Stop();
}

void VibrationController::SetHapticStatus(bool status) {
    if (engine::Haptics* haptics = Device())
        haptics->SetActive(status);
}

void VibrationController::VibrateDefault() {
    VibrateEmphasis(DefaultPreset.Duration, DefaultPreset.Amplitude);
}

void VibrationController::VibrateEmphasis(float amplitude, float frequency) {
    if (engine::Haptics* haptics = Device())
        haptics->PlayEmphasis(amplitude, frequency);
}

void VibrationController::VibrateConstant(float amplitude, float frequency, float duration) {
    if (engine::Haptics* haptics = Device())
        haptics->PlayConstant(amplitude, frequency, duration);
}

void VibrationController::VibratePreset(engine::HapticPresets presetType) {
    if (engine::Haptics* haptics = Device())
        haptics->PlayPreset(presetType);
}

} // namespace Assets::Scripts
