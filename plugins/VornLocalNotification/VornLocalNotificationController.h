#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "plugins/VornExtensions/VornSingleton.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Plugins::Vorn::VornLocalNotification {

// A thin front for the device's local notifications: one channel, notifications scheduled after a
// delay and cancelled by the id they were given. Reached through Instance(); nothing but
// RegisterForLocalNotifications works before Initialize.
class VornLocalNotificationController final
    : public VornExtensions::VornSingleton<VornLocalNotificationController> {
public:
    using TimeSpan = std::chrono::system_clock::duration;

    // The first call registers the channel and, when asked, cancels every notification of the
    // application, scheduled or shown. Later calls do nothing.
    void Initialize(bool cancelPendingNotifications);
    // There is no permission to ask for on this device.
    void RegisterForLocalNotifications() {}
    // Schedules a notification timeDelayFromNow from the device's local time; with repeats it fires
    // again every timeDelayFromNow. Empty icon ids and custom data keep the device's defaults; the
    // subtitle has no place on this device. Returns the notification's id as decimal text, or none
    // before Initialize.
    std::optional<std::string> ScheduleNotification(const std::string& title, const std::string& text,
                                                    const std::string& subtitle, TimeSpan timeDelayFromNow,
                                                    const std::string& smallIconId,
                                                    const std::string& largeIconId,
                                                    const std::string& customData, bool repeats);
    // Cancels the notification, scheduled or shown, when the id is a whole number.
    void CancelNotification(const std::string& notificationId);
    void CancelAllNotifications();

    bool IsInitialized() const { return _isInitialized; }

private:
    bool _isInitialized = false;
    std::string _androidChannelId = "channel_id";
    ::VornLog::VornLogController _logController{::VornLog::VornLogLevels::Log,
                                                "VornLocalNotificationController"};
};

} // namespace Assets::Plugins::Vorn::VornLocalNotification
