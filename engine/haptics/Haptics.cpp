/*
 * Records haptic requests as events in call order; play requests are dropped while _active is
 * false, but a stop is recorded regardless.
 */
#include "engine/haptics/Haptics.h"

namespace engine {

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    if (_active) {
        _played.push_back({HapticEvent::Kind::Emphasis, amplitude, frequency});
    }
}

void Haptics::PlayConstant(float amplitude, float frequency, float duration) {
    if (_active) {
        _played.push_back({HapticEvent::Kind::Constant, amplitude, frequency, duration});
    }
}

void Haptics::PlayPreset(HapticPresets preset) {
    if (_active) {
        // Amplitude and frequency keep their defaults, since a preset is identified by its own
        // field.
        HapticEvent e{HapticEvent::Kind::Preset};
        e.preset = preset;
        _played.push_back(e);
    }
}

void Haptics::Stop() {
    _played.push_back({HapticEvent::Kind::Stop});
}

} // namespace engine
