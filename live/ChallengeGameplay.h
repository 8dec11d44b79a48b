#pragma once

#include <cstdint>
#include <optional>

#include "engine/render/Sprite.h"

// What a game asks of the two challenges, in one place for the gameplay scene: the weekly objective
// blocks (whether they drop, what they show, what each counts), the week's check at the game's start,
// saves and end, the hand-over of a game's objectives, and the daily game's target and won day.
namespace Assets::Scripts::ChallengeGameplay {

// Objective blocks drop while the week is online and has objectives left to collect.
bool IsWeeklyObjectiveSpawnAvailable();
bool IsWeeklyChallengeOnline();
bool IsWeeklyChallengeCollectObjectiveAvailable();
int GetWeeklyChallengeType();
std::optional<engine::Sprite> GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite();
// The game that unlocked the challenge: the next board shows an objective block at once.
bool IsWeeklyChallengeAfterUnlockLevel();
void SetIsWeeklyChallengeAfterUnlockLevel(bool value);
// One collected objective block: 2 while the weekly double bonus runs, else 1.
int ObjectiveBlockValue();
// Notices an ended week and starts the next one when it may.
void CheckWeek();
// After the best was written: when the best before it was below the unlock score and the challenge
// is unlocked now, this game unlocked it, and the next board shows an objective block at once.
void NoteUnlockingGame(int bestBefore);
// A completed game: its objectives go to the week's ladder, and the menu is told the amount before
// and the game's count; then the unlock is noted as above.
void HandOverGame(int collectedObjectives, int bestBefore);

// The daily game's target of a game started at `levelStartLocalSeconds` (device local seconds).
int DailyTargetScore(int64_t levelStartLocalSeconds);
// True when the game was started on an earlier local day than today.
bool IsDailyGameOutdated(int64_t levelStartLocalSeconds);
// A won daily game: today becomes Completed when it is still open, and the menu animates the win bar;
// the month's 1st, 3rd, 10th and 24th win are reported. Answers whether the day changed.
bool HandBackDailyWin();

} // namespace Assets::Scripts::ChallengeGameplay
