#pragma once

#include <vector>

#include "board/CalvixGameplayProgressBlockItem.h"
#include "framework/models/BaseGameplayProgress.h"

namespace Assets::VornGames::Game::Scripts {

using ::Assets::VornGames::Common::Scripts::BaseGameplayProgress;

// A saved game: the game-level values and the board (its size, its max reached tier with the count of
// merges that made it, and every block with its type, tier and cell).
struct CalvixGameplayProgress : BaseGameplayProgress {
    int32_t BoardWidth = 0;
    int32_t BoardHeight = 0;
    int32_t MaxReachTier = 0;
    int32_t MaxReachTierSpawnCount = 0;
    std::vector<CalvixGameplayProgressBlockItem> BlockItemList;

    CalvixGameplayProgress() = default;
    CalvixGameplayProgress(const BaseGameplayProgress& base, int32_t boardWidth, int32_t boardHeight,
                           int32_t maxReachTier, int32_t maxReachTierSpawnCount,
                           std::vector<CalvixGameplayProgressBlockItem> blockItemList)
        : BaseGameplayProgress(base), BoardWidth(boardWidth), BoardHeight(boardHeight),
          MaxReachTier(maxReachTier), MaxReachTierSpawnCount(maxReachTierSpawnCount),
          BlockItemList(std::move(blockItemList)) {}

    RECORD_FIELDS_WITH_BASE(BaseGameplayProgress, BoardWidth, BoardHeight, MaxReachTier,
                            MaxReachTierSpawnCount, BlockItemList)
};

} // namespace Assets::VornGames::Game::Scripts
