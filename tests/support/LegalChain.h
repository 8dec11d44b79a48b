#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "board/CalvixGameplayBoard.h"

namespace testing_support {

// A legal chain on the board as it stands: two equal neighbours, then equal or one higher, never a cell
// twice; 2 to 5 blocks, as long as the board allows. Empty when the board has no pair.
inline std::vector<Assets::VornGames::Game::Scripts::CalvixBlockHandle>
PickLegalChain(Assets::VornGames::Game::Scripts::CalvixGameplayBoard& boardView, std::mt19937& rng) {
    using namespace Assets::VornGames::Game::Scripts;
    CalvixGameplayQuintaraController& board = boardView.Board();
    auto pairs = board.FindAllMatches();
    if (pairs.empty())
        return {};
    auto [first, second] = pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(rng)];
    std::vector<CalvixBlockHandle> chain{first, second};
    const std::size_t length = 2 + rng() % 4;
    VornGridController& grid = boardView.Grid();
    while (chain.size() < length) {
        const CalvixBlockState* last = board.Block(chain.back());
        std::vector<CalvixBlockHandle> options;
        for (const VornGridNode* node :
             grid.GetGridNodeFromGridPoint(last->BlockGridPoint)->EightSideAdjacents()) {
            const CalvixBlockHandle next =
                board.GetBlockItemFromInstantiatedBoardBlockItemArray(node->GridPoint);
            const CalvixBlockState* state = board.Block(next);
            if (state != nullptr && std::find(chain.begin(), chain.end(), next) == chain.end() &&
                (state->BlockTier == last->BlockTier || state->BlockTier == last->BlockTier + 1))
                options.push_back(next);
        }
        if (options.empty())
            break;
        chain.push_back(options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)]);
    }
    return chain;
}

} // namespace testing_support
