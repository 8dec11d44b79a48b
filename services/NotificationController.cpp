/*
 * Schedules the reminders in rounds, each run by a delayed routine that starts again whenever the
 * game gains focus. Start initialises the notification plug-in before it asks for the first round.
 * A round takes the days in turn: it cancels the notification whose id is stored, schedules a new
 * one and stores the new id. Without a preference store no id is kept for cancelling, so
 * UsePreferenceStore belongs before the first round.
 */
#include "services/NotificationController.h"

#include <chrono>

#include "framework/config/SDKConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornLocalNotification/VornLocalNotificationController.h"

namespace Assets::Scripts {

namespace {

using Assets::Plugins::Vorn::VornLocalNotification::VornLocalNotificationController;
constexpr int64_t kDaySeconds = 86'400;

} // namespace

std::string NotificationController::ReminderKey(int day) {
    return "Day" + std::to_string(day) + "NotificationId";
}

void NotificationController::Start() {
    _registerCompleted = false;
    VornLocalNotificationController::Instance().Initialize(true);
    StartScheduleNotifications(); // the launch counts as gaining focus
}

void NotificationController::RegisterNotification() {
    if (_registerCompleted) {
        return;
    }
    VornLocalNotificationController::Instance().RegisterForLocalNotifications();
    _registerCompleted = true;
}

void NotificationController::OnApplicationFocus(bool focused) {
    if (focused) {
        StartScheduleNotifications();
    }
}

void NotificationController::StartScheduleNotifications() {
    // Stopping the earlier routine keeps a single round waiting: two focus gains within the
    // one-second delay lead to one round, not two.
    StopScheduleNotifications();
    _scheduleRoutine = StartRoutine(ScheduleNotifications());
}

void NotificationController::StopScheduleNotifications() {
    StopRoutine(_scheduleRoutine);
}

engine::Routine NotificationController::ScheduleNotifications() {
    co_await engine::WaitForSeconds(kScheduleDelaySeconds);
    for (int day : {1, 3, 7}) {
        SetReminder(day);
    }
}

void NotificationController::SetReminder(int day) {
    VornLocalNotificationController& notifications = VornLocalNotificationController::Instance();
    const std::string key = ReminderKey(day);
    if (_store != nullptr && _store->Plain().HasKey(key)) {
        // The old notification has to be cancelled before its id is overwritten below, since
        // nothing else remembers that id.
        notifications.CancelNotification(_store->Plain().GetString(key));
    }
    ControllerManager* registry = ControllerManager::Instance();
    const SDKConfigController* sdk = registry != nullptr ? registry->SDKConfigController.Get() : nullptr;
    const std::string title = sdk != nullptr ? sdk->OneSignalSDKConfig.OneSignalNotificationTitle : "";
    const std::string text = sdk != nullptr ? sdk->OneSignalSDKConfig.OneSignalNotificationText : "";
    // For day 3 this is 3 * 86400 = 259200 seconds.
    const auto delay = std::chrono::seconds(day * kDaySeconds);
    const std::optional<std::string> id = notifications.ScheduleNotification(
        title, text, "", std::chrono::duration_cast<VornLocalNotificationController::TimeSpan>(delay),
        kSmallIcon, kLargeIcon, "", day == 7);
    if (id && _store != nullptr) {
        _store->Plain().SetString(key, *id);
    }
}

} // namespace Assets::Scripts
