#pragma once

#include "board/CalvixBlockRecords.h"
#include "platform/RecordFields.h"

namespace Assets::VornGames::Game::Scripts {
// One block of a saved game: its kind, its tier and its cell. Numbers and colours are derived again
// when the board is rebuilt.
struct CalvixGameplayProgressBlockItem {
    CalvixBlockTypes BlockType = CalvixBlockTypes::Standard;
    int32_t BlockTier = 0;
    VornGridPoint GridPoint;

    CalvixGameplayProgressBlockItem() = default;
    CalvixGameplayProgressBlockItem(CalvixBlockTypes blockType, int32_t blockTier, VornGridPoint gridPoint)
        : BlockType(blockType), BlockTier(blockTier), GridPoint(gridPoint) {}

    RECORD_FIELDS(BlockType, BlockTier, GridPoint)
};
} // namespace Assets::VornGames::Game::Scripts
