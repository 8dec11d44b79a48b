/*
 * Keeps local notifications in memory and fires them lazily: no timer runs, so the calls that
 * send, cancel or read schedules and firings first run FireDue, which compares the schedule with
 * the clock in _now. A due entry goes into the _firings log and its id into _shown; a one-shot
 * then leaves _scheduled, while a repeating one moves to its next time. Because this catch-up
 * comes first, a cancel cannot undo a firing whose time had already come.
 */
#include "platform/LocalNotificationService.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Runtime.h"
#include "engine/TimeSource.h"

namespace platform {

namespace {
// The device's local time from the running engine's clock (the device clock when none runs).
LocalNotificationService::TimePoint DefaultNow() {
    std::int64_t localMilliseconds = 0;
    if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull()) {
        localMilliseconds = runtime->GetTime().LocalNowMilliseconds();
    } else {
        const engine::SystemTimeSource device;
        // The offset is in seconds and is widened before scaling: 3600 (one hour ahead) adds
        // 3,600,000 ms.
        localMilliseconds = device.UtcNowMilliseconds() + std::int64_t{device.UtcOffsetSeconds()} * 1000;
    }
    return LocalNotificationService::TimePoint(std::chrono::milliseconds(localMilliseconds));
}
} // namespace

LocalNotificationService::LocalNotificationService() : _now(DefaultNow) {}

LocalNotificationService& LocalNotificationService::Instance() {
    static LocalNotificationService service;
    return service;
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto existing = std::find_if(_channels.begin(), _channels.end(),
                                 [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    if (existing != _channels.end()) {
        *existing = channel;
    } else {
        _channels.push_back(channel);
    }
}

int32_t LocalNotificationService::SendNotification(const LocalNotification& notification,
                                                   const std::string& channelId) {
    const bool known = std::any_of(_channels.begin(), _channels.end(),
                                   [&](const NotificationChannel& c) { return c.Id == channelId; });
    if (!known) {
        throw std::invalid_argument("notification channel not registered: " + channelId);
    }
    // A FireTime already past is accepted; it fires at the next FireDue, not in this call.
    FireDue();
    const int32_t id = _nextId++;
    _scheduled.push_back({id, channelId, notification, notification.FireTime});
    return id;
}

void LocalNotificationService::CancelNotification(int32_t id) {
    FireDue();
    // Logged even for an id that is unknown or already cancelled.
    _cancelledIds.push_back(id);
    std::erase_if(_scheduled, [id](const Scheduled& s) { return s.Id == id; });
    std::erase(_shown, id);
}

void LocalNotificationService::CancelAllNotifications() {
    FireDue();
    ++_cancelAllCount;
    _scheduled.clear();
    _shown.clear();
}

const std::vector<LocalNotificationService::Scheduled>& LocalNotificationService::GetScheduled() {
    FireDue();
    return _scheduled;
}

const std::vector<int32_t>& LocalNotificationService::GetShown() {
    FireDue();
    return _shown;
}

const std::vector<LocalNotificationService::Firing>& LocalNotificationService::GetFirings() {
    FireDue();
    return _firings;
}

void LocalNotificationService::SetTimeSource(std::function<TimePoint()> now) {
    // An empty function selects the default clock, so FireDue can call _now without a check.
    _now = now ? std::move(now) : std::function<TimePoint()>(DefaultNow);
}

void LocalNotificationService::Reset() {
    _now = DefaultNow;
    _channels.clear();
    _scheduled.clear();
    _shown.clear();
    _firings.clear();
    _cancelledIds.clear();
    _cancelAllCount = 0;
    _nextId = 1;
}

void LocalNotificationService::FireDue() {
    if (_scheduled.empty()) {
        return; // asked every frame: the clock is read only when something could come due
    }
    const TimePoint now = _now();
    // Marks where this pass starts, so the sort below leaves earlier firings alone.
    const std::size_t firstNew = _firings.size();
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        const auto& interval = it->Notification.RepeatInterval;
        // A zero or negative interval counts as a one-shot; the catch-up loop would not end with
        // it.
        const bool repeats = interval.has_value() && *interval > LocalNotification::Duration::zero();
        // Catches up on missed repeats: with next 100, interval 10 and now 125 it logs 100, 110
        // and 120 and leaves 130.
        while (it->NextFireTime <= now) {
            _firings.push_back({it->Id, it->NextFireTime});
            if (std::find(_shown.begin(), _shown.end(), it->Id) == _shown.end()) {
                _shown.push_back(it->Id);
            }
            if (!repeats) {
                break;
            }
            it->NextFireTime += *interval;
        }
        // The loop broke without advancing a one-shot, so a time still at or before now means it
        // has fired.
        if (!repeats && it->NextFireTime <= now) {
            it = _scheduled.erase(it);
        } else {
            ++it;
        }
    }
    // Several notifications may have come due at once; keep the log in the order they fired.
    std::stable_sort(_firings.begin() + static_cast<std::ptrdiff_t>(firstNew), _firings.end(),
                     [](const Firing& a, const Firing& b) { return a.Time < b.Time; });
}

} // namespace platform
