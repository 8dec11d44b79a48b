#pragma once

#include <vector>

#include "platform/RecordFields.h"

namespace Assets::VornGames::Game::Scripts {

// Board mechanics switches of this game.
struct CalvixGameplayMechanicConfig {
    bool isUsingEliminationArray = false;
    int starterBlockMaxTier = 0;
    std::vector<int> eliminationTierArray;
    RECORD_FIELDS(isUsingEliminationArray, starterBlockMaxTier, eliminationTierArray)
};

} // namespace Assets::VornGames::Game::Scripts
