/*
 * Describes power-ups in two parallel sets of plain records, one with capitalised and one with
 * lower-case field names. In both, a list record holds the single entries by value, and its lists
 * start empty.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/models/PowerUpTypes.h"
#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// How one power-up is presented and when it unlocks. Sprites are referred to by name.
struct PowerUpConfig {
    // The empty braces give 0, which is no PowerUpTypes member (they start at 1), so ToString
    // returns an empty name until a type is set.
    PowerUpTypes PowerUpType{};
    std::string PowerUpName;
    std::string PowerUpDescription;
    std::string PowerUpSpriteSmall;
    std::string PowerUpSpriteMedium;
    int PowerUpUnlockLevel = 0;
    RECORD_FIELDS(PowerUpType, PowerUpName, PowerUpDescription, PowerUpSpriteSmall, PowerUpSpriteMedium,
                  PowerUpUnlockLevel)
};

// The power-up list and its A/B variant.
struct PowerUpsConfig {
    std::vector<PowerUpConfig> PowerUpsConfigList;
    std::vector<PowerUpConfig> PowerUpsConfigABList;
    RECORD_FIELDS(PowerUpsConfigList, PowerUpsConfigABList)
};

struct PowerUpConfigJSON {
    PowerUpTypes powerUpType{};
    std::string powerUpName;
    std::string powerUpDescription;
    std::string powerUpSpriteSmallPath;
    std::string powerUpSpriteMediumPath;
    int powerUpUnlockLevel = 0;
    RECORD_FIELDS(powerUpType, powerUpName, powerUpDescription, powerUpSpriteSmallPath,
                  powerUpSpriteMediumPath, powerUpUnlockLevel)
};

// Unlike PowerUpsConfig, this form has one list and no A/B variant.
struct PowerUpsConfigJSON {
    std::vector<PowerUpConfigJSON> powerUpsConfigList;
    RECORD_FIELDS(powerUpsConfigList)
};

} // namespace Assets::VornGames::Common::Scripts
