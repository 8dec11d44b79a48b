/*
 * Plays whole games with random legal moves and checks after each one that the board is consistent
 * again. RandomChain picks a chain from the board's own matches, the test feeds it in and releases
 * it, Play runs the animations to their end, and BoardAtRest compares the block list, the cell
 * array and the block states. Event counters confirm that a merge is reported and finished once.
 * The seeds are fixed, so a failing game can be replayed by its number.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

using namespace boardtest;

namespace {
// At rest every cell holds one live block that is listed once, knows its cell, stands in it and occupies
// it; nothing else is alive; crowned blocks are on the board; no block lies below the spawn window.
::testing::AssertionResult BoardAtRest(const Board& b) {
    // Returns the first broken rule with its cell, so the order matters: sizes first, then
    // uniqueness, then each cell. Equal counts, no repeats and one listing per cell together prove
    // that the list and the array hold the same blocks.
    const auto& list = b.board.GetInstantiatedBoardBlockItemList();
    const auto& array = b.board.InstantiatedBoardBlockItemArray();
    const int cells = b.board.GetRowCount() * b.board.GetColumnCount();
    if (static_cast<int>(list.size()) != cells)
        return ::testing::AssertionFailure() << list.size() << " listed blocks for " << cells << " cells";
    // Counting live blocks in the generator catches merged blocks that left the list and the array
    // but were never freed.
    if (static_cast<int>(b.generator.Blocks().CountAlive()) != cells)
        return ::testing::AssertionFailure()
               << b.generator.Blocks().CountAlive() << " live blocks for " << cells;
    std::set<uint32_t> slots;
    for (CalvixBlockHandle block : list)
        if (!b.board.Block(block) || !slots.insert(block.Slot).second)
            return ::testing::AssertionFailure() << "list holds a dead or repeated block";
    for (int y = 0; y < array.Rows(); ++y)
        for (int x = 0; x < array.Columns(); ++x) {
            // The array is indexed by row and then column, while grid points are written x first.
            const CalvixBlockHandle block = array.Get(y, x);
            const CalvixBlockState* state = b.board.Block(block);
            if (!state)
                return ::testing::AssertionFailure() << "a hole at (" << x << ", " << y << ")";
            if (!(state->BlockGridPoint == VornGridPoint{x, y}))
                return ::testing::AssertionFailure()
                       << "block at (" << x << ", " << y << ") thinks it is at (" << state->BlockGridPoint.X
                       << ", " << state->BlockGridPoint.Y << ")";
            // Compares with the grid node itself, so a block whose record is right but whose
            // position stopped short of its cell still fails.
            if (Vector3::Distance(state->Position, b.NodePosition({x, y})) > 1e-4f)
                return ::testing::AssertionFailure() << "block at (" << x << ", " << y << ") has not landed";
            if (std::count(list.begin(), list.end(), block) != 1)
                return ::testing::AssertionFailure()
                       << "block at (" << x << ", " << y << ") is not listed once";
            if (!b.Blocked({x, y}))
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") is not marked occupied";
            if (!state->IsActivated)
                return ::testing::AssertionFailure() << "block at (" << x << ", " << y << ") is not playable";
            if (state->BlockTier < b.board.GetMinSpawnTier())
                return ::testing::AssertionFailure()
                       << "tier " << state->BlockTier << " below the window " << b.board.GetMinSpawnTier();
        }
    for (CalvixBlockHandle crowned : b.board.GetMaxReachTierBlockItemList())
        if (std::count(list.begin(), list.end(), crowned) != 1)
            return ::testing::AssertionFailure() << "a crowned block is not on the board";
    // Only the two ends are compared with the window, which relies on the tiers being listed in
    // ascending order.
    const auto& window = b.board.GetSpawnBoardBlockItemTierList();
    if (window.empty() || window.front() < b.board.GetMinSpawnTier() ||
        window.back() > b.board.GetMaxSpawnTier())
        return ::testing::AssertionFailure() << "the spawn-tier list left the window";
    const auto busy = b.board.Busy();
    if (busy._isBlockItemMerging || busy._isBlockItemsShifting || busy._isBlockItemRemoving ||
        busy._isBlockItemUnlocking || busy._isBlockItemTierUping)
        return ::testing::AssertionFailure() << "a busy flag is still raised";
    return ::testing::AssertionSuccess();
}

// A random legal chain: two equal neighbours, then equal or one higher, never revisiting a cell.
std::vector<CalvixBlockHandle> RandomChain(const Board& b, std::mt19937& rng) {
    // An empty answer means that no two neighbours match; the caller takes it as the end of the
    // game.
    auto pairs = b.board.FindAllMatches();
    if (pairs.empty())
        return {};
    auto [first, second] = pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(rng)];
    // Swapping the pair half of the time lets chains grow from either of its blocks.
    if (rng() % 2)
        std::swap(first, second);
    std::vector<CalvixBlockHandle> chain{first, second};
    // Aims for 2 to 10 blocks. A chain that runs out of neighbours stays shorter.
    const std::size_t length = 2 + rng() % 9;
    while (chain.size() < length) {
        const CalvixBlockState* last = b.board.Block(chain.back());
        std::vector<CalvixBlockHandle> options;
        for (const VornGridNode* node :
             b.grid.GetGridNodeFromGridPoint(last->BlockGridPoint)->EightSideAdjacents()) {
            // The neighbour is read without a check, so the board must be full, as it is at rest.
            const CalvixBlockHandle next = b.At(node->GridPoint.X, node->GridPoint.Y);
            const int tier = b.board.Block(next)->BlockTier;
            // The comparison is with the last block, not the first, so tiers never go down: after
            // 3, 3, 4 the next may be 4 or 5, but not 3.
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

// Whole games through release, merge, gravity, refill, tier progression, game over and revive, on the
// board's own clock with every animation fast-forwarded. The scene's input lock re-enters the release
// from the merge start, as it does in play.
TEST(BoardProperty, WholeGamesKeepTheBoardsInvariants) {
    // One generator serves all games and also answers the tier-up offers, so one extra draw
    // anywhere changes everything that follows.
    std::mt19937 rng(20261227);
    int chains = 0;
    int highest = 0;
    for (int game = 0; game < 11; ++game) {
        Board b;
        b.random.InitState(game);
        const bool newAnimations = game % 2 == 0;
        b.boardServices.acceptTierUp = [&rng] { return rng() % 2 == 0; };
        // Games start at several reached tiers, so that the window moves in all of its table rows.
        const int start = std::array{6, 10, 13, 16, 20}[static_cast<std::size_t>(game % 5)];
        b.generator.PrepareLevelGeneration(start, game % 3 == 0 ? 8 : 7, 5, CellScale, CellGap);
        b.Adopt(start, newAnimations ? 1 : 0);
        b.Settle();
        ASSERT_TRUE(BoardAtRest(b)) << "fresh board of game " << game;

        int started = 0, completed = 0, ended = 0, over = 0;
        // This listener calls back into the release while the release is still running. The
        // counters below would show a second merge if the board did not tolerate that.
        b.board.OnMergeBlockItemsStarted.Add([&](int, const CalvixBlockList&, bool) {
            ++started;
            b.board.StopDetectQuintaraItem(); // the scene's input lock lifts the finger
        });
        b.board.OnMergeBlockItemsCompleted.Add([&](int, const CalvixBlockList&, bool) { ++completed; });
        b.board.OnMergeBlockItemsAnimationCompleted.Add([&] { ++ended; });
        b.board.OnGameOver.Add([&] { ++over; });

        bool revived = false;
        int merges = 0;
        for (int move = 0; move < 200; ++move) {
            const auto chain = RandomChain(b, rng);
            if (chain.empty()) {
                // The board's own game-over check must agree with the empty match list.
                ASSERT_TRUE(b.board.CheckGameOver());
                if (revived)
                    break;
                // A game gets one revive; the second time no move is left, it ends.
                revived = true;
                bool answer = false;
                b.board.ProcessRevive([&](bool move) { answer = move; });
                b.Play();
                ASSERT_TRUE(BoardAtRest(b)) << "revive of game " << game;
                // The revive callback reports whether the board has a move again, which must match
                // a fresh check.
                ASSERT_EQ(answer, !b.board.CheckGameOver());
                continue;
            }
            for (CalvixBlockHandle block : chain)
                b.board.ProcessDetectedBlockItem(block);
            // The board must accept the chain whole and in order. A rejected block would shorten
            // the list here, before the release hides the cause.
            ASSERT_EQ(b.board.GetDetectedBlockItemList(), CalvixBlockList(chain)) << "game " << game;
            const int unlocks = b.boardServices.unlocks;
            // Taken just before the release, because the revive branch also runs the board between
            // merges. A merge ends in either the animation event or game over, so their sum must
            // grow by exactly one.
            const int endings = ended + over;
            b.board.StopDetectQuintaraItem();
            b.Play();
            ASSERT_TRUE(BoardAtRest(b)) << "game " << game << " move " << move;
            // Every event once per merge, and the input unlocked once.
            ++merges;
            ASSERT_EQ(started, merges) << "game " << game << " move " << move;
            ASSERT_EQ(completed, started);
            ASSERT_EQ(ended + over, endings + 1);
            ASSERT_EQ(b.boardServices.unlocks, unlocks + 1);
            highest = std::max(highest, b.board.GetMaxReachTier());
            ++chains;
        }
    }
    // Out of at most 11 x 200 = 2200 moves. The floor guards against games that end early and
    // leave the checks above hardly used.
    EXPECT_GT(chains, 2000);
    EXPECT_GT(highest, 17) << "games reach the tiers where the window moves";
}
} // namespace
