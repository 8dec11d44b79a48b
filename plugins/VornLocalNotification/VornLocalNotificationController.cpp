/*
 * Passes local notifications to the platform service under a single channel. Initialize must run
 * first, since the scheduling and cancelling calls check its flag and otherwise do nothing.
 * Scheduling turns a delay into an absolute fire time and hands back the service's numeric id as
 * text, which CancelNotification parses again to reach the same notification.
 */
#include "plugins/VornLocalNotification/VornLocalNotificationController.h"

#include <charconv>
#include <cstdint>

#include "engine/Time.h"
#include "platform/LocalNotificationService.h"

namespace Assets::Plugins::Vorn::VornLocalNotification {

namespace {

// A 32-bit whole number, allowing surrounding blanks and a sign.
std::optional<int32_t> ParseNotificationId(const std::string& text) {
    // The blanks are listed by hand, so the result does not depend on the current locale.
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here. For "
    // +42\n" the range shrinks to "+42" and then to "42", giving 42.
    if (first < last && text[first] == '+') {
        ++first;
    }
    // Empty text, blanks alone and a lone plus all end here with no id.
    if (first == last) {
        return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + last, value);
    // The whole remaining range must be consumed: "12a" stops at the letter and is rejected, and
    // so is "3000000000", which does not fit in 32 bits.
    if (error != std::errc() || end != text.data() + last) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void VornLocalNotificationController::Initialize(bool cancelPendingNotifications) {
    if (_isInitialized) {
        return;
    }
    platform::LocalNotificationService& service = platform::LocalNotificationService::Instance();
    service.RegisterNotificationChannel({
        .Id = _androidChannelId,
        .Name = "Default Channel",
        .Description = "Generic notifications",
        .Group = std::nullopt,
        .Importance = platform::NotificationImportance::High,
        .CanBypassDnd = false,
        .CanShowBadge = false,
        .EnableLights = false,
        .EnableVibration = false,
        .VibrationPattern = std::nullopt,
        .LockScreenVisibility = platform::NotificationVisibility::Private,
    });
    // This runs only in the first call; passing true to a later one cancels nothing, because the
    // flag has already ended that call.
    if (cancelPendingNotifications) {
        service.CancelAllNotifications();
    }
    _isInitialized = true;
}

std::optional<std::string> VornLocalNotificationController::ScheduleNotification(
    const std::string& title, const std::string& text, const std::string& /*subtitle*/,
    TimeSpan timeDelayFromNow, const std::string& smallIconId, const std::string& largeIconId,
    const std::string& customData, bool repeats) {
    if (!_isInitialized) {
        return std::nullopt;
    }
    platform::LocalNotification notification;
    notification.Title = title;
    notification.Text = text;
    // The local clock's milliseconds become a time point before the delay is added, so a reading
    // of 1000 ms and a delay of 5 s give a fire time of 6000 ms.
    notification.FireTime =
        platform::LocalNotification::TimePoint(std::chrono::milliseconds(GetTime().LocalNowMilliseconds())) +
        timeDelayFromNow;
    // The optional fields are assigned only for non-empty text, so an empty string is never passed
    // on as an icon id or as data.
    if (!smallIconId.empty()) {
        notification.SmallIcon = smallIconId;
    }
    if (!largeIconId.empty()) {
        notification.LargeIcon = largeIconId;
    }
    if (!customData.empty()) {
        notification.IntentData = customData;
    }
    // The delay doubles as the interval: with one hour, the first firing comes after one hour and
    // the next an hour later.
    if (repeats) {
        notification.RepeatInterval = timeDelayFromNow;
    }
    const int32_t id =
        platform::LocalNotificationService::Instance().SendNotification(notification, _androidChannelId);
    return std::to_string(id);
}

void VornLocalNotificationController::CancelNotification(const std::string& notificationId) {
    if (!_isInitialized) {
        return;
    }
    // Text that does not parse is ignored silently, and the service is not called.
    if (const std::optional<int32_t> id = ParseNotificationId(notificationId)) {
        platform::LocalNotificationService::Instance().CancelNotification(*id);
    }
}

void VornLocalNotificationController::CancelAllNotifications() {
    if (_isInitialized) {
        platform::LocalNotificationService::Instance().CancelAllNotifications();
    }
}

} // namespace Assets::Plugins::Vorn::VornLocalNotification
