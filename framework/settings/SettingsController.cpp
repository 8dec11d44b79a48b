/*
 * Loads the settings at start, applies the mute switch to the audio controller and stores it again
 * at each toggle. LoadFrom and UsePreferenceStore have to come before Start, because LoadSettings
 * reads the store and may need the cipher's configuration for an older text.
 */
#include "framework/settings/SettingsController.h"

#include "framework/audio/AudioController.h"
#include "framework/config/ConfigSection.h"
#include "framework/registry/ControllerManager.h"
#include "platform/Configuration.h"
#include "platform/PreferenceStore.h"

namespace Assets::Scripts {

void SettingsController::LoadFrom(const platform::Configuration& configuration) {
    ReadSection(configuration, "CryptoHelperConfig", CryptoHelperConfig);
}

void SettingsController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _audioController = registry->AudioController;
    }
    LoadSettings();
    if (AudioController* audio = _audioController.Get()) {
        audio->SetAudioMuteStatus(_settings.IsAudioMuted);
    }
}

void SettingsController::LoadSettings() {
    // Defaults first, so that the early returns below leave a valid record.
    _settings = {};
    platform::PreferenceStore* store = &_store.Get();
    if (store == nullptr || !store->Plain().HasKey(kSettingsKey)) {
        return;
    }
    const platform::Preferences& preferences = store->Plain();
    std::string text = preferences.GetString(kSettingsKey);
    if (!preferences.HasKey(kSettingsHashKey)) {
        platform::Result<std::string> plain = CryptoHelper(CryptoHelperConfig).Decrypt(text);
        if (!plain) {
            _logController.Log(VornLog::VornLogLevels::Warning,
                               "Stored settings could not be deciphered, using the defaults: " +
                                   plain.Error());
            return;
        }
        text = std::move(plain).Value();
    }
    if (platform::Status read = platform::ReadJson(text, _settings); !read) {
        _logController.Log(VornLog::VornLogLevels::Warning,
                           "Stored settings could not be read, using the defaults: " + read.Error());
        // Reset again in case the failed read had already filled some fields.
        _settings = {};
    }
}

void SettingsController::MuteAudio() {
    _settings.IsAudioMuted = !_settings.IsAudioMuted;
    // Without an audio controller the toggle is still stored, and Start applies it next time.
    if (AudioController* audio = _audioController.Get()) {
        audio->SetAudioMuteStatus(_settings.IsAudioMuted);
    }
    SaveSettings(false);
}

void SettingsController::SaveSettings(bool forceSave) {
    platform::PreferenceStore* store = &_store.Get();
    if (store == nullptr) {
        return;
    }
    store->Plain().SetString(kSettingsKey, platform::ToJson(_settings));
    // Must accompany the JSON: without this key the next LoadSettings would try to decipher plain
    // text and fall back to the defaults.
    store->Plain().SetString(kSettingsHashKey, "null");
    // Unforced, the values wait in the store for its next save, such as the one before a scene
    // load.
    if (forceSave) {
        if (platform::Status saved = store->Save(); !saved) {
            _logController.Log(VornLog::VornLogLevels::Warning,
                               "Settings could not be saved: " + saved.Error());
        }
    }
}

} // namespace Assets::Scripts
