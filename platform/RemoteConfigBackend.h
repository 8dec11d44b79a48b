#pragma once

// The cloud backend's remote configuration: in-app defaults, a fetch of the remote values, their
// activation, the state of the last fetch, and every value with where it came from.
//
// The remote values live in a JSON file (by default "remote_config.json" in the data folder), one
// member per key, so a player or a test can set any key:
//
//   {"score_multiplier": 5, "is_light_mode_active": true, "checkpoint_config_json": {"Stages": [1, 2]}}
//
// A string is taken as it stands; any other JSON value as its compact JSON text ("5", "true", ...).
// A fetch reads the file (a missing file means no remote values); the values it read take effect
// only when activated. A file that is no JSON object fails its fetch, is kept aside as
// "remote_config.json.damaged-<n>" and is reported through the log sink, once: the next fetch finds
// no remote values.
//
//   RemoteConfigBackend remote(RemoteConfigBackend::DefaultFile(DefaultDataFolder()), clock);
//   remote.SetDefaults({{"score_multiplier", std::int32_t{3}}}, [](CloudTask<bool>) {});
//   remote.Fetch(3600, [&](CloudTask<bool> fetched) {
//       if (remote.Info().LastFetchStatus == RemoteConfigFetchStatus::Success) remote.Activate(...);
//   });
//   remote.Poll();   // once per frame: delivers the answers, on the main thread
//
// Every asynchronous operation answers exactly once, never from inside the call, from the first
// Poll() at or after its due time (the call's time plus the scripted delay, 0 by default). Tests
// script the next answers of each operation.
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/CloudBackend.h"
#include "platform/Result.h"

namespace platform {

enum class RemoteConfigFetchStatus { Success, Failure, Pending };
enum class RemoteConfigFailureReason { Invalid, Throttled, Error };
// Static: the key is unknown; Remote: an activated remote value; Default: the pushed default.
enum class RemoteConfigValueSource { Static, Remote, Default };

std::string_view ToString(RemoteConfigFetchStatus status);
std::string_view ToString(RemoteConfigFailureReason reason);
std::string_view ToString(RemoteConfigValueSource source);

struct RemoteConfigInfo {
    RemoteConfigFetchStatus LastFetchStatus = RemoteConfigFetchStatus::Pending;
    RemoteConfigFailureReason LastFetchFailureReason = RemoteConfigFailureReason::Invalid;
    std::int64_t ThrottledEndTimeMs = 0; // UTC milliseconds
    std::int64_t FetchTimeMs = 0;        // UTC milliseconds of the last successful fetch; 0 before
};

// One value as the service holds it: its text and the readings of that text. A reading that the
// text does not support fails (with the reason); a Static value reads as empty, 0 and false.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteConfigValueSource source)
        : _text(std::move(text)), _source(source) {}

    const std::string& StringValue() const { return _text; }
    Result<std::int64_t> LongValue() const;
    Result<double> DoubleValue() const;
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", "" in any case.
    Result<bool> BooleanValue() const;
    RemoteConfigValueSource Source() const { return _source; }

private:
    std::string _text;
    RemoteConfigValueSource _source = RemoteConfigValueSource::Static;
};

class RemoteConfigBackend {
public:
    using Clock = std::function<std::int64_t()>; // UTC milliseconds
    using DefaultValue = std::variant<bool, std::string, std::int32_t, float, std::int64_t>;

    enum class Operation { SetDefaults, Fetch, Activate };

    static constexpr const char* kRemoteValuesFileName = "remote_config.json";
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataFolder) {
        return dataFolder / kRemoteValuesFileName;
    }

    // Receives the report of a damaged file; the default writes it to the engine console as a warning.
    using LogSink = std::function<void(std::string_view)>;

    RemoteConfigBackend(std::filesystem::path remoteValuesFile, Clock clock, LogSink log = {});

    // Delivers every answer whose time has come, in the order of the calls.
    void Poll();
    bool HasPendingAnswers() const { return !_pending.empty(); }

    // Replaces the in-app defaults; answers true once they are in place.
    void SetDefaults(std::map<std::string, DefaultValue> defaults, std::function<void(CloudTask<bool>)> done);
    // Reads the remote values. Completes when the file was read (status Success), faults when it
    // cannot be read or is not a JSON object (status Failure, reason Error). The cache expiry is
    // kept as asked; this service always reads the file.
    void Fetch(std::int64_t cacheExpirySeconds, std::function<void(CloudTask<bool>)> done);
    // Makes the last fetched values the active ones; answers whether anything new was activated.
    void Activate(std::function<void(CloudTask<bool>)> done);

    const RemoteConfigInfo& Info() const { return _info; }
    // Every key with a default or an active remote value, in name order.
    std::vector<std::string> GetKeys() const;
    // The active remote value, else the default, else a Static empty value.
    RemoteConfigValue GetValue(std::string_view key) const;

    // --- Scripting, for tests ---------------------------------------------------------------------
    struct ScriptedAnswer {
        CloudTaskStatus Status = CloudTaskStatus::Completed;
        std::string Error;
        // Fetch only: the state the fetch leaves behind instead of reading the file. Without it a
        // completed fetch reads the file, a faulted one records a failure for an error, and a
        // cancelled one leaves the state of the previous fetch.
        std::optional<RemoteConfigInfo> Info;

        static ScriptedAnswer Canceled() { return {CloudTaskStatus::Canceled, {}, {}}; }
        static ScriptedAnswer Faulted(std::string error) {
            return {CloudTaskStatus::Faulted, std::move(error), {}};
        }
        static ScriptedAnswer FetchState(CloudTaskStatus status, RemoteConfigInfo info) {
            return {status, {}, info};
        }
    };
    void ScriptNextAnswer(Operation operation, ScriptedAnswer answer);
    void SetDelay(Operation operation, std::int64_t milliseconds) { _delays[operation] = milliseconds; }
    int CallCount(Operation operation) const;
    std::int64_t LastCacheExpirySeconds() const { return _lastCacheExpirySeconds; }
    const std::filesystem::path& RemoteValuesFile() const { return _file; }

    // The text a default is held as: "true"/"false", decimal numbers, the string itself.
    static std::string TextOf(const DefaultValue& value);

private:
    struct PendingAnswer {
        std::int64_t DueMs = 0;
        std::function<void()> Deliver;
    };
    void Enqueue(Operation operation, std::function<void()> deliver);
    std::optional<ScriptedAnswer> TakeScripted(Operation operation);
    Result<std::map<std::string, std::string>> ReadRemoteValues();
    void KeepDamagedFileAside(const std::string& why);

    std::filesystem::path _file;
    Clock _clock;
    LogSink _log;

    std::map<std::string, std::string, std::less<>> _defaults;
    std::map<std::string, std::string, std::less<>> _active;
    std::optional<std::map<std::string, std::string, std::less<>>> _fetched; // not yet activated
    RemoteConfigInfo _info;
    std::int64_t _lastCacheExpirySeconds = 0;

    std::deque<PendingAnswer> _pending;
    std::map<Operation, std::deque<ScriptedAnswer>> _scripted;
    std::map<Operation, std::int64_t> _delays;
    std::map<Operation, int> _callCounts;
};

} // namespace platform
