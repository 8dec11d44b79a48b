#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/time/TimeController.h"

namespace Assets::Scripts {

// The day arithmetic of the daily allowances, on server-local seconds (server-corrected time in the
// device's time zone): a day starts at its day number x 86400, and an allowance resets at the start
// of the day after now.
struct DailyReset {
    static int64_t NextResetAfter(int64_t now) {
        return TimeController::FindTimestampInSecondsFromDayTick(
            TimeController::FindDayTickFromTimestampInSeconds(now) + 1);
    }
    static int64_t Remaining(int64_t nextReset, int64_t now) { return std::max<int64_t>(0, nextReset - now); }
};

// The finish test that the daily allowances share: it answers whether the day had ended when the test
// began, and the first test that finds it ended resets the allowance and then raises the finish event;
// later tests in the same ended day do neither, and a test that finds time left re-arms it.
class DailyFinishLatch {
public:
    void Clear() { _isFinishActionInvoked = false; }

    template <class Reset, class Raise> bool Test(int64_t remaining, Reset&& reset, Raise&& raise) {
        if (remaining > 0) {
            _isFinishActionInvoked = false;
            return false;
        }
        if (!_isFinishActionInvoked) {
            _isFinishActionInvoked = true;
            reset();
            raise();
        }
        return true;
    }

private:
    bool _isFinishActionInvoked = false;
};

} // namespace Assets::Scripts
