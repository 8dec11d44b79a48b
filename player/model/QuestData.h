#pragma once

#include "platform/RecordFields.h"

namespace Assets::Scripts {

// Star-chest quest progress; -1 in both means the quest is not set up yet.
struct StarChestQuestData {
    int CurrentStarCollectAmount = -1;
    int RequiredStarCollectAmount = -1;
    RECORD_FIELDS(CurrentStarCollectAmount, RequiredStarCollectAmount)
    bool operator==(const StarChestQuestData&) const = default;
};

// Piggy-bank quest progress; -1 in both means the quest is not set up yet.
struct PiggyBankQuestData {
    int CurrentGoldCollectAmount = -1;
    int RequiredGoldCollectAmount = -1;
    RECORD_FIELDS(CurrentGoldCollectAmount, RequiredGoldCollectAmount)
    bool operator==(const PiggyBankQuestData&) const = default;
};

} // namespace Assets::Scripts
