#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "framework/models/WeeklyChallengeTypes.h"
#include "player/model/WeeklyChallengeData.h"

// The weekly challenge's calendar and ladder as plain rules: when a week started at a given moment
// ends, which theme a moment falls in, how collected items fill the ladder and how the double bonus
// extends. The controller applies them to the player record.
namespace Assets::Scripts::WeeklyChallengeRules {

// A week lasts until Friday 11:00 UTC.
inline constexpr int64_t kWeekSeconds = 604800;
inline constexpr int kFinishWeekday = 5; // Friday, with Sunday 0
inline constexpr int kFinishHour = 11;
// 1970-03-13 11:00 UTC, a Friday: the first theme's first week starts here.
inline constexpr int64_t kThemeEpoch = 71 * 86400 + 11 * 3600;
inline constexpr int kThemeCount = 10;

// The date `dayOfWeek` (Sunday 0 .. Saturday 6) falls on, counting from `start` itself.
std::chrono::sys_days GetNextWeekday(std::chrono::sys_days start, int dayOfWeek);

// The end (UTC seconds) of the week that is running at `serverNow` (UTC seconds): the first Friday
// 11:00 after it; a moment on a Friday at 11:00 or later belongs to the following week.
int64_t WeekFinishTimestamp(int64_t serverNow);

// The theme of the week the device clock's `utcNow` falls in: 1 to 10 in turn, changing every Friday
// at 11:00, for any clock, also one before the first theme's week.
WeeklyChallengeTypes ThemeAt(int64_t utcNow);

// True when a week ending `remaining` seconds from now is running: it has time left and ends within
// seven days.
constexpr bool IsRunning(int64_t remaining) {
    return remaining > 0 && remaining < kWeekSeconds + 1;
}

// The ladder every theme shares: 30 objectives, each with its own amount to collect and its reward.
const std::vector<WeeklyChallengeObjective>& ObjectiveLadder();

// Tops the objectives up in order with `amount` items, each to its requirement and no further;
// whatever is left after the last is dropped. Answers whether anything was taken.
bool FillObjectives(std::vector<WeeklyChallengeObjective>& objectives, int amount);

// The double bonus's new end: `minutes` more from the later of now and the running bonus's end.
constexpr int64_t ExtendDoubleBonus(int64_t serverNow, int64_t storedFinish, int minutes) {
    return (serverNow > storedFinish ? serverNow : storedFinish) + static_cast<int64_t>(minutes) * 60;
}

} // namespace Assets::Scripts::WeeklyChallengeRules
