/*
 * Plain value records for tournament prizes, daily gifts and store products. The request and
 * response types extend the common bases and pass that base to the field macro, so the inherited
 * fields are listed along with their own. Prizes and gift usage are whole records nested inside
 * the responses. A new field must be added to its macro list by hand: the defaulted == picks it up
 * by itself, the list does not.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/models/DailyGiftTypes.h"
#include "framework/models/PowerUpTypes.h"
#include "platform/RecordFields.h"
#include "player/model/dto/CommonDTOs.h"

namespace Assets::Scripts::Model::DTO::Reward {

using ::Assets::VornGames::Common::Scripts::PowerUpTypes;

// Nested as `reward` in the prize below, so the coin amount sits one level under the prize's own
// fields.
struct RewardDTO {
    int coinAmount = 0;
    RECORD_FIELDS(coinAmount)
    bool operator==(const RewardDTO&) const = default;
};

// A tournament prize owed to the player.
struct WeeklyMinigameLeaderboardRewardDTO {
    std::string gameId;
    std::string rewardId;
    std::string leaderboardBaseId;
    // Sixty-four bits because a Unix time in seconds outgrows a 32-bit int in 2038, and one in
    // milliseconds is already too large for it.
    int64_t endTimestamp = 0;
    int rank = 0; // 1 is first place
    int score = 0;
    RewardDTO reward;
    RECORD_FIELDS(gameId, rewardId, leaderboardBaseId, endTimestamp, rank, score, reward)
    bool operator==(const WeeklyMinigameLeaderboardRewardDTO&) const = default;
};

struct ClaimWeeklyMinigameLeaderboardRewardRequestDTO : Common::BaseRequestDTO {
    std::vector<std::string> claimWeeklyMinigameLeaderboardRewardIdList; // the rewardIds being claimed
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, claimWeeklyMinigameLeaderboardRewardIdList)
    bool operator==(const ClaimWeeklyMinigameLeaderboardRewardRequestDTO&) const = default;
};

// An empty list means that no prize is left to claim.
struct ClaimWeeklyMinigameLeaderboardRewardResponseDTO : Common::BaseResponseDTO {
    std::vector<WeeklyMinigameLeaderboardRewardDTO> weeklyMinigameLeaderboardRewards; // still owed
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, weeklyMinigameLeaderboardRewards)
    bool operator==(const ClaimWeeklyMinigameLeaderboardRewardResponseDTO&) const = default;
};

// Daily-gift usage of the current period; kept in the player record as well.
struct DailyGiftDataDTO {
    // The three counters are plain ints without an upper bound here, so a usage limit has to be
    // checked by the code that raises them.
    int oneTimeFreeUsageCount = 0;
    int threeTimeWithAdUsageCount = 0;
    int oneTimeWithAdUsageCount = 0;
    int64_t claimDailyGiftNextResetTimestamp = 0;
    RECORD_FIELDS(oneTimeFreeUsageCount, threeTimeWithAdUsageCount, oneTimeWithAdUsageCount,
                  claimDailyGiftNextResetTimestamp)
    bool operator==(const DailyGiftDataDTO&) const = default;
};

struct ClaimDailyGiftRequestDTO : Common::BaseRequestDTO {
    DailyGiftTypes dailyGiftType{};
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, dailyGiftType)
    bool operator==(const ClaimDailyGiftRequestDTO&) const = default;
};

// Repeats the gift type next to the complete usage counters, so the answer can be read without the
// request at hand.
struct ClaimDailyGiftResponseDTO : Common::BaseResponseDTO {
    DailyGiftTypes dailyGiftType{};
    int coinAmount = 0;
    int collectedCoinAmount = 0;
    int64_t collectCoinNextResetTimestamp = 0;
    DailyGiftDataDTO dailyGiftData;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, dailyGiftType, coinAmount, collectedCoinAmount,
                            collectCoinNextResetTimestamp, dailyGiftData)
    bool operator==(const ClaimDailyGiftResponseDTO&) const = default;
};

// Has the same two fields as PowerUpDataDTO but is a separate type, so moving values between them
// means copying field by field.
struct PowerUpRewardDTO {
    PowerUpTypes powerUpType{};
    int powerUpAmount = 0;
    RECORD_FIELDS(powerUpType, powerUpAmount)
    bool operator==(const PowerUpRewardDTO&) const = default;
};

// What one store product grants.
struct IAPRewardDTO {
    // The defaults grant nothing: ads stay, no gold, no power-ups.
    bool isAdsRemoved = false;
    int goldAmount = 0;
    std::vector<PowerUpRewardDTO> powerUpRewards;
    RECORD_FIELDS(isAdsRemoved, goldAmount, powerUpRewards)
    bool operator==(const IAPRewardDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Reward
