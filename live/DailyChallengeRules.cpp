/*
 * Computes the month's calendar, chests, bar fill and daily target from the arguments alone, with
 * no stored state, so equal input gives equal output. A win count leads to a reward type and that
 * type to the chest's contents, while the bar uses the same four goals. The goal and box tables
 * are matched by index.
 */
#include "live/DailyChallengeRules.h"

#include <algorithm>
#include <cmath>

#include "framework/utils/CustomRandom.h"

namespace Assets::Scripts::DailyChallengeRules {

namespace {

using VornGames::Common::Scripts::DailyChallengeReward;
using VornGames::Common::Scripts::PowerUpReward;
using VornGames::Common::Scripts::PowerUpTypes;

// Where each goal's box starts and ends on the bar.
constexpr int kGoals[4] = {kFirstGoalWinCount, kSecondGoalWinCount, kThirdGoalWinCount, kFourthGoalWinCount};
// Entry k of both tables belongs to kGoals[k]. Boxes must stay in ascending order without
// overlapping, or the bar would run backwards between goals.
constexpr float kBoxStart[4] = {0.0f, 0.25f, 0.52f, 0.8f};
constexpr float kBoxEnd[4] = {0.15f, 0.4295f, 0.72f, 1.0f};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

int DaysInMonth(std::chrono::year_month month) {
    using namespace std::chrono;
    return static_cast<int>(static_cast<unsigned>((month / last).day()));
}

int CalendarOffset(std::chrono::year_month month) {
    using namespace std::chrono;
    const weekday first{sys_days{month / 1}};
    // chrono counts from Sunday = 0. Adding 6 modulo 7 moves Monday to 0 and Sunday to 6;
    // Wednesday, 3, becomes 9 % 7 = 2.
    return static_cast<int>((first.c_encoding() + 6) % 7);
}

std::array<int, kCalendarCellCount> CalendarDays(std::chrono::year_month month) {
    std::array<int, kCalendarCellCount> cells{};
    const int offset = CalendarOffset(month);
    const int days = DaysInMonth(month);
    // The widest case still fits: a 31-day month starting on Sunday has offset 6 and fills cells 6
    // to 36 of 42.
    for (int i = 0; i < kCalendarCellCount; ++i)
        cells[static_cast<std::size_t>(i)] = (i >= offset && i <= offset + days - 1) ? i - offset + 1 : 0;
    return cells;
}

DailyChallengeRewardTypes RewardTypeForWinCount(int winCount) {
    switch (winCount) {
    case kFirstGoalWinCount:
        return DailyChallengeRewardTypes::FirstReward;
    case kSecondGoalWinCount:
        return DailyChallengeRewardTypes::SecondReward;
    case kThirdGoalWinCount:
        return DailyChallengeRewardTypes::ThirdReward;
    case kFourthGoalWinCount:
        return DailyChallengeRewardTypes::FourthReward;
    default:
        return DailyChallengeRewardTypes::None;
    }
}

DailyChallengeReward RewardOf(DailyChallengeRewardTypes type) {
    const auto hammers = [](int n) { return PowerUpReward{PowerUpTypes::Type1, n}; };
    const auto swaps = [](int n) { return PowerUpReward{PowerUpTypes::Type2, n}; };
    switch (type) {
    case DailyChallengeRewardTypes::FirstReward:
        return {type, 50, {hammers(1)}};
    case DailyChallengeRewardTypes::SecondReward:
        return {type, 200, {hammers(1), swaps(1)}};
    case DailyChallengeRewardTypes::ThirdReward:
        return {type, 400, {hammers(2), swaps(2)}};
    case DailyChallengeRewardTypes::FourthReward:
        return {type, 1000, {hammers(3), swaps(3)}};
    case DailyChallengeRewardTypes::None:
        break;
    }
    return {};
}

float ProgressFill(int winCount) {
    for (int k = 0; k < 4; ++k) {
        if (winCount == kGoals[k])
            return kBoxEnd[k];
    }
    // Clamping keeps a negative count at an empty bar.
    if (winCount < kGoals[0])
        return kGoals[0] == 0 ? 0.0f : kBoxEnd[0] * Clamp01(static_cast<float>(winCount) / kGoals[0]);
    for (int k = 0; k < 3; ++k) {
        if (winCount > kGoals[k] && winCount < kGoals[k + 1]) {
            // The span stops one win short of the next goal, so that last count already reaches
            // the next box's start. Between 3 and 10 the span is 6: 6 wins give t = 0.5 and a fill
            // of 0.47475, and 9 wins give 0.52.
            const int span = (kGoals[k + 1] - 1) - kGoals[k];
            const float t = span == 0 ? 0.0f : Clamp01(static_cast<float>(winCount - kGoals[k]) / span);
            return kBoxEnd[k] + t * (kBoxStart[k + 1] - kBoxEnd[k]);
        }
    }
    // Only counts above the last goal get here, and the bar stays full.
    return 1.0f;
}

int TargetScoreOfDay(int64_t dayNumber) {
    VornGames::Common::Scripts::CustomRandom random(dayNumber);
    // The first value is thrown away. Dropping this call would shift the sequence and change the
    // targets.
    random.Next();
    const int drawn = random.NextRange(1000, 2000);
    // Rounds to whole hundreds. Under the default rounding mode halves go to the even hundred:
    // 1250 becomes 1200 and 1350 becomes 1400.
    return static_cast<int>(std::nearbyint(drawn / 100.0)) * 100;
}

} // namespace Assets::Scripts::DailyChallengeRules
