/*
 * Sizes the calendar by the month's real length, leap years included: February 2024 gets 29
 * entries, February 2023 gets 28.
 */
#include "player/model/DailyChallengeData.h"

namespace Assets::Scripts {

DailyChallengeData::DailyChallengeData(std::chrono::year_month month)
    : Month(static_cast<int>(static_cast<unsigned>(month.month()))), Year(static_cast<int>(month.year())) {
    const std::chrono::year_month_day_last last{month.year(), std::chrono::month_day_last{month.month()}};
    DayStatusArray.assign(static_cast<unsigned>(last.day()), DailyChallengeDayStatusTypes::Available);
}

} // namespace Assets::Scripts
