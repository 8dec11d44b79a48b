#pragma once

// The cloud backend: start-up dependency check, e-mail/password accounts with linked sign-in
// providers, signed ID tokens, analytics and crash-report breadcrumbs. This build keeps everything on
// the device: accounts live in "cloud_backend.json" in the data folder (mode 0600), passwords only as a
// salted PBKDF2 hash; ID tokens are HMAC-SHA256 signed with a per-install key kept in the same file;
// analytics go as JSON lines to "analytics_events.jsonl".
//
//   auto backend = std::make_unique<CloudBackend>(DataFolder(), [&] { return time.UtcNowMilliseconds(); });
//   backend->SignInWithEmailAndPassword(email, password, [](CloudTask<CloudUser> task) {
//       if (task.IsCompleted()) use(task.Value);       // on the main thread, from Poll()
//   });
//   // once per frame:
//   backend->Poll();
//
// Every asynchronous operation answers exactly once, never from inside the call: its completion is
// queued and delivered by the first Poll() at or after its due time (the call's time plus the
// scripted delay, 0 by default). The state an answer changes (the account file, the signed-in user)
// changes on the main thread right before the completion runs. Password hashing (tens of
// milliseconds by design) runs on a worker thread; an answer that waits for a hash is delivered by
// the first poll after the hash is done, so the frame never waits for it, and destroying the backend
// stops running hashes, so quitting never waits for one either. A stored hash naming fewer than 1,000
// or more than 1,000,000 rounds is refused (sign-in then fails as with a wrong password). Tests call
// WaitForWork() before polling to make that moment exact.
//
// Tests script the answers: an outcome (cancelled, faulted with a message, or completed, for tokens
// with a chosen value) and a delay per operation, and the dependency status.
//
// Main thread only, except for the hashing worker, which touches no shared state.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/DataFiles.h"
#include "platform/Result.h"

namespace platform {

enum class CloudTaskStatus { Completed, Canceled, Faulted };

// The result of an asynchronous operation: a value when completed, a message when faulted.
template <class T> struct CloudTask {
    CloudTaskStatus Status = CloudTaskStatus::Completed;
    T Value{};
    std::string Error;

    bool IsCompleted() const { return Status == CloudTaskStatus::Completed; }
    bool IsCanceled() const { return Status == CloudTaskStatus::Canceled; }
    bool IsFaulted() const { return Status == CloudTaskStatus::Faulted; }
};

// What the dependency check finds; only Available means the backend can be used.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view ToString(DependencyStatus status);

// Provider ids of sign-in credentials.
inline constexpr std::string_view kPasswordProviderId = "password";

struct CloudUser {
    std::string UserId; // 28 characters, stable for the account
    std::string DisplayName;
    std::string Email;
    std::vector<std::string> ProviderIds; // linked sign-in providers, "password" first when present
    bool operator==(const CloudUser&) const = default;
};

// A sign-in credential to link: an e-mail and password, or another provider's user id.
struct CloudCredential {
    std::string ProviderId;
    std::string Email;
    std::string Password;
    std::string ProviderUserId;

    static CloudCredential EmailPassword(std::string email, std::string password);
    static CloudCredential Provider(std::string providerId, std::string providerUserId);
};

// What a verified ID token says.
struct IdTokenClaims {
    std::string UserId;
    std::string Email;
    std::int64_t IssuedAtSeconds = 0;
    std::int64_t ExpiresAtSeconds = 0;
};

// One named value of an analytics event.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;
};

class CloudBackend {
public:
    using Clock = std::function<std::int64_t()>; // UTC milliseconds
    using LogSink = std::function<void(std::string_view)>;

    enum class Operation { DependencyCheck, CreateUser, SignIn, Link, Unlink, GetToken };

    struct Options {
        int PasswordHashIterations = 210'000;
        std::int64_t TokenLifetimeSeconds = 3600;
        std::size_t BreadcrumbCapacity = 64;
    };

    static constexpr const char* kAccountsFileName = "cloud_backend.json";
    static constexpr const char* kAnalyticsFileName = "analytics_events.jsonl";

    // Opens the device's account file in `dataFolder`; a missing one starts empty, and one that
    // cannot be read is moved aside (its name gets ".unreadable-<ms>") and reported through `log`.
    CloudBackend(std::filesystem::path dataFolder, Clock clock, Options options, LogSink log = {});
    CloudBackend(std::filesystem::path dataFolder, Clock clock)
        : CloudBackend(std::move(dataFolder), std::move(clock), Options{}) {}
    ~CloudBackend();
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    // Delivers every answer whose time has come and whose work is done, in the order of the calls.
    void Poll();
    // Blocks until the password hashing of every queued answer is done.
    void WaitForWork() const;
    bool HasPendingAnswers() const { return !_pending.empty(); }

    // --- Start-up ---------------------------------------------------------------------------------
    void CheckAndFixDependencies(std::function<void(CloudTask<DependencyStatus>)> done);

    // --- Accounts ---------------------------------------------------------------------------------
    // Creates the account and signs it in. Faults on a malformed e-mail, a password under 6
    // characters, or an e-mail already in use. Creating, linking and unlinking also fault, changing
    // nothing, when the account file cannot be written (a full disk).
    void CreateUserWithEmailAndPassword(std::string email, std::string password,
                                        std::function<void(CloudTask<CloudUser>)> done);
    // Faults on an unknown e-mail or a wrong password (the same message for both).
    void SignInWithEmailAndPassword(std::string email, std::string password,
                                    std::function<void(CloudTask<CloudUser>)> done);
    void SignOut();
    const std::optional<CloudUser>& CurrentUser() const { return _currentUser; }

    // Links a credential to the signed-in account. Faults without a signed-in user, when the
    // provider is already linked, or when the credential belongs to another account.
    void LinkWithCredential(CloudCredential credential, std::function<void(CloudTask<CloudUser>)> done);
    // Removes a provider from the signed-in account; faults when it is not linked.
    void Unlink(std::string providerId, std::function<void(CloudTask<CloudUser>)> done);

    // The signed-in account's ID token: the held one while it has more than five minutes left,
    // else (or when forced) a new one. Faults without a signed-in user.
    void GetIdToken(bool forceRefresh, std::function<void(CloudTask<std::string>)> done);
    // Checks a token's signature and expiry against this install's key and clock.
    Result<IdTokenClaims> VerifyIdToken(std::string_view token) const;

    // --- Analytics --------------------------------------------------------------------------------
    // Collection starts off; while off, events, ids and properties are dropped.
    void SetAnalyticsCollectionEnabled(bool enabled) { _analyticsEnabled = enabled; }
    bool IsAnalyticsCollectionEnabled() const { return _analyticsEnabled; }
    void SetAnalyticsUserId(std::string_view userId);
    void SetUserProperty(std::string_view name, std::string_view value);
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});

    // --- Crash reporting --------------------------------------------------------------------------
    // Breadcrumbs kept for the next crash report: the newest Options::BreadcrumbCapacity, oldest first.
    void CrashLog(std::string_view message);
    std::vector<std::string> Breadcrumbs() const { return {_breadcrumbs.begin(), _breadcrumbs.end()}; }

    // --- Remote configuration ---------------------------------------------------------------------
    // (defaults, fetch with cache expiry, activation and value sources belong here)

    // --- Scripting, for tests ---------------------------------------------------------------------
    struct ScriptedAnswer {
        CloudTaskStatus Status = CloudTaskStatus::Completed;
        std::string Error;                     // for Faulted
        std::optional<std::string> TokenValue; // GetToken only: answer this token instead of a real one

        static ScriptedAnswer Canceled() { return {CloudTaskStatus::Canceled, {}, {}}; }
        static ScriptedAnswer Faulted(std::string error) {
            return {CloudTaskStatus::Faulted, std::move(error), {}};
        }
        static ScriptedAnswer Token(std::string token) {
            return {CloudTaskStatus::Completed, {}, std::move(token)};
        }
    };
    // The next call of `operation` answers this way instead of doing its work; queued per operation.
    void ScriptNextAnswer(Operation operation, ScriptedAnswer answer);
    // Every later call of `operation` answers after this many milliseconds of the clock.
    void SetDelay(Operation operation, std::int64_t milliseconds) { _delays[operation] = milliseconds; }
    void SetDependencyStatus(DependencyStatus status) { _dependencyStatus = status; }
    // How often each operation was called.
    int CallCount(Operation operation) const;

    const DataFiles& Files() const { return _files; }

private:
    struct Account {
        std::string UserId;
        std::string Email;
        std::string PasswordHash; // "pbkdf2-sha1$<iterations>$<salt hex>$<hash hex>"
        std::string DisplayName;
        std::vector<std::string> ProviderIds;
        std::map<std::string, std::string> ProviderUserIds; // other providers' user ids
    };
    struct PendingAnswer {
        std::int64_t DueMs = 0;
        std::future<std::string> Hash; // when the answer waits for a password hash
        std::function<void(std::string hash)> Deliver;
    };
    struct HeldToken {
        std::string Token;
        std::int64_t ExpiresAtSeconds = 0;
    };

    void Enqueue(Operation operation, std::function<void(std::string)> deliver,
                 std::future<std::string> hash = {});
    std::optional<ScriptedAnswer> TakeScripted(Operation operation);
    std::int64_t NowMs() const { return _clock(); }

    void Load();
    Status SaveAccounts();
    Account* FindByEmail(std::string_view email);
    Account* FindById(std::string_view userId);
    CloudUser UserOf(const Account& account) const;
    std::string NewUserId() const;
    std::string MintToken(const Account& account);
    std::string Sign(std::string_view signingInput) const;
    void AppendAnalyticsLine(const std::string& line);
    void Log(std::string_view message) const;

    DataFiles _files;
    Clock _clock;
    Options _options;
    LogSink _log;

    std::string _signingKey; // 32 bytes
    std::vector<Account> _accounts;
    std::optional<CloudUser> _currentUser;
    std::optional<HeldToken> _heldToken;

    bool _analyticsEnabled = false;
    std::string _analyticsUserId;
    std::deque<std::string> _breadcrumbs;

    std::deque<PendingAnswer> _pending;
    std::map<Operation, std::deque<ScriptedAnswer>> _scripted;
    std::map<Operation, std::int64_t> _delays;
    std::map<Operation, int> _callCounts;
    DependencyStatus _dependencyStatus = DependencyStatus::Available;
    // Set when the backend goes away: running password hashes stop.
    std::shared_ptr<std::atomic<bool>> _stopHashing = std::make_shared<std::atomic<bool>>(false);
};

} // namespace platform
