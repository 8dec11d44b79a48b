/*
 * Holds a plain snapshot of the values that a running game needs to be continued later.
 * BaseGameplaySceneController fills one in BuildBaseProgress and copies it back into its own state
 * in FireStartPreviousGameplay. A default-built record has zeros and false flags throughout.
 */
#pragma once

#include <cstdint>

#include "platform/RecordFields.h"

namespace Assets::VornGames::Game::Scripts {

// The game-level values of a game in progress: scores, reward-progress tiers, revive state and play
// time. `ProgressSaveTimestamp` is written for the record's readers and never read back.
struct BaseGameplayProgress {
    int32_t ProgressSaveTimestamp = 0;
    int32_t LevelStartTimestamp = 0;
    int32_t AllTimeScore = 0;
    int32_t WeeklyScore = 0;
    int32_t StageRewardProgressCollectedScore = 0;
    int32_t ReviveTier = 0;
    // Zero or less is accepted on reading: FireStartPreviousGameplay raises it to 1, the tier a
    // new game starts with, and does the same for StageRewardProgressTier.
    int32_t ScoreRewardProgressTier = 0;
    int32_t StageRewardProgressTier = 0;
    int32_t WeeklyChallengeObjectiveCollectAmount = 0;
    float PlayTimeInSeconds = 0.0f;
    bool IsReviveUsed = false;
    bool IsReviveWithEndGameOfferUsed = false;

    BaseGameplayProgress() = default;
    // Arguments are matched by position only. The first nine are all int32_t, so two swapped ones
    // would compile and silently mix up scores and tiers; keep callers in this order.
    BaseGameplayProgress(int32_t progressSaveTimestamp, int32_t levelStartTimestamp, int32_t allTimeScore,
                         int32_t weeklyScore, int32_t stageRewardProgressCollectedScore, int32_t reviveTier,
                         int32_t scoreRewardProgressTier, int32_t stageRewardProgressTier,
                         int32_t weeklyChallengeObjectiveCollectAmount, float playTimeInSeconds,
                         bool isReviveUsed, bool isReviveWithEndGameOfferUsed)
        : ProgressSaveTimestamp(progressSaveTimestamp), LevelStartTimestamp(levelStartTimestamp),
          AllTimeScore(allTimeScore), WeeklyScore(weeklyScore),
          StageRewardProgressCollectedScore(stageRewardProgressCollectedScore), ReviveTier(reviveTier),
          ScoreRewardProgressTier(scoreRewardProgressTier), StageRewardProgressTier(stageRewardProgressTier),
          WeeklyChallengeObjectiveCollectAmount(weeklyChallengeObjectiveCollectAmount),
          PlayTimeInSeconds(playTimeInSeconds), IsReviveUsed(isReviveUsed),
          IsReviveWithEndGameOfferUsed(isReviveWithEndGameOfferUsed) {}

    // Names the same members as the struct, in declaration order. A new member has to be added
    // here, to the constructor and to BuildBaseProgress.
    RECORD_FIELDS(ProgressSaveTimestamp, LevelStartTimestamp, AllTimeScore, WeeklyScore,
                  StageRewardProgressCollectedScore, ReviveTier, ScoreRewardProgressTier,
                  StageRewardProgressTier, WeeklyChallengeObjectiveCollectAmount, PlayTimeInSeconds,
                  IsReviveUsed, IsReviveWithEndGameOfferUsed)
};

} // namespace Assets::VornGames::Game::Scripts
