#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vector2.h"
#include "engine/haptics/Haptics.h"

namespace Assets::Scripts {

// A short haptic: how long and how strong.
struct VibrationPreset {
    float Duration = 0.0f; // seconds
    float Amplitude = 0.0f;
};

// Haptic feedback, switched with the player's setting. Each time the player record is loaded, the
// switch follows its vibration flag (while this controller is enabled).
class VibrationController : public engine::Component {
public:
    VibrationPreset DefaultPreset{0.02f, 80.0f};
    VibrationPreset SuccessPreset{0.06f, 150.0f};
    VibrationPreset FailPreset{0.016f, 30.0f};
    VibrationPreset LightPreset{0.016f, 30.0f};
    VibrationPreset HeavyPreset{0.08f, 255.0f};
    // A second pair of values per preset, kept with the presets' settings; nothing plays them.
    engine::Vector2 DefaultPresetValues{0.25f, 0.0f};
    engine::Vector2 SuccessPresetValues{0.5f, 0.0f};
    engine::Vector2 FailPresetValues{0.25f, 0.0f};
    engine::Vector2 LightPresetValues{0.25f, 0.0f};
    engine::Vector2 HeavyPresetValues{1.0f, 0.0f};

    virtual void SetHapticStatus(bool status);
    // Switches the haptics to what `isActive` reads each time `loaded` is raised while this controller
    // is enabled, for as long as it lives (the player's wiring hands it the record's loaded event).
    void FollowVibrationSetting(engine::Event<>& loaded, std::function<bool()> isActive);
    // One emphasis haptic from the default preset: its duration and amplitude, in that order, as the
    // emphasis's amplitude and frequency.
    virtual void VibrateDefault();
    void VibrateEmphasis(float amplitude, float frequency);
    void VibrateConstant(float amplitude, float frequency, float duration);
    void VibratePreset(engine::HapticPresets presetType);
    void VibratePresetInGame(engine::HapticPresets) {}

protected:
    void OnDisable() override;

private:
    engine::Haptics* Device() const;

    engine::Subscription _settingLoaded;
};

} // namespace Assets::Scripts
