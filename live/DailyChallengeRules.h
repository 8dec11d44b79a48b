#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "framework/models/DailyChallengeRewardTypes.h"
#include "framework/models/RewardModels.h"

// The daily challenge's month as plain rules: the calendar grid of a month, the milestone chests and
// what they hold, the fill of the month's win bar and the target score of a day's game.
namespace Assets::Scripts::DailyChallengeRules {

inline constexpr int kFirstGoalWinCount = 1;
inline constexpr int kSecondGoalWinCount = 3;
inline constexpr int kThirdGoalWinCount = 10;
inline constexpr int kFourthGoalWinCount = 24;

// Six weeks of seven cells, Monday first: enough for every month.
inline constexpr int kCalendarCellCount = 42;

int DaysInMonth(std::chrono::year_month month);
// The cell of the month's 1st: Monday 0 to Sunday 6.
int CalendarOffset(std::chrono::year_month month);
// The day shown in each cell, 0 for a cell outside the month.
std::array<int, kCalendarCellCount> CalendarDays(std::chrono::year_month month);

// The chest a month's win count opens: exactly 1, 3, 10 or 24 wins; None for any other count.
DailyChallengeRewardTypes RewardTypeForWinCount(int winCount);
// What that chest holds: gold, then the power-ups in the order the screens show them; none for None.
VornGames::Common::Scripts::DailyChallengeReward RewardOf(DailyChallengeRewardTypes type);

// The share of the month's win bar filled at `winCount` wins: each goal ends its box, and the wins
// between two goals walk from one box's end to the next box's start.
float ProgressFill(int winCount);

// The score a daily game must reach, drawn from the day number (local seconds / 86400) of the game's
// start: 1000 to 2000 in steps of 100.
int TargetScoreOfDay(int64_t dayNumber);

} // namespace Assets::Scripts::DailyChallengeRules
