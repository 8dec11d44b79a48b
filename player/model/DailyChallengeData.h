#pragma once

#include <chrono>
#include <vector>

#include "framework/models/DailyChallengeDayStatusTypes.h"
#include "platform/RecordFields.h"

namespace Assets::Scripts {

// One month of the daily-challenge calendar: a status per day and the four milestone claims.
struct DailyChallengeData {
    int Month = 0; // 1 to 12
    int Year = 0;
    bool IsFirstRewardClaimed = false;
    bool IsSecondRewardClaimed = false;
    bool IsThirdRewardClaimed = false;
    bool IsFourthRewardClaimed = false;
    std::vector<DailyChallengeDayStatusTypes> DayStatusArray; // index 0 is the 1st of the month

    // An empty record (no month); what a stored text is read into.
    DailyChallengeData() = default;
    // A fresh calendar of that month (pass the device's local date): every day Available.
    explicit DailyChallengeData(std::chrono::year_month month);

    RECORD_FIELDS(Month, Year, IsFirstRewardClaimed, IsSecondRewardClaimed, IsThirdRewardClaimed,
                  IsFourthRewardClaimed, DayStatusArray)
    bool operator==(const DailyChallengeData&) const = default;
};

} // namespace Assets::Scripts
