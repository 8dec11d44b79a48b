/*
 * Moves leaderboard data from the server to the client in three exchanges: both current boards of
 * a game, the final board of a given week, and the player's own tournament state. A board wraps a
 * vector of rows, and the weekly kind adds the week's id and end time. Two types named
 * WeeklyMinigameLeaderboardDataDTO meet here: the unqualified name means the row in this
 * namespace, and the Account one must be qualified.
 */
#pragma once

// Minigame leaderboards (all-time and weekly), the tournament week's info and its final board.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RecordFields.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/CommonDTOs.h"
#include "player/model/dto/MinigameDTOs.h"
#include "player/model/dto/RewardDTOs.h"

namespace Assets::Scripts::Model::DTO::Leaderboard {

// One row of an all-time board. userId is the backend user id; countryCode and petJson are carried
// but not read.
struct AllTimeMinigameLeaderboardDataDTO {
    std::string userId;
    std::string nickname;
    std::string countryCode;
    std::string petJson;
    int rank = 0;
    int score = 0;
    RECORD_FIELDS(userId, nickname, countryCode, petJson, rank, score)
    bool operator==(const AllTimeMinigameLeaderboardDataDTO&) const = default;
};

// The order of the rows counts in ==. Each row also carries its own rank, and nothing here ties
// that rank to the row's position in the vector.
struct AllTimeMinigameLeaderboardDTO {
    std::string gameId;
    std::string leaderboardType;
    std::vector<AllTimeMinigameLeaderboardDataDTO> leaderboardDataArr;
    RECORD_FIELDS(gameId, leaderboardType, leaderboardDataArr)
    bool operator==(const AllTimeMinigameLeaderboardDTO&) const = default;
};

// One row of a weekly board. (The player's own tournament week is Account::WeeklyMinigameLeaderboardDataDTO.)
struct WeeklyMinigameLeaderboardDataDTO {
    std::string userId;
    // Repeated in each row as well as on the enclosing board; this record does not check that the
    // two agree.
    std::string leaderboardBaseId;
    std::string nickname;
    std::string countryCode;
    std::string petJson;
    int rank = 0;
    int score = 0;
    RECORD_FIELDS(userId, leaderboardBaseId, nickname, countryCode, petJson, rank, score)
    bool operator==(const WeeklyMinigameLeaderboardDataDTO&) const = default;
};

struct WeeklyMinigameLeaderboardDTO {
    std::string gameId;
    std::string leaderboardType;
    std::string leaderboardBaseId; // identifies the week
    int64_t endTimestamp = 0;
    // Unqualified on purpose of lookup: inside this namespace the name resolves to the board row
    // above, not to the Account type with an id and an end time.
    std::vector<WeeklyMinigameLeaderboardDataDTO> weeklyMinigameLeaderboardDataArr;
    RECORD_FIELDS(gameId, leaderboardType, leaderboardBaseId, endTimestamp, weeklyMinigameLeaderboardDataArr)
    bool operator==(const WeeklyMinigameLeaderboardDTO&) const = default;
};

struct GetMinigameLeaderboardsRequestDTO : Common::BaseRequestDTO {
    std::string gameId;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, gameId)
    bool operator==(const GetMinigameLeaderboardsRequestDTO&) const = default;
};

// One request by gameId brings back both boards, so the all-time and weekly views come from the
// same answer.
struct GetMinigameLeaderboardsResponseDTO : Common::BaseResponseDTO {
    AllTimeMinigameLeaderboardDTO leaderboard;
    WeeklyMinigameLeaderboardDTO weeklyMinigameLeaderboard;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, leaderboard, weeklyMinigameLeaderboard)
    bool operator==(const GetMinigameLeaderboardsResponseDTO&) const = default;
};

struct GetWeeklyMinigameWinningLeaderboardRequestDTO : Common::BaseRequestDTO {
    std::string gameId;
    // Selects the week, and corresponds to leaderboardBaseId on the returned board although the
    // key is longer.
    std::string weeklyMinigameLeaderboardBaseId;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, gameId, weeklyMinigameLeaderboardBaseId)
    bool operator==(const GetWeeklyMinigameWinningLeaderboardRequestDTO&) const = default;
};

struct GetWeeklyMinigameWinningLeaderboardResponseDTO : Common::BaseResponseDTO {
    WeeklyMinigameLeaderboardDTO weeklyMinigameLeaderboard; // the final board of that week
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, weeklyMinigameLeaderboard)
    bool operator==(const GetWeeklyMinigameWinningLeaderboardResponseDTO&) const = default;
};

struct GetWeeklyMinigameLeaderboardInfoRequestDTO : Common::BaseRequestDTO {};

// The last three members have the same names and types as those in AccountDataDTO, so this answer
// can renew the tournament part of the account without another login. The coin fields are separate
// ints, not a CoinDataDTO.
struct GetWeeklyMinigameLeaderboardInfoResponseDTO : Common::BaseResponseDTO {
    int coinAmount = 0;
    int collectedCoinAmount = 0;
    int64_t collectCoinNextResetTimestamp = 0;
    Minigame::WeeklyMinigameLeaderboardHighScoresDTO weeklyMinigameLeaderboardHighScores;
    Account::WeeklyMinigameLeaderboardDataDTO weeklyMinigameLeaderboardData;
    std::vector<Reward::WeeklyMinigameLeaderboardRewardDTO> weeklyMinigameLeaderboardRewards;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, coinAmount, collectedCoinAmount,
                            collectCoinNextResetTimestamp, weeklyMinigameLeaderboardHighScores,
                            weeklyMinigameLeaderboardData, weeklyMinigameLeaderboardRewards)
    bool operator==(const GetWeeklyMinigameLeaderboardInfoResponseDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Leaderboard
