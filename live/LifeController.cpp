/*
 * Looks up the controllers this one refers to and works out permitted life changes from a full
 * count.
 */
#include "live/LifeController.h"

#include <algorithm>

#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

void LifeController::Start() {
    TimestampUnitFill = 30 * 60;
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _timeController = registry->TimeController;
        _userController = registry->UserController;
        _notificationController = registry->NotificationController;
    }
}

// With 5 lives, 3 gives 0, -2 gives -2 and -9 gives -5.
int LifeController::CalculateAppropriateLifeChangeAmount(int change) {
    const int current = MaxLife;
    return std::clamp(current + change, 0, MaxLife) - current;
}

} // namespace Assets::Scripts
