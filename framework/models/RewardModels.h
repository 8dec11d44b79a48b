#pragma once

#include <vector>

#include "framework/models/DailyChallengeRewardTypes.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/models/WeeklyChallengeRewardTypes.h"
#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// A number of power-ups of one type.
struct PowerUpReward {
    PowerUpTypes PowerUpType{};
    int PowerUpAmount = 0;
    RECORD_FIELDS(PowerUpType, PowerUpAmount)
    bool operator==(const PowerUpReward&) const = default;
};

// What the star-chest quest pays.
struct ChestQuestReward {
    int GoldRewardAmount = 0;
    ::Assets::VornGames::Common::Scripts::PowerUpReward PowerUpReward;
    RECORD_FIELDS(GoldRewardAmount, PowerUpReward)
    bool operator==(const ChestQuestReward&) const = default;
};

// What the piggy-bank quest pays.
struct PiggyBankQuestReward {
    int GoldRewardAmount = 0;
    RECORD_FIELDS(GoldRewardAmount)
    bool operator==(const PiggyBankQuestReward&) const = default;
};

// What a daily-challenge month milestone pays.
struct DailyChallengeReward {
    Assets::Scripts::DailyChallengeRewardTypes RewardType{};
    int GoldRewardAmount = 0;
    std::vector<PowerUpReward> PowerUpRewards;
    RECORD_FIELDS(RewardType, GoldRewardAmount, PowerUpRewards)
    bool operator==(const DailyChallengeReward&) const = default;
};

// What a score checkpoint pays.
struct ScoreRewardProgressReward {
    int GoldRewardAmount = 0;
    int StarRewardAmount = 0;
    std::vector<PowerUpReward> PowerUpRewards;
    RECORD_FIELDS(GoldRewardAmount, StarRewardAmount, PowerUpRewards)
    bool operator==(const ScoreRewardProgressReward&) const = default;
};

// What a stage pays.
struct StageRewardProgressReward {
    int GoldRewardAmount = 0;
    int StarRewardAmount = 0;
    std::vector<PowerUpReward> PowerUpRewards;
    RECORD_FIELDS(GoldRewardAmount, StarRewardAmount, PowerUpRewards)
    bool operator==(const StageRewardProgressReward&) const = default;
};

// What a weekly-challenge objective pays: built as {type, amount, unlimited minutes}.
struct WeeklyChallengeReward {
    Assets::Scripts::WeeklyChallengeRewardTypes RewardType{};
    int RewardAmount = 0;
    int RewardInfiniteMinutes = 0;
    RECORD_FIELDS(RewardType, RewardAmount, RewardInfiniteMinutes)
    bool operator==(const WeeklyChallengeReward&) const = default;
};

// Kit records the purchase table and the shop do not use; kept for the kit's other games.
struct IAPReward {
    bool IsAdsRemoved = false;
    int CoinAmount = 0;
    int GoldAmount = 0;
    RECORD_FIELDS(IsAdsRemoved, CoinAmount, GoldAmount)
    bool operator==(const IAPReward&) const = default;
};

struct Reward {
    int CoinAmount = 0;
    RECORD_FIELDS(CoinAmount)
    bool operator==(const Reward&) const = default;
};

} // namespace Assets::VornGames::Common::Scripts
