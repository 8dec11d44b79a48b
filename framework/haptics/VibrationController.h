#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/haptics/Haptics.h"

namespace Assets::Scripts {

class UserController;

// A short haptic: how long and how strong.
struct VibrationPreset {
    float Duration = 0.0f; // seconds
    float Amplitude = 0.0f;
};

// Haptic feedback, switched with the player's setting. While the player record loads, the switch
// follows its vibration flag.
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
    // One emphasis haptic from the default preset: its duration and amplitude, in that order, as the
    // emphasis's amplitude and frequency.
    virtual void VibrateDefault();
    void VibrateEmphasis(float amplitude, float frequency);
    void VibrateConstant(float amplitude, float frequency, float duration);
    void VibratePreset(engine::HapticPresets presetType);
    void VibratePresetInGame(engine::HapticPresets) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUserDataLoaded();
    engine::Haptics* Device() const;

    engine::Handle<UserController> _userController;
    engine::Subscription _userDataLoaded;
};

} // namespace Assets::Scripts
