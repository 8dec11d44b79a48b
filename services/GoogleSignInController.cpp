/*
 * Turns the game server's answers about a Google account into changes on the player and calls of
 * stored callbacks. ConnectToGoogle and DisconnectFromGoogle only keep a callback, replacing the
 * one before; the completion handlers use it later. Awake takes the controllers from the registry,
 * and the user and popup controllers are tested for null before each use.
 */
#include "services/GoogleSignInController.h"

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PopupController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;
namespace Account = Model::DTO::Account;

void GoogleSignInController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _firebaseController = registry->FirebaseController;
        _popupController = registry->PopupController;
        _warningController = registry->WarningController;
        _networkController = registry->NetworkController;
        _timeController = registry->TimeController;
        _configController = registry->ConfigController;
    }
    InitializeVariables();
}

void GoogleSignInController::InitializeVariables() {
    _onSignInToGoogle = nullptr;
    _onConnectToGoogle = nullptr;
    _onDisconnectFromGoogle = nullptr;
}

void GoogleSignInController::SignOutFromGoogle(std::function<void(bool)> onSignOutFromGoogle) {
    _logController.Log(VornLogLevels::Log, "Google Sign Out Started!");
    if (UserController* user = _userController.Get()) {
        user->SetIsSignedInWithGoogle(false);
    }
    // There is no request to wait for, so the callback gets true within this same call, even when
    // no user controller was found.
    VornActionExtension::SafeInvoke(onSignOutFromGoogle, true);
}

void GoogleSignInController::ConnectToGoogle(std::function<void(bool)> onConnectToGoogle) {
    _logController.Log(VornLogLevels::Log, "Google Connect Started!");
    _onConnectToGoogle = std::move(onConnectToGoogle);
}

void GoogleSignInController::DisconnectFromGoogle(std::function<void(bool)> onDisconnectFromGoogle) {
    _logController.Log(VornLogLevels::Log, "Disconnect From Google Started!");
    _onDisconnectFromGoogle = std::move(onDisconnectFromGoogle);
}

void GoogleSignInController::AnswerConnect(bool connected) {
    VornActionExtension::SafeInvoke(_onConnectToGoogle, connected);
}

// Shared end of both successful ways to connect: the server accepted a link request, or the id
// already belongs to this player. The player is updated before the callback runs, so the caller
// sees the new state.
void GoogleSignInController::Link() {
    if (UserController* user = _userController.Get()) {
        user->SetGoogleId(_googleUserId);
        user->SetIsSignedInWithGoogle(true);
    }
    AnswerConnect(true);
}

void GoogleSignInController::OnGetUserFromGoogleIdCompleted(
    const Account::GetUserFromGoogleIdResponseDTO& response) {
    _logController.Log(VornLogLevels::Warning,
                       "OnGetUserFromGoogleIdCompleted Code -> " + ToString(response.returnCode));
    switch (response.returnCode) {
    case ReturnCodes::UserNotExist:
        break; // nobody owns the id: what to offer is not decided, so the caller is not answered
    case ReturnCodes::OK:
        // Another account owns the id; switching to it is not decided, so the caller is not answered.
        if (PopupController* popups = _popupController.Get()) {
            popups->CloseActivePopup(false, {});
        }
        break;
    case ReturnCodes::LinkedUserSameWithCurrent:
        Link();
        break;
    // Each remaining code ends the connect as failed. The signed-in flag is cleared before the
    // caller hears false, and the empty callback leaves the reporting to AnswerConnect alone.
    default:
        SignOutFromGoogle({});
        AnswerConnect(false);
        break;
    }
}

void GoogleSignInController::OnLinkGoogleRequestCompleted(const Account::LinkGoogleResponseDTO& response) {
    _logController.Log(VornLogLevels::Warning,
                       "OnLinkGoogleRequestCompleted Code -> " + ToString(response.returnCode));
    if (response.returnCode == ReturnCodes::OK) {
        Link();
    } else {
        // A failed link leaves the player's id and flag as they were, unlike the default case of
        // the handler above, which clears the flag.
        AnswerConnect(false);
    }
}

void GoogleSignInController::OnUnlinkGoogleRequestCompleted(
    const Account::UnlinkGoogleResponseDTO& response) {
    _logController.Log(VornLogLevels::Warning,
                       "OnUnlinkGoogleRequestCompleted Code -> " + ToString(response.returnCode));
    // A refused unlink returns before anything is changed, so the player stays linked and the
    // caller hears false.
    if (response.returnCode != ReturnCodes::OK) {
        VornActionExtension::SafeInvoke(_onDisconnectFromGoogle, false);
        return;
    }
    // Signing out clears only the flag, so the id is emptied separately; both happen before the
    // caller hears true.
    SignOutFromGoogle({});
    if (UserController* user = _userController.Get()) {
        user->SetGoogleId("");
    }
    VornActionExtension::SafeInvoke(_onDisconnectFromGoogle, true);
}

} // namespace Assets::Scripts
