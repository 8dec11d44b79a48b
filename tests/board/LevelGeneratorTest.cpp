/*
 * Checks how boards are laid out, filled, dropped in, restored from a save and pooled. Most tests
 * set the service flags or the random seed, ask the generator for a board, then adopt it so that
 * the board controller can be queried by cell. The flags have to be set before generation because
 * the result depends on them. The drop-in tests skip the adoption and step the tween manager
 * alone, reading blocks straight from the generator's store.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {
using Generator = CalvixGameplayLevelGeneratorController;

TEST(LevelGeometry, BackgroundMaskAndGridOfASevenByFiveBoard) {
    Board b;
    b.generator.PrepareLevelGeneration(6, 7, 5, CellScale, CellGap);
    const CalvixBoardLayout& layout = b.generator.GetLayout();
    EXPECT_NEAR(layout.BackgroundWidth, 8.778545f, 1e-4f);
    EXPECT_NEAR(layout.BackgroundHeight, 12.13497f, 1e-4f);
    EXPECT_NEAR(layout.MaskScale.x, 8.58f, 1e-4f);
    EXPECT_NEAR(layout.MaskScale.y, 11.91f, 1e-4f);
    EXPECT_EQ(layout.BlackOutScale, (Vector3{211.5f, 293.5f, 0.0f}));
    // The cells are centred on the board centre.
    const Vector3 first = b.NodePosition({0, 0});
    const Vector3 last = b.NodePosition({4, 6});
    EXPECT_NEAR(first.x + last.x, 0.0f, 1e-4f);
    EXPECT_NEAR(first.y + last.y, 0.0f, 1e-4f);
    // With a pitch of 1.67, five centred columns run from x = -3.34 to x = 3.34.
    EXPECT_NEAR(b.grid.GetGridNodeOffset().x, 1.67f, 1e-5f);
}

TEST(LevelGeometry, EightRowConfigurationAndTablet) {
    Board b;
    b.services.systemAB = 1;
    b.generator.PrepareLevelGeneration(6, 8, 5, Vector3{0.9f, 0.9f, 0.9f}, Vector3{0.603f, 0.603f, 0.603f});
    EXPECT_EQ(b.generator.GetLayout().BackgroundPosition, (Vector3{0.0f, -0.2f, 0.0f}));
    EXPECT_EQ(b.generator.GetLayout().BlackOutScale, (Vector3{190.0f, 302.0f, 0.0f}));
    const Vector3 first = b.NodePosition({0, 0});
    const Vector3 last = b.NodePosition({4, 7});
    // The midpoint of two opposite corners is the grid's centre, which has to follow the
    // background down to -0.2.
    EXPECT_NEAR((first.y + last.y) / 2, -0.2f, 1e-4f);

    // The configuration value stays at 1, so this also shows that the tablet layout takes
    // precedence over it.
    b.services.tablet = true;
    b.generator.PrepareLevelGeneration(6, 8, 5, CellScale, CellGap);
    EXPECT_TRUE(b.generator.GetLayout().MoveBoardRoot);
    EXPECT_EQ(b.generator.GetLayout().BackgroundPosition, (Vector3{0.0f, 0.5f, 0.0f}));
    EXPECT_EQ(b.generator.GetLayout().BlackOutScale, (Vector3{190.35f, 264.15f, 1.0f}));
}

TEST(LevelGeometry, CameraFitsTheScreenAndIsCapped) {
    Board b;
    // The smaller the ratio, the larger the camera size, until it stops at 12.2.
    EXPECT_NEAR(b.generator.CameraOrthographicSizeFor(0.5625f), 9.3156f, 1e-3f);
    EXPECT_NEAR(b.generator.CameraOrthographicSizeFor(0.75f), 9.2224f, 1e-3f);
    EXPECT_FLOAT_EQ(b.generator.CameraOrthographicSizeFor(0.42f), 12.2f);

    b.generator.PrepareLevelGeneration(6, 7, 5, CellScale, CellGap);
    // The size is optional: a first preparation sets one, while a rebuild leaves it empty.
    EXPECT_TRUE(b.generator.GetLayout().CameraOrthographicSize);
    b.generator.PrepareLevelByDestroy(6, 7, 5, CellScale, CellGap);
    EXPECT_FALSE(b.generator.GetLayout().CameraOrthographicSize) << "a rebuild keeps the camera";
}

// The pair cell (a, b) repeats its left neighbour's tier.
TEST(FirstBoard, AlwaysHoldsAHorizontalPairInsideTheBoard) {
    for (int rows : {7, 8})
        for (uint64_t seed = 0; seed < 200; ++seed) {
            // A new board for each seed keeps blocks and random state from carrying over between
            // runs.
            Board b;
            b.random.InitState(static_cast<int32_t>(seed));
            b.generator.PrepareLevelGeneration(6, rows, 5, CellScale, CellGap);
            b.Adopt(6);
            ASSERT_EQ(b.board.GetInstantiatedBoardBlockItemList().size(), static_cast<std::size_t>(rows * 5));
            bool pair = false;
            // The pair is looked for only where it is promised. With 7 rows the right-hand cell of
            // the pair has y from 1 to 4 and x of 1 or 2, so the bottom row, the top two rows and
            // the two right columns are left out. With 8 rows y goes up to 5.
            for (int y = 1; y <= rows - 3; ++y)
                for (int x = 1; x <= 2; ++x)
                    pair = pair || b.TierAt(x, y) == b.TierAt(x - 1, y);
            EXPECT_TRUE(pair) << "seed " << seed;
            // One equal pair is a legal move, so a first board can't be over at once.
            EXPECT_FALSE(b.board.CheckGameOver());
            for (CalvixBlockHandle block : b.board.GetInstantiatedBoardBlockItemList()) {
                const int tier = b.board.Block(block)->BlockTier;
                ASSERT_TRUE(tier >= 1 && tier <= 6) << tier;
            }
        }
}

TEST(FirstBoard, CheckpointVariantPutsThePlayersHighestTierInTheCentre) {
    Board b;
    b.services.checkpoint = true;
    b.services.userMaxTier = 9;
    b.generator.PrepareLevelGeneration(9, 7, 5, CellScale, CellGap);
    b.Adopt(9);
    // The centre is half the size in whole numbers: column 5 / 2 = 2 and row 7 / 2 = 3. Eight rows
    // give row 4, as checked below.
    EXPECT_EQ(b.TierAt(2, 3), 9);

    Board eight;
    eight.services.checkpoint = true;
    eight.services.userMaxTier = 11;
    eight.generator.PrepareLevelGeneration(11, 8, 5, CellScale, CellGap);
    eight.Adopt(11);
    EXPECT_EQ(eight.TierAt(2, 4), 11);
}

TEST(FirstBoard, OneObjectiveBlockAfterTheUnlockAndNeverTheLastSpawned) {
    for (uint64_t seed = 0; seed < 50; ++seed) {
        Board b;
        b.random.InitState(static_cast<int32_t>(seed));
        b.services.weeklyOnline = b.services.weeklyAvailable = b.services.afterUnlock = true;
        b.generator.PrepareLevelGeneration(6, 7, 5, CellScale, CellGap);
        b.Adopt(6);
        int objectives = 0;
        for (CalvixBlockHandle block : b.board.GetInstantiatedBoardBlockItemList())
            objectives += b.board.Block(block)->BlockType == CalvixBlockTypes::WeeklyChallengeObjective;
        EXPECT_EQ(objectives, 1);
        // Cell (4, 6) is the top right corner, the last one to be filled.
        EXPECT_EQ(b.board.Block(b.At(4, 6))->BlockType, CalvixBlockTypes::Standard) << "seed " << seed;
        // Placing the objective uses the flag up.
        EXPECT_FALSE(b.services.afterUnlock);
        EXPECT_EQ(b.generator.Blocks().CountAlive(), 35u);

        // The weekly flags are still on, yet the rebuilt board has to come out without an
        // objective.
        b.generator.PrepareLevelByDestroy(6, 7, 5, CellScale, CellGap);
        // Read from the generator, since the board controller has not adopted the rebuilt list.
        for (CalvixBlockHandle block : *b.generator.GetInstantiatedBlockList())
            EXPECT_EQ(b.generator.Blocks().Get(block)->BlockType, CalvixBlockTypes::Standard);
        // The count is 35 and not 70, so the first board's blocks must be returned before or
        // during the rebuild.
        EXPECT_EQ(b.generator.Blocks().CountAlive(), 35u) << "the old board went back to the pool";
    }
}

TEST(TutorialBoard, TwoOnesInTheMiddleRowAndNoObjective) {
    Board b;
    b.services.weeklyOnline = b.services.weeklyAvailable = b.services.afterUnlock = true;
    b.generator.PrepareTutorialLevelGeneration(6, 5, 4, CellScale, CellGap);
    b.Adopt(6);
    EXPECT_EQ(b.TierAt(1, 2), 1);
    EXPECT_EQ(b.TierAt(2, 2), 1);
    const auto& list = b.board.GetInstantiatedBoardBlockItemList();
    ASSERT_EQ(list.size(), 20u);
    // The two 1s lead the list, ahead of the other 18 blocks, so their places in it are part of
    // what the tutorial board guarantees.
    EXPECT_EQ(b.board.Block(list[0])->BlockGridPoint, (VornGridPoint{1, 2}));
    EXPECT_EQ(b.board.Block(list[1])->BlockGridPoint, (VornGridPoint{2, 2}));
    for (CalvixBlockHandle block : list)
        EXPECT_EQ(b.board.Block(block)->BlockType, CalvixBlockTypes::Standard);
    // The tutorial must not spend the flag, so that a later board can still place its objective.
    EXPECT_TRUE(b.services.afterUnlock);
}

struct DropIn : ::testing::Test {
    Board b;
    bool started = false;
    bool completed = false;
    float completedAt = -1.0f;
    float clock = 0.0f;
    // The listeners are attached before a test generates its board, so a start event raised during
    // generation is not missed.
    void SetUp() override {
        b.generator.OnReleaseBlocksSequenceStarted.Add([this] { started = true; });
        b.generator.OnReleaseBlocksSequenceCompleted.Add([this] {
            completed = true;
            completedAt = clock;
        });
    }
    // The clock moves before the tweens do, so a completion is stamped with the end of its step.
    // That is why the tests allow 0.011 s, one step plus slack.
    void Run(float seconds) {
        const float step = 0.01f;
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            clock += step;
            b.tweens.Update(step, step);
        }
    }
    // A block counts as released once it is activated; one inactive block is enough to answer
    // false.
    bool AllReleased() const {
        for (CalvixBlockHandle block : *b.generator.GetInstantiatedBlockList())
            if (!b.generator.Blocks().Get(block)->IsActivated)
                return false;
        return true;
    }
};

TEST_F(DropIn, NewBoardLandsRowByRowAndIsReleasedAtTheEnd) {
    b.generator.PrepareLevelGeneration(6, 7, 5, CellScale, CellGap);
    // The array is indexed by row and then column, the reverse of a grid point: Get(6, 0) is the
    // cell {0, 6}.
    const CalvixBlockHandle top = b.generator.GetInstantiatedBoardArray()->Get(6, 0);
    const float topStart = b.generator.Blocks().Get(top)->Position.y;
    const float topCell = b.NodePosition({0, 6}).y;
    Run(0.91f);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(b.generator.Blocks().Get(top)->Position.y, topStart) << "the last row starts at 0.92 s";
    EXPECT_FALSE(AllReleased());
    // This brings the clock to 1.21 s, just short of the end. The last row starts at 0.92 s and
    // the sequence completes 0.3 s later, at 1.22 s.
    Run(0.3f);
    EXPECT_FALSE(completed);
    Run(0.02f);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(completedAt, 1.22f, 0.011f);
    EXPECT_FLOAT_EQ(b.generator.Blocks().Get(top)->Position.y, topCell);
    EXPECT_TRUE(AllReleased());
}

TEST_F(DropIn, ResumedBoardStandsInPlaceAndStillTakesItsTime) {
    // Tiers follow 1 + (x + y) % 6, so they stay within 1 to 6 and no two neighbours are equal.
    std::vector<CalvixGameplayProgressBlockItem> saved;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            saved.emplace_back(CalvixBlockTypes::Standard, 1 + (x + y) % 6, VornGridPoint{x, y});
    ASSERT_TRUE(b.generator.PrepareLevelGenerationFromProgress(6, 7, 5, CellScale, CellGap, saved));
    const CalvixBlockState* corner =
        b.generator.Blocks().Get(b.generator.GetInstantiatedBoardArray()->Get(6, 4));
    EXPECT_EQ(corner->Position, corner->TargetPosition) << "a saved block stands in its cell at once";
    Run(2.0f);
    // Nothing has to fall, but completion still comes only after a full second, so code that waits
    // for it works the same for resumed boards.
    EXPECT_NEAR(completedAt, 1.0f, 0.011f);
}

TEST_F(DropIn, TutorialBoardLandsAtPointEightAndStaysUnreleased) {
    b.generator.PrepareTutorialLevelGeneration(6, 5, 4, CellScale, CellGap);
    // Two seconds is well past the landing, so blocks that are still inactive are being held back
    // and are not merely late.
    Run(2.0f);
    EXPECT_NEAR(completedAt, 0.8f, 0.011f);
    EXPECT_FALSE(AllReleased()) << "the tutorial releases its blocks itself";
}

TEST(SavedBoard, IsRebuiltFromTheLastSavedBlockToTheFirst) {
    Board b;
    const std::vector<CalvixGameplayProgressBlockItem> saved = {
        {CalvixBlockTypes::Standard, 3, {0, 0}},
        {CalvixBlockTypes::WeeklyChallengeObjective, 7, {1, 0}},
    };
    ASSERT_TRUE(b.generator.PrepareLevelGenerationFromProgress(7, 1, 2, CellScale, CellGap, saved));
    b.Adopt(7);
    // The block saved last comes first in the list, which shows the reversed build order. Code
    // that walks the list, such as the search for hints, depends on it.
    EXPECT_EQ(b.board.Block(b.board.GetInstantiatedBoardBlockItemList()[0])->BlockGridPoint,
              (VornGridPoint{1, 0}));
    EXPECT_EQ(b.board.Block(b.At(1, 0))->BlockType, CalvixBlockTypes::WeeklyChallengeObjective);
    // A block's number is two to the power of its tier, so tier 3 shows 8.
    EXPECT_EQ(b.board.Block(b.At(0, 0))->BlockNumber, 8);
    // The tier-7 block wears the crown of the reached tier.
    EXPECT_EQ(b.board.GetMaxReachTierBlockItemList(), CalvixBlockList{b.At(1, 0)});
}

TEST(SavedBoard, NoCrownAtTheStarterTier) {
    Board b;
    // The board holds two blocks of the reached tier, so a crown is missing because of the tier
    // and not for lack of a block.
    b.Load({{6, 6}, {5, 4}}, 6);
    EXPECT_TRUE(b.board.GetMaxReachTierBlockItemList().empty());
}

TEST(SavedBoard, ABadSaveIsRejectedBeforeAnythingIsBuilt) {
    // Builds a complete save with tier 2 in every cell. Each case below starts from such a list or
    // size and breaks one thing, so a rejection points to one rule.
    auto full = [](int rows, int columns) {
        std::vector<CalvixGameplayProgressBlockItem> list;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                list.emplace_back(CalvixBlockTypes::Standard, 2, VornGridPoint{x, y});
        return list;
    };
    struct Case {
        const char* name;
        int rows, columns;
        std::vector<CalvixGameplayProgressBlockItem> list;
    };
    std::vector<Case> cases;
    cases.push_back({"nine rows", 9, 5, full(9, 5)});
    cases.push_back({"six columns", 7, 6, full(7, 6)});
    cases.push_back({"no rows", 0, 5, {}});
    auto missing = full(7, 5);
    // 34 blocks remain for 35 cells.
    missing.pop_back();
    cases.push_back({"a block missing", 7, 5, missing});
    auto twice = full(7, 5);
    // The list still has 35 entries, so a count alone would accept it. Cell (4, 0) now appears
    // twice and (3, 0) not at all.
    twice[3].GridPoint = twice[4].GridPoint;
    cases.push_back({"a cell used twice", 7, 5, twice});
    auto outside = full(7, 5);
    // Columns run from 0 to 4, so x = 5 is the first one outside.
    outside[0].GridPoint = {5, 0};
    cases.push_back({"a cell off the board", 7, 5, outside});
    auto zero = full(7, 5);
    zero[10].BlockTier = 0;
    cases.push_back({"tier 0", 7, 5, zero});
    auto huge = full(7, 5);
    huge[10].BlockTier = 1 << 30;
    cases.push_back({"an absurd tier", 7, 5, huge});
    auto type = full(7, 5);
    type[2].BlockType = CalvixBlockTypes::None;
    cases.push_back({"no block type", 7, 5, type});

    for (const Case& c : cases) {
        Board b;
        EXPECT_FALSE(
            b.generator.PrepareLevelGenerationFromProgress(6, c.rows, c.columns, CellScale, CellGap, c.list))
            << c.name;
        // A rejected save gives exactly one warning, and no block may have been spawned by the
        // time it is refused.
        EXPECT_EQ(b.services.warnings.size(), 1u) << c.name;
        EXPECT_EQ(b.generator.Blocks().CountAlive(), 0u) << c.name;
    }
    Board b;
    // The counterpart to the rejections: eight rows by five columns pass without a warning, so the
    // row limit lies between eight and nine.
    EXPECT_TRUE(b.generator.PrepareLevelGenerationFromProgress(6, 8, 5, CellScale, CellGap, full(8, 5)));
    EXPECT_TRUE(b.services.warnings.empty());
}

TEST(BlockStore, HandlesOfReturnedBlocksNoLongerResolveAndTheStoreGrows) {
    CalvixBlockStore store;
    std::vector<CalvixBlockHandle> handles;
    for (int i = 0; i < 100; ++i)
        handles.push_back(store.Spawn({}, {}));
    EXPECT_EQ(store.CountAlive(), 100u);
    // The handle is copied before the block is returned, to stand for a reference that some other
    // code kept too long.
    const CalvixBlockHandle old = handles[7];
    ASSERT_TRUE(store.Despawn(old));
    // Returning the same block twice is refused, so a slot can't be handed back a second time.
    EXPECT_FALSE(store.Despawn(old));
    const CalvixBlockHandle reused = store.Spawn({}, {});
    // Both handles name the same slot, so telling them apart below needs something in the handle
    // beyond the slot number.
    EXPECT_EQ(reused.Slot, old.Slot);
    EXPECT_FALSE(store.Get(old)) << "a stale handle must not reach the slot's new block";
    EXPECT_TRUE(store.Get(reused));
    // A default handle stands for no block and must not resolve to whatever sits in the first
    // slot.
    EXPECT_FALSE(store.Get(CalvixBlockHandle{}));
}
} // namespace
