/*
 * Connects the game to the Facebook SDK: start-up, app events, login, account connect and Graph
 * requests. The start is a routine that waits, initialises the SDK and finishes in OnInitComplete.
 * Connecting is a chain of callbacks: ConnectToFacebook stores the caller's callback,
 * LoginToFacebook obtains the social id, the game server looks it up, and its return code decides
 * the player's flag and the answer. Login, connect and disconnect have one callback slot each, so
 * a new request replaces the one before it. UseSocialSdk has to run before the start, since the
 * routine ends at once without an SDK.
 */
#include "services/FacebookController.h"

#include "framework/config/SDKConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/views/PopupController.h"
#include "platform/SocialSdk.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "plugins/VornNativeExtensions/VornFacebookHelperExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using Plugins::Vorn::VornNativeExtensions::VornFacebookHelperExtension;
using VornLog::VornLogLevels;
namespace Account = Model::DTO::Account;

namespace {

constexpr const char* kReadPermission = "public_profile";

// These two helpers build event parameters. The value's type decides whether text or a whole
// number is sent, so yes/no flags go through Number as 1 or 0.
platform::AnalyticsParameter Text(std::string name, std::string value) {
    return {std::move(name), std::move(value)};
}
platform::AnalyticsParameter Number(std::string name, std::int64_t value) {
    return {std::move(name), value};
}

} // namespace

// --- Life ----------------------------------------------------------------------------------------------

void FacebookController::Awake() {
    // Without a registry the handles stay empty, which is why the methods below check a handle
    // before they use it.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _configController = registry->ConfigController;
        _sdkConfigController = registry->SDKConfigController;
        _popupController = registry->PopupController;
        _warningController = registry->WarningController;
        _networkController = registry->NetworkController;
        _firebaseController = registry->FirebaseController;
        _supportLogController = registry->SupportLogController;
    }
    InitializeVariables();
}

void FacebookController::OnDestroy() {
    StopInitializeFacebook();
}

// Empties the three callback slots, so an exchange still under way loses its caller; the user id
// and the token stay.
void FacebookController::InitializeVariables() {
    _onLoginToFacebook = nullptr;
    _onConnectToFacebook = nullptr;
    _onDisconnectFromFacebook = nullptr;
}

void FacebookController::InitializeSDKConfig() {
    const SDKConfigController* sdkConfig = _sdkConfigController.Get();
    _isFacebookEnabled = sdkConfig != nullptr && sdkConfig->FacebookSDKConfig.IsFacebookEnabled;
}

// --- Delayed start -------------------------------------------------------------------------------------

void FacebookController::StartInitializeFacebook() {
    // Asks whether a routine is stored, not whether it still runs. StopInitializeFacebook resets
    // the handle and so allows another start.
    if (_initializeFacebookWithDelayCoroutine.IsSet()) {
        return;
    }
    // Read before the routine starts, because the routine tests the flag in its first step.
    InitializeSDKConfig();
    _initializeFacebookWithDelayCoroutine = StartRoutine(InitializeFacebookWithDelay());
}

void FacebookController::StopInitializeFacebook() {
    if (_initializeFacebookWithDelayCoroutine.IsRunning()) {
        StopRoutine(_initializeFacebookWithDelayCoroutine);
    }
    _initializeFacebookWithDelayCoroutine.Reset();
}

// Waits 5 real seconds in the player's first session and one frame otherwise, also when there is
// no user controller: session count 1 gives the long wait, 2 the short one. An SDK that is already
// initialised only gets ActivateApp; Init and OnInitComplete are skipped.
engine::Routine FacebookController::InitializeFacebookWithDelay() {
    if (!_isFacebookEnabled || _sdk == nullptr) {
        co_return;
    }
    const UserController* user = _userController.Get();
    if (user != nullptr && user->GetSessionCount() == 1) {
        co_await engine::WaitForSecondsRealtime(kFirstRunStartDelaySeconds);
    } else {
        co_await engine::NextFrame();
    }
    if (_sdk->IsInitialized()) {
        _sdk->ActivateApp();
    } else {
        VornFacebookHelperExtension::ToggleAutoInit(true);
        VornFacebookHelperExtension::ToggleAutoLogAppEvents(true);
        // The SDK may answer after this component is gone, so the life token is tested before
        // anything is touched through this.
        _sdk->Init([this, life = LifeToken()] {
            if (!life.expired()) {
                OnInitComplete();
            }
        });
    }
}

void FacebookController::OnInitComplete() {
    // The SDK's callback carries no result, so success is read from the SDK itself. After a
    // failure nothing is activated, and app events go on being dropped.
    if (!_sdk->IsInitialized()) {
        _logController.Log(VornLogLevels::Log, "Failed to Initialize the Facebook SDK");
        return;
    }
    _logController.Log(VornLogLevels::Log, std::string("Facebook SDK Initialized: ") +
                                               (_sdk->IsInitialized() ? "True" : "False"));
    _sdk->ActivateApp();
    _sdk->SetAutoLogAppEventsEnabled(true);
    _sdk->SetAdvertiserTrackingEnabled(true);
}

// Also false when no SDK was given, so code that has tested this can use _sdk without a null check
// of its own.
bool FacebookController::IsInitialized() const {
    return _sdk != nullptr && _sdk->IsInitialized();
}

bool FacebookController::IsLoggedIn() const {
    return _sdk != nullptr && _sdk->IsLoggedIn();
}

// --- App events ----------------------------------------------------------------------------------------

void FacebookController::LogEvent(std::string_view name, std::optional<double> valueToSum,
                                  std::vector<platform::AnalyticsParameter> parameters) {
    // The gate for app events other than purchases. An empty valueToSum means that the event has
    // no sum, which differs from a sum of 0.
    if (IsInitialized()) {
        _sdk->LogAppEvent(std::string(name), valueToSum, std::move(parameters));
    }
}

void FacebookController::CustomEvent(std::string_view name) {
    LogEvent(name);
}
void FacebookController::CustomEvent(std::string_view name,
                                     const std::vector<platform::AnalyticsParameter>& parameters) {
    LogEvent(name, std::nullopt, parameters);
}
void FacebookController::LogDay1RetentionEvent() {
    LogEvent("fb_mobile_complete_registration");
}
void FacebookController::LogTotalPlay1Event() {
    LogEvent("fb_mobile_content_view");
}
// Shares its event name with LogCompletedTutorialEvent, which adds a content id and a success
// flag. LogTotalPlay10Event does the same with the name used by LogUnlockedAchievementEvent.
void FacebookController::LogTotalPlay3Event() {
    LogEvent("fb_mobile_tutorial_completion");
}
void FacebookController::LogTotalPlay10Event() {
    LogEvent("fb_mobile_achievement_unlocked");
}
void FacebookController::LogInterstitialShow75CountEvent() {
    LogEvent("interstitial_show_75");
}
void FacebookController::LogInterstitialShow90CountEvent() {
    LogEvent("interstitial_show_90");
}
void FacebookController::LogLifeTimeValueOneDollarEvent() {
    LogEvent("one_dollar");
}
void FacebookController::LogLifeTimeValueThreeDollarEvent() {
    LogEvent("three_dollar");
}
void FacebookController::LogVornTotalRevenueEvent(double revenue) {
    LogEvent("vorn_total_revenue", revenue);
}
void FacebookController::LogVornAdvertisementRevenueEvent(double revenue) {
    LogEvent("vorn_ad_revenue", revenue);
}
void FacebookController::LogCompletedTutorialEvent(const std::string& contentId, bool success) {
    LogEvent("fb_mobile_tutorial_completion", std::nullopt,
             {Text("fb_content_id", contentId), Number("fb_success", success ? 1 : 0)});
}
void FacebookController::LogAchievedLevelEvent(const std::string& level) {
    LogEvent("fb_mobile_level_achieved", std::nullopt, {Text("fb_level", level)});
}
void FacebookController::LogUnlockedAchievementEvent(const std::string& description) {
    LogEvent("fb_mobile_achievement_unlocked", std::nullopt, {Text("fb_description", description)});
}
void FacebookController::LogInitiatedCheckoutEvent(const std::string& contentId,
                                                   const std::string& contentType, int numItems,
                                                   bool paymentInfoAvailable, const std::string& currency,
                                                   double totalPrice) {
    // The total goes as the event's sum and the rest as parameters: two items for 9.98 give a sum
    // of 9.98 and fb_num_items 2.
    LogEvent("fb_mobile_initiated_checkout", totalPrice,
             {Text("fb_content_id", contentId), Text("fb_content_type", contentType),
              Number("fb_num_items", numItems),
              Number("fb_payment_info_available", paymentInfoAvailable ? 1 : 0),
              Text("fb_currency", currency)});
}

void FacebookController::LogPurchasedEvent(int numItems, const std::string& contentType,
                                           const std::string& contentId, const std::string& currency,
                                           double price, bool isSubscriptionProduct) {
    // Purchases use the SDK's own purchase call instead of LogEvent, so the check for an
    // initialised SDK is repeated here.
    if (!IsInitialized()) {
        return;
    }
    _sdk->LogPurchase(price, currency,
                      {Number("fb_num_items", numItems), Text("fb_content_type", contentType),
                       Text("fb_content_id", contentId), Text("fb_currency", currency),
                       Number("isSubscriptionProduct", isSubscriptionProduct ? 1 : 0)});
}

void FacebookController::SetAdvertiserTrackingStatus(bool status) {
    if (_sdk != nullptr) {
        _sdk->SetAdvertiserTrackingEnabled(status);
    }
}

// --- Login and connect ---------------------------------------------------------------------------------

void FacebookController::LogBoth(VornLogLevels level, const std::string& message) const {
    // The level applies to the console line only; the support log gets INFO in either case.
    _logController.Log(level, message);
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(message, "FacebookController", SupportLogType::INFO);
    }
}

// An error, a cancellation and a result without a token all end in the shared failure answer,
// while success answers and returns early. The user id and token are replaced only on success, so
// a failed login leaves the earlier ones in place.
void FacebookController::LoginToFacebook(LoginCallback onLoginToFacebook) {
    LogBoth(VornLogLevels::Log, "Facebook Login Started!");
    _onLoginToFacebook = std::move(onLoginToFacebook);
    if (_sdk == nullptr) {
        LogBoth(VornLogLevels::Warning, "Facebook Login Error!");
        VornActionExtension::SafeInvoke(_onLoginToFacebook, false, std::string(), std::string());
        return;
    }
    _sdk->LogInWithReadPermissions({kReadPermission}, [this, life = LifeToken()](
                                                          const platform::SocialLoginResult& result) {
        if (life.expired()) {
            return;
        }
        // An error outranks a cancellation, and the token is looked at only when there is neither.
        if (!result.Error.empty()) {
            LogBoth(VornLogLevels::Warning, "Facebook Login Error: Err -> " + result.Error);
        } else if (result.Cancelled) {
            LogBoth(VornLogLevels::Warning, "Facebook Login Canceled!");
        } else if (result.AccessToken) {
            // Set before the callback runs, because the later steps of the connect read the user
            // id from this member.
            _facebookUserId = result.AccessToken->UserId;
            _accessTokenString = result.AccessToken->TokenString;
            LogBoth(VornLogLevels::Warning, "Facebook Login Success: Facebook Id -> " + _facebookUserId);
            VornActionExtension::SafeInvoke(_onLoginToFacebook, true, _facebookUserId, _accessTokenString);
            return;
        } else {
            LogBoth(VornLogLevels::Warning, "Facebook Login Error!");
        }
        VornActionExtension::SafeInvoke(_onLoginToFacebook, false, std::string(), std::string());
    });
}

void FacebookController::LogoutFromFacebook(std::function<void(bool)> onLogoutFromFacebook) {
    // IsLoggedIn covers a missing SDK too, so _sdk can be used inside.
    if (IsLoggedIn()) {
        _logController.Log(VornLogLevels::Log, "Facebook Logout Started!");
        _sdk->LogOut();
    }
    if (UserController* user = _userController.Get()) {
        user->SetIsSignedInWithFacebook(false);
    }
    VornActionExtension::SafeInvoke(onLogoutFromFacebook, true);
}

void FacebookController::AnswerConnect(bool connected) {
    VornActionExtension::SafeInvoke(_onConnectToFacebook, connected);
}

void FacebookController::ConnectToFacebook(std::function<void(bool)> onConnectToFacebook) {
    _logController.Log(VornLogLevels::Log, "Connect To Facebook Started!");
    _onConnectToFacebook = std::move(onConnectToFacebook);
    if (!IsInitialized()) {
        AnswerConnect(false);
        return;
    }
    // This callback needs no life token: LoginToFacebook either calls it directly or tests its own
    // token first. The server's answer arrives later through another call and therefore carries
    // one. The access token is ignored here, as the lookup uses the social id alone.
    LoginToFacebook([this](bool success, const std::string& socialId, const std::string&) {
        NetworkController* network = _networkController.Get();
        if (!success || network == nullptr) {
            AnswerConnect(false);
            return;
        }
        network->GetUserFromFacebookIdRequest(socialId, [this, life = LifeToken()](const auto& response) {
            if (!life.expired()) {
                OnGetUserFromFacebookIdCompleted(response);
            }
        });
    });
}

void FacebookController::OnGetUserFromFacebookIdCompleted(
    const Account::GetUserFromFacebookIdResponseDTO& response) {
    _logController.Log(VornLogLevels::Warning,
                       "OnGetUserFromFacebookIdCompleted Code -> " + ToString(response.returnCode));
    switch (response.returnCode) {
    case ReturnCodes::UserNotExist:
        break; // nobody owns the id: what to offer is not decided, so the caller is not answered
    case ReturnCodes::LinkedUserSameWithCurrent:
        // The id belongs to this very player, so the connect is complete without a link request.
        if (UserController* user = _userController.Get()) {
            user->SetFacebookId(_facebookUserId);
            user->SetIsSignedInWithFacebook(true);
        }
        AnswerConnect(true);
        break;
    case ReturnCodes::OK:
        // Another account owns the id; switching to it is not decided, so the caller is not answered.
        if (PopupController* popups = _popupController.Get()) {
            popups->CloseActivePopup(false, {});
        }
        break;
    default:
        // Any other code undoes the login, so a failed lookup does not leave the player signed in
        // to Facebook without a linked account. The logout gets no callback because the caller is
        // answered through AnswerConnect.
        LogoutFromFacebook({});
        AnswerConnect(false);
        break;
    }
}

void FacebookController::DisconnectFromFacebook(std::function<void(bool)> onDisconnectFromFacebook) {
    _logController.Log(VornLogLevels::Log, "Disconnect From Facebook Started!");
    _onDisconnectFromFacebook = std::move(onDisconnectFromFacebook);
}

// The id it stores is the one from the last successful login, so a login has to come before the
// link request.
void FacebookController::OnLinkFacebookRequestCompleted(const Account::LinkFacebookResponseDTO& response) {
    _logController.Log(VornLogLevels::Warning,
                       "OnLinkFacebookRequestCompleted Code -> " + ToString(response.returnCode));
    if (response.returnCode != ReturnCodes::OK) {
        AnswerConnect(false);
        return;
    }
    if (UserController* user = _userController.Get()) {
        user->SetFacebookId(_facebookUserId);
        user->SetIsSignedInWithFacebook(true);
    }
    AnswerConnect(true);
}

void FacebookController::OnUnlinkFacebookRequestCompleted(
    const Account::UnlinkFacebookResponseDTO& response) {
    _logController.Log(VornLogLevels::Warning,
                       "OnUnlinkFacebookRequestCompleted Code -> " + ToString(response.returnCode));
    if (response.returnCode != ReturnCodes::OK) {
        VornActionExtension::SafeInvoke(_onDisconnectFromFacebook, false);
        return;
    }
    // Logging out clears the signed-in flag but not the player's stored id, so the id is cleared
    // separately, before the caller is answered.
    LogoutFromFacebook({});
    if (UserController* user = _userController.Get()) {
        user->SetFacebookId("");
    }
    VornActionExtension::SafeInvoke(_onDisconnectFromFacebook, true);
}

// --- Graph ---------------------------------------------------------------------------------------------

void FacebookController::GetMyProfilePictureUrl(GraphCallback callback) {
    // Without an SDK no request is made and the callback is not called, unlike a login, which
    // answers with a failure. The other two Graph requests follow the same rule.
    if (_sdk != nullptr) {
        _sdk->GraphGet("me/picture?height=100", std::move(callback));
    }
}

void FacebookController::GetProfilePictureUrl(const std::string& fbId, GraphCallback callback) {
    if (_sdk != nullptr) {
        // The id becomes the first part of the path: "42" asks for "42/picture?height=100".
        _sdk->GraphGet(fbId + "/picture?height=100", std::move(callback));
    }
}

void FacebookController::GetFacebookFriends(GraphCallback callback) {
    if (_sdk != nullptr) {
        _sdk->GraphGet("me/friends", std::move(callback));
    }
}

} // namespace Assets::Scripts
