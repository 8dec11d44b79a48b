/*
 * Keeps the daily allowance of revives in the user record, as a usage count and the time of its
 * next reset. The finish test drives the day change: once no time is left, the latch resets the
 * record and then raises the event, so listeners see the fresh allowance.
 */
#include "live/DailyReviveWithAdController.h"

#include <algorithm>

#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

void DailyReviveWithAdController::Start() {
    _dailyReviveWithAdFinish.Clear();
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _timeController = registry->TimeController;
        _configController = registry->ConfigController;
    }
}

int64_t DailyReviveWithAdController::Now() const {
    TimeController* time = _timeController.Get();
    return time != nullptr ? time->GetServerLocalTimestampInSeconds() : 0;
}

bool DailyReviveWithAdController::IsDailyReviveWithAdAvailable() const {
    UserController* user = _userController.Get();
    // False from the reset second on, until a finish test has moved the reset time forward.
    return user != nullptr && user->GetClaimDailyReviveWithAdNextResetTimestamp() - Now() > 0;
}

int64_t DailyReviveWithAdController::GetRemainingTimestampToDailyReviveWithAdFinish() const {
    UserController* user = _userController.Get();
    return user != nullptr ? DailyReset::Remaining(user->GetClaimDailyReviveWithAdNextResetTimestamp(), Now())
                           : 0;
}

bool DailyReviveWithAdController::IsDailyReviveWithAdFinished() {
    // Returns true on the call that resets the day and false on the next, which finds the new
    // day's time left.
    return _dailyReviveWithAdFinish.Test(
        GetRemainingTimestampToDailyReviveWithAdFinish(),
        [this] { ResetDailyReviveWithAdVariablesIfNecessary(); },
        [this] { VornActionExtension::SafeInvoke(OnDailyReviveWithAdFinish); });
}

void DailyReviveWithAdController::ResetDailyReviveWithAdVariablesIfNecessary() {
    UserController* user = _userController.Get();
    const int64_t now = Now();
    if (user == nullptr || user->GetClaimDailyReviveWithAdNextResetTimestamp() > now) {
        return;
    }
    // Count and reset time must change together: moving only the time would carry yesterday's use
    // into the new day.
    user->SetDailyReviveWithAdUsageCount(0);
    user->SetClaimDailyReviveWithAdNextResetTimestamp(DailyReset::NextResetAfter(now));
}

int DailyReviveWithAdController::GetDailyReviveWithAdRemainingUsageCount() const {
    UserController* user = _userController.Get();
    // One use leaves 0, and the clamp holds 0 for any higher count.
    return user != nullptr ? std::max(0, kUsesPerDay - user->GetDailyReviveWithAdUsageCount()) : 0;
}

} // namespace Assets::Scripts
