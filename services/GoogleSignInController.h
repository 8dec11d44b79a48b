#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "player/model/dto/AccountDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class FirebaseController;
class PopupController;
class WarningController;
class NetworkController;
class TimeController;
class ConfigController;

// The Google account connect. This platform has no Google sign-in, so the sign-in itself is empty:
// a connect keeps its callback and is never answered. Signing out clears the player's flag.
class GoogleSignInController : public engine::Component {
public:
    void InitializeGoogleSignIn() {}
    void InitializeConfiguration() {}
    void SignInToGoogle(std::function<void(bool)> /*onSignInToGoogle*/) {}
    // Clears the player's signed-in flag and answers true.
    void SignOutFromGoogle(std::function<void(bool)> onSignOutFromGoogle);
    void ConnectToGoogle(std::function<void(bool)> onConnectToGoogle);
    void DisconnectFromGoogle(std::function<void(bool)> onDisconnectFromGoogle);

    // The game server's answers of the connect, link and unlink, as for the social network.
    void OnGetUserFromGoogleIdCompleted(const Model::DTO::Account::GetUserFromGoogleIdResponseDTO& response);
    void OnLinkGoogleRequestCompleted(const Model::DTO::Account::LinkGoogleResponseDTO& response);
    void OnUnlinkGoogleRequestCompleted(const Model::DTO::Account::UnlinkGoogleResponseDTO& response);

    void InitializeVariables();

    const std::string& GoogleUserId() const { return _googleUserId; }
    const std::string& GoogleIdToken() const { return _googleIdToken; }

protected:
    void Awake() override;

private:
    void AnswerConnect(bool connected);
    void Link();

    engine::Handle<UserController> _userController;
    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<WarningController> _warningController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<ConfigController> _configController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "GoogleSignInController"};

    std::string _googleUserId;
    std::string _googleIdToken;
    std::function<void(bool)> _onSignInToGoogle;
    std::function<void(bool)> _onConnectToGoogle;
    std::function<void(bool)> _onDisconnectFromGoogle;
};

} // namespace Assets::Scripts
