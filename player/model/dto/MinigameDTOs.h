/*
 * Carries scores to the server and the resulting best scores back. The all-time and weekly bests
 * are separate types with the same single field, so one cannot be assigned to the other by
 * mistake, and in JSON the enclosing member's name tells them apart. The general score exchange
 * names its game by gameId, while the per-game ones rely on their type.
 */
#pragma once

#include <string>

#include "platform/RecordFields.h"
#include "player/model/dto/CommonDTOs.h"

namespace Assets::Scripts::Model::DTO::Minigame {

struct MinigameHighScoresDTO {
    // Starts at 0, so a missing score and a real best of 0 look the same.
    int highScore = 0; // the all-time best
    RECORD_FIELDS(highScore)
    bool operator==(const MinigameHighScoresDTO&) const = default;
};

struct WeeklyMinigameLeaderboardHighScoresDTO {
    int highScore = 0; // this tournament week's best
    RECORD_FIELDS(highScore)
    bool operator==(const WeeklyMinigameLeaderboardHighScoresDTO&) const = default;
};

struct SetMinigameHighScoreRequestDTO : Common::BaseRequestDTO {
    std::string gameId;
    int score = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, gameId, score)
    bool operator==(const SetMinigameHighScoreRequestDTO&) const = default;
};

// Returns only the all-time best. The weekly best travels in the account data and in the weekly
// leaderboard info answer.
struct SetMinigameHighScoreResponseDTO : Common::BaseResponseDTO {
    MinigameHighScoresDTO minigameHighScores;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, minigameHighScores)
    bool operator==(const SetMinigameHighScoreResponseDTO&) const = default;
};

// High scores of the kit's other minigames; nothing sends them.
struct SetOstravelHighScoreRequestDTO : Common::BaseRequestDTO {
    // No gameId is needed, since the request type already stands for one game.
    int score = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, score)
    bool operator==(const SetOstravelHighScoreRequestDTO&) const = default;
};
struct SetMirabaneHighScoreRequestDTO : Common::BaseRequestDTO {
    int score = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, score)
    bool operator==(const SetMirabaneHighScoreRequestDTO&) const = default;
};
struct SetKellowinHighScoreRequestDTO : Common::BaseRequestDTO {
    int score = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, score)
    bool operator==(const SetKellowinHighScoreRequestDTO&) const = default;
};
// The result key contains the game's name, unlike the nested highScore of the general answer, so
// the three per-game answers cannot be read through one common field.
struct SetOstravelHighScoreResponseDTO : Common::BaseResponseDTO {
    int ostravelHighScore = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, ostravelHighScore)
    bool operator==(const SetOstravelHighScoreResponseDTO&) const = default;
};
struct SetMirabaneHighScoreResponseDTO : Common::BaseResponseDTO {
    int mirabaneHighScore = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, mirabaneHighScore)
    bool operator==(const SetMirabaneHighScoreResponseDTO&) const = default;
};
struct SetKellowinHighScoreResponseDTO : Common::BaseResponseDTO {
    int kellowinHighScore = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, kellowinHighScore)
    bool operator==(const SetKellowinHighScoreResponseDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Minigame
