// A saved board: its size and blocks as the save holds them, any values at all. What the check lets
// through must be a board the generator can lay out: every cell of the board once, tiers in range.

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "board/CalvixGameplayLevelGeneratorController.h"

using namespace Assets::VornGames::Game::Scripts;

FUZZ_TARGET(SavedGame) {
    auto next = [&, at = std::size_t{0}]() mutable {
        std::int32_t value = 0;
        if (at + sizeof value <= size) {
            std::memcpy(&value, data + at, sizeof value);
        }
        at += sizeof value;
        return value;
    };
    const int rows = next();
    const int columns = next();
    std::vector<CalvixGameplayProgressBlockItem> blocks;
    for (std::size_t i = 8; i + 16 <= size && blocks.size() < 64; i += 16) {
        const int type = next();
        const int tier = next();
        const int x = next();
        const int y = next();
        blocks.emplace_back(static_cast<CalvixBlockTypes>(type), tier, VornGridPoint(x, y));
    }
    std::string reason;
    if (CalvixGameplayLevelGeneratorController::ValidateProgress(rows, columns, blocks, &reason)) {
        FUZZ_CHECK(rows >= 1 && rows <= CalvixGameplayLevelGeneratorController::MaxBoardRows);
        FUZZ_CHECK(columns >= 1 && columns <= CalvixGameplayLevelGeneratorController::MaxBoardColumns);
        FUZZ_CHECK(blocks.size() == static_cast<std::size_t>(rows * columns));
        std::set<std::pair<int, int>> cells;
        for (const auto& block : blocks) {
            FUZZ_CHECK(block.BlockTier >= 1 &&
                       block.BlockTier <= CalvixGameplayLevelGeneratorController::MaxSavedBlockTier);
            cells.emplace(block.GridPoint.X, block.GridPoint.Y);
        }
        FUZZ_CHECK(cells.size() == blocks.size());
    } else {
        FUZZ_CHECK(!reason.empty());
    }
    return 0;
}
