#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class NotificationImportance : int { None = 0, Low = 2, Default = 3, High = 4 };
enum class NotificationVisibility : int { Secret = -1, Private = 0, Public = 1 };

// A channel notifications are posted on; the device shows them with its settings.
struct NotificationChannel {
    std::string Id{};
    std::string Name{};
    std::string Description{};
    std::optional<std::string> Group{};
    NotificationImportance Importance = NotificationImportance::Default;
    bool CanBypassDnd = false;
    bool CanShowBadge = true;
    bool EnableLights = false;
    bool EnableVibration = true;
    std::optional<std::vector<int64_t>> VibrationPattern{};
    NotificationVisibility LockScreenVisibility = NotificationVisibility::Private;
};

// One notification as handed to the device. Unset icons and intent data take the device's defaults.
struct LocalNotification {
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    std::string Title{};
    std::string Text{};
    TimePoint FireTime{};                     // device local date and time
    std::optional<Duration> RepeatInterval{}; // fires again every interval after the first time
    std::optional<std::string> SmallIcon{};
    std::optional<std::string> LargeIcon{};
    std::optional<std::string> IntentData{}; // handed back when the player opens the notification
};

// The device's local notification service. There is no device on the desktop: notifications are
// kept here and fire against the time source (the device's local clock), so tests can see what was
// scheduled, when it fired and what was cancelled.
class LocalNotificationService {
public:
    using TimePoint = LocalNotification::TimePoint;

    struct Scheduled {
        int32_t Id = 0;
        std::string ChannelId;
        LocalNotification Notification;
        TimePoint NextFireTime{};
    };
    struct Firing {
        int32_t Id = 0;
        TimePoint Time{};
    };

    static LocalNotificationService& Instance();

    void RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules the notification and returns its id. Posting on a channel that was never registered
    // is a programming error and throws.
    int32_t SendNotification(const LocalNotification& notification, const std::string& channelId);
    // Cancels a scheduled notification and removes it from the tray when it was shown.
    void CancelNotification(int32_t id);
    void CancelAllNotifications();

    // What the device holds now, firings up to the current time included.
    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    const std::vector<Scheduled>& GetScheduled();
    const std::vector<int32_t>& GetShown();
    const std::vector<Firing>& GetFirings();
    const std::vector<int32_t>& CancelledIds() const { return _cancelledIds; }
    int32_t CancelAllCount() const { return _cancelAllCount; }

    // The clock notifications fire against: the engine clock's local time unless replaced.
    void SetTimeSource(std::function<TimePoint()> now);
    // Back to a fresh device with the default clock.
    void Reset();

private:
    LocalNotificationService();
    void FireDue();

    std::function<TimePoint()> _now;
    std::vector<NotificationChannel> _channels;
    std::vector<Scheduled> _scheduled;
    std::vector<int32_t> _shown;
    std::vector<Firing> _firings;
    std::vector<int32_t> _cancelledIds;
    int32_t _cancelAllCount = 0;
    int32_t _nextId = 1;
};

} // namespace platform
