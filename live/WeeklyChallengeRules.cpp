/*
 * Works out when a challenge week ends, which theme a moment belongs to and how collected items
 * spread over the ladder. Times are UTC seconds, and they are divided with rounding down, so
 * moments before the epoch still land in the right day and week. The one thing kept between calls
 * is the ladder, built once and handed out as const; filling objectives therefore needs the
 * caller's own copy.
 */
#include "live/WeeklyChallengeRules.h"

#include <algorithm>

namespace Assets::Scripts::WeeklyChallengeRules {

namespace {

using Reward = ::Assets::VornGames::Common::Scripts::WeeklyChallengeReward;
using RT = WeeklyChallengeRewardTypes;

// Built-in division rounds toward zero, which would merge the periods on both sides of 0. Here -1
// by 7 gives -1, and FloorMod gives 6. The divisor must not be 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

constexpr int64_t FloorMod(int64_t a, int64_t b) {
    return a - FloorDiv(a, b) * b;
}

std::vector<WeeklyChallengeObjective> BuildLadder() {
    struct Row {
        int required;
        RT type;
        int amount;
        int minutes;
    };
    // Each row sets either an amount or minutes and leaves the other 0.
    static constexpr Row kRows[] = {
        {3, RT::Gold, 100, 0},         {10, RT::Gold, 200, 0},        {30, RT::PowerUp1, 1, 0},
        {20, RT::PowerUp2, 1, 0},      {40, RT::ObjectiveX2, 0, 15},  {70, RT::Gold, 300, 0},
        {50, RT::PowerUp1, 1, 0},      {60, RT::PowerUp2, 1, 0},      {100, RT::ObjectiveX2, 0, 15},
        {140, RT::Gold, 400, 0},       {80, RT::PowerUp1, 1, 0},      {200, RT::PowerUp2, 2, 0},
        {80, RT::ObjectiveX2, 0, 30},  {150, RT::PowerUp2, 2, 0},     {120, RT::Gold, 1500, 0},
        {220, RT::Gold, 1000, 0},      {200, RT::PowerUp1, 2, 0},     {400, RT::PowerUp2, 2, 0},
        {250, RT::PowerUp1, 2, 0},     {400, RT::ObjectiveX2, 0, 30}, {500, RT::PowerUp2, 2, 0},
        {1200, RT::Gold, 2000, 0},     {250, RT::PowerUp1, 3, 0},     {400, RT::PowerUp2, 3, 0},
        {1000, RT::PowerUp1, 3, 0},    {600, RT::Gold, 3000, 0},      {3000, RT::Gold, 5000, 0},
        {300, RT::ObjectiveX2, 0, 30}, {1500, RT::Gold, 7500, 0},     {4000, RT::Gold, 10000, 0},
    };
    std::vector<WeeklyChallengeObjective> ladder;
    ladder.reserve(std::size(kRows));
    for (const Row& row : kRows)
        ladder.emplace_back(row.required, Reward{row.type, row.amount, row.minutes});
    return ladder;
}

} // namespace

std::chrono::sys_days GetNextWeekday(std::chrono::sys_days start, int dayOfWeek) {
    const int weekday = static_cast<int>(std::chrono::weekday{start}.c_encoding());
    // From a Thursday (4) to Friday (5) this adds 1 day, from a Saturday (6) it adds 6, and from a
    // Friday 0.
    return start + std::chrono::days{FloorMod(dayOfWeek - weekday + 7, 7)};
}

int64_t WeekFinishTimestamp(int64_t serverNow) {
    using namespace std::chrono;
    const sys_days day{days{FloorDiv(serverNow, 86400)}};
    const int64_t hour = FloorMod(serverNow, 86400) / 3600;
    const bool pastTheBoundary =
        static_cast<int>(weekday{day}.c_encoding()) == kFinishWeekday && hour >= kFinishHour;
    // Without this step a Friday at 11:00 would find that same Friday, a finish already reached.
    // Starting from Saturday gives the Friday seven days on.
    const sys_days start = pastTheBoundary ? day + days{1} : day;
    const sys_days finish = GetNextWeekday(start, kFinishWeekday);
    return static_cast<int64_t>(finish.time_since_epoch().count()) * 86400 + kFinishHour * 3600;
}

WeeklyChallengeTypes ThemeAt(int64_t utcNow) {
    const int64_t week = FloorDiv(utcNow - kThemeEpoch, kWeekSeconds);
    // The epoch itself is week 0 and theme 1; one second earlier is week -1, which wraps to theme
    // 10.
    return static_cast<WeeklyChallengeTypes>(FloorMod(week, kThemeCount) + 1);
}

const std::vector<WeeklyChallengeObjective>& ObjectiveLadder() {
    static const std::vector<WeeklyChallengeObjective> ladder = BuildLadder();
    return ladder;
}

bool FillObjectives(std::vector<WeeklyChallengeObjective>& objectives, int amount) {
    if (amount <= 0 || objectives.empty())
        return false;
    int rest = amount;
    for (WeeklyChallengeObjective& objective : objectives) {
        if (rest < 1)
            break;
        // The floor at 0 matters for an objective already above its requirement: a negative value
        // would lower its count and enlarge the rest.
        const int missing = std::max(0, objective.RequiredCollectAmount - objective.CollectAmount);
        const int taken = std::min(rest, missing);
        objective.CollectAmount += taken;
        rest -= taken;
    }
    return true;
}

} // namespace Assets::Scripts::WeeklyChallengeRules
