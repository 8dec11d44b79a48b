#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace boardtest;

namespace {
// At rest every cell holds one live block that is listed once, knows its cell and occupies its node.
::testing::AssertionResult RegistryAgrees(const Board& b) {
    const auto& list = b.board.GetInstantiatedBoardBlockItemList();
    const auto& array = b.board.InstantiatedBoardBlockItemArray();
    const int cells = b.board.GetRowCount() * b.board.GetColumnCount();
    if (static_cast<int>(list.size()) != cells)
        return ::testing::AssertionFailure() << list.size() << " listed blocks for " << cells << " cells";
    if (static_cast<int>(b.generator.Blocks().CountAlive()) != cells)
        return ::testing::AssertionFailure()
               << b.generator.Blocks().CountAlive() << " live blocks for " << cells;
    std::set<uint32_t> slots;
    for (CalvixBlockHandle block : list)
        if (!b.board.Block(block) || !slots.insert(block.Slot).second)
            return ::testing::AssertionFailure() << "list holds a dead or repeated block";
    for (int y = 0; y < array.Rows(); ++y)
        for (int x = 0; x < array.Columns(); ++x) {
            const CalvixBlockHandle block = array.Get(y, x);
            const CalvixBlockState* state = b.board.Block(block);
            if (!state)
                return ::testing::AssertionFailure() << "no live block at (" << x << ", " << y << ")";
            if (!(state->BlockGridPoint == VornGridPoint{x, y}))
                return ::testing::AssertionFailure()
                       << "block at (" << x << ", " << y << ") thinks it is at (" << state->BlockGridPoint.X
                       << ", " << state->BlockGridPoint.Y << ")";
            if (std::count(list.begin(), list.end(), block) != 1)
                return ::testing::AssertionFailure()
                       << "block at (" << x << ", " << y << ") is not listed once";
            if (!b.Blocked({x, y}))
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") is not marked occupied";
        }
    for (CalvixBlockHandle crowned : b.board.GetMaxReachTierBlockItemList())
        if (std::count(list.begin(), list.end(), crowned) != 1)
            return ::testing::AssertionFailure() << "a crowned block is not on the board";
    return ::testing::AssertionSuccess();
}

// A random legal chain: two equal neighbours, then equal or one higher, never revisiting a cell.
std::vector<CalvixBlockHandle> RandomChain(const Board& b, std::mt19937& rng) {
    auto pairs = b.board.FindAllMatches();
    if (pairs.empty())
        return {};
    auto [first, second] = pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(rng)];
    if (rng() % 2)
        std::swap(first, second);
    std::vector<CalvixBlockHandle> chain{first, second};
    const std::size_t length = 2 + rng() % 7;
    while (chain.size() < length) {
        const CalvixBlockState* last = b.board.Block(chain.back());
        std::vector<CalvixBlockHandle> options;
        for (const VornGridNode* node :
             b.grid.GetGridNodeFromGridPoint(last->BlockGridPoint)->EightSideAdjacents()) {
            const CalvixBlockHandle next = b.At(node->GridPoint.X, node->GridPoint.Y);
            const int tier = b.board.Block(next)->BlockTier;
            if (std::find(chain.begin(), chain.end(), next) == chain.end() &&
                (tier == last->BlockTier || tier == last->BlockTier + 1))
                options.push_back(next);
        }
        if (options.empty())
            break;
        chain.push_back(options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)]);
    }
    return chain;
}

// The registry steps of a merge, as the merge pipeline runs them under either animation set.
void MergeAndSettle(Board& b, int tier, const std::vector<CalvixBlockHandle>& merged, bool newAnimations) {
    const VornGridPoint end = b.board.Block(merged.front())->BlockGridPoint;
    if (newAnimations) {
        b.board.SpawnBlockItem(CalvixBlockTypes::Standard, tier, end);
        for (CalvixBlockHandle block : merged)
            b.board.DestroyBlockItemNewGameplay(block);
        b.board.SetCellOccupied(end, true);
        CalvixBlockList shift = b.board.ProcessShiftToCurrentBoardAfterMerge();
        b.board.FillEmptyBlockGridNodes(shift);
        // The merge animation ends after the fall has begun.
        for (CalvixBlockHandle block : merged)
            b.board.DestroyBlockItem(block, true);
    } else {
        b.board.SpawnBlockItem(CalvixBlockTypes::Standard, tier, end);
        for (CalvixBlockHandle block : merged)
            b.board.DestroyBlockItem(block, true);
        b.board.SetCellOccupied(end, true);
        CalvixBlockList shift = b.board.ProcessShiftToCurrentBoardAfterMerge();
        b.board.FillEmptyBlockGridNodes(shift);
    }
    for (CalvixBlockHandle block : merged)
        ASSERT_FALSE(b.board.Block(block)) << "a merged block is still reachable";
}

TEST(BoardProperty, RandomChainsKeepRegistryArrayAndOccupancyInAgreement) {
    std::mt19937 rng(20261227);
    int chains = 0;
    for (int game = 0; game < 40; ++game) {
        Board b;
        b.random.InitState(game);
        const bool newAnimations = game % 2 == 0;
        b.generator.PrepareLevelGeneration(6, game % 3 == 0 ? 8 : 7, 5, CellScale, CellGap);
        b.Adopt(6, newAnimations ? 1 : 0);
        b.Settle();
        ASSERT_TRUE(RegistryAgrees(b)) << "fresh board of game " << game;

        for (int move = 0; move < 100; ++move) {
            const auto chain = RandomChain(b, rng);
            if (chain.empty()) {
                ASSERT_TRUE(b.board.CheckGameOver());
                break;
            }
            for (CalvixBlockHandle block : chain)
                b.board.ProcessDetectedBlockItem(block);
            ASSERT_EQ(b.board.GetDetectedBlockItemList(), CalvixBlockList(chain))
                << "game " << game << " move " << move;
            const int tier = b.board.GetCurrentDetectedBlockItemsMergeTier();
            ASSERT_GE(tier, b.board.Block(chain.front())->BlockTier + 1);
            b.board.StopDetectQuintaraItem();

            MergeAndSettle(b, tier, CalvixBlockList(chain.rbegin(), chain.rend()), newAnimations);
            ASSERT_TRUE(RegistryAgrees(b)) << "game " << game << " move " << move;
            ASSERT_EQ(b.board.CheckGameOver(), b.board.FindAllMatches().empty());
            ++chains;
        }
    }
    EXPECT_GT(chains, 2000);
}
} // namespace
