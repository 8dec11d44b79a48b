#pragma once

#include <vector>

namespace engine {

enum class HapticPresets {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

struct HapticEvent {
    enum class Kind { Emphasis, Constant, Preset, Stop };
    Kind kind = Kind::Emphasis;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    float duration = 0.0f;
    HapticPresets preset = HapticPresets::Selection;
    bool operator==(const HapticEvent&) const = default;
};

// The device's haptic feedback. This machine has no vibration motor, so it records what would have played.
class Haptics {
public:
    // The global switch; while off, nothing plays (and nothing is recorded).
    void SetActive(bool active) { _active = active; }
    bool IsActive() const { return _active; }

    void PlayEmphasis(float amplitude, float frequency);
    void PlayConstant(float amplitude, float frequency, float duration);
    void PlayPreset(HapticPresets preset);
    void Stop();

    const std::vector<HapticEvent>& Played() const { return _played; }
    void ClearRecord() { _played.clear(); }

private:
    bool _active = true;
    std::vector<HapticEvent> _played;
};

} // namespace engine
