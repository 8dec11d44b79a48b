#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "framework/device/StartupConfig.h"
#include "plugins/VornLog/VornLogController.h"
#include "services/ConsentStatus.h"

namespace platform {
class PreferenceStore;
class EchoProbe;
class UrlOpener;
} // namespace platform

namespace Assets::Scripts {

class UserController;
class FirebaseController;
class AnalyticsController;
class ConfigController;
class ProjectConfigController;
class SceneLoadingController;
class AdvertisementController;
class SupportLogController;
class IosSupportController;
class GoogleUMPController;
class AudienceNetworkController;
class SessionDataController;
class WarningController;
class NetworkController;
class ServerInfoController;
class FacebookController;

// The start-up: takes the game from the starter scene to its first screen. It records a new
// application version, loads the remote-configuration cache and the player record, probes the
// connection, passes the consent and tracking gates, starts the SDKs and the cloud backend, starts the
// silent sign-in, and opens the menu (or, in light mode, a game) unless the player record asks for a
// maintenance or update warning. The cloud backend and the sign-in retry in the background, after
// waits of 1, 1, 2, 3, 4, 6, 9 ... s of game time, without end.
//
// Every status line goes to this controller's logger at Warning and to the support log as INFO.
class GameInitializationController : public engine::Component {
public:
    static constexpr const char* kLastUpdateVersionKey = "LastUpdateVersion";
    static constexpr const char* kLastUpdateTimestampKey = "LastUpdateTimestamp";
    static constexpr const char* kZeroAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";
    static constexpr double kPingTimeoutSeconds = 0.5;
    static constexpr double kPingPollSeconds = 0.05;
    static constexpr double kConsentPingLimitSeconds = 0.3;
    static constexpr double kRemoteFetchPollSeconds = 0.1;
    static constexpr double kRemoteFetchWaitSeconds = 3.0;
    static constexpr double kBlockedUserRetrySeconds = 20.0;

    // What the start-up needs besides the registry's controllers.
    void UseServices(platform::PreferenceStore& store, platform::EchoProbe& probe,
                     platform::UrlOpener& urlOpener, StartupConfig config);
    // The version recorded under "LastUpdateVersion"; the build's version unless set.
    void SetApplicationVersion(std::string version) { _applicationVersion = std::move(version); }

    // The only entry; the starter scene calls it once per start.
    void InitializeGame();
    // True when it queued a blocking warning (maintenance or update).
    bool ShowAppropriateWarning();
    void OpenAppropriateGameScene();

    int GetRemoteCheckpointABStatus() const;
    bool GetIsLightModeActive() const;
    int GetUserCheckpointABStatus() const;

    // Completions and event handlers handed to the other controllers.
    void OnInitializeLocalUser();
    void OnInitializeFirebase(bool isSuccess);
    void OnCompleteSilentUserAuthFlow(bool isSuccess);
    void OnCompleteUserAuthFlow(bool isSuccess);
    void OnCompleteBlockedUserAuthFlow(bool isSuccess);
    void OnUMPRequestStarted();
    void OnUMPResponseReceived(UMPStatus status);
    void OnATTRequestStarted();
    void OnATTResponseReceived(ATTStatus status);

    // Paths nothing in the game starts.
    void StartUserAuthFlow();
    void StartBlockedUserAuthFlow();
    void ShowCustomATT(std::function<void()> onResponseReceived);
    void InvokeActionAfterGivenTime(double seconds, std::function<void()> action);
    void StopPingCheck();
    void StopPrepareGameInitialization();

    // The retry state, for the curious.
    int FirebaseInitializeFailCount() const { return _firebaseInitializeFailCount; }
    float FirebaseInitializeWaitTime() const { return _firebaseInitializeWaitTime; }
    int SilentUserAuthFlowFailCount() const { return _silentUserAuthFlowFailCount; }
    float SilentUserAuthFlowWaitTime() const { return _silentUserAuthFlowWaitTime; }

protected:
    void OnDestroy() override;

private:
    void InitializeControllers();
    void StatusLine(const std::string& line) const;

    void StartNecessaryChecks();
    void StartPingCheck();
    void OnPingCompleted(bool isSuccess, double seconds);
    void StartUMPCheckFlow();
    void StartATTCheckFlow();
    void InitializeControllersWaitingForATTCheckFlow();
    void InitializeFirebase();
    void CompleteGameInitialization();
    void StartSilentUserAuthFlow();
    void OpenSceneAfterRemoteFetch();

    engine::Routine PrepareGameInitialization();
    engine::Routine PingCheck(std::string address, double timeoutSeconds,
                              std::function<void(bool, double)> onPingCompleted);
    engine::Routine InvokeActionAfterFirebaseInitializeAvailable(std::function<void()> action);
    engine::Routine InvokeActionAfterSilentUserAuthFlowAvailable(std::function<void()> action);
    engine::Routine InvokeActionAfterUserAuthFlowAvailable(std::function<void()> action);
    engine::Routine InvokeActionAfterBlockedUserAuthFlowAvailable(std::function<void()> action);
    engine::Routine InvokeActionAfterRemoteConfigFetchAvailable(std::function<void()> action);
    engine::Routine InvokeActionAfterAppOpenAdAvailable(std::function<void()> action);
    engine::Routine WaitAndInvoke(double seconds, std::function<void()> action);
    engine::Routine WaitForSignInConditions();

    // --- Calls into controllers that other parts of the game bring ------------------------------------
    // The sign-in flow, the server information, the social and attribution SDKs, the reminders and
    // the warning queue are wired here once their controllers join the registry; until then each
    // does the least: a sign-in that fails (and is retried), nothing to start, no warning shown.
    void InitNetworkClient();
    bool HasNetworkClient() const;
    bool IsNetworkConnectionAvailable() const;
    void CallStartUserAuthFlow(std::function<void(bool)> onComplete);
    std::function<void()> SignInThen(void (GameInitializationController::*onComplete)(bool));
    void InitializeServerInfo();
    void StartInitializeFacebook();
    void StartInitializeAppsFlyer();
    void RegisterNotification();
    bool ShowMaintenanceWarning();
    bool ShowUpdateWarning();
    void CloseActiveWarning();
    void OpenStorePage();

    engine::Handle<UserController> _userController;
    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<ProjectConfigController> _projectConfigController;
    engine::Handle<SceneLoadingController> _sceneLoadingController;
    engine::Handle<AdvertisementController> _advertisementController;
    engine::Handle<SupportLogController> _supportLogController;
    engine::Handle<IosSupportController> _iosSupportController;
    engine::Handle<GoogleUMPController> _googleUMPController;
    engine::Handle<AudienceNetworkController> _audienceNetworkController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<ServerInfoController> _serverInfoController;
    engine::Handle<FacebookController> _facebookController;
    engine::Handle<WarningController> _warningController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "GameInitializationController"};

    platform::PreferenceStore* _store = nullptr;
    platform::EchoProbe* _echoProbe = nullptr;
    platform::UrlOpener* _urlOpener = nullptr;
    StartupConfig _config;
    std::string _applicationVersion;

    int _firebaseInitializeFailCount = 0;
    float _firebaseInitializeWaitTime = 0;
    int _silentUserAuthFlowFailCount = 0;
    float _silentUserAuthFlowWaitTime = 0;
    int _blockedUserAuthFlowFailCount = 0;
    float _blockedUserAuthFlowWaitTime = 0;

    engine::RoutineHandle _pingCoroutine;
    engine::RoutineHandle _prepareGameInitializationCoroutine;
    engine::Subscription _umpStarted;
    engine::Subscription _umpResponse;
    engine::Subscription _attStarted;
    engine::Subscription _attResponse;
};

} // namespace Assets::Scripts
