#pragma once

#include "board/CalvixBoardTypes.h"

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
enum class CalvixBlockTypes : int32_t {
    None = 0,
    Standard = 1,
    // A standard block that also carries the weekly objective and is collected when it leaves the board.
    WeeklyChallengeObjective = 2,
};

// What a block is prepared or updated from.
struct CalvixBlockItemData {
    CalvixBlockTypes BlockType = CalvixBlockTypes::None;
    int32_t BlockTier = 0;
    mpz_class BlockNumber;
    Color32 BlockColor;
    Color32 TextColor;
    VornGridPoint BlockGridPoint;
    Vector3 TargetPosition;

    CalvixBlockItemData() = default;
    CalvixBlockItemData(CalvixBlockTypes blockType, int32_t blockTier, mpz_class blockNumber,
                        Color32 blockColor, Color32 textColor, VornGridPoint blockGridPoint,
                        Vector3 targetPosition)
        : BlockType(blockType), BlockTier(blockTier), BlockNumber(std::move(blockNumber)),
          BlockColor(blockColor), TextColor(textColor), BlockGridPoint(blockGridPoint),
          TargetPosition(targetPosition) {}
};

// One block tile of the block unlocked, blocks removed and tier-up popups.
struct CalvixBlockPopupData {
    int32_t BlockTier = 0;
    mpz_class BlockNumber;
    Color32 BlockColor;
    Color32 TextColor;

    CalvixBlockPopupData() = default;
    CalvixBlockPopupData(int32_t blockTier, mpz_class blockNumber, Color32 blockColor, Color32 textColor)
        : BlockTier(blockTier), BlockNumber(std::move(blockNumber)), BlockColor(blockColor),
          TextColor(textColor) {}
};

// Colours of the blocks: tier t takes BlockColors[(t - 1) mod size].
struct CalvixBlockConfig {
    Color32 LightTextColor{255, 255, 255, 255};
    Color32 DarkTextColor{70, 60, 50, 255};
    std::vector<Color32> BlockColors;

    // The palette the game ships with.
    static CalvixBlockConfig Default();
};

struct CalvixEliminationData {
    std::vector<int32_t> eliminationTierArray;
};
} // namespace Assets::VornGames::Game::Scripts
