#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/models/RewardModels.h"
#include "framework/models/WeeklyChallengeTypes.h"
#include "platform/RecordFields.h"

namespace Assets::Scripts {

// One objective of the weekly challenge: collect RequiredCollectAmount themed blocks for Reward.
struct WeeklyChallengeObjective {
    int CollectAmount = 0;
    int RequiredCollectAmount = 0;
    bool IsRewardClaimed = false;
    ::Assets::VornGames::Common::Scripts::WeeklyChallengeReward Reward;

    WeeklyChallengeObjective() = default;
    WeeklyChallengeObjective(int requiredCollectAmount,
                             ::Assets::VornGames::Common::Scripts::WeeklyChallengeReward reward)
        : RequiredCollectAmount(requiredCollectAmount), Reward(std::move(reward)) {}

    RECORD_FIELDS(CollectAmount, RequiredCollectAmount, IsRewardClaimed, Reward)
    bool operator==(const WeeklyChallengeObjective&) const = default;
};

// The current weekly challenge; a new record has no theme, no times and no objectives.
struct WeeklyChallengeData {
    WeeklyChallengeTypes WeeklyChallengeType = WeeklyChallengeTypes::None;
    int64_t WeeklyChallengeFinishTimestamp = 0;            // server UTC seconds
    int64_t WeeklyChallengeObjectiveX2FinishTimestamp = 0; // server UTC seconds
    std::vector<WeeklyChallengeObjective> WeeklyChallengeObjectives;
    RECORD_FIELDS(WeeklyChallengeType, WeeklyChallengeFinishTimestamp,
                  WeeklyChallengeObjectiveX2FinishTimestamp, WeeklyChallengeObjectives)
    bool operator==(const WeeklyChallengeData&) const = default;
};

} // namespace Assets::Scripts
