#pragma once

#include "platform/RecordFields.h"

namespace Assets::Scripts {

// The all-time best game score.
struct MinigameHighScores {
    int HighScore = 0;
    RECORD_FIELDS(HighScore)
    bool operator==(const MinigameHighScores&) const = default;
};

// The all-time best as the menu's score bar last showed it.
struct MinigamePreviousHighScores {
    int PreviousHighScore = 0;
    RECORD_FIELDS(PreviousHighScore)
    bool operator==(const MinigamePreviousHighScores&) const = default;
};

// The best score of the current tournament week.
struct WeeklyMinigameLeaderboardHighScores {
    int HighScore = 0;
    RECORD_FIELDS(HighScore)
    bool operator==(const WeeklyMinigameLeaderboardHighScores&) const = default;
};

} // namespace Assets::Scripts
