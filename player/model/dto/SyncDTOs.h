/*
 * A request wraps a vector of items and its answer wraps a vector of item results. Item and result
 * both carry the sync type, request id and timestamp, so a result can be paired with its item by
 * id instead of by position. A gold item gets one result, while a level end gets five, because one
 * finished game touches the balance, two kinds of high score, prizes and power-ups. The gold
 * result type is shared by both paths.
 */
#pragma once

// Batches of queued gold transactions and game ends, and the server's per-item results.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RecordFields.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/CommonDTOs.h"
#include "player/model/dto/MinigameDTOs.h"
#include "player/model/dto/PowerUpDTOs.h"
#include "player/model/dto/RewardDTOs.h"
#include "player/model/sync/ServerSyncTypes.h"

namespace Assets::Scripts::Model::DTO::Sync {

// The amount and its direction are separate fields, so goldAmount can't be read without
// goldTransactionType.
struct SyncGoldTransactionItemRequestDTO {
    // Starts as 0, which is none of the enumerators (10, 12 and 20), so a default item has no
    // valid kind until this is set.
    ServerSyncTypes serverSyncType{};
    std::string requestId;
    int64_t requestTimestamp = 0;
    // Sent as 10 for Earn and 20 for Consume. The default 0 is neither.
    CoinTransactionTypes goldTransactionType{};
    int goldAmount = 0;
    RECORD_FIELDS(serverSyncType, requestId, requestTimestamp, goldTransactionType, goldAmount)
    bool operator==(const SyncGoldTransactionItemRequestDTO&) const = default;
};

struct SyncGoldTransactionItemListRequestDTO : Common::BaseRequestDTO {
    std::vector<SyncGoldTransactionItemRequestDTO> syncGoldTransactionItemList;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, syncGoldTransactionItemList)
    bool operator==(const SyncGoldTransactionItemListRequestDTO&) const = default;
};

struct SyncGoldTransactionResponseDTO : Common::BaseBatchResponseDTO {
    // A total, not a change: if the balance was 100 and the item earned 20, this is 120. It
    // replaces a local balance and must not be added to it.
    int goldAmount = 0; // the server's balance after the item
    RECORD_FIELDS_WITH_BASE(Common::BaseBatchResponseDTO, goldAmount)
    bool operator==(const SyncGoldTransactionResponseDTO&) const = default;
};

// The first three fields mirror those of the request item, and the outcome is nested below them
// with its own base fields.
struct SyncGoldTransactionItemResponseDTO {
    ServerSyncTypes serverSyncType{};
    std::string requestId;
    int64_t requestTimestamp = 0;
    SyncGoldTransactionResponseDTO goldTransactionResponse;
    RECORD_FIELDS(serverSyncType, requestId, requestTimestamp, goldTransactionResponse)
    bool operator==(const SyncGoldTransactionItemResponseDTO&) const = default;
};

// Base fields exist on two levels: here for the batch as a whole, and again inside each item's
// goldTransactionResponse.
struct SyncGoldTransactionItemListResponseDTO : Common::BaseResponseDTO {
    std::vector<SyncGoldTransactionItemResponseDTO> goldTransactionItemResponseList;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, goldTransactionItemResponseList)
    bool operator==(const SyncGoldTransactionItemListResponseDTO&) const = default;
};

// One finished game in a single item, so its currency, scores, claimed prizes and power-up changes
// travel together under one requestId.
struct SyncLevelEndItemRequestDTO {
    ServerSyncTypes serverSyncType{};
    std::string requestId;
    std::string gameId;
    int64_t requestTimestamp = 0;
    // The only currency amount in this item. The answer reports currency as a gold balance in
    // goldTransactionResponse.
    int crystalAmount = 0;
    int score = 0;
    // Separate from score because the answer treats them apart, with one result for the game's
    // high scores and another for the weekly leaderboard.
    int weeklyScore = 0;
    std::vector<std::string> claimWeeklyMinigameLeaderboardRewardIdList;
    // Entries here are changes of amount, whereas the powerUps list in the answer holds the
    // resulting amounts. The element type is the same, so only the field tells them apart.
    std::vector<PowerUp::PowerUpDataDTO> changePowerUpsAmountsList;
    RECORD_FIELDS(serverSyncType, requestId, gameId, requestTimestamp, crystalAmount, score, weeklyScore,
                  claimWeeklyMinigameLeaderboardRewardIdList, changePowerUpsAmountsList)
    bool operator==(const SyncLevelEndItemRequestDTO&) const = default;
};

struct SyncLevelEndItemListRequestDTO : Common::BaseRequestDTO {
    std::vector<SyncLevelEndItemRequestDTO> syncLevelEndItemList;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, syncLevelEndItemList)
    bool operator==(const SyncLevelEndItemListRequestDTO&) const = default;
};

struct SyncSetMinigameHighScoreResponseDTO : Common::BaseBatchResponseDTO {
    Minigame::MinigameHighScoresDTO minigameHighScores;
    RECORD_FIELDS_WITH_BASE(Common::BaseBatchResponseDTO, minigameHighScores)
    bool operator==(const SyncSetMinigameHighScoreResponseDTO&) const = default;
};

// Brings the weekly scores, the leaderboard data and the prizes in one result, so the three can be
// taken over together.
struct SyncSetWeeklyMinigameLeaderboardHighScoreResponseDTO : Common::BaseBatchResponseDTO {
    Minigame::WeeklyMinigameLeaderboardHighScoresDTO weeklyMinigameLeaderboardHighScores;
    Account::WeeklyMinigameLeaderboardDataDTO weeklyMinigameLeaderboardData;
    std::vector<Reward::WeeklyMinigameLeaderboardRewardDTO> weeklyMinigameLeaderboardRewards;
    RECORD_FIELDS_WITH_BASE(Common::BaseBatchResponseDTO, weeklyMinigameLeaderboardHighScores,
                            weeklyMinigameLeaderboardData, weeklyMinigameLeaderboardRewards)
    bool operator==(const SyncSetWeeklyMinigameLeaderboardHighScoreResponseDTO&) const = default;
};

// Built on BaseSyncResponseDTO, like the power-up result below, whereas the gold and score results
// use BaseBatchResponseDTO. Code that reads base fields can't treat all five parts as one type.
struct SyncClaimWeeklyMinigameLeaderboardRewardResponseDTO : Common::BaseSyncResponseDTO {
    std::vector<Reward::WeeklyMinigameLeaderboardRewardDTO> weeklyMinigameLeaderboardRewards;
    RECORD_FIELDS_WITH_BASE(Common::BaseSyncResponseDTO, weeklyMinigameLeaderboardRewards)
    bool operator==(const SyncClaimWeeklyMinigameLeaderboardRewardResponseDTO&) const = default;
};

struct SyncChangePowerUpsAmountsResponseDTO : Common::BaseSyncResponseDTO {
    std::vector<PowerUp::PowerUpDataDTO> powerUps; // the server's amounts
    RECORD_FIELDS_WITH_BASE(Common::BaseSyncResponseDTO, powerUps)
    bool operator==(const SyncChangePowerUpsAmountsResponseDTO&) const = default;
};

// Each of the five parts has its own set of base fields, so the outcome of one part says nothing
// about the others.
struct SyncLevelEndItemResponseDTO {
    ServerSyncTypes serverSyncType{};
    std::string requestId;
    int64_t requestTimestamp = 0;
    SyncGoldTransactionResponseDTO goldTransactionResponse;
    SyncSetMinigameHighScoreResponseDTO setMinigameHighScoreResponse;
    SyncSetWeeklyMinigameLeaderboardHighScoreResponseDTO setWeeklyMinigameLeaderboardHighScoreResponse;
    SyncClaimWeeklyMinigameLeaderboardRewardResponseDTO claimWeeklyMinigameLeaderboardRewardResponse;
    SyncChangePowerUpsAmountsResponseDTO changePowerUpsAmountsListResponse;
    RECORD_FIELDS(serverSyncType, requestId, requestTimestamp, goldTransactionResponse,
                  setMinigameHighScoreResponse, setWeeklyMinigameLeaderboardHighScoreResponse,
                  claimWeeklyMinigameLeaderboardRewardResponse, changePowerUpsAmountsListResponse)
    bool operator==(const SyncLevelEndItemResponseDTO&) const = default;
};

// As with gold, the base fields here concern the batch and those inside each item its parts.
struct SyncLevelEndItemListResponseDTO : Common::BaseResponseDTO {
    std::vector<SyncLevelEndItemResponseDTO> levelEndItemResponseList;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, levelEndItemResponseList)
    bool operator==(const SyncLevelEndItemListResponseDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Sync
