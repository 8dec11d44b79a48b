#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace platform {
class PreferenceStore;
}

namespace Assets::Scripts {

// Keeps three gift reminders pending, due 1, 3 and 7 days after the player last brought the game to
// the front (the 7-day one then weekly). The reminders of an earlier run are cancelled when it starts;
// a second after the game gains focus, each is cancelled by the id it was stored under and scheduled
// again. The ids live in the plain preferences under "Day<d>NotificationId".
class NotificationController : public engine::Component {
public:
    static constexpr double kScheduleDelaySeconds = 1.0;
    static constexpr const char* kSmallIcon = "ic_stat_onesignal_default";
    static constexpr const char* kLargeIcon = "ic_onesignal_large_icon_default";

    static std::string ReminderKey(int day);

    void UsePreferenceStore(platform::PreferenceStore& store) { _store = &store; }

    // Once per run, after the consent gates.
    void RegisterNotification();
    bool IsRegisterCompleted() const { return _registerCompleted; }
    void StartScheduleNotifications();
    void StopScheduleNotifications();

protected:
    void Start() override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine ScheduleNotifications();
    void SetReminder(int day);

    platform::PreferenceStore* _store = nullptr;
    bool _registerCompleted = false;
    engine::RoutineHandle _scheduleRoutine;
};

} // namespace Assets::Scripts
