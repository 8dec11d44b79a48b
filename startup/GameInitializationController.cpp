/*
 * Carries the game from launch to its first scene as a chain of callbacks and routines, not as one
 * blocking call. UseServices must come before InitializeGame, which takes the registry's handles
 * and loads the player. The player's callback leads to the connection probe, then to the consent
 * and tracking gates, then to the SDK start. From there the first scene, the cloud backend and the
 * silent sign-in proceed side by side, with sign-in waiting for the backend. The three sign-in
 * flows share one set of preconditions and one answer wrapper, and differ in how they treat
 * success and failure.
 */
#include "startup/GameInitializationController.h"

#include <cmath>
#include <string_view>

#include "engine/Runtime.h"
#include "framework/config/ConfigController.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/SessionDataController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/views/WarningController.h"
#include "framework/utils/CommonUtil.h"
#include "platform/DeviceInfo.h"
#include "platform/EchoProbe.h"
#include "platform/PreferenceStore.h"
#include "platform/UrlOpener.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "player/ServerInfoController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/AppsFlyerController.h"
#include "services/AudienceNetworkController.h"
#include "services/FacebookController.h"
#include "services/GoogleUMPController.h"
#include "services/IosSupportController.h"
#include "services/NotificationController.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Common::Scripts::CommonUtil;
using VornLog::VornLogLevels;

namespace {
constexpr const char* kSourceName = "GameInitializationController";
} // namespace

// Keeps plain pointers to the three services without owning them, so they must outlive this
// controller.
void GameInitializationController::UseServices(platform::PreferenceStore& store, platform::EchoProbe& probe,
                                               platform::UrlOpener& urlOpener, StartupConfig config) {
    _store = &store;
    _echoProbe = &probe;
    _urlOpener = &urlOpener;
    _config = std::move(config);
}

// Without a registry the handles keep what they held before, so code that uses one has to allow
// for an empty handle. The AppsFlyer and notification controllers are not taken here; their start
// methods ask the registry at the moment of use.
void GameInitializationController::InitializeControllers() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    _userController = registry->UserController;
    _firebaseController = registry->FirebaseController;
    _analyticsController = registry->AnalyticsController;
    _configController = registry->ConfigController;
    _projectConfigController = registry->ProjectConfigController;
    _sceneLoadingController = registry->SceneLoadingController;
    _advertisementController = registry->AdvertisementController;
    _supportLogController = registry->SupportLogController;
    _iosSupportController = registry->IosSupportController;
    _googleUMPController = registry->GoogleUMPController;
    _audienceNetworkController = registry->AudienceNetworkController;
    _sessionDataController = registry->SessionDataController;
    _networkController = registry->NetworkController;
    _serverInfoController = registry->ServerInfoController;
    _facebookController = registry->FacebookController;
    _warningController = registry->WarningController;
}

void GameInitializationController::StatusLine(const std::string& line) const {
    _logController.Log(VornLogLevels::Warning, line);
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(line, kSourceName, SupportLogType::INFO);
    }
}

// --- Start ------------------------------------------------------------------------------------------

void GameInitializationController::InitializeGame() {
    // A missed UseServices call fails here, before any state changes, and not later as a null
    // dereference in the version record or the probe.
    if (_store == nullptr || _echoProbe == nullptr || _urlOpener == nullptr) {
        throw std::logic_error("GameInitializationController: the device services were not handed over");
    }
    // The handles come first because the steps below read them. The retry waits are then cleared
    // so that a new start does not inherit an old delay.
    InitializeControllers();
    _firebaseInitializeFailCount = 0;
    _firebaseInitializeWaitTime = 0;
    _silentUserAuthFlowFailCount = 0;
    _silentUserAuthFlowWaitTime = 0;
    _blockedUserAuthFlowFailCount = 0;
    _blockedUserAuthFlowWaitTime = 0;
    _pingCoroutine.Reset();
    _prepareGameInitializationCoroutine.Reset();

    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(std::string(80, '-'), kSourceName, SupportLogType::INFO);
    }

    const std::string version =
        _applicationVersion.empty() ? platform::ApplicationVersion() : _applicationVersion;
    platform::Preferences& prefs = _store->Plain();
    // The timestamp is written together with the version, so it tells when the recorded version
    // last changed: a second start with the same version leaves both keys alone. Milliseconds are
    // cut to whole seconds, so 5999 is stored as 5.
    if (!prefs.HasKey(kLastUpdateVersionKey) || prefs.GetString(kLastUpdateVersionKey) != version) {
        prefs.SetString(kLastUpdateVersionKey, version);
        prefs.SetLong(kLastUpdateTimestampKey, GetTime().UtcNowMilliseconds() / 1000);
    }

    if (ConfigController* config = _configController.Get()) {
        config->Init();
    }
    InitNetworkClient();
    // This step comes last because its callback starts the rest of the sequence. With no
    // UserController the start-up goes no further.
    if (UserController* user = _userController.Get()) {
        user->InitUser([this] { OnInitializeLocalUser(); });
    }
}

// Stopping the pending routine first means that a callback repeated while it still waits replaces
// it instead of adding a second one.
void GameInitializationController::OnInitializeLocalUser() {
    StopPrepareGameInitialization();
    _prepareGameInitializationCoroutine = StartRoutine(PrepareGameInitialization());
}

engine::Routine GameInitializationController::PrepareGameInitialization() {
    co_await engine::NextFrame();
    StartNecessaryChecks();
}

void GameInitializationController::StopPrepareGameInitialization() {
    StopRoutine(_prepareGameInitializationCoroutine);
}

// --- Connection probe --------------------------------------------------------------------------------

void GameInitializationController::StartNecessaryChecks() {
    StartPingCheck();
}

// An earlier probe routine is stopped before a new one starts, because both would drive the same
// _echoProbe and both would report a result.
void GameInitializationController::StartPingCheck() {
    StopPingCheck();
    _pingCoroutine = StartRoutine(
        PingCheck(_config.PingAddress, kPingTimeoutSeconds,
                  [this](bool isSuccess, double seconds) { OnPingCompleted(isSuccess, seconds); }));
}

void GameInitializationController::StopPingCheck() {
    StopRoutine(_pingCoroutine);
}

// The address and the callback are taken by value so that they live in the coroutine frame across
// its waits. The callback gets the reply time in seconds on success, -1 when there was no address
// or no reply in time, and -2 when reading or cancelling the probe throws.
engine::Routine GameInitializationController::PingCheck(std::string address, double timeoutSeconds,
                                                        std::function<void(bool, double)> onPingCompleted) {
    platform::EchoProbe& probe = *_echoProbe;
    if (!address.empty()) {
        probe.Start(address, static_cast<uint16_t>(_config.PingPort), timeoutSeconds);
        // The waits are counted, not summed: ten sums of 0.05 fall short of 0.5 and would wait an eleventh.
        const int waits = static_cast<int>(std::ceil(timeoutSeconds / kPingPollSeconds - 1e-9));
        for (int waited = 0; !probe.IsDone() && waited < waits; ++waited) {
            co_await engine::WaitForSeconds(kPingPollSeconds);
        }
    }
    bool isSuccess = false;
    double seconds = -1;
    try {
        if (!address.empty() && probe.IsAnswered()) {
            isSuccess = true;
            seconds = probe.ReplyTimeMs() / 1000.0;
        }
        // Reached whether the probe answered, timed out or was never started. If the call throws,
        // the catch block turns even an answered probe into a failure.
        probe.Cancel();
    } catch (...) {
        isSuccess = false;
        seconds = -2;
    }
    VornActionExtension::SafeInvoke(onPingCompleted, isSuccess, seconds);
}

// Decides whether the consent request is made at all. A reply after 120 ms arrives as 0.12 and
// starts it; a time of exactly 0.3, a zero time or a failure goes straight to the tracking check,
// so a slow connection does not hold up the start.
void GameInitializationController::OnPingCompleted(bool isSuccess, double seconds) {
    if (isSuccess && seconds > 0 && seconds < kConsentPingLimitSeconds) {
        StartUMPCheckFlow();
    } else {
        StartATTCheckFlow();
    }
}

// --- Consent and tracking gates -------------------------------------------------------------------

void GameInitializationController::StartUMPCheckFlow() {
    StatusLine("Waiting for UMP Response to check ATT!");
    GoogleUMPController* ump = _googleUMPController.Get();
    if (ump == nullptr) {
        throw std::logic_error("GameInitializationController: the registry has no GoogleUMPController");
    }
    // Both subscriptions are in place before the request, so an event raised during that call is
    // not missed.
    _umpStarted = ump->OnUMPRequestStarted.Subscribe([this] { OnUMPRequestStarted(); });
    _umpResponse =
        ump->OnUMPResponseReceived.Subscribe([this](UMPStatus status) { OnUMPResponseReceived(status); });
    ump->RequestRequestUMPConsent();
}

void GameInitializationController::OnUMPRequestStarted() {
    _umpStarted.Reset();
    StatusLine("UMP Request Started!");
}

// Dropping the subscription first keeps a later response from entering the tracking check and
// starting the SDKs again. The status is logged but steers nothing here: whatever the answer, the
// same check follows.
void GameInitializationController::OnUMPResponseReceived(UMPStatus status) {
    _umpResponse.Reset();
    StatusLine("UMP Response Received -> " + std::string(ToString(status)));
    StartATTCheckFlow();
}

// Chooses between going on at once and waiting for the player's answer. A usable advertising
// identifier, an unavailable request flow or an already decided status starts the controllers
// immediately. What remains is an available flow with status NotDetermined, and there
// OnATTResponseReceived continues the start-up.
void GameInitializationController::StartATTCheckFlow() {
    IosSupportController* ios = _iosSupportController.Get();
    if (ios == nullptr) {
        throw std::logic_error("GameInitializationController: the registry has no IosSupportController");
    }
    AnalyticsController* analytics = _analyticsController.Get();
    const bool flowAvailable = ios->ShouldRequestAuthorizationTracking();
    const std::string identifier =
        _sessionDataController.Get() != nullptr ? _sessionDataController.Get()->AdvertisingIdentifier() : "";

    // An empty identifier and kZeroAdvertisingIdentifier both count as absent. With any other
    // value, analytics gets the current status if the flow is available and Authorized if it is
    // not.
    if (!identifier.empty() && identifier != kZeroAdvertisingIdentifier) {
        StatusLine("Initializing Controllers with normal flow with IDFA!");
        const ATTStatus status = flowAvailable ? ios->GetCurrentAttStatus() : ATTStatus::Authorized;
        if (analytics != nullptr)
            analytics->SendIDFAStatusEvent(status);
        InitializeControllersWaitingForATTCheckFlow();
        return;
    }
    if (!flowAvailable) {
        StatusLine("Initializing Controllers with normal flow without IDFA!");
        if (analytics != nullptr)
            analytics->SendIDFAStatusEvent(ATTStatus::Restricted);
        InitializeControllersWaitingForATTCheckFlow();
        return;
    }
    const ATTStatus status = ios->GetCurrentAttStatus();
    if (status != ATTStatus::NotDetermined) {
        StatusLine("Initializing Controllers with ATT status -> " + std::string(ToString(status)));
        if (status == ATTStatus::Authorized) {
            if (AudienceNetworkController* audience = _audienceNetworkController.Get())
                audience->SetAdvertiserTrackingStatus(true);
        }
        InitializeControllersWaitingForATTCheckFlow();
        if (analytics != nullptr)
            analytics->SendIDFAStatusEvent(status);
        return;
    }
    StatusLine("Waiting for ATT Response to initialize Controllers!");
    // The controllers are not started on this path until the response event arrives, so the
    // handlers must be attached before the request is made.
    _attStarted = ios->OnATTRequestStarted.Subscribe([this] { OnATTRequestStarted(); });
    _attResponse =
        ios->OnATTResponseReceived.Subscribe([this](ATTStatus answer) { OnATTResponseReceived(answer); });
    ios->RequestAuthorizationTrackingIfNecessary();
    if (analytics != nullptr)
        analytics->SendIDFAStatusEvent(ATTStatus::NotDetermined);
}

void GameInitializationController::OnATTRequestStarted() {
    _attStarted.Reset();
    StatusLine("ATT Request Started!");
}

// Authorized sets the tracking flag and asks for the identifier before the controllers start, but
// the start does not wait for the identifier. Other answers skip those two steps and start the
// same controllers, so a refusal does not block the game.
void GameInitializationController::OnATTResponseReceived(ATTStatus status) {
    _attResponse.Reset();
    StatusLine("ATT Response Received -> " + std::string(ToString(status)));
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        analytics->SendATTPopupResponseEvent(status);
    }
    if (status == ATTStatus::Authorized) {
        if (AudienceNetworkController* audience = _audienceNetworkController.Get())
            audience->SetAdvertiserTrackingStatus(true);
        if (SessionDataController* session = _sessionDataController.Get())
            session->GetAdvertisingIdentifier({});
    }
    InitializeControllersWaitingForATTCheckFlow();
}

// Shows nothing itself: the callback runs straight away, so a caller waiting for it goes on
// without delay.
void GameInitializationController::ShowCustomATT(std::function<void()> onResponseReceived) {
    VornActionExtension::SafeInvoke(onResponseReceived);
}

// --- SDKs and the cloud backend ---------------------------------------------------------------------

void GameInitializationController::InitializeControllersWaitingForATTCheckFlow() {
    StartInitializeFacebook();
    StartInitializeAppsFlyer();
    if (AdvertisementController* ads = _advertisementController.Get()) {
        ads->StartInitializeAdvertisement();
    }
    RegisterNotification();
    InitializeFirebase();
    CompleteGameInitialization();
}

// The attempt runs after the current retry wait, which is 0 the first time. The answer checks the
// life token because it may arrive after this controller has been destroyed.
void GameInitializationController::InitializeFirebase() {
    StartRoutine(InvokeActionAfterFirebaseInitializeAvailable([this] {
        if (FirebaseController* firebase = _firebaseController.Get()) {
            firebase->InitializeFirebase([this, life = LifeToken()](bool isSuccess) {
                if (!life.expired())
                    OnInitializeFirebase(isSuccess);
            });
        }
    }));
}

// Polls once a frame, without a time limit, until the handle is set, and then sits out the retry
// wait. That wait is read here, so OnInitializeFirebase has to set it before it starts a new
// attempt.
engine::Routine
GameInitializationController::InvokeActionAfterFirebaseInitializeAvailable(std::function<void()> action) {
    while (!_firebaseController) {
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(_firebaseInitializeWaitTime);
    VornActionExtension::SafeInvoke(action);
}

// Success clears the retry state and starts the remote configuration, which nothing else in this
// class does. A failure raises the count first, because the next wait is computed from it.
void GameInitializationController::OnInitializeFirebase(bool isSuccess) {
    if (isSuccess) {
        _firebaseInitializeFailCount = 0;
        _firebaseInitializeWaitTime = 0;
        if (AnalyticsController* analytics = _analyticsController.Get())
            analytics->SendFirebaseInitializedEvent();
        if (ConfigController* config = _configController.Get())
            config->InitRemoteConfig();
        return;
    }
    ++_firebaseInitializeFailCount;
    _firebaseInitializeWaitTime =
        static_cast<float>(CommonUtil::CalculateFibonacciWithAddValue(_firebaseInitializeFailCount, 1));
    InitializeFirebase();
}

// --- The first scene --------------------------------------------------------------------------------

void GameInitializationController::CompleteGameInitialization() {
    StartSilentUserAuthFlow();
    if (ShowAppropriateWarning()) {
        return;
    }
    UserController* user = _userController.Get();
    if (user != nullptr && !user->IsFirstOpening()) {
        OpenAppropriateGameScene();
        return;
    }
    OpenSceneAfterRemoteFetch();
}

// The light-mode flag must be written before the scene is chosen, since OpenAppropriateGameScene
// reads it back from the user controller.
void GameInitializationController::OpenSceneAfterRemoteFetch() {
    StartRoutine(InvokeActionAfterRemoteConfigFetchAvailable([this] {
        if (UserController* user = _userController.Get())
            user->SetIsLightModeActive(GetIsLightModeActive());
        OpenAppropriateGameScene();
    }));
}

// Runs the action whether the fetch succeeded or the time ran out, so the first scene opens even
// without a connection. After a timeout the action works with whatever the configuration holds by
// then.
engine::Routine
GameInitializationController::InvokeActionAfterRemoteConfigFetchAvailable(std::function<void()> action) {
    // Single-precision sums, as the wait counts them: 31 polls at most.
    float elapsed = 0;
    while (!(_configController && _configController->IsRemoteFetchedSuccessfully()) &&
           elapsed <= static_cast<float>(kRemoteFetchWaitSeconds)) {
        elapsed += static_cast<float>(kRemoteFetchPollSeconds);
        co_await engine::WaitForSeconds(kRemoteFetchPollSeconds);
    }
    VornActionExtension::SafeInvoke(action);
}

// Maintenance is tested first and returns directly, so the version is not looked at then. The
// version has to parse as a whole number: "41" against a required 42 queues the update warning,
// "42" does not, and text that does not parse skips the check. False also covers a missing warning
// controller, and the caller then goes on to open a scene.
bool GameInitializationController::ShowAppropriateWarning() {
    UserController* user = _userController.Get();
    if (user == nullptr) {
        return false;
    }
    if (user->GetIsServerInMaintenance()) {
        return ShowMaintenanceWarning();
    }
    const std::string version =
        _applicationVersion.empty() ? platform::ApplicationVersion() : _applicationVersion;
    const std::optional<int32_t> number = CommonUtil::TryParseInt32(version);
    if (number && *number < user->GetRequiredAndroidVersion()) {
        return ShowUpdateWarning();
    }
    return false;
}

// A negative checkpoint status counts as not yet assigned and is filled from the configuration. A
// value of 0 or more is left alone, so a later change of the remote value does not move the
// player. Without a user controller the menu opens.
void GameInitializationController::OpenAppropriateGameScene() {
    UserController* user = _userController.Get();
    if (user != nullptr && user->GetCheckpointABStatus() < 0) {
        user->SetCheckpointABStatus(GetRemoteCheckpointABStatus());
    }
    const bool lightMode = user != nullptr && user->GetIsLightModeActive();
    const std::string scene =
        lightMode ? SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY : SceneConstants::TOKEN_SCENE_NAME_MENU;
    if (SceneLoadingController* scenes = _sceneLoadingController.Get()) {
        scenes->OpenScene(scene, true);
    }
}

// The fallback of 0 is not negative, so once stored it counts as an assigned value.
int GameInitializationController::GetRemoteCheckpointABStatus() const {
    const ConfigController* config = _configController.Get();
    return config != nullptr ? config->GetIntConfig("checkpoint_ab") : 0;
}

bool GameInitializationController::GetIsLightModeActive() const {
    const ConfigController* config = _configController.Get();
    return config != nullptr && config->GetBoolConfig("is_light_mode_active");
}

int GameInitializationController::GetUserCheckpointABStatus() const {
    const UserController* user = _userController.Get();
    return user != nullptr ? user->GetCheckpointABStatus() : -1;
}

// --- Sign-in ------------------------------------------------------------------------------------------

engine::Routine GameInitializationController::WaitForSignInConditions() {
    // The conditions are met one after another, and one that has passed is not tested again: the
    // connection may drop while Firebase is still starting. The third loop must precede the
    // fourth, which dereferences the handle it waits for.
    while (!HasNetworkClient()) {
        co_await engine::NextFrame();
    }
    while (!IsNetworkConnectionAvailable()) {
        co_await engine::NextFrame();
    }
    while (!_firebaseController) {
        co_await engine::NextFrame();
    }
    while (!_firebaseController->IsInitialized()) {
        co_await engine::NextFrame();
    }
}

// A sign-in attempt whose answer goes to `onComplete` while this controller lives.
std::function<void()>
GameInitializationController::SignInThen(void (GameInitializationController::*onComplete)(bool)) {
    // The outer function runs once the waits are over and starts the attempt; the inner one
    // receives the answer. Passing the handler as a member pointer lets the three flows share this
    // code.
    return [this, onComplete] {
        CallStartUserAuthFlow([this, onComplete, life = LifeToken()](bool isSuccess) {
            if (!life.expired())
                (this->*onComplete)(isSuccess);
        });
    };
}

void GameInitializationController::StartSilentUserAuthFlow() {
    StartRoutine(InvokeActionAfterSilentUserAuthFlowAvailable(
        SignInThen(&GameInitializationController::OnCompleteSilentUserAuthFlow)));
}

engine::Routine
GameInitializationController::InvokeActionAfterSilentUserAuthFlowAvailable(std::function<void()> action) {
    co_await StartRoutine(WaitForSignInConditions());
    // The delay follows the conditions, so it counts from the moment they hold and not from the
    // last failure.
    co_await engine::WaitForSeconds(_silentUserAuthFlowWaitTime);
    VornActionExtension::SafeInvoke(action);
}

// Opens no scene, since CompleteGameInitialization does that without waiting for sign-in. The
// retry state is separate from Firebase's, so failures in one do not lengthen the waits of the
// other.
void GameInitializationController::OnCompleteSilentUserAuthFlow(bool isSuccess) {
    if (isSuccess) {
        _silentUserAuthFlowFailCount = 0;
        _silentUserAuthFlowWaitTime = 0;
        InitializeServerInfo();
        return;
    }
    ++_silentUserAuthFlowFailCount;
    _silentUserAuthFlowWaitTime =
        static_cast<float>(CommonUtil::CalculateFibonacciWithAddValue(_silentUserAuthFlowFailCount, 1));
    StartSilentUserAuthFlow();
}

void GameInitializationController::StartUserAuthFlow() {
    StartRoutine(InvokeActionAfterUserAuthFlowAvailable(
        SignInThen(&GameInitializationController::OnCompleteUserAuthFlow)));
}

engine::Routine
GameInitializationController::InvokeActionAfterUserAuthFlowAvailable(std::function<void()> action) {
    co_await StartRoutine(WaitForSignInConditions());
    VornActionExtension::SafeInvoke(action);
}

// Unlike the silent flow, success here goes on to the warning check and the first scene, and a
// failure leads to a warning instead of a timed retry.
void GameInitializationController::OnCompleteUserAuthFlow(bool isSuccess) {
    if (!isSuccess) {
        // The warning never calls its open callback, so this path does not start itself again.
        if (WarningController* warnings = _warningController.Get()) {
            warnings->ShowNoConnectionWarning(
                std::make_shared<NoConnectionWarningArgs>(std::string{}, [this, life = LifeToken()] {
                    if (!life.expired())
                        StartUserAuthFlow();
                }));
        }
        return;
    }
    InitializeServerInfo();
    if (ShowAppropriateWarning()) {
        return;
    }
    UserController* user = _userController.Get();
    if (user != nullptr && !user->IsFirstOpening()) {
        OpenAppropriateGameScene();
        return;
    }
    OpenSceneAfterRemoteFetch();
}

void GameInitializationController::StartBlockedUserAuthFlow() {
    StartRoutine(InvokeActionAfterBlockedUserAuthFlowAvailable(
        SignInThen(&GameInitializationController::OnCompleteBlockedUserAuthFlow)));
}

engine::Routine
GameInitializationController::InvokeActionAfterBlockedUserAuthFlowAvailable(std::function<void()> action) {
    co_await StartRoutine(WaitForSignInConditions());
    co_await engine::WaitForSeconds(_blockedUserAuthFlowWaitTime);
    VornActionExtension::SafeInvoke(action);
}

// Retries at a fixed interval: the fail count is kept but does not lengthen the wait.
void GameInitializationController::OnCompleteBlockedUserAuthFlow(bool isSuccess) {
    if (!isSuccess) {
        ++_blockedUserAuthFlowFailCount;
        _blockedUserAuthFlowWaitTime = static_cast<float>(kBlockedUserRetrySeconds);
        StartBlockedUserAuthFlow();
        return;
    }
    _blockedUserAuthFlowFailCount = 0;
    _blockedUserAuthFlowWaitTime = 0;
    UserController* user = _userController.Get();
    if (user != nullptr)
        user->SetIsUserBlocked(false);
    // The active warning is closed before ShowAppropriateWarning runs. In the other order, the
    // maintenance or update warning just queued could be the one that gets closed.
    CloseActiveWarning();
    InitializeServerInfo();
    if (ShowAppropriateWarning()) {
        return;
    }
    if (user != nullptr && user->IsFirstOpening())
        user->SetIsLightModeActive(GetIsLightModeActive());
    OpenAppropriateGameScene();
}

// Gives the ad about 6 s to load, then runs the action either way. The limit adds up the requested
// 0.1 s polls, not measured time, so long frames stretch the real wait.
engine::Routine
GameInitializationController::InvokeActionAfterAppOpenAdAvailable(std::function<void()> action) {
    float elapsed = 0;
    while (!(_advertisementController && _advertisementController->IsAppOpenLoaded()) && elapsed <= 6.0f) {
        elapsed += 0.1f;
        co_await engine::WaitForSeconds(0.1);
    }
    VornActionExtension::SafeInvoke(action);
}

void GameInitializationController::InvokeActionAfterGivenTime(double seconds, std::function<void()> action) {
    StartRoutine(WaitAndInvoke(seconds, std::move(action)));
}

engine::Routine GameInitializationController::WaitAndInvoke(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    VornActionExtension::SafeInvoke(action);
}

// The event handlers and the probe's callback capture this without a life token, so they have to
// be cut off here.
void GameInitializationController::OnDestroy() {
    StopPingCheck();
    StopPrepareGameInitialization();
    _umpStarted.Reset();
    _umpResponse.Reset();
    _attStarted.Reset();
    _attResponse.Reset();
}

// --- Calls into controllers that other parts of the game bring --------------------------------------

void GameInitializationController::InitNetworkClient() {
    if (NetworkController* network = _networkController.Get()) {
        network->Init();
    }
}

bool GameInitializationController::HasNetworkClient() const {
    return static_cast<bool>(_networkController);
}

bool GameInitializationController::IsNetworkConnectionAvailable() const {
    const NetworkController* network = _networkController.Get();
    return network != nullptr && network->IsNetworkConnectionAvailable();
}

// With no user controller the caller still gets an answer, false. Without it the silent flow would
// never reach its retry.
void GameInitializationController::CallStartUserAuthFlow(std::function<void(bool)> onComplete) {
    UserController* user = _userController.Get();
    if (user == nullptr) {
        VornActionExtension::SafeInvoke(onComplete, false);
        return;
    }
    user->StartUserAuthFlow(std::move(onComplete));
}

void GameInitializationController::InitializeServerInfo() {
    if (ServerInfoController* serverInfo = _serverInfoController.Get()) {
        serverInfo->InitializeServerInfo();
    }
}

void GameInitializationController::StartInitializeFacebook() {
    if (FacebookController* facebook = _facebookController.Get()) {
        facebook->StartInitializeFacebook();
    }
}

void GameInitializationController::StartInitializeAppsFlyer() {
    ControllerManager* registry = ControllerManager::Instance();
    if (AppsFlyerController* attribution =
            registry != nullptr ? registry->AppsFlyerController.Get() : nullptr) {
        attribution->StartInitializeAppsFlyer();
    }
}

void GameInitializationController::RegisterNotification() {
    ControllerManager* registry = ControllerManager::Instance();
    if (NotificationController* notifications =
            registry != nullptr ? registry->NotificationController.Get() : nullptr)
        notifications->RegisterNotification();
}

// Returning false when no warning can be shown tells the caller that nothing blocks the start, so
// the game opens instead of stopping with no explanation on screen.
bool GameInitializationController::ShowMaintenanceWarning() {
    WarningController* warnings = _warningController.Get();
    if (warnings == nullptr) {
        StatusLine("The server is in maintenance, but there is no warning queue to say so.");
        return false;
    }
    // The game stays closed while the server is down: the warning's button quits.
    warnings->ShowMaintenanceWarning(
        std::make_shared<WarningArgs>(Action{}, [this] { GetRuntime().Quit(); }));
    return true;
}

bool GameInitializationController::ShowUpdateWarning() {
    WarningController* warnings = _warningController.Get();
    if (warnings == nullptr) {
        StatusLine("This version is too old, but there is no warning queue to say so.");
        return false;
    }
    warnings->ShowUpdateWarning(std::make_shared<WarningArgs>(Action{}, [this] { OpenStorePage(); }));
    return true;
}

void GameInitializationController::OpenStorePage() {
    if (_urlOpener == nullptr || !_projectConfigController) {
        return;
    }
    // The first {0} in the configured address is replaced by the Android package name: id={0} with
    // package a.b becomes id=a.b. The 3 is the length of the placeholder, and an address without
    // one is opened unchanged.
    std::string url = _config.StoreWebPageUrl;
    if (const auto at = url.find("{0}"); at != std::string::npos)
        url.replace(at, 3, _projectConfigController->ProjectConfig.AndroidPackageName);
    if (!_urlOpener->Open(url)) {
        StatusLine("The store page could not be opened: " + url);
    }
}

void GameInitializationController::CloseActiveWarning() {
    if (WarningController* warnings = _warningController.Get()) {
        warnings->CloseActiveWarning(true, {});
    }
}

} // namespace Assets::Scripts
