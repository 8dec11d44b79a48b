/*
 * Turns requests to set defaults, fetch and activate into queued answers whose work is done only
 * when Poll reaches them. Remote values move in one direction: a fetch parses the file into
 * _fetched, an activation moves _fetched into _active, and GetValue looks in _active before
 * _defaults. A request takes its scripted answer and its delay at call time, so both must be set
 * before the call they are meant for. Values are stored as text and interpreted only when one of
 * the typed readings is asked for.
 */
#include "platform/RemoteConfigBackend.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Console.h"
#include "platform/DataFiles.h"
#include "platform/JsonRecord.h"

namespace platform {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holding a non-ASCII byte can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The result is a view into the caller's characters, so it must not outlive them. Text of nothing
// but whitespace comes back empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Succeeds only if the number fills the whole trimmed text: " 42 " gives 42, but "42abc" fails
// because parsing stops at the 'a'.
template <class T> bool ParseWhole(std::string_view text, T& value) {
    text = Trimmed(text);
    // std::from_chars accepts a minus sign but no plus, so "+5" would fail without this step.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches text without a number and values out of range
    // for T, the end pointer catches leftover characters.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string_view ToString(RemoteConfigFetchStatus status) {
    switch (status) {
    case RemoteConfigFetchStatus::Success:
        return "Success";
    case RemoteConfigFetchStatus::Failure:
        return "Failure";
    case RemoteConfigFetchStatus::Pending:
        return "Pending";
    }
    // Reached only by a value cast from outside the enumerators.
    return "Unknown";
}

std::string_view ToString(RemoteConfigFailureReason reason) {
    switch (reason) {
    case RemoteConfigFailureReason::Invalid:
        return "Invalid";
    case RemoteConfigFailureReason::Throttled:
        return "Throttled";
    case RemoteConfigFailureReason::Error:
        return "Error";
    }
    return "Unknown";
}

// These texts carry a "Value" suffix that the enumerators lack, so Remote reads "RemoteValue".
std::string_view ToString(RemoteConfigValueSource source) {
    switch (source) {
    case RemoteConfigValueSource::Static:
        return "StaticValue";
    case RemoteConfigValueSource::Remote:
        return "RemoteValue";
    case RemoteConfigValueSource::Default:
        return "DefaultValue";
    }
    return "Unknown";
}

// --- Values ---------------------------------------------------------------------------------------

Result<std::int64_t> RemoteConfigValue::LongValue() const {
    // A Static value has empty text, which ParseWhole rejects, so it is answered first. An empty
    // Remote or Default text does fail.
    if (_source == RemoteConfigValueSource::Static)
        return Result<std::int64_t>::Ok(0);
    std::int64_t value = 0;
    // No conversion from fractions takes place: "5" reads as 5, while "5.0" fails because the
    // point is left over.
    if (!ParseWhole(_text, value)) {
        return Result<std::int64_t>::Fail("the value is not a 64-bit integer");
    }
    return Result<std::int64_t>::Ok(value);
}

Result<double> RemoteConfigValue::DoubleValue() const {
    if (_source == RemoteConfigValueSource::Static)
        return Result<double>::Ok(0.0);
    double value = 0;
    // "nan" and "inf" parse as doubles but are no setting's value; out-of-range texts already fail.
    if (!ParseWhole(_text, value) || !std::isfinite(value)) {
        return Result<double>::Fail("the value is not a number");
    }
    return Result<double>::Ok(value);
}

Result<bool> RemoteConfigValue::BooleanValue() const {
    // Needs no Static case: the empty text of an unknown key matches the "" entry in the false
    // list. Text of only whitespace is trimmed to the same result.
    const std::string lower = Lower(Trimmed(_text));
    for (const char* word : {"1", "true", "t", "yes", "y", "on"}) {
        if (lower == word)
            return Result<bool>::Ok(true);
    }
    for (const char* word : {"0", "false", "f", "no", "n", "off", ""}) {
        if (lower == word)
            return Result<bool>::Ok(false);
    }
    return Result<bool>::Fail("the value is not a boolean");
}

// --- Service --------------------------------------------------------------------------------------

RemoteConfigBackend::RemoteConfigBackend(std::filesystem::path remoteValuesFile, Clock clock, LogSink log)
    : _file(std::move(remoteValuesFile)), _clock(std::move(clock)), _log(std::move(log)) {
    // Calling an empty std::function throws, so a missing sink gets a fallback. The clock has none
    // and must be callable, since Poll and Enqueue call it unconditionally.
    if (!_log) {
        _log = [](std::string_view message) { engine::Console::LogWarning(message); };
    }
}

std::string RemoteConfigBackend::TextOf(const DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                // Numbers are written in their own type, in the shortest form that reads back the
                // same. A float 0.1f becomes "0.1", where widening it to double first would give a
                // long tail of digits.
                char buffer[64];
                auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
                return error == std::errc() ? std::string(buffer, end) : std::string();
            }
        },
        value);
}

void RemoteConfigBackend::Poll() {
    // The time is read once per poll. An answer that a callback queues during the loop is still
    // delivered in this poll if it is due by that time.
    const std::int64_t now = _clock();
    // Answers are delivered in call order; one whose time has not come holds back the later ones.
    while (!_pending.empty() && _pending.front().DueMs <= now) {
        // The answer leaves the queue before it runs, so a callback may make new requests, or even
        // call Poll, without this answer being delivered twice.
        PendingAnswer answer = std::move(_pending.front());
        _pending.pop_front();
        answer.Deliver();
    }
}

void RemoteConfigBackend::Enqueue(Operation operation, std::function<void()> deliver) {
    ++_callCounts[operation];
    auto delay = _delays.find(operation);
    // The due time is fixed here, so a later SetDelay does not move answers already queued. With a
    // fetch delay of 500, a fetch at 1000 is due at 1500, and an undelayed activation called right
    // after it waits until then too.
    const std::int64_t due = _clock() + (delay == _delays.end() ? 0 : delay->second);
    _pending.push_back({due, std::move(deliver)});
}

// Scripted answers are used first in, first out, one per call. With none left the operation
// behaves normally.
std::optional<RemoteConfigBackend::ScriptedAnswer> RemoteConfigBackend::TakeScripted(Operation operation) {
    auto found = _scripted.find(operation);
    if (found == _scripted.end() || found->second.empty())
        return std::nullopt;
    ScriptedAnswer answer = std::move(found->second.front());
    found->second.pop_front();
    return answer;
}

void RemoteConfigBackend::ScriptNextAnswer(Operation operation, ScriptedAnswer answer) {
    _scripted[operation].push_back(std::move(answer));
}

int RemoteConfigBackend::CallCount(Operation operation) const {
    auto found = _callCounts.find(operation);
    return found == _callCounts.end() ? 0 : found->second;
}

void RemoteConfigBackend::SetDefaults(std::map<std::string, DefaultValue> defaults,
                                      std::function<void(CloudTask<bool>)> done) {
    std::optional<ScriptedAnswer> scripted = TakeScripted(Operation::SetDefaults);
    Enqueue(Operation::SetDefaults, [this, defaults = std::move(defaults), scripted, done = std::move(done)] {
        CloudTask<bool> task;
        // A scripted Completed answer is treated like no script, so the defaults are really
        // replaced. Any other status leaves the old defaults in place.
        if (scripted && scripted->Status != CloudTaskStatus::Completed) {
            task.Status = scripted->Status;
            task.Error = scripted->Error;
        } else {
            // Clearing first makes this a replacement and not a merge: a key absent from the new
            // set loses its default.
            _defaults.clear();
            for (const auto& [key, value] : defaults)
                _defaults[key] = TextOf(value);
            task.Value = true;
        }
        if (done)
            done(task);
    });
}

// A player may have edited the file by hand: it is reported by name and kept, never deleted.
void RemoteConfigBackend::KeepDamagedFileAside(const std::string& why) {
    const std::filesystem::path aside = DamagedAsideName(_file);
    std::error_code error;
    // The error_code overload reports a failed rename instead of throwing. The file then stays
    // where it is, so the next fetch reads it and fails again.
    std::filesystem::rename(_file, aside, error);
    _log("The remote values file " + _file.filename().string() + " " + why + "; " +
         (error ? "it could not be kept aside (" + error.message() + ")"
                : "it is kept aside as " + aside.filename().string()) +
         ", and the game plays with its default values.");
}

Result<std::map<std::string, std::string>> RemoteConfigBackend::ReadRemoteValues() {
    using Values = std::map<std::string, std::string>;
    std::error_code error;
    // No file is a success with an empty map, so activating that result removes earlier remote
    // values and lets the defaults show again.
    if (!std::filesystem::exists(_file, error))
        return Result<Values>::Ok({});
    std::ifstream in(_file, std::ios::binary);
    // A file that cannot be opened is not moved aside, since nothing is known about its content. A
    // later fetch may still succeed.
    if (!in)
        return Result<Values>::Fail("the remote values file cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    Result<Json> parsed = ParseJson(text.str());
    if (!parsed) {
        KeepDamagedFileAside("is not JSON (" + parsed.Error() + ")");
        return Result<Values>::Fail("the remote values file is not JSON: " + parsed.Error());
    }
    if (!parsed.Value().is_object()) {
        KeepDamagedFileAside("is not a JSON object with one member per key");
        return Result<Values>::Fail("the remote values file is not a JSON object");
    }
    Values values;
    for (const auto& [key, value] : parsed.Value().items()) {
        // Dumping a string would keep its JSON quotes, so strings are taken directly. The members
        // "a": "5" and "b": 5 both end up as the text 5.
        values[key] = value.is_string() ? value.get<std::string>() : DumpJson(value);
    }
    return Result<Values>::Ok(std::move(values));
}

void RemoteConfigBackend::Fetch(std::int64_t cacheExpirySeconds, std::function<void(CloudTask<bool>)> done) {
    _lastCacheExpirySeconds = cacheExpirySeconds;
    std::optional<ScriptedAnswer> scripted = TakeScripted(Operation::Fetch);
    // Copied before the status turns to Pending, so that a cancelled fetch can put the earlier
    // state back.
    const RemoteConfigInfo before = _info;
    _info.LastFetchStatus = RemoteConfigFetchStatus::Pending;
    Enqueue(Operation::Fetch, [this, scripted, before, done = std::move(done)] {
        CloudTask<bool> task;
        // A completed script with Info also takes this branch: the given state is installed, the
        // file is not read and _fetched stays as it was.
        if (scripted && (scripted->Status != CloudTaskStatus::Completed || scripted->Info)) {
            task.Status = scripted->Status;
            task.Error = scripted->Error;
            if (scripted->Info) {
                _info = *scripted->Info;
            } else if (task.IsFaulted()) {
                _info.LastFetchStatus = RemoteConfigFetchStatus::Failure;
                _info.LastFetchFailureReason = RemoteConfigFailureReason::Error;
            } else {
                _info = before; // cancelled: the previous fetch's state stands
            }
            if (done)
                done(task);
            return;
        }
        Result<std::map<std::string, std::string>> values = ReadRemoteValues();
        // A failed read changes only the status and the reason. Values from an earlier fetch that
        // await activation are kept, and so is FetchTimeMs.
        if (!values) {
            task.Status = CloudTaskStatus::Faulted;
            task.Error = values.Error();
            _info.LastFetchStatus = RemoteConfigFetchStatus::Failure;
            _info.LastFetchFailureReason = RemoteConfigFailureReason::Error;
        } else {
            // Built from iterators because _fetched uses the std::less<> comparator and is
            // therefore another map type. Values fetched earlier but not activated are replaced,
            // not merged.
            _fetched.emplace(values.Value().begin(), values.Value().end());
            _info.LastFetchStatus = RemoteConfigFetchStatus::Success;
            _info.FetchTimeMs = _clock();
            task.Value = true;
        }
        if (done)
            done(task);
    });
}

void RemoteConfigBackend::Activate(std::function<void(CloudTask<bool>)> done) {
    std::optional<ScriptedAnswer> scripted = TakeScripted(Operation::Activate);
    Enqueue(Operation::Activate, [this, scripted, done = std::move(done)] {
        CloudTask<bool> task;
        if (scripted && scripted->Status != CloudTaskStatus::Completed) {
            task.Status = scripted->Status;
            task.Error = scripted->Error;
        } else if (_fetched) {
            // Must be compared before the move below empties _fetched. Fetching and activating an
            // unchanged file therefore answers false.
            task.Value = *_fetched != _active;
            _active = std::move(*_fetched);
            // Without the reset, the next activation would install the moved-from map and lose the
            // active values.
            _fetched.reset();
        }
        if (done)
            done(task);
    });
}

std::vector<std::string> RemoteConfigBackend::GetKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _defaults)
        keys.push_back(key);
    // Keys present in both maps are skipped here, so none is listed twice. Defaults b, d and
    // active a, b give b, d, a, which is why the sort follows.
    for (const auto& [key, value] : _active) {
        if (!_defaults.contains(key))
            keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Fetched values stay invisible here until activated. The maps' std::less<> comparator lets the
// string_view be looked up without building a std::string.
RemoteConfigValue RemoteConfigBackend::GetValue(std::string_view key) const {
    if (auto found = _active.find(key); found != _active.end()) {
        return {found->second, RemoteConfigValueSource::Remote};
    }
    if (auto found = _defaults.find(key); found != _defaults.end()) {
        return {found->second, RemoteConfigValueSource::Default};
    }
    return {};
}

} // namespace platform
