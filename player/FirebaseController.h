#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "platform/CloudBackend.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class TimeController;
class NetworkController;
class SupportLogController;

// The one door to the cloud backend: initialises it once (after its dependency check), signs an
// e-mail/password account up or in, links and unlinks credentials, holds the account's ID token and
// keeps it fresh, and sends the analytics events of the whole game.
//
// Every backend answer arrives on the main thread (its owner polls the backend once per frame) and goes first
// to the caller's completion, then to the matching event. Failures answer false or an empty optional;
// nothing is thrown. The ID token lives in Token() only: it is never logged or stored.
//
// The token refresh cycle looks every 60 s of game time (it stands still while the time scale is 0)
// and asks for a forced refresh once the held token is 30 minutes old or more; at most one request is
// in flight.
class FirebaseController : public engine::Component {
public:
    using UserAnswer = std::optional<platform::CloudUser>;
    using TokenAnswer = std::optional<std::string>;

    static constexpr double kTokenCycleWaitSeconds = 60.0;
    static constexpr int64_t kTokenRenewAfterMinutes = 30;
    static constexpr double kRegisterCycleWaitSeconds = 60.0;
    static constexpr double kLoginCycleWaitSeconds = 10.0;

    engine::Event<bool> OnInitialize;
    engine::Event<const TokenAnswer&> OnGetToken;    // empty on failure
    engine::Event<const std::string&> OnUpdateToken; // a token the refresh cycle renewed
    engine::Event<const UserAnswer&> OnRegister;     // empty on failure
    engine::Event<const UserAnswer&> OnLogin;
    engine::Event<const UserAnswer&> OnLink;
    engine::Event<const UserAnswer&> OnUnlink;
    engine::Event<const platform::CloudCredential&> OnGetCredential; // kept with the others; never raised

    // The backend to talk to, polled by its owner once per frame; required before the first call.
    void UseCloudBackend(platform::CloudBackend& backend) { _backend = &backend; }
    platform::CloudBackend& Backend();

    // Answers true at once when already initialised; else runs the backend's dependency check.
    void InitializeFirebase(std::function<void(bool)> onInitialize);
    // Creates the account and signs it in; a signed-in user is signed out first.
    void RegisterFirebase(std::string email, std::string password,
                          std::function<void(const UserAnswer&)> onRegister);
    // Signs an existing account in; a signed-in user is signed out first.
    void LoginFirebase(std::string email, std::string password,
                       std::function<void(const UserAnswer&)> onLogin);
    void LinkFirebase(platform::CloudCredential credential, std::function<void(const UserAnswer&)> onLink);
    void UnlinkFirebase(std::string providerId, std::function<void(const UserAnswer&)> onUnlink);
    // A freshly refreshed ID token of the signed-in account; a token starts the refresh cycle.
    void GetFirebaseToken(std::function<void(const TokenAnswer&)> onGetToken);
    // Stops the refresh cycle, forgets the token and signs the user out.
    void LogoutFirebase();

    // The signed-in account's user id; empty while not initialised or nobody is signed in.
    std::string GetFirebaseUserId() const;

    // Analytics events; dropped (not queued) before initialisation.
    void CustomEvent(std::string_view name);
    void CustomEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters);

    void StartUpdateTokenCycle();
    void StopUpdateTokenCycle();
    // Forgets the token and restarts the cycle, so it renews at its first look.
    void ForceUpdateTokenCycle();

    // Keep trying the account operation until a user is signed in (no initialisation check, no
    // sign-out first), waiting 60 s (sign-up) or 10 s (sign-in) of game time between looks; then the
    // callback gets the user. Start them with StartRoutine.
    engine::Routine RegisterFirebaseCycle(std::string email, std::string password,
                                          std::function<void(const UserAnswer&)> onRegister);
    engine::Routine LoginFirebaseCycle(std::string email, std::string password,
                                       std::function<void(const UserAnswer&)> onLogin);

    // Back to the start state, without resolving references.
    void InitializeVariables();

    bool IsInitialized() const { return _isInitialized; }
    const std::string& Token() const { return _token; }
    bool IsLoggedIn() const { return _firebaseUser.has_value(); }
    // The backend once initialised; null before.
    platform::CloudBackend* FirebaseApp() const { return _firebaseApp; }
    const UserAnswer& FirebaseUser() const { return _firebaseUser; }
    bool IsUpdateTokenCycleRunning() const { return _updateTokenCoroutine.IsRunning(); }

protected:
    void Awake() override;

private:
    enum class AccountOperation { Register, Login, Link, Unlink };

    void CheckAndFixDependencies(std::function<void(bool)> answer);
    void HandleAccountAnswer(AccountOperation operation, const platform::CloudTask<platform::CloudUser>& task,
                             const std::function<void(const UserAnswer&)>& callback);
    void HandleRefreshAnswer(const platform::CloudTask<std::string>& task);
    engine::Routine UpdateTokenCycle();
    int64_t ClientUtcMinutes() const;
    void SupportLog(std::string_view message) const;

    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<SupportLogController> _supportLogController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "FirebaseController"};

    bool _isInitialized = false;
    std::string _token;
    platform::CloudBackend* _firebaseApp = nullptr;
    UserAnswer _firebaseUser;
    int64_t _lastTokenUpdateTimestampInMinutes = 0;
    engine::RoutineHandle _updateTokenCoroutine;
    bool _isTokenRequestInFlight = false;

    platform::CloudBackend* _backend = nullptr;
};

} // namespace Assets::Scripts
