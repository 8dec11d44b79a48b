/*
 * Keeps typed configuration values and answers reads from them in layers: text cached from the
 * service or set for debugging, then the shipped defaults, then the live remote service. Init must
 * come first, as it fills the default maps and loads the saved copy; InitRemoteConfig then starts
 * a chain of callbacks that pushes defaults, fetches, activates and saves. A failure along that
 * chain leads to one delayed retry, held in a single routine handle. The chain and the reads meet
 * in the fetched-value cache, which a finished activation overlays with the service's values.
 */
#include "framework/config/ConfigController.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "framework/config/ConfigSection.h"
#include "platform/Configuration.h"
#include "platform/DataFiles.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Assets::Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;

namespace {

// Turns one default list into a lookup map and works for each of the typed lists, since they share
// the VariantKey and DefaultValue names. The log gets typeName because the same key may stand in
// lists of different types, each with its own map.
template <class T>
void FillDefaults(std::map<std::string, T>& cache, const auto& list, std::string_view typeName,
                  const VornLog::VornLogController& log) {
    // Without the clear, a second Init would keep the old defaults, because emplace does not
    // overwrite an existing key.
    cache.clear();
    for (const auto& item : list) {
        // emplace reports false for a key already present and leaves its value alone: with entries
        // ("a", 1) and ("a", 2), the map holds 1 and the second is logged.
        if (!cache.emplace(item.VariantKey, item.DefaultValue).second) {
            log.Log(VornLogLevels::Error,
                    fmt::format("{} config key is declared twice, the first default is kept: {}", typeName,
                                item.VariantKey));
        }
    }
}

// Used for log text only. Whole seconds are kept and the rest is cut off: 61500 ms becomes 61 s,
// which prints a time of 00:01:01.
std::string FormatUtc(int64_t utcMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(utcMilliseconds / 1000);
    std::tm parts{};
    // gmtime_r fills the caller's own struct, so no static buffer is shared with other code that
    // converts times.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace

ConfigController::ConfigController() = default;
ConfigController::~ConfigController() = default;

void ConfigController::LoadFrom(const platform::Configuration& configuration) {
    if (platform::Result<ABTestingConfigJSON> read =
            configuration.Section<ABTestingConfigJSON>("ABTestingConfig")) {
        // The member ABTestingConfig hides the type of the same name inside this class, so the
        // type needs its full path here and in Init.
        ABTestingConfig = ::Assets::Scripts::ABTestingConfig::FromJson(read.Value());
    } else {
        engine::Console::LogError(read.Error());
    }
    // This section and the next are optional: the check comes first so that an absent one is
    // passed over without a read.
    if (configuration.HasSection("AdvertisementConfig")) {
        ReadSection(configuration, "AdvertisementConfig", AdvertisementConfig);
    }
    if (configuration.HasSection("PowerUpsConfig")) {
        ReadSection(configuration, "PowerUpsConfig", PowerUpConfig);
    }
}

// --- Start-up -------------------------------------------------------------------------------------

void ConfigController::Init(::Assets::Scripts::ABTestingConfig config) {
    // The new defaults must be in place before Init() runs, because the lookup maps are built from
    // this member.
    ABTestingConfig = std::move(config);
    Init();
}

// The order matters: InitializeVariables empties the fetched-value cache, so the saved copy has to
// be loaded after it.
void ConfigController::Init() {
    InitializeVariables();
    _timeout = 15;
    _connectionTimeout = 10;
    LoadConfigsFromLocal();
}

// Returns the controller to its state before any fetch, so Init can be called again. Debug writes
// are lost with the fetched-value cache, and a waiting retry is stopped so that it does not fire
// into the new state.
void ConfigController::InitializeVariables() {
    _isRemoteFetchedSuccessfully = false;
    StopWaitAndFetchRemoteData();
    _fetchedConfigCache.clear();
    FillDefaults(_boolConfigCache, ABTestingConfig.DefaultBoolVariantsConfigList, "Bool", _logController);
    FillDefaults(_stringConfigCache, ABTestingConfig.DefaultStringVariantsConfigList, "String",
                 _logController);
    FillDefaults(_intConfigCache, ABTestingConfig.DefaultIntVariantsConfigList, "Int", _logController);
    FillDefaults(_floatConfigCache, ABTestingConfig.DefaultFloatVariantsConfigList, "Float", _logController);
    FillDefaults(_longConfigCache, ABTestingConfig.DefaultLongVariantsConfigList, "Long", _logController);
}

// Turns a missing service into an exception at the point of use instead of a null dereference. Set
// the service with UseRemoteConfig before starting the remote chain.
platform::RemoteConfigBackend& ConfigController::RemoteConfig() const {
    if (_remoteConfig == nullptr) {
        throw std::logic_error("ConfigController: no remote-configuration service was handed over");
    }
    return *_remoteConfig;
}

// Having no player counts as not ready, so reads stay on cached text and defaults, and nothing is
// saved.
bool ConfigController::IsServiceReady() const {
    return _player != nullptr && _player->IsCloudBackendReady();
}

// --- Local copy -----------------------------------------------------------------------------------

void ConfigController::LoadConfigsFromLocal() {
    platform::PreferenceStore* store = &_store.Get();
    if (store == nullptr) {
        _logController.Log(
            VornLogLevels::Warning,
            "Couldn't load configs from local! Exception: the preference store is not available");
        return;
    }
    platform::Preferences& preferences = store->Secure();
    // A missing entry is the normal case before the first save, so it returns without a warning.
    if (!preferences.HasKey(kConfigSaveName)) {
        return;
    }
    const std::string text = preferences.GetString(kConfigSaveName);
    if (text.empty()) {
        _logController.Log(VornLogLevels::Warning, "Couldn't load configs from local json error! Game");
        return;
    }
    // A text that cannot be read leaves the cache as InitializeVariables left it, empty, and reads
    // then go on to the defaults.
    platform::Result<ABTestingSaveData> saved = platform::FromJson<ABTestingSaveData>(text);
    if (!saved) {
        _logController.Log(VornLogLevels::Warning,
                           "Couldn't load configs from local! Exception: " + saved.Error());
        return;
    }
    // Only the fetched list is taken over. Loading the saved defaults as well would let them hide
    // newer shipped defaults, since cached text is read first. If a key occurs twice, the later
    // entry wins.
    for (ABTestingSaveItem& item : saved.Value().FetchedSaveItemsList) {
        _fetchedConfigCache[item.Key] = std::move(item.Value);
    }
}

// Copies the service's current values to the preference and to memory. An early return does not
// stop the caller, which still marks the fetch as successful and raises its event.
void ConfigController::SaveConfigsToLocal() {
    if (!IsServiceReady()) {
        return;
    }
    platform::PreferenceStore* store = &_store.Get();
    if (store == nullptr) {
        _logController.Log(
            VornLogLevels::Warning,
            "Couldn't save configs to local! Exception: the preference store is not available");
        return;
    }
    const platform::RemoteConfigBackend& remote = RemoteConfig();
    ABTestingSaveData data;
    for (const std::string& key : remote.GetKeys()) {
        platform::RemoteConfigValue value = remote.GetValue(key);
        // The source of a value decides its list: what the service reports as a default is kept
        // apart, and everything else counts as fetched.
        auto& list = value.Source() == platform::RemoteConfigValueSource::Default ? data.DefaultSaveItemsList
                                                                                  : data.FetchedSaveItemsList;
        list.push_back({key, value.StringValue()});
    }
    store->Secure().SetString(kConfigSaveName, platform::ToJson(data));
    // Makes the new values visible to reads in this run, replacing debug writes for the same keys.
    // Keys not in the list are left as they are.
    for (const ABTestingSaveItem& item : data.FetchedSaveItemsList) {
        _fetchedConfigCache[item.Key] = item.Value;
    }
}

// --- Remote chain ---------------------------------------------------------------------------------

void ConfigController::InitRemoteConfig() {
    // The properties are set before the chain begins, so they are handed to the backend ahead of
    // the fetch.
    SetUserProperties();
    SetRemoteDataDefaultsAsync();
}

void ConfigController::SetUserProperties() {
    // Without a player there are no first-open values, and the check below then skips all the
    // properties rather than sending some of them.
    const std::optional<RemoteConfigPlayer::FirstOpen> firstOpen =
        _player != nullptr ? _player->FirstOpenValues() : std::nullopt;
    if (_cloudBackend == nullptr || !firstOpen) {
        return;
    }
    platform::CloudBackend& backend = *_cloudBackend;
    const std::string& version = firstOpen->ApplicationVersion;
    const std::string timestamp = std::to_string(firstOpen->Timestamp);
    backend.SetUserProperty("first_open_version", version);
    backend.SetUserProperty("first_open_version_2", version);
    backend.SetUserProperty("first_open_timestamp", timestamp);
    backend.SetUserProperty("first_open_timestamp_2", timestamp);
}

void ConfigController::SetRemoteDataDefaultsAsync() {
    // The callback may run after this component is gone. It holds only a weak token, which does
    // not extend the component's life, and tests it before touching `this`; the fetch and
    // activation callbacks do the same.
    std::weak_ptr<const void> life = LifeToken();
    RemoteConfig().SetDefaults(ABTestingConfig.GetAllDefaultVariants(),
                               [this, life](platform::CloudTask<bool>) {
                                   // Whether the defaults went in or not, the fetch goes ahead.
                                   if (!life.expired())
                                       FetchRemoteDataAsync();
                               });
}

void ConfigController::FetchRemoteDataAsync() {
    _logController.Log(VornLogLevels::Log, "Fetching remote data...");
    std::weak_ptr<const void> life = LifeToken();
    RemoteConfig().Fetch(kFetchCacheExpirySeconds, [this, life](platform::CloudTask<bool> task) {
        if (!life.expired())
            OnFetchRemoteDataComplete(task);
    });
}

// Judges the fetch twice: the task's own outcome first, then the status the service reports. The
// status has the last word, since Success stops any retry begun in the first part and goes on to
// activation.
void ConfigController::OnFetchRemoteDataComplete(const platform::CloudTask<bool>& task) {
    if (task.IsCanceled()) {
        _logController.Log(VornLogLevels::Log, "Fetch canceled!");
        StartWaitAndFetchRemoteData();
    } else if (task.IsFaulted()) {
        _logController.Log(VornLogLevels::Log, "Fetch encountered an error!");
        // The status part may ask for a retry again for the same failure. That is harmless,
        // because StartWaitAndFetchRemoteData does nothing while one is running.
        StartWaitAndFetchRemoteData();
    } else {
        _logController.Log(VornLogLevels::Log, "Fetch completed successfully!");
    }

    const platform::RemoteConfigInfo& info = RemoteConfig().Info();
    switch (info.LastFetchStatus) {
    case platform::RemoteConfigFetchStatus::Pending:
        _logController.Log(VornLogLevels::Log, "Latest Fetch call still pending!");
        StartWaitAndFetchRemoteData();
        break;
    case platform::RemoteConfigFetchStatus::Failure:
        if (info.LastFetchFailureReason == platform::RemoteConfigFailureReason::Throttled) {
            _logController.Log(VornLogLevels::Log,
                               "Fetch throttled until -> " + FormatUtc(info.ThrottledEndTimeMs));
            // The throttle end is only logged. The retry still comes after the usual wait, and if
            // the service is still throttling then, the same path schedules another.
            StartWaitAndFetchRemoteData();
        } else if (info.LastFetchFailureReason == platform::RemoteConfigFailureReason::Error) {
            _logController.Log(VornLogLevels::Log, "Fetch failed for unknown reason!");
            StartWaitAndFetchRemoteData();
        }
        break;
    case platform::RemoteConfigFetchStatus::Success:
        // Stopping comes before activation, so an earlier retry cannot start another fetch while
        // the values are being activated.
        StopWaitAndFetchRemoteData();
        ActivateRemoteDataAsync();
        break;
    }
}

void ConfigController::ActivateRemoteDataAsync() {
    std::weak_ptr<const void> life = LifeToken();
    RemoteConfig().Activate([this, life](platform::CloudTask<bool> task) {
        if (!life.expired())
            OnActivateRemoteDataComplete(task);
    });
}

void ConfigController::OnActivateRemoteDataComplete(const platform::CloudTask<bool>& task) {
    // Leaving here skips the save, the success flag and the event, so listeners are not told about
    // values that are not in effect.
    if (!task.IsCompleted()) {
        // The fetched values are not in effect, so this is no successful fetch: try again later.
        _logController.Log(VornLogLevels::Warning,
                           std::string("Remote data could not be activated! ") +
                               (task.IsCanceled() ? "Canceled" : "Error: " + task.Error));
        StartWaitAndFetchRemoteData();
        return;
    }
    _logController.Log(VornLogLevels::Log, "Remote data loaded and ready (last fetch time " +
                                               FormatUtc(RemoteConfig().Info().FetchTimeMs) + ").");
    // Saving first fills the fetched-value cache, and the flag is set next, so listeners called by
    // the event find both up to date.
    SaveConfigsToLocal();
    _isRemoteFetchedSuccessfully = true;
    VornActionExtension::SafeInvoke(OnRemoteConfigFetched);
}

void ConfigController::StartWaitAndFetchRemoteData() {
    // A running wait is kept, not restarted: a second request 20 s into a 60 s wait still fetches
    // 40 s later.
    if (_fetchRemoteDataCoroutine.IsRunning()) {
        return;
    }
    _fetchRemoteDataCoroutine = StartRoutine(WaitAndFetchRemoteData());
}

void ConfigController::StopWaitAndFetchRemoteData() {
    if (_fetchRemoteDataCoroutine.IsSet()) {
        StopRoutine(_fetchRemoteDataCoroutine);
    }
}

engine::Routine ConfigController::WaitAndFetchRemoteData() {
    co_await engine::WaitForSeconds(kFetchRetryWaitSeconds);
    // The handle is cleared before fetching because this routine is still running. Otherwise a
    // fetch that fails at once would see a running retry and schedule none, and one that succeeds
    // at once would try to stop the routine it is called from.
    _fetchRemoteDataCoroutine.Reset();
    FetchRemoteDataAsync();
}

// --- Reads ----------------------------------------------------------------------------------------

const std::string* ConfigController::FetchedText(const std::string& key) const {
    auto found = _fetchedConfigCache.find(key);
    return found == _fetchedConfigCache.end() ? nullptr : &found->second;
}

namespace {

// The steps every typed read shares; `parse` reads a cached text, `live` asks the service.
template <class T, class Parse, class Live>
T ReadConfig(const std::string& key, const std::string* cached, const std::map<std::string, T>& defaults,
             bool serviceReady, std::string_view typeName, const VornLog::VornLogController& log, Parse parse,
             Live live) {
    // Cached text that does not parse as the asked type is not an error; the read goes on as if
    // there were no entry. Cached text that parses is returned even for a key without a default.
    if (cached != nullptr) {
        if (std::optional<T> value = parse(*cached))
            return *value;
    }
    auto found = defaults.find(key);
    // A key must have a default of the asked type before the service is asked. A key declared only
    // as an int therefore gives an empty string through GetStringConfig, unless cached text
    // exists.
    if (found == defaults.end()) {
        log.Log(VornLogLevels::Log, fmt::format("{} config key not found for: {}", typeName, key));
        return T{};
    }
    if (!serviceReady) {
        return found->second;
    }
    // The service is called only here, so reads answered by an earlier step do not touch it.
    platform::Result<T> value = live();
    if (!value) {
        log.Log(VornLogLevels::Warning,
                fmt::format("{} config key is not found or can not be parsed for: {} - Exception: {}",
                            typeName, key, value.Error()));
        return found->second;
    }
    return value.Value();
}

} // namespace

// Only the parser and the service call are specific to bool. The service call is a lambda so that
// RemoteConfig(), which throws when unset, is not evaluated in advance.
bool ConfigController::GetBoolConfig(const std::string& key) const {
    return ReadConfig<bool>(
        key, FetchedText(key), _boolConfigCache, IsServiceReady(), "Bool", _logController,
        [](const std::string& text) { return ABTestingText::ParseBool(text); },
        [&] { return RemoteConfig().GetValue(key).BooleanValue(); });
}

std::string ConfigController::GetStringConfig(const std::string& key) const {
    return ReadConfig<std::string>(
        key, FetchedText(key), _stringConfigCache, IsServiceReady(), "String", _logController,
        [](const std::string& text) { return std::optional<std::string>(text); },
        [&] { return platform::Result<std::string>::Ok(RemoteConfig().GetValue(key).StringValue()); });
}

int32_t ConfigController::GetIntConfig(const std::string& key) const {
    return ReadConfig<int32_t>(
        key, FetchedText(key), _intConfigCache, IsServiceReady(), "Int", _logController,
        [](const std::string& text) { return ABTestingText::ParseInt(text); },
        [&]() -> platform::Result<int32_t> {
            platform::Result<int64_t> value = RemoteConfig().GetValue(key).LongValue();
            if (!value)
                return platform::Result<int32_t>::Fail(value.Error());
            // The service gives 64 bits and the low 32 are kept: 4294967297 reads as 1, and
            // 4294967295 reads as -1. This matches the int reading of LongABVariantConfig.
            return platform::Result<int32_t>::Ok(static_cast<int32_t>(static_cast<uint32_t>(value.Value())));
        });
}

float ConfigController::GetFloatConfig(const std::string& key) const {
    return ReadConfig<float>(
        key, FetchedText(key), _floatConfigCache, IsServiceReady(), "Float", _logController,
        [](const std::string& text) { return ABTestingText::ParseFloat(text); },
        [&]() -> platform::Result<float> {
            platform::Result<double> value = RemoteConfig().GetValue(key).DoubleValue();
            if (!value)
                return platform::Result<float>::Fail(value.Error());
            // Converting a double outside the float range is undefined behaviour, so such a value
            // becomes a failure and the read returns the default. For example, 1e39 fails because
            // the largest float is about 3.4e38.
            if (std::fabs(value.Value()) > static_cast<double>(std::numeric_limits<float>::max()))
                return platform::Result<float>::Fail("the value is beyond the float range");
            return platform::Result<float>::Ok(static_cast<float>(value.Value()));
        });
}

// No narrowing is needed, as the service's integer type is already 64 bits wide, so its result and
// its error pass through unchanged.
int64_t ConfigController::GetLongConfig(const std::string& key) const {
    return ReadConfig<int64_t>(
        key, FetchedText(key), _longConfigCache, IsServiceReady(), "Long", _logController,
        [](const std::string& text) { return ABTestingText::ParseLong(text); },
        [&] { return RemoteConfig().GetValue(key).LongValue(); });
}

// Skips the fetched-value cache and the service, so the result stays the same after a fetch or a
// debug write.
std::string ConfigController::GetStringConfigDefaultValue(const std::string& key) const {
    auto found = _stringConfigCache.find(key);
    if (found == _stringConfigCache.end()) {
        _logController.Log(VornLogLevels::Log, "String config key not found for: " + key);
        return {};
    }
    return found->second;
}

// --- Debug writes ---------------------------------------------------------------------------------

void ConfigController::SetBoolConfig(const std::string& key, bool value) {
    // The setters store text, just as fetched values are stored, so the override takes first place
    // in typed reads and GetStringConfig shows it too. It lasts until Init or until a save brings
    // a fetched value for the key.
    _fetchedConfigCache[key] = ABTestingText::FromBool(value);
}
void ConfigController::SetStringConfig(const std::string& key, std::string value) {
    _fetchedConfigCache[key] = std::move(value);
}
void ConfigController::SetIntConfig(const std::string& key, int32_t value) {
    _fetchedConfigCache[key] = std::to_string(value);
}
void ConfigController::SetFloatConfig(const std::string& key, float value) {
    // FromFloat pairs with the ParseFloat used on reading. std::to_string would write six decimals
    // and turn 0.0000001 into 0.000000.
    _fetchedConfigCache[key] = ABTestingText::FromFloat(value);
}
void ConfigController::SetLongConfig(const std::string& key, int64_t value) {
    _fetchedConfigCache[key] = std::to_string(value);
}

} // namespace Assets::Scripts
