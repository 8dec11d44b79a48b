#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class TimeController;
class NetworkController;

// The daily limit of the economy, switched off in this game: always available, never reached, and
// its finish event never comes. The menu's daily-limit bar reads it.
class DailyLimitController : public engine::Component {
public:
    static constexpr int kDailyLimit = 100000000;

    engine::Event<> OnDailyLimitFinish;

    bool IsDailyLimitAvailable() const { return true; }
    int64_t GetRemainingTimestampToDailyLimitFinish() const { return 1; }
    bool IsDailyLimitPassed() const { return false; }
    bool IsDailyLimitFinished() {
        _isDailyLimitFinishActionInvoked = false;
        return false;
    }
    void ResetCollectCoinVariablesIfNecessary() {}
    int GetDailyLimit() const { return kDailyLimit; }

protected:
    void Start() override;

private:
    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<NetworkController> _networkController;
    bool _isDailyLimitFinishActionInvoked = false;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "DailyLimitController"};
};

} // namespace Assets::Scripts
