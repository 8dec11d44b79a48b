/*
 * Drags over loaded boards cell by cell and compares the resulting chain, merge preview tier,
 * select pitch and neighbour pushes with worked-out values. Tests on the fixture get a freshly
 * loaded 3 by 3 board and a list that collects the preview tiers the board announces. The pitch
 * rule is also run alone, on times passed in by hand. Small presenters record what the board asks
 * its view to play or move, so sounds and pushes can be checked as plain numbers.
 */
#include "BoardFixture.h"

#include "board/BlockSelectPitch.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {
using Cells = std::vector<VornGridPoint>;

// Bottom row first in coordinates; the literal below reads as on screen.
//   row 2: 9 9 9
//   row 1: 4 5 6
//   row 0: 4 4 5
struct ChainTest : ::testing::Test {
    Board b;
    std::vector<int> previews;
    void SetUp() override {
        // Rows go in from the top, so the last one is row 0: the cell (2, 0) holds a 5 and (2, 1)
        // the 6.
        b.Load({{9, 9, 9}, {4, 5, 6}, {4, 4, 5}});
        // Keeping the whole history lets a test check the order of the previews, and also that
        // none was announced.
        b.board.OnMergeBlockItemsTierChanged.Add([this](int t) { previews.push_back(t); });
    }
};

// A block joins when it is one of the eight neighbours of the last chained block and has the same
// tier, or one tier more once the chain holds two blocks. After 4, 4 a 5 may follow but not a 6;
// after 4, 4, 5 the 6 may. A refused block leaves the chain as it was.
TEST_F(ChainTest, ChainRuleCases) {
    struct Case {
        const char* name;
        Cells drag;
        Cells chain;
    };
    const std::vector<Case> cases = {
        {"a higher tier cannot follow a single block", {{0, 0}, {1, 1}}, {{0, 0}}},
        {"two equal then one higher", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"equal again after a step up", {{0, 1}, {0, 0}, {1, 1}, {2, 0}}, {{0, 1}, {0, 0}, {1, 1}, {2, 0}}},
        {"two steps up", {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}}},
        {"one step up after an equal step",
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
        {"tiers never fall", {{0, 1}, {0, 0}, {1, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 1}}},
        {"a diagonal neighbour joins", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
        {"two cells away does not join", {{0, 2}, {2, 2}}, {{0, 2}}},
        {"empty space first starts nothing", {{5, 5}, {0, 0}}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        Board fresh; // a release would merge: every case starts on the same board
        fresh.Load({{9, 9, 9}, {4, 5, 6}, {4, 4, 5}});
        for (VornGridPoint p : c.drag)
            fresh.board.ProcessDetectedBlockItem(fresh.At(p.X, p.Y));
        EXPECT_EQ(fresh.ChainCells(), c.chain) << c.name;
    }
}

// Going back to the second-last block drops the last one. The drag to (0, 1) in the middle shows
// the limit: that 4 touches the last block and has its tier, yet it neither joins twice nor cuts
// the chain back to itself.
TEST_F(ChainTest, SteppingBackRemovesOnlyTheLastBlock) {
    b.Drag({{0, 1}, {0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(b.ChainCells(), (Cells{{0, 1}, {0, 0}, {1, 0}, {2, 0}}));

    b.Drag({{1, 0}}); // the second-last block
    EXPECT_EQ(b.ChainCells(), (Cells{{0, 1}, {0, 0}, {1, 0}}));

    b.Drag({{0, 1}}); // an earlier block: nothing
    EXPECT_EQ(b.ChainCells(), (Cells{{0, 1}, {0, 0}, {1, 0}}));

    b.Drag({{0, 0}, {0, 1}}); // one block at a time, down to the first
    EXPECT_EQ(b.ChainCells(), (Cells{{0, 1}}));
}

TEST_F(ChainTest, RestingOnABlockChangesNothing) {
    b.Drag({{0, 0}, {1, 0}});
    // Taken after the second select, so the 30 repeated frames must not add a single announcement.
    const auto before = previews.size();
    for (int frame = 0; frame < 30; ++frame)
        b.Drag({{1, 0}});
    EXPECT_EQ(b.ChainCells(), (Cells{{0, 0}, {1, 0}}));
    EXPECT_EQ(previews.size(), before);
}

// One block previews 0, two 9s preview 10 and three preview 11; stepping back to the second 9
// announces 10 again. The checks after the release come before any animation is played, so the
// release itself must clear the chain and its tier.
TEST_F(ChainTest, PreviewTierFollowsTheChain) {
    b.Drag({{0, 2}, {1, 2}, {2, 2}, {1, 2}});
    EXPECT_EQ(previews, (std::vector<int>{0, 10, 11, 10}));
    b.board.StopDetectQuintaraItem();
    EXPECT_EQ(b.board.GetCurrentDetectedBlockItemsMergeTier(), 0);
    EXPECT_FALSE(b.board.IsBlockItemDetecting());
    EXPECT_TRUE(b.board.GetDetectedBlockItemList().empty());
}

// Three separate conditions stop a chain from starting. The first two are undone before the next
// is set, so each empty chain has one cause.
TEST_F(ChainTest, NoChainWhileTheBoardIsBusyOrStopped) {
    b.board.Busy()._isBlockItemsShifting = true;
    b.Drag({{0, 0}});
    EXPECT_TRUE(b.ChainCells().empty());
    b.board.Busy()._isBlockItemsShifting = false;

    b.board.SetIsBlockDetectActiveStatus(false); // an armed power-up
    b.Drag({{0, 0}});
    EXPECT_TRUE(b.ChainCells().empty());
    b.board.SetIsBlockDetectActiveStatus(true);

    b.board.StopQuintara();
    b.Drag({{0, 0}});
    EXPECT_TRUE(b.ChainCells().empty());
}

TEST_F(ChainTest, ABlockThatLeftTheBoardIsNeverChained) {
    // Read before the block is destroyed, because the test needs the old handle. The block was a 4
    // beside the 4 at (0, 0) and would have joined by the chain rule.
    const CalvixBlockHandle gone = b.At(1, 0);
    b.board.DestroyBlockItem(gone, false);
    b.Drag({{0, 0}});
    b.board.ProcessDetectedBlockItem(gone); // a stale handle resolves to nothing
    EXPECT_EQ(b.ChainCells(), (Cells{{0, 0}}));
}

// Plays 0.1 s apart climb by 0.04 from 1.0 to 1.24, reached at the seventh, and the eighth holds
// it. The last of them is at 10.7, so the play at 11.3 comes after a gap of 0.6 s and starts over
// at 1.0, while the one at 11.7, 0.4 s later, still counts as quick.
TEST(BlockSelectPitch, QuickSelectsClimbThenHoldAndAPauseResets) {
    BlockSelectPitch pitch;
    std::vector<float> heard;
    float now = 10.0f;
    for (int i = 0; i < 8; ++i, now += 0.1f)
        heard.push_back(pitch.Play(now));
    const std::vector<float> expected = {1.0f,  1.04f,      1.08f,      1.12f,
                                         1.16f, 1.1999998f, 1.2399998f, 1.2399998f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(heard[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(pitch.Play(now + 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(pitch.Play(now + 0.9f), 1.04f);
}

TEST_F(ChainTest, AChainStartedRightAfterAnotherStartsAtTheSecondStep) {
    struct Sound : ICalvixBoardPresenter {
        std::vector<float> pitches;
        void PlayBlockSelectAudio(float p) override { pitches.push_back(p); }
    } sound;
    float now = 100.0f;
    b.board.SetPresenter(&sound);
    // The clock is read through a reference, so raising the local variable moves the board's time.
    b.board.SetRealTimeSource([&now] { return now; });
    b.Drag({{0, 0}});
    now += 0.2f;
    b.Drag({{1, 0}});
    b.board.StopDetectQuintaraItem();
    b.Play(); // the merge, the fall and the refill run to their end in no real time
    // Still at 100.2, the moment of the previous select. The new chain neither climbs on to 1.08
    // nor falls back to 1.0.
    b.Drag({{0, 1}});
    EXPECT_EQ(sound.pitches.size(), 3u);
    EXPECT_FLOAT_EQ(sound.pitches[0], 1.0f);
    EXPECT_FLOAT_EQ(sound.pitches[1], 1.04f);
    EXPECT_FLOAT_EQ(sound.pitches[2], 1.04f);
}
} // namespace

namespace {
// Records the last push target of every block.
struct PushRecorder : ICalvixBoardPresenter {
    // Keyed by slot, with a later push replacing an earlier one. An absent key means the block was
    // given no target, which differs from a zero offset.
    std::map<uint32_t, Vector3> offsets;
    void PushBlock(CalvixBlockHandle block, Vector3 offset) override { offsets[block.Slot] = offset; }
};

// Blocks beside the last chained one move 0.07 straight away from it, or 0.05 on both axes at a
// diagonal. Two columns away in the same row, 0.07 * 0.2 per column gives 0.028 to the left, and
// three columns away nothing moves.
TEST(NeighbourPush, BlocksAroundTheFingerMakeRoomAndReturnOnRelease) {
    Board b;
    b.Load({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 1}, {2, 3, 5, 5, 4}, {7, 8, 9, 1, 2}, {3, 4, 5, 6, 7}}, 6, 1);
    PushRecorder push;
    b.board.SetPresenter(&push);
    b.Drag({{2, 2}, {3, 2}}); // the two 5s in the middle row
    // The map lookup throws for a block without a target, so a missing push fails the test instead
    // of reading as zero.
    auto at = [&](int x, int y) { return push.offsets.at(b.At(x, y).Slot); };
    // Pushed away from the last block at (3, 2).
    EXPECT_EQ(at(4, 2), (Vector3{0.07f, 0, 0}));
    EXPECT_EQ(at(3, 3), (Vector3{0, 0.07f, 0}));
    EXPECT_EQ(at(4, 1), (Vector3{0.05f, -0.05f, 0}));
    EXPECT_NEAR(at(1, 2).x, -2 * 0.07f * 0.2f, 1e-6f);
    EXPECT_EQ(at(0, 2), Vector3::Zero()) << "three columns away";
    EXPECT_EQ(at(2, 2), Vector3::Zero()) << "chained blocks stay put";
    EXPECT_EQ(push.offsets.size(), 25u) << "every block gets a target";

    // The release has to send zero offsets to the blocks it pushed, or they would keep their last
    // target in the map.
    b.board.StopDetectQuintaraItem();
    for (const auto& [slot, offset] : push.offsets)
        EXPECT_EQ(offset, Vector3::Zero());
}

// The same kind of drag over two equal blocks, with 0 instead of 1 as the last load argument. The
// map must stay empty: not even zero offsets are sent.
TEST(NeighbourPush, NoPushUnderTheClassicAnimations) {
    Board b;
    b.Load({{1, 1, 2}, {3, 4, 5}}, 6, 0);
    PushRecorder push;
    b.board.SetPresenter(&push);
    b.Drag({{0, 1}, {1, 1}});
    b.board.StopDetectQuintaraItem();
    EXPECT_TRUE(push.offsets.empty());
}
} // namespace

namespace {
// Offsets of 0.49 lie inside the half-item reach of 0.5 around a block, and 0.8 lies beyond it. A
// point that hits no block gives the default handle. The closing drag keeps to the bottom row,
// since the block at (1, 1) has been stopped by then.
TEST_F(ChainTest, TheFingersWorldPointFindsTheBlockOverTheBoardsOwnCells) {
    const Vector3 centre = b.NodePosition({1, 1});
    // The touch square is one item wide around where the block stands; the gap between cells is no block.
    EXPECT_EQ(b.board.DetectBlockItem(centre), b.At(1, 1));
    EXPECT_EQ(b.board.DetectBlockItem(centre + Vector3{0.49f, -0.49f, 0}), b.At(1, 1));
    EXPECT_EQ(b.board.DetectBlockItem(centre + Vector3{0.8f, 0, 0}), CalvixBlockHandle{});
    EXPECT_EQ(b.board.DetectBlockItem({-100, -100, 0}), CalvixBlockHandle{});
    // A stopped block cannot be touched.
    b.generator.StopBlock(b.At(1, 1));
    EXPECT_EQ(b.board.DetectBlockItem(centre), CalvixBlockHandle{});

    // Drag events carry the finger: the chain grows from the blocks under it.
    for (VornGridPoint p : {VornGridPoint{0, 0}, VornGridPoint{1, 0}, VornGridPoint{2, 0}})
        b.board.OnDetectQuintaraItem(b.NodePosition(p));
    EXPECT_EQ(b.ChainCells(), (Cells{{0, 0}, {1, 0}, {2, 0}}));
}
} // namespace
