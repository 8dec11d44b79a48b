#pragma once

#include <cstdint>

#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// The game-level part of a saved game in progress; a game's own progress record derives from it and
// adds its board, so its JSON starts with these keys in this order. Built with all twelve values in order.
struct BaseGameplayProgress {
    int64_t ProgressSaveTimestamp = 0; // Unix second of the save
    int64_t LevelStartTimestamp = 0;   // Unix second the game started
    int AllTimeScore = 0;
    int WeeklyScore = 0;
    int StageRewardProgressCollectedScore = 0;
    int ReviveTier = 0;
    int ScoreRewardProgressTier = 0;
    int StageRewardProgressTier = 0;
    int WeeklyChallengeObjectiveCollectAmount = 0;
    float PlayTimeInSeconds = 0.0f;
    bool IsReviveUsed = false;
    bool IsReviveWithEndGameOfferUsed = false;
    RECORD_FIELDS(ProgressSaveTimestamp, LevelStartTimestamp, AllTimeScore, WeeklyScore,
                  StageRewardProgressCollectedScore, ReviveTier, ScoreRewardProgressTier,
                  StageRewardProgressTier, WeeklyChallengeObjectiveCollectAmount, PlayTimeInSeconds,
                  IsReviveUsed, IsReviveWithEndGameOfferUsed)
    bool operator==(const BaseGameplayProgress&) const = default;
};

} // namespace Assets::VornGames::Common::Scripts
