#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "framework/config/ABTestingConfig.h"
#include "framework/config/RemoteConfigPlayer.h"
#include "framework/models/AdvertisementConfig.h"
#include "framework/models/PowerUpsConfig.h"
#include "framework/utils/PreferenceStoreSlot.h"
#include "platform/CloudBackend.h"
#include "platform/RemoteConfigBackend.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class Configuration;
class PreferenceStore;
} // namespace platform

namespace Assets::Scripts {

// Typed access to the remote-configuration keys (the A/B switches of the game).
//
// A read takes, in this order: the fetched-value cache (values the remote service delivered as
// remote, in this run or an earlier one, plus debug writes) when its text reads as the asked type;
// nothing (0, false, "") when the key has no default of that type; the default while the cloud
// backend is not initialised (as the player's side tells, RemoteConfigPlayer); else the service's live value,
// falling back to the default when the service cannot give one. No read throws.
//
// InitRemoteConfig pushes the defaults to the service, fetches, and activates once per run; a failed
// fetch is tried again after 60 s of game time, without end. After the activation the service's
// values are kept under the tamper-resistant preference "ab-testing-config", so the next run reads
// them before it can reach the service.
class ConfigController : public engine::Component {
public:
    static constexpr const char* kConfigSaveName = "ab-testing-config";
    static constexpr double kFetchRetryWaitSeconds = 60.0;
    static constexpr int64_t kFetchCacheExpirySeconds = 3600;

    ConfigController();
    ~ConfigController() override;

    // Raised after each successful fetch, once its values are activated and saved. The analytics
    // controller listens first (the sign-up event), before the features that read the new values.
    engine::Event<> OnRemoteConfigFetched;

    ::Assets::Scripts::ABTestingConfig ABTestingConfig;
    ::Assets::VornGames::Common::Scripts::AdvertisementConfig AdvertisementConfig;
    ::Assets::VornGames::Common::Scripts::PowerUpsConfig PowerUpConfig;

    // Reads the defaults (section "ABTestingConfig") and, when present, the sections
    // "AdvertisementConfig" and "PowerUpsConfig" of the shipped configuration. A missing or unreadable
    // section is reported on the console and leaves its asset as it was.
    void LoadFrom(const platform::Configuration& configuration);

    // Where the local copy is kept; required before Init.
    void UsePreferenceStore(platform::PreferenceStore& store) { _store.Use(store); }
    // The remote service (polled by its owner once per frame); required before InitRemoteConfig.
    void UseRemoteConfig(platform::RemoteConfigBackend& remote) { _remoteConfig = &remote; }
    // The cloud backend that the first-open user properties go to.
    void UseCloudBackend(platform::CloudBackend& backend) { _cloudBackend = &backend; }
    // Whether the backend is up, and the first-open values; without it the backend counts as down and
    // no user property goes out.
    void UsePlayer(std::unique_ptr<RemoteConfigPlayer> player) { _player = std::move(player); }
    platform::PreferenceStore* GetPreferenceStore() const { return _store.GetIfSet(); }

    // Rebuilds the caches from ABTestingConfig, sets the game-server time-outs and loads the local copy.
    void Init();
    void Init(::Assets::Scripts::ABTestingConfig config);
    // Sets the first-open user properties and starts pushing the defaults, fetching and activating.
    void InitRemoteConfig();

    bool HasBoolConfig(const std::string& key) const { return _boolConfigCache.contains(key); }
    bool HasStringConfig(const std::string& key) const { return _stringConfigCache.contains(key); }
    bool HasIntConfig(const std::string& key) const { return _intConfigCache.contains(key); }
    bool HasFloatConfig(const std::string& key) const { return _floatConfigCache.contains(key); }
    bool HasLongConfig(const std::string& key) const { return _longConfigCache.contains(key); }
    bool HasFetchedConfig(const std::string& key) const { return _fetchedConfigCache.contains(key); }

    bool GetBoolConfig(const std::string& key) const;
    // The cached text as it stands, without parsing.
    std::string GetStringConfig(const std::string& key) const;
    int32_t GetIntConfig(const std::string& key) const;
    float GetFloatConfig(const std::string& key) const;
    int64_t GetLongConfig(const std::string& key) const;
    // The shipped default of a string key; empty when there is none.
    std::string GetStringConfigDefaultValue(const std::string& key) const;

    // Put a value in the fetched-value cache, in memory only (the debug panel's overrides).
    void SetBoolConfig(const std::string& key, bool value);
    void SetStringConfig(const std::string& key, std::string value);
    void SetIntConfig(const std::string& key, int32_t value);
    void SetFloatConfig(const std::string& key, float value);
    void SetLongConfig(const std::string& key, int64_t value);

    bool IsRemoteFetchedSuccessfully() const { return _isRemoteFetchedSuccessfully; }
    // Game-server request time-outs, in seconds (virtual so that tests can shorten them).
    virtual int Timeout() const { return _timeout; }
    virtual int ConnectionTimeout() const { return _connectionTimeout; }

    // The pending 60 s retry, if any.
    bool IsFetchRetryPending() const { return _fetchRemoteDataCoroutine.IsRunning(); }
    void StopWaitAndFetchRemoteData();

    static std::string GetConfigSaveName() { return kConfigSaveName; }

private:
    void InitializeVariables();
    void LoadConfigsFromLocal();
    void SaveConfigsToLocal();

    void SetUserProperties();
    void SetRemoteDataDefaultsAsync();
    void FetchRemoteDataAsync();
    void OnFetchRemoteDataComplete(const platform::CloudTask<bool>& task);
    void ActivateRemoteDataAsync();
    void OnActivateRemoteDataComplete(const platform::CloudTask<bool>& task);
    void StartWaitAndFetchRemoteData();
    engine::Routine WaitAndFetchRemoteData();

    // The cached text of a key, when there is one.
    const std::string* FetchedText(const std::string& key) const;
    bool IsServiceReady() const;
    platform::RemoteConfigBackend& RemoteConfig() const;

    VornLog::VornLogController _logController{VornLog::VornLogLevels::Warning, "ConfigController"};

    bool _isRemoteFetchedSuccessfully = false;
    int _timeout = 15;
    int _connectionTimeout = 10;
    engine::RoutineHandle _fetchRemoteDataCoroutine;

    std::map<std::string, std::string> _fetchedConfigCache;
    std::map<std::string, bool> _boolConfigCache;
    std::map<std::string, std::string> _stringConfigCache;
    std::map<std::string, int32_t> _intConfigCache;
    std::map<std::string, float> _floatConfigCache;
    std::map<std::string, int64_t> _longConfigCache;

    PreferenceStoreSlot _store{"ConfigController"};
    platform::RemoteConfigBackend* _remoteConfig = nullptr;
    platform::CloudBackend* _cloudBackend = nullptr;
    std::unique_ptr<RemoteConfigPlayer> _player;
};

} // namespace Assets::Scripts
