#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "live/DailyReset.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class TimeController;
class ConfigController;

// One revive with a rewarded advertisement per server-local day. The revive offer asks for the finish
// test each time it is prepared, which keeps the daily reset going.
class DailyReviveWithAdController : public engine::Component {
public:
    static constexpr int kUsesPerDay = 1;

    engine::Event<> OnDailyReviveWithAdFinish;

    bool IsDailyReviveWithAdAvailable() const;
    int64_t GetRemainingTimestampToDailyReviveWithAdFinish() const;
    bool IsDailyReviveWithAdFinished();
    // A day whose reset is due starts again: no use, the next reset at the next day's start.
    void ResetDailyReviveWithAdVariablesIfNecessary();
    int GetDailyReviveWithAdRemainingUsageCount() const;

protected:
    void Start() override;

private:
    int64_t Now() const;

    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<ConfigController> _configController;
    DailyFinishLatch _dailyReviveWithAdFinish;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "DailyReviveWithAdController"};
};

} // namespace Assets::Scripts
