/*
 * Feeds a gold bar from the user controller, which supplies the balance and the event that
 * announces its changes.
 */
#include "player/LedgerGoldBarUI.h"

#include "framework/registry/ControllerManager.h"
#include "player/UserController.h"

namespace Assets::Scripts {

void LedgerGoldBarUI::Awake() {
    // The handles are taken before the base class wakes, so that an override called from there
    // already finds the user controller.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _configController = registry->ConfigController;
    }
    BaseGoldBarUI::Awake();
}

int LedgerGoldBarUI::GetUserGoldAmount() {
    const UserController* user = _userController.Get();
    return user != nullptr ? user->GetGold() : 0;
}

void LedgerGoldBarUI::RegisterEvents() {
    if (UserController* user = _userController.Get()) {
        _goldUpdated =
            user->OnGoldUpdated.Subscribe([this](int delta, int total) { OnGoldUpdated(delta, total); });
    }
}

void LedgerGoldBarUI::UnregisterEvents() {
    _goldUpdated.Reset();
}

} // namespace Assets::Scripts
