/*
 * Checks how a board finds equal neighbouring pairs, decides that no move is left, and flashes
 * hints over time. The game-over and hint tests load a small board and query it directly. The
 * schedule tests attach a presenter that records each flash, then step that presenter's clock and
 * the board together, so long waits cost no real time. The board goes on to its next wait once the
 * presenter runs the completion callback it was given. Each schedule test loads, sets the
 * presenter and starts the routine before it runs the clock.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {
using Cells = std::vector<VornGridPoint>;

// Hints hold block handles, so each is resolved to its cell to let the expectations be written as
// coordinates. The order of hints, and of blocks within a hint, is kept because the test checks
// both.
std::vector<Cells> PairsOf(const Board& b, const std::vector<CalvixHintData>& hints) {
    std::vector<Cells> pairs;
    for (const CalvixHintData& h : hints) {
        Cells cells;
        for (CalvixBlockHandle block : h.MatchBlockItemsList)
            cells.push_back(b.board.Block(block)->BlockGridPoint);
        pairs.push_back(cells);
    }
    return pairs;
}

// Boards are written with the top row first, so the last inner list is y = 0.
TEST(GameOver, Cases) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> board;
        bool over;
    };
    const std::vector<Case> cases = {
        {"no equal neighbours", {{1, 2, 1}, {3, 4, 3}, {1, 2, 1}}, true},
        {"a diagonal pair is a move", {{1, 2, 3}, {4, 1, 5}, {6, 7, 8}}, false},
        {"a vertical pair in the corner", {{1, 2, 3}, {4, 5, 6}, {7, 8, 6}}, false},
        {"equal blocks two cells apart", {{1, 2, 1}, {3, 4, 5}, {6, 7, 8}}, true},
    };
    for (const Case& c : cases) {
        Board b;
        b.Load(c.board);
        EXPECT_EQ(b.board.CheckGameOver(), c.over) << c.name;
        EXPECT_EQ(b.board.IsAnyMatchMoveAvailable(), !c.over) << c.name;
    }
}

TEST(GameOver, ABoardWithoutBlocksIsOver) {
    Board b;
    // The board starts with a pair, so only the emptying below can turn the answer to game over.
    b.Load({{1, 1}});
    // Walks a copy, since destroying a block can change the list that the board hands out.
    for (CalvixBlockHandle block : CalvixBlockList(b.board.GetInstantiatedBoardBlockItemList()))
        b.board.DestroyBlockItem(block, false);
    EXPECT_TRUE(b.board.CheckGameOver());
}

TEST(Hints, GreedyDisjointPairsHighestTierFirst) {
    Board b;
    // An L of three 2s forms one pair, not two; the lone 9 pair outranks it.
    b.Load({{9, 9, 1}, {2, 3, 4}, {2, 2, 5}});
    const auto hints = b.board.FindHints();
    ASSERT_TRUE(hints);
    ASSERT_EQ(hints->size(), 2u);
    EXPECT_EQ((*hints)[0].BlockTier, 9);
    EXPECT_EQ((*hints)[1].BlockTier, 2);
    // A resumed board lists its blocks from the top-right cell down, so the 2 at (0, 1) is met first; its
    // first equal neighbour in grid order is the lower right one, which leaves (0, 0) unpaired.
    EXPECT_EQ(PairsOf(b, *hints), (std::vector<Cells>{{{1, 2}, {0, 2}}, {{0, 1}, {1, 0}}}));
}

TEST(Hints, NoArrayNoHints) {
    Board b;
    b.Load({{1, 1}});
    EXPECT_FALSE(b.board.FindHints(nullptr));
}

// A presenter whose flashes last 3.3 s of the test's clock.
struct FlashRecorder : ICalvixBoardPresenter {
    float now = 0.0f;
    std::vector<std::pair<float, int>> flashes; // start time, tier
    std::function<void()> running;
    float runningEnds = 0.0f;

    // The end time is fixed at the start: a flash begun at 15.0 s is due to finish at 18.3 s.
    bool StartHintFlash(const CalvixHintData& hint, std::function<void()> onComplete) override {
        flashes.emplace_back(now, hint.BlockTier);
        running = std::move(onComplete);
        runningEnds = now + 3.3f;
        return true;
    }
    void StopHintFlash() override { Finish(); }
    // The slot is emptied before the callback runs. A callback that starts another flash can then
    // store its own completion, and a second Finish does nothing.
    void Finish() {
        if (auto done = std::exchange(running, nullptr))
            done();
    }
};

struct HintSchedule : ::testing::Test {
    Board b;
    FlashRecorder flash;
    // The presenter's clock moves before the board's, so a flash started inside Update is stamped
    // with the time at the end of that step. The small tolerance absorbs rounding in the summed
    // float.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            flash.now += step;
            if (flash.running && flash.now >= flash.runningEnds - 1e-4f)
                flash.Finish();
            b.board.Update(step);
        }
    }
};

TEST_F(HintSchedule, OnePairFlashesAfterFifteenSecondsThenEveryThreeAfterEachFlash) {
    b.Load({{1, 1, 2}, {3, 4, 5}});
    b.board.SetPresenter(&flash);
    b.board.StartHintCycleRoutine();
    Run(14.9f);
    EXPECT_TRUE(flash.flashes.empty());
    Run(0.2f);
    ASSERT_EQ(flash.flashes.size(), 1u);
    // The tolerance is one 0.05 s step plus a little slack; the second flash below gets two steps.
    EXPECT_NEAR(flash.flashes[0].first, 15.0f, 0.06f);
    Run(6.2f); // 3.3 s flash + 3 s wait
    ASSERT_EQ(flash.flashes.size(), 2u);
    EXPECT_NEAR(flash.flashes[1].first, 21.3f, 0.11f);
}

// The third flash returns to the 5s, which shows that the pairs alternate instead of each flashing
// once.
TEST_F(HintSchedule, TwoPairsTakeTurnsHigherFirst) {
    b.Load({{1, 1, 2}, {3, 5, 5}});
    b.board.SetPresenter(&flash);
    b.board.StartHintCycleRoutine();
    Run(31.0f);
    ASSERT_GE(flash.flashes.size(), 3u);
    EXPECT_EQ(flash.flashes[0].second, 5);
    EXPECT_EQ(flash.flashes[1].second, 1);
    EXPECT_EQ(flash.flashes[2].second, 5);
}

TEST_F(HintSchedule, ThreePairsNeverFlashAndTheRoutineEnds) {
    // The pairs are the 1s, the 3s and the vertical 2s in the right column.
    b.Load({{1, 1, 2}, {3, 3, 2}, {6, 7, 8}});
    b.board.SetPresenter(&flash);
    b.board.StartHintCycleRoutine();
    Run(12.1f);
    EXPECT_FALSE(b.board.IsHintCycleRoutineRunning());
    Run(20.0f);
    EXPECT_TRUE(flash.flashes.empty());
}

TEST_F(HintSchedule, StoppedOrRestartedRoutinesDoNotFlash) {
    b.Load({{1, 1, 2}, {3, 4, 5}});
    b.board.SetPresenter(&flash);
    b.board.StartHintCycleRoutine();
    Run(10.0f);
    b.board.StartHintCycleRoutine(); // a merge ended: the 12 s start again
    // This makes 24 s since the first start but only 14 s since the second. A first routine left
    // running would have flashed by now.
    Run(14.0f);
    EXPECT_TRUE(flash.flashes.empty());
    Run(1.1f);
    EXPECT_EQ(flash.flashes.size(), 1u);

    // The last flash is about 0.1 s old and still running here, so both the waiting routine and
    // the sequence on show are stopped.
    b.board.StopHintCycleRoutine();
    b.board.StopShowHintSequence();
    Run(30.0f);
    EXPECT_EQ(flash.flashes.size(), 1u);
}

TEST_F(HintSchedule, PausedGameTimeHoldsTheHint) {
    b.Load({{1, 1, 2}, {3, 4, 5}});
    b.board.SetPresenter(&flash);
    b.board.StartHintCycleRoutine();
    Run(10.0f);
    // A thousand updates of zero length must add nothing: 10 + 4.9 s is still short of the 15 s
    // mark, and the last 0.2 s crosses it.
    for (int frame = 0; frame < 1000; ++frame)
        b.board.Update(0.0f); // time scale 0 while a popup pauses the game
    Run(4.9f);
    EXPECT_TRUE(flash.flashes.empty());
    Run(0.2f);
    EXPECT_EQ(flash.flashes.size(), 1u);
}
} // namespace
