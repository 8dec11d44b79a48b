/*
 * Turns the cloud backend's asynchronous answers into callbacks, events and a small shared state:
 * whether it is initialised, who is signed in, and the ID token with the minute it was fetched.
 * UseCloudBackend() has to come first, then InitializeFirebase(); until that succeeds, the direct
 * account operations and token requests answer empty and analytics events are dropped, while the
 * two retry cycles go straight to the backend. Account operations all end in
 * HandleAccountAnswer(), which sets the signed-in user. A token from GetFirebaseToken() starts the
 * coroutine that keeps renewing it, and logging out stops that coroutine.
 */
#include "player/FirebaseController.h"

#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "engine/Time.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/DataFiles.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;

namespace {

// How each account operation names itself in its log lines.
struct AccountTexts {
    const char* call;
    const char* success;
    // When set, cancellation, failure and success also go to the support log; the log controller
    // gets its line either way.
    bool supportLog;
    // Set for the operations that change which account is signed in. Linking and unlinking act on
    // the account already signed in, so the analytics id given at sign-in stays in force.
    bool setsAnalyticsUserId;
};

} // namespace

// --- Life cycle -----------------------------------------------------------------------------------------

void FirebaseController::Awake() {
    // Without a registry the handles stay as they are. SupportLog() and ClientUtcMinutes() test
    // theirs before use, so the component still works: support lines are skipped and the time
    // comes from the engine clock.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _timeController = registry->TimeController;
        _networkController = registry->NetworkController;
        _supportLogController = registry->SupportLogController;
    }
    InitializeVariables();
}

// Only local state is reset: the user is forgotten here without a SignOut() on the backend.
// _backend keeps its value, so InitializeFirebase() can run again without another
// UseCloudBackend().
void FirebaseController::InitializeVariables() {
    StopUpdateTokenCycle();
    _isInitialized = false;
    _firebaseApp = nullptr;
    _firebaseUser.reset();
    _lastTokenUpdateTimestampInMinutes = 0;
    _token.clear();
    _isTokenRequestInFlight = false;
}

// Throws when no backend was set. The direct account and token operations test _isInitialized
// first and so answer empty instead of throwing; InitializeFirebase() and the two retry cycles can
// reach the throw.
platform::CloudBackend& FirebaseController::Backend() {
    if (_backend == nullptr) {
        throw std::logic_error("FirebaseController: no cloud backend was handed over");
    }
    return *_backend;
}

// --- Initialisation ------------------------------------------------------------------------------------

void FirebaseController::InitializeFirebase(std::function<void(bool)> onInitialize) {
    // One completion serves both the immediate and the asynchronous path, so the caller hears the
    // result before the OnInitialize listeners on either of them.
    auto answer = [this, onInitialize = std::move(onInitialize)](bool initialized) {
        VornActionExtension::SafeInvoke(onInitialize, initialized);
        VornActionExtension::SafeInvoke(OnInitialize, initialized);
    };
    if (_isInitialized) {
        answer(true);
        return;
    }
    CheckAndFixDependencies(std::move(answer));
}

void FirebaseController::CheckAndFixDependencies(std::function<void(bool)> answer) {
    _logController.Log(VornLogLevels::Warning, "Check And Fix Dependencies started!");
    platform::CloudBackend& backend = Backend();
    // The answer may come after this component is gone, so the life token has to be tested before
    // any member is touched, and that includes calling answer, which uses this as well. The
    // backend is captured by reference and must outlive the check.
    backend.CheckAndFixDependencies([this, life = LifeToken(), &backend, answer = std::move(answer)](
                                        platform::CloudTask<platform::DependencyStatus> task) {
        if (life.expired()) {
            return;
        }
        if (task.IsCanceled()) {
            _logController.Log(VornLogLevels::Error, "CheckAndFixDependenciesAsync was canceled!");
            answer(false);
            return;
        }
        if (task.IsFaulted()) {
            _logController.Log(
                VornLogLevels::Error,
                fmt::format("CheckAndFixDependenciesAsync encountered an error: {}", task.Error));
            answer(false);
            return;
        }
        // A task that finished without error is not enough: the check can complete and still
        // report that a dependency is not available, which counts as a failed initialisation.
        if (task.Value != platform::DependencyStatus::Available) {
            _logController.Log(VornLogLevels::Error, fmt::format("Could not resolve all dependencies: {}",
                                                                 platform::ToString(task.Value)));
            answer(false);
            return;
        }
        _logController.Log(VornLogLevels::Warning, "Check And Fix Dependencies Success!");
        // The state is complete before answer runs, so a completion or listener may at once log in
        // or send an analytics event. Were the flag set after the answer, those calls would be
        // turned away as uninitialised.
        _firebaseApp = &backend;
        backend.SetAnalyticsCollectionEnabled(true);
        _isInitialized = true;
        answer(true);
    });
}

// --- Accounts ------------------------------------------------------------------------------------------

void FirebaseController::RegisterFirebase(std::string email, std::string password,
                                          std::function<void(const UserAnswer&)> onRegister) {
    auto callback = [this, onRegister = std::move(onRegister)](const UserAnswer& user) {
        VornActionExtension::SafeInvoke(onRegister, user);
        VornActionExtension::SafeInvoke(OnRegister, user);
    };
    if (!_isInitialized) {
        callback(std::nullopt);
        return;
    }
    // Signing out first also stops the renewal cycle and clears the old token, which belongs to
    // the previous account. The sign-out is not undone if the sign-up then fails: nobody is signed
    // in afterwards.
    if (IsLoggedIn()) {
        LogoutFirebase();
    }
    Backend().CreateUserWithEmailAndPassword(std::move(email), std::move(password),
                                             [this, life = LifeToken(), callback = std::move(callback)](
                                                 platform::CloudTask<platform::CloudUser> task) {
                                                 if (!life.expired()) {
                                                     HandleAccountAnswer(AccountOperation::Register, task,
                                                                         callback);
                                                 }
                                             });
}

// Works like RegisterFirebase(): an empty answer at once when not initialised, sign-out of the
// current user, then the request. A wrong password therefore also costs the caller the session
// that was open before.
void FirebaseController::LoginFirebase(std::string email, std::string password,
                                       std::function<void(const UserAnswer&)> onLogin) {
    auto callback = [this, onLogin = std::move(onLogin)](const UserAnswer& user) {
        VornActionExtension::SafeInvoke(onLogin, user);
        VornActionExtension::SafeInvoke(OnLogin, user);
    };
    if (!_isInitialized) {
        callback(std::nullopt);
        return;
    }
    if (IsLoggedIn()) {
        LogoutFirebase();
    }
    Backend().SignInWithEmailAndPassword(std::move(email), std::move(password),
                                         [this, life = LifeToken(), callback = std::move(callback)](
                                             platform::CloudTask<platform::CloudUser> task) {
                                             if (!life.expired()) {
                                                 HandleAccountAnswer(AccountOperation::Login, task, callback);
                                             }
                                         });
}

void FirebaseController::LinkFirebase(platform::CloudCredential credential,
                                      std::function<void(const UserAnswer&)> onLink) {
    auto callback = [this, onLink = std::move(onLink)](const UserAnswer& user) {
        VornActionExtension::SafeInvoke(onLink, user);
        VornActionExtension::SafeInvoke(OnLink, user);
    };
    // A credential can only be attached to an existing session, so a missing user is answered like
    // a missing initialisation, with an empty optional and no backend call. The same test guards
    // UnlinkFirebase().
    if (!_isInitialized || !IsLoggedIn()) {
        callback(std::nullopt);
        return;
    }
    Backend().LinkWithCredential(std::move(credential),
                                 [this, life = LifeToken(), callback = std::move(callback)](
                                     platform::CloudTask<platform::CloudUser> task) {
                                     if (!life.expired()) {
                                         HandleAccountAnswer(AccountOperation::Link, task, callback);
                                     }
                                 });
}

void FirebaseController::UnlinkFirebase(std::string providerId,
                                        std::function<void(const UserAnswer&)> onUnlink) {
    auto callback = [this, onUnlink = std::move(onUnlink)](const UserAnswer& user) {
        VornActionExtension::SafeInvoke(onUnlink, user);
        VornActionExtension::SafeInvoke(OnUnlink, user);
    };
    if (!_isInitialized || !IsLoggedIn()) {
        callback(std::nullopt);
        return;
    }
    // A failed unlink, like a failed link, leaves _firebaseUser as it was, so the empty answer
    // means that the operation failed and not that the user is signed out.
    Backend().Unlink(std::move(providerId), [this, life = LifeToken(), callback = std::move(callback)](
                                                platform::CloudTask<platform::CloudUser> task) {
        if (!life.expired()) {
            HandleAccountAnswer(AccountOperation::Unlink, task, callback);
        }
    });
}

void FirebaseController::HandleAccountAnswer(AccountOperation operation,
                                             const platform::CloudTask<platform::CloudUser>& task,
                                             const std::function<void(const UserAnswer&)>& callback) {
    // Indexed by the numeric value of AccountOperation, so rows must stay in the order of that
    // enum. Link has the value 2 and picks the third row: support lines on, analytics id off. A
    // new operation needs its row at the same position.
    static constexpr AccountTexts kTexts[] = {
        {"CreateUserWithEmailAndPasswordAsync", "User created successfully", true, true},
        {"SignInWithEmailAndPasswordAsync", "User signed in successfully with email", true, true},
        {"LinkWithCredentialAsync", "User linked successfully", true, false},
        {"UnlinkWithCredentialFirebase", "User unlinked successfully", false, false},
    };
    const AccountTexts& texts = kTexts[static_cast<int>(operation)];

    // A cancelled login, for example, writes "SignInWithEmailAndPasswordAsync was canceled!" to
    // both logs and answers empty. Both failure paths return before _firebaseUser is assigned, so
    // an earlier user survives them.
    if (task.IsCanceled()) {
        const std::string line = fmt::format("{} was canceled!", texts.call);
        _logController.Log(VornLogLevels::Error, line);
        if (texts.supportLog) {
            SupportLog(line);
        }
        VornActionExtension::SafeInvoke(callback, std::nullopt);
        return;
    }
    if (task.IsFaulted()) {
        _logController.Log(VornLogLevels::Error,
                           fmt::format("{} encountered an error: {}", texts.call, task.Error));
        if (texts.supportLog) {
            SupportLog(fmt::format("{} encountered an error: {}", texts.call, task.Error));
        }
        VornActionExtension::SafeInvoke(callback, std::nullopt);
        return;
    }
    const platform::CloudUser& user = task.Value;
    _logController.Log(VornLogLevels::Warning, fmt::format("{}: Display Name -> {} - User Id -> {}",
                                                           texts.success, user.DisplayName, user.UserId));
    if (texts.supportLog) {
        SupportLog(fmt::format("{} success with user Id: {}", texts.call, user.UserId));
    }
    // The user is stored before the callback runs, so IsLoggedIn() is already true inside it and
    // the callback can ask for a token straight away.
    _firebaseUser = user;
    VornActionExtension::SafeInvoke(callback, _firebaseUser);
    // _firebaseApp can still be null here because the retry cycles sign in without an
    // initialisation check; the analytics id is then skipped. The id is read from the task's own
    // user, which stays valid even if the callback has logged out and emptied _firebaseUser.
    if (texts.setsAnalyticsUserId && _firebaseApp != nullptr) {
        _firebaseApp->SetAnalyticsUserId(user.UserId);
    }
}

// The cycle is stopped before the token and its time stamp are cleared, and _firebaseUser goes
// last because IsLoggedIn() reads it. Initialisation is untouched, so another login can follow
// directly. With nobody signed in, the backend is not called.
void FirebaseController::LogoutFirebase() {
    if (!IsLoggedIn()) {
        return;
    }
    StopUpdateTokenCycle();
    _lastTokenUpdateTimestampInMinutes = 0;
    _token.clear();
    Backend().SignOut();
    _firebaseUser.reset();
}

std::string FirebaseController::GetFirebaseUserId() const {
    // The initialised flag matters on its own: a retry cycle may have signed a user in before
    // initialisation, and the id stays empty until that has succeeded too.
    return _isInitialized && _firebaseUser ? _firebaseUser->UserId : std::string();
}

// --- ID token ------------------------------------------------------------------------------------------

void FirebaseController::GetFirebaseToken(std::function<void(const TokenAnswer&)> onGetToken) {
    auto answer = [this, onGetToken = std::move(onGetToken)](const TokenAnswer& token) {
        VornActionExtension::SafeInvoke(onGetToken, token);
        VornActionExtension::SafeInvoke(OnGetToken, token);
        // The cycle starts only for a usable token and after the caller and listeners have had it.
        // Further successful requests find the cycle running and leave it alone.
        if (token && !token->empty()) {
            StartUpdateTokenCycle();
        }
    };
    if (!_isInitialized || !IsLoggedIn()) {
        answer(std::nullopt);
        return;
    }
    Backend().GetIdToken(
        true, [this, life = LifeToken(), answer = std::move(answer)](platform::CloudTask<std::string> task) {
            if (life.expired()) {
                return;
            }
            if (task.IsCanceled()) {
                _logController.Log(VornLogLevels::Error, "Token Task was canceled!");
                answer(std::nullopt);
                return;
            }
            if (task.IsFaulted()) {
                _logController.Log(VornLogLevels::Error,
                                   fmt::format("Token Task encountered an error: {}", task.Error));
                answer(std::nullopt);
                return;
            }
            // An empty token without an error still counts as a failure. The held token and its
            // time stamp stay unchanged, as they do after a cancellation or an error.
            if (task.Value.empty()) {
                answer(std::nullopt);
                return;
            }
            _logController.Log(VornLogLevels::Warning, "Token Task success!");
            // The stamp is set before answer starts the cycle. The cycle's first look then finds
            // an age of about 0 minutes and does not fetch the same token a second time.
            _lastTokenUpdateTimestampInMinutes = ClientUtcMinutes();
            _token = task.Value;
            answer(_token);
        });
}

void FirebaseController::StartUpdateTokenCycle() {
    // Keeps a single cycle alive; a second one would send its own refresh requests and share the
    // in-flight flag with the first.
    if (!_updateTokenCoroutine.IsRunning()) {
        _updateTokenCoroutine = StartRoutine(UpdateTokenCycle());
    }
}

void FirebaseController::StopUpdateTokenCycle() {
    if (_updateTokenCoroutine.IsSet()) {
        StopRoutine(_updateTokenCoroutine);
    }
    // Cleared with the cycle, since a flag left over from the stopped cycle would hold up the next
    // one at its wait for an open request.
    _isTokenRequestInFlight = false;
}

// A stamp of 0 makes the token look decades old, far over the 30-minute limit. Restarting skips
// the rest of the current 60-second wait, because a new cycle looks before it waits. With nobody
// signed in, the cycle runs but sends nothing.
void FirebaseController::ForceUpdateTokenCycle() {
    _lastTokenUpdateTimestampInMinutes = 0;
    _token.clear();
    StopUpdateTokenCycle();
    StartUpdateTokenCycle();
}

engine::Routine FirebaseController::UpdateTokenCycle() {
    for (;;) {
        // With a token stamped at minute 1000, a look at minute 1029 does nothing and one at 1030
        // asks for a new token. The absolute difference also triggers a renewal when the clock was
        // set back by 30 minutes or more, where a signed age would stay negative.
        if (IsLoggedIn() &&
            std::llabs(_lastTokenUpdateTimestampInMinutes - ClientUtcMinutes()) >= kTokenRenewAfterMinutes) {
            // Set before the call, so that the answer's reset cannot be overwritten by a later
            // set, which would leave the cycle waiting for good.
            _isTokenRequestInFlight = true;
            Backend().GetIdToken(true, [this, life = LifeToken()](platform::CloudTask<std::string> task) {
                if (!life.expired()) {
                    HandleRefreshAnswer(task);
                }
            });
        }
        co_await engine::WaitForSeconds(kTokenCycleWaitSeconds);
        // An answer within the 60 seconds adds no delay; a slower one holds the cycle here, so the
        // next look sees the new stamp.
        co_await engine::WaitWhile([this] { return _isTokenRequestInFlight; });
    }
}

void FirebaseController::HandleRefreshAnswer(const platform::CloudTask<std::string>& task) {
    // Cleared ahead of every early return: a failed refresh that left it set would keep
    // UpdateTokenCycle() waiting and end all renewal. After a failure the old token and stamp
    // stay, so the next look finds the token still due and asks again.
    _isTokenRequestInFlight = false;
    if (task.IsCanceled()) {
        _logController.Log(VornLogLevels::Error, "Token Task was canceled!");
        return;
    }
    if (task.IsFaulted()) {
        _logController.Log(VornLogLevels::Error,
                           fmt::format("Token Task encountered an error: {}", task.Error));
        return;
    }
    if (task.Value.empty()) {
        return;
    }
    _logController.Log(VornLogLevels::Warning, "Token renewed successfully!");
    _lastTokenUpdateTimestampInMinutes = ClientUtcMinutes();
    _token = task.Value;
    VornActionExtension::SafeInvoke(OnUpdateToken, _token);
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// each attempt copies them since a later one may need them again. Attempts report to onRegister
// through HandleAccountAnswer(), failures as empty answers, so it must accept several calls. The
// OnRegister event is not raised here.
engine::Routine FirebaseController::RegisterFirebaseCycle(std::string email, std::string password,
                                                          std::function<void(const UserAnswer&)> onRegister) {
    while (!IsLoggedIn()) {
        Backend().CreateUserWithEmailAndPassword(
            email, password,
            [this, life = LifeToken(), onRegister](platform::CloudTask<platform::CloudUser> task) {
                if (!life.expired()) {
                    HandleAccountAnswer(AccountOperation::Register, task, onRegister);
                }
            });
        co_await engine::WaitForSeconds(kRegisterCycleWaitSeconds);
    }
    VornActionExtension::SafeInvoke(onRegister, _firebaseUser);
}

engine::Routine FirebaseController::LoginFirebaseCycle(std::string email, std::string password,
                                                       std::function<void(const UserAnswer&)> onLogin) {
    // The loop notices a login only when its wait ends: an answer after 3 seconds reaches onLogin
    // then, and the final call follows at about 10 seconds. If a user is already signed in, no
    // request is sent and onLogin gets that user at once.
    while (!IsLoggedIn()) {
        Backend().SignInWithEmailAndPassword(
            email, password,
            [this, life = LifeToken(), onLogin](platform::CloudTask<platform::CloudUser> task) {
                if (!life.expired()) {
                    HandleAccountAnswer(AccountOperation::Login, task, onLogin);
                }
            });
        co_await engine::WaitForSeconds(kLoginCycleWaitSeconds);
    }
    VornActionExtension::SafeInvoke(onLogin, _firebaseUser);
}

// --- Analytics -----------------------------------------------------------------------------------------

void FirebaseController::CustomEvent(std::string_view name) {
    // Forwards with an empty parameter list, so the initialisation check stands in one place.
    CustomEvent(name, {});
}

void FirebaseController::CustomEvent(std::string_view name,
                                     const std::vector<platform::AnalyticsParameter>& parameters) {
    if (!_isInitialized || _firebaseApp == nullptr) {
        return;
    }
    _firebaseApp->LogEvent(name, parameters);
}

// --- Helpers -------------------------------------------------------------------------------------------

int64_t FirebaseController::ClientUtcMinutes() const {
    // Either source must give whole UTC minutes, because the token's age is the difference between
    // two of these values. The fallback divides milliseconds by 60000 and rounds down: 119999 ms
    // gives 1.
    if (TimeController* time = _timeController.Get()) {
        return time->GetClientUTCTimestampInMinutes();
    }
    return GetTime().UtcNowMilliseconds() / 60000;
}

void FirebaseController::SupportLog(std::string_view message) const {
    // The handle is resolved at each call; without a support log the message is dropped and the
    // account operation goes on.
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(message, typeid(FirebaseController), SupportLogType::INFO);
    }
}

} // namespace Assets::Scripts
