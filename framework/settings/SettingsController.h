#pragma once

#include <filesystem>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/settings/CryptoHelper.h"
#include "framework/utils/PreferenceStoreSlot.h"
#include "platform/RecordFields.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class Configuration;
class PreferenceStore;
} // namespace platform

namespace Assets::Scripts {

class AudioController;

// The device-side settings.
struct Settings {
    bool IsAudioMuted = false;
    RECORD_FIELDS(IsAudioMuted)
};

// Keeps the settings in the plain preferences: "settings" holds the record's JSON and "settings_hash"
// (any value) marks it as plain. Without that mark "settings" is an older installation's enciphered
// text, read through CryptoHelper and replaced by the plain form at the next save. A stored value that
// cannot be read is reported and the defaults are used; it stays as it is until the next save.
class SettingsController : public engine::Component {
public:
    static constexpr const char* kSettingsKey = "settings";
    static constexpr const char* kSettingsHashKey = "settings_hash";

    // The legacy cipher's pass phrase and salt.
    ::Assets::Scripts::CryptoHelperConfig CryptoHelperConfig;

    // Reads section "CryptoHelperConfig" of the shipped configuration; a missing or unreadable one is
    // reported on the console.
    void LoadFrom(const platform::Configuration& configuration);
    void UsePreferenceStore(platform::PreferenceStore& store) { _store.Use(store); }
    platform::PreferenceStore* GetPreferenceStore() const { return _store.GetIfSet(); }

    bool IsAudioMuted() const { return _settings.IsAudioMuted; }
    // Toggles the mute switch, applies it and saves.
    void MuteAudio();
    // Stores the record; writes the store to storage at once only when forced.
    void SaveSettings(bool forceSave);

protected:
    void Start() override;

private:
    void LoadSettings();

    Settings _settings;
    engine::Handle<AudioController> _audioController;
    PreferenceStoreSlot _store{"SettingsController"};
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "SettingsController"};
};

} // namespace Assets::Scripts
