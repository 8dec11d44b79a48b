#pragma once

#include <cstdint>

#include "framework/models/PowerUpTypes.h"
#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// One power-up of the player's inventory: built as {type, amount, unlimited-until second}.
struct PowerUpData {
    PowerUpTypes PowerUpType{};
    int PowerUpAmount = 0;
    int64_t PowerUpInfiniteFinishTimestamp = 0; // Unix second until which it is unlimited; 0 when not
    RECORD_FIELDS(PowerUpType, PowerUpAmount, PowerUpInfiniteFinishTimestamp)
    bool operator==(const PowerUpData&) const = default;
};

// How many power-ups of one type a game used: built as {type, amount}.
struct PowerUpUsageData {
    PowerUpTypes PowerUpType{};
    int PowerUpUsageAmount = 0;
    RECORD_FIELDS(PowerUpType, PowerUpUsageAmount)
    bool operator==(const PowerUpUsageData&) const = default;
};

} // namespace Assets::VornGames::Common::Scripts
