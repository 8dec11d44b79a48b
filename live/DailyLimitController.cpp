/*
 * Clears the finish flag and looks up three controllers at start; without a registry the handles
 * stay unset.
 */
#include "live/DailyLimitController.h"

#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

void DailyLimitController::Start() {
    _isDailyLimitFinishActionInvoked = false;
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _timeController = registry->TimeController;
        _networkController = registry->NetworkController;
    }
}

} // namespace Assets::Scripts
