/*
 * Measures play time as the difference between a start timestamp and the clock, restarting the
 * stretch on focus and storing the total on its loss; 100 stored seconds and a stretch from 1000
 * to 1030 give 130.
 */
#include "player/PlayTimeController.h"

#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

void PlayTimeController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _timeController = registry->TimeController;
    }
    _sessionStartTimestamp = Now();
}

int64_t PlayTimeController::Now() const {
    const TimeController* time = _timeController.Get();
    // Without a time controller the start timestamp itself is returned, so the current stretch
    // counts as 0 seconds.
    return time != nullptr ? time->GetClientUTCTimestampInSeconds() : _sessionStartTimestamp;
}

int32_t PlayTimeController::GetCurrentSessionPlayTime() const {
    return static_cast<int32_t>(Now() - _sessionStartTimestamp);
}

int32_t PlayTimeController::GetCurrentTotalPlayTime() const {
    const UserController* user = _userController.Get();
    return (user != nullptr ? user->GetTotalPlayTime() : 0) + GetCurrentSessionPlayTime();
}

void PlayTimeController::OnApplicationFocus(bool focused) {
    if (focused) {
        _sessionStartTimestamp = Now();
    } else if (UserController* user = _userController.Get()) {
        user->SetTotalPlayTime(GetCurrentTotalPlayTime());
    }
}

} // namespace Assets::Scripts
