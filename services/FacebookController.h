#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "platform/CloudBackend.h"
#include "player/model/dto/AccountDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class SocialSdk;
struct SocialGraphResult;
} // namespace platform

namespace Assets::Scripts {

class UserController;
class ConfigController;
class SDKConfigController;
class PopupController;
class WarningController;
class NetworkController;
class FirebaseController;
class SupportLogController;

// The social network's SDK glue: starts the SDK shortly after the game starts (when the SDK settings
// enable it), forwards the app events of the analytics catalogue, and carries the account connect:
// a login with "public_profile", then the game server is asked which account owns that social id.
//
// App events asked for before the SDK is initialised are dropped. The access token is kept in memory
// for the run and never logged; every login outcome leaves a line in the support log. The SDK comes
// from the start-up (UseSocialSdk).
class FacebookController : public engine::Component {
public:
    using LoginCallback =
        std::function<void(bool success, const std::string& socialId, const std::string& accessToken)>;
    using GraphCallback = std::function<void(const platform::SocialGraphResult&)>;

    static constexpr double kFirstRunStartDelaySeconds = 5.0;

    void UseSocialSdk(platform::SocialSdk& sdk) { _sdk = &sdk; }

    // Starts the delayed SDK start once; a second call while its routine exists does nothing.
    void StartInitializeFacebook();
    void StopInitializeFacebook();

    bool IsInitialized() const;
    bool IsLoggedIn() const;

    void CustomEvent(std::string_view name);
    void CustomEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters);
    void LogDay1RetentionEvent();
    void LogTotalPlay1Event();
    void LogTotalPlay3Event();
    void LogTotalPlay10Event();
    void LogInterstitialShow75CountEvent();
    void LogInterstitialShow90CountEvent();
    void LogLifeTimeValueOneDollarEvent();
    void LogLifeTimeValueThreeDollarEvent();
    void LogVornTotalRevenueEvent(double revenue);
    void LogVornAdvertisementRevenueEvent(double revenue);
    void LogCompletedTutorialEvent(const std::string& contentId, bool success);
    void LogAchievedLevelEvent(const std::string& level);
    void LogUnlockedAchievementEvent(const std::string& description);
    void LogInitiatedCheckoutEvent(const std::string& contentId, const std::string& contentType, int numItems,
                                   bool paymentInfoAvailable, const std::string& currency, double totalPrice);
    void LogPurchasedEvent(int numItems, const std::string& contentType, const std::string& contentId,
                           const std::string& currency, double price, bool isSubscriptionProduct);
    void SetAdvertiserTrackingStatus(bool status);

    // Failures answer (false, "", "").
    void LoginToFacebook(LoginCallback onLoginToFacebook);
    // Clears the player's signed-in flag and answers true, logged in or not.
    void LogoutFromFacebook(std::function<void(bool)> onLogoutFromFacebook);
    // Logs in, then asks the game server who owns the social id: this player (the id is kept and the
    // flag set, answered true), nobody or another account (not answered: what the game should do
    // then is not decided), or a failure (logged out, answered false).
    void ConnectToFacebook(std::function<void(bool)> onConnectToFacebook);
    // Keeps the callback; nothing is sent.
    void DisconnectFromFacebook(std::function<void(bool)> onDisconnectFromFacebook);

    void GetMyProfilePictureUrl(GraphCallback callback);
    void GetProfilePictureUrl(const std::string& fbId, GraphCallback callback);
    void GetFacebookFriends(GraphCallback callback);

    // The game server's answers of the connect, link and unlink.
    void
    OnGetUserFromFacebookIdCompleted(const Model::DTO::Account::GetUserFromFacebookIdResponseDTO& response);
    // Only OK links: the id is kept, the flag set and the connect answered true; else it answers false.
    void OnLinkFacebookRequestCompleted(const Model::DTO::Account::LinkFacebookResponseDTO& response);
    // Only OK unlinks: logged out, the id cleared and the disconnect answered true; else false.
    void OnUnlinkFacebookRequestCompleted(const Model::DTO::Account::UnlinkFacebookResponseDTO& response);

    void InitializeVariables();

    const std::string& FacebookUserId() const { return _facebookUserId; }
    const std::string& AccessTokenString() const { return _accessTokenString; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeSDKConfig();
    engine::Routine InitializeFacebookWithDelay();
    void OnInitComplete();
    void LogEvent(std::string_view name, std::optional<double> valueToSum = std::nullopt,
                  std::vector<platform::AnalyticsParameter> parameters = {});
    // A console line at the given level and the same text in the support log.
    void LogBoth(VornLog::VornLogLevels level, const std::string& message) const;
    void AnswerConnect(bool connected);

    engine::Handle<UserController> _userController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<SDKConfigController> _sdkConfigController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<WarningController> _warningController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<SupportLogController> _supportLogController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "FacebookController"};

    std::string _facebookUserId;
    std::string _accessTokenString;
    bool _isFacebookEnabled = false;
    LoginCallback _onLoginToFacebook;
    std::function<void(bool)> _onConnectToFacebook;
    std::function<void(bool)> _onDisconnectFromFacebook;
    engine::RoutineHandle _initializeFacebookWithDelayCoroutine;

    platform::SocialSdk* _sdk = nullptr;
};

} // namespace Assets::Scripts
