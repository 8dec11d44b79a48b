/*
 * Follows merges from the drag to the settled board, along with what depends on them: tier
 * progression, popups, removals, power-ups, revival and the tutorial. Tests load a small board,
 * drag or call an operation, then advance the tweens until the work is done. Events, popups and
 * service calls are collected in lists, so a test can check their order and number as well as the
 * final cells. Timing tests step the tweens themselves to catch a moment between two steps. The
 * last groups check sort orders, neighbour rules and a board destroyed while a merge is pending.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace boardtest;

namespace {
using Cells = std::vector<VornGridPoint>;
using Strings = std::vector<std::string>;

// Writes down what the board asks to be shown that the tests look at.
struct Recorder : ICalvixBoardPresenter {
    std::vector<std::pair<int, CalvixBlockHandle>> combos;
    std::vector<std::string> particles;
    void CheckForCombo(int count, CalvixBlockHandle block) override { combos.emplace_back(count, block); }
    // Only the kind of animation is kept, one entry per call, so the length of the list is the
    // number of particles.
    void PlayMergeParticle(Vector3, Color32, bool newAnimations) override {
        particles.push_back(newAnimations ? "new" : "classic");
    }
};

// Steps the board's clock in frames until pred holds; answers the game time that took.
template <class Pred> double RunUntil(Board& b, Pred pred, double frame = 1.0 / 120.0, double limit = 5.0) {
    // The condition is tested before the first step, so one that already holds answers 0. One that
    // never holds answers about the limit instead of hanging, and a normal answer can be up to one
    // frame late.
    double t = 0.0;
    while (!pred() && t < limit) {
        b.tweens.Update(frame, frame);
        t += frame;
    }
    return t;
}

std::vector<int> Tiers(const Board& b) {
    std::vector<int> tiers;
    for (CalvixBlockHandle block : b.board.GetInstantiatedBoardBlockItemList())
        tiers.push_back(b.board.Block(block)->BlockTier);
    // Sorted, so that comparisons don't depend on the order in which the board lists its blocks.
    std::sort(tiers.begin(), tiers.end());
    return tiers;
}

//   row 2: 7 8 9
//   row 1: 4 5 6
//   row 0: 3 3 1
TEST(MergePipeline, BothVariantsMergeIntoTheLastCellAndRefillWithEveryEventOnce) {
    // Both variants must end on the same board; they differ in when the merged block appears and
    // in what is reported on the way.
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant ? "new animations" : "classic animations");
        Board b;
        b.Load({{7, 8, 9}, {4, 5, 6}, {3, 3, 1}}, 6, variant);
        Recorder shown;
        b.board.SetPresenter(&shown);
        Strings events;
        b.board.OnMergeBlockItemsTierChanged.Add(
            [&](int t) { events.push_back("tier " + std::to_string(t)); });
        b.board.OnMergeBlockItemsAnimationStarted.Add([&] { events.push_back("animation started"); });
        b.board.OnMergeBlockItemsStarted.Add([&](int t, const CalvixBlockList& l, bool magnet) {
            events.push_back("started " + std::to_string(t) + " of " + std::to_string(l.size()) +
                             (magnet ? " magnet" : ""));
            // A second release arrives while the first one is still being handled. It must find no
            // chain left, or the merge would run twice and the events below would repeat.
            b.board.StopDetectQuintaraItem(); // the scene's lock lifts the finger again
        });
        b.board.OnMergeBlockItemsCompleted.Add([&](int t, const CalvixBlockList&, bool unlock) {
            events.push_back("completed " + std::to_string(t) + (unlock ? " unlock" : ""));
        });
        b.board.OnMergeBlockItemsAnimationCompleted.Add([&] { events.push_back("pipeline done"); });
        b.board.OnGameOver.Add([&] { events.push_back("game over"); });
        // The handles are taken before the drag so that they can later be shown to resolve to
        // nothing.
        const CalvixBlockHandle a = b.At(0, 0);
        const CalvixBlockHandle last = b.At(1, 0);

        // Two 3s are worth 8 + 8 = 16, which is tier 4. The first block alone previews tier 0, and
        // the second brings the preview of 4.
        b.Drag({{0, 0}, {1, 0}});
        b.board.StopDetectQuintaraItem();
        // The new animations register the merged block at once; the classic ones 0.16 s in.
        const CalvixBlockHandle now = b.At(1, 0);
        if (variant == 1) {
            EXPECT_EQ(b.TierAt(1, 0), 4);
            EXPECT_FALSE(b.board.Block(a) &&
                         b.board.GetInstantiatedBoardBlockItemList().end() !=
                             std::find(b.board.GetInstantiatedBoardBlockItemList().begin(),
                                       b.board.GetInstantiatedBoardBlockItemList().end(), a))
                << "the chained blocks left the board at the release";
        } else {
            EXPECT_EQ(now, last);
            RunUntil(b, [&] { return b.TierAt(1, 0) == 4; });
        }
        // The cell is freed only at (0, 0), since the merged block takes over (1, 0). Column 0
        // therefore moves down from 4, 7 above the gap and gets one new block on top.
        b.Play();

        EXPECT_EQ(b.TierAt(1, 0), 4) << "the merged block in the last chained cell";
        EXPECT_FALSE(b.board.Block(a));
        EXPECT_FALSE(b.board.Block(last));
        EXPECT_EQ(b.TierAt(0, 0), 4) << "A's column fell by one";
        EXPECT_EQ(b.TierAt(0, 1), 7);
        EXPECT_GE(b.TierAt(0, 2), 1) << "and was refilled at the top";
        EXPECT_EQ(b.board.LastMergedBlockController(), b.At(1, 0));
        // The new block is random, so the settled board may or may not have a move left. Exactly
        // one of the two final events is expected, chosen by asking the board itself.
        const std::string end = b.board.CheckGameOver() ? "game over" : "pipeline done";
        // The chain's previews while dragging, once more on release, then the merge.
        EXPECT_EQ(events, (Strings{"tier 0", "tier 4", "tier 4", "animation started", "started 4 of 2",
                                   variant ? "completed 4" : "completed 4 unlock", end}));
        // The input is unlocked once in either variant, although only the classic one says so in
        // its completed event.
        EXPECT_EQ(b.boardServices.unlocks, 1);
        ASSERT_EQ(shown.combos.size(), 1u);
        // The combo count is the length of the chain, not the tier.
        EXPECT_EQ(shown.combos[0].first, 2);
        EXPECT_EQ(shown.particles, variant ? Strings{"new"} : Strings{"classic"})
            << "new: one per block but the last; classic: one at the end cell";
    }
}

TEST(MergePipeline, AVerticalChainDraggedUpwardMergesAtTheTopAndFalls) {
    Board b;
    // Three 2s add up to 12, which is rounded up to 16, tier 4. The merge lands at the top of the
    // column, then drops two rows into the cells the others left.
    b.Load({{2, 9}, {2, 8}, {2, 7}}, 6, 1);
    b.Merge({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(b.TierAt(0, 0), 4) << "three 2s make a 4, fallen to the lowest freed cell";
    // A merge below the reached tier leaves that tier alone.
    EXPECT_EQ(b.board.GetMaxReachTier(), 6);
}

TEST(MergePipeline, ARefusedMergeLeavesNoTrace) {
    Board b;
    b.Load({{7, 8, 9}, {4, 5, 6}, {3, 3, 1}});
    int started = 0, merged = 0;
    b.board.OnMergeBlockItemsStarted.Add([&](int, const CalvixBlockList&, bool) { ++started; });
    // The flag is set by hand to imitate a merge in progress. The new merge must be turned away
    // before it raises an event or touches a block, and its callback is not called either.
    b.board.Busy()._isBlockItemMerging = true;
    b.board.MergeBlockItems(
        4, {b.At(1, 0), b.At(0, 0)}, [&](CalvixBlockHandle) { ++merged; }, true, false);
    b.Play();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(merged, 0);
    EXPECT_EQ(b.TierAt(0, 0), 3);
    EXPECT_EQ(b.TierAt(1, 0), 3);
}

TEST(MergePipeline, ASingleBlockOrAnEmptyReleaseMergesNothing) {
    Board b;
    b.Load({{7, 8, 9}, {4, 5, 6}, {3, 3, 1}});
    int events = 0;
    b.board.OnMergeBlockItemsAnimationStarted.Add([&] { ++events; });
    b.board.OnDetectBlockItemFailed.Add([&] { ++events; });
    // This release comes with no chain at all; the one after it has a chain of a single block.
    // Neither counts as a failed detection.
    b.board.StopDetectQuintaraItem();
    b.Drag({{2, 0}});
    b.board.StopDetectQuintaraItem();
    b.Play();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(b.boardServices.unlocks, 0);
    EXPECT_TRUE(b.board.IsDetectQuintaraItemAvailable());
}

TEST(MergePipeline, TheTopCellsOfAColumnRefillFromAboveAndFallInTurn) {
    Board b;
    b.Load({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, 6, 1);
    const Vector3 top = b.NodePosition({0, 3});
    const float pitch = b.board.GetGridNodeOffset().y;
    // Empties the three upper cells of column 0, leaving only the 10 at the bottom. No refill
    // follows by itself, so the test can run the shift and the fill as separate steps.
    for (int row = 1; row <= 3; ++row)
        b.board.RemoveBlockItemByBlock(b.At(0, row), nullptr, true);
    b.Play();
    CalvixBlockList shift = b.board.ProcessShiftToCurrentBoardAfterMerge();
    // The size is taken before the fill, because the fill adds its new blocks to the same list.
    // Twelve blocks less the three removed leaves nine.
    const std::size_t old = shift.size();
    bool landed = false;
    b.board.FillEmptyBlockGridNodesAndShiftBlockItems(shift, [&] { landed = true; });
    // The refill is in the shift list; read it back from the cells, lowest first.
    std::vector<CalvixBlockHandle> fresh{b.At(0, 1), b.At(0, 2), b.At(0, 3)};
    // The new blocks are stacked above the top cell, one, two and three pitches up. Their target
    // cells have the same spacing, so each one falls exactly three pitches.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(b.board.Block(fresh[k])->Position.y, top.y + pitch * (k + 1), 1e-4f)
            << k << " top " << top.y << " pitch " << pitch;
    EXPECT_EQ(old, 9u);
    // Lower blocks first, 0.05 s apart from 0.2 s; each falls 3 pitches (5.01 units) in about 0.409 s,
    // speeding up all the way.
    const double fall = std::sqrt(2 * 3 * pitch / 60.0);
    EXPECT_NEAR(fall, 0.409, 1e-3);
    std::vector<double> landings(3, -1.0);
    double t = 0.0;
    // A finer frame than elsewhere, 2.5 ms, so that landings 50 ms apart can be told from each
    // other within two frames.
    const double frame = 1.0 / 400.0;
    while (!landed && t < 3.0) {
        b.tweens.Update(frame, frame);
        t += frame;
        // A negative time means not landed yet, so only the first frame in which a block reaches
        // its target is recorded.
        for (int k = 0; k < 3; ++k)
            if (landings[k] < 0 && Vector3::Distance(b.board.Block(fresh[k])->Position,
                                                     b.board.Block(fresh[k])->TargetPosition) < 1e-4f)
                landings[k] = t;
    }
    // The landings are expected at about 0.609, 0.659 and 0.709 s.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(landings[k], 0.2 + 0.05 * k + fall, 2 * frame) << k;
    EXPECT_TRUE(landed);
}

TEST(MergePipeline, MilestonesAreSentOncePerInstallationInOrder) {
    struct Case {
        int stored;
        int tier;
        Strings events;
        int storedAfter;
    };
    // The milestones follow two to the power of the tier: 13 is 8192, 16 is 65K, 17 is 131K, 21 is
    // 2M, 24 is 16M, 25 is 33M and 29 is 536M. A jump sends those it skipped, lowest first. From
    // 17 to 20 there is none, so the stored tier stays at 17.
    const std::vector<Case> cases = {
        {0, 12, {}, 0},
        {0, 13, {"reach_block_number_8192"}, 13},
        {13, 13, {}, 13},
        {0, 17, {"reach_block_number_8192", "reach_block_number_65K", "reach_block_number_131K"}, 17},
        {17, 20, {}, 17},
        {17, 21, {"reach_block_number_2M"}, 21},
        {16,
         29,
         {"reach_block_number_131K", "reach_block_number_2M", "reach_block_number_16M",
          "reach_block_number_33M", "reach_block_number_536M"},
         29},
    };
    for (const Case& c : cases) {
        Board b;
        b.Load({{1, 2}});
        // The stored value is the tier of the last milestone sent, and only milestones above it
        // are sent.
        b.boardServices.lastSent = c.stored;
        b.board.SendReachBlockNumberEvent(c.tier);
        EXPECT_EQ(b.boardServices.milestones, c.events) << c.stored << " " << c.tier;
        EXPECT_EQ(b.boardServices.lastSent, c.storedAfter);
    }
}

TEST(TierProgression, TheReachedTierCountAndTheOffer) {
    Board b;
    b.Load({{1, 2, 3}, {4, 5, 6}}, 6);
    struct Step {
        int tier;
        int reached;
        int count;
        bool offer;
    };
    // A new game at 6: merges into 6 do not count; the second 7 brings the offer, the third does not.
    for (const Step s : {Step{6, 6, 0, false}, Step{6, 6, 0, false}, Step{7, 7, 1, false},
                         Step{7, 7, 2, true}, Step{7, 7, 3, false}, Step{5, 7, 3, false}}) {
        // The merged tier is applied first because the offer depends on the count it updates: it
        // comes when that count becomes exactly 2. A merge below the reached tier, the last step,
        // changes neither value.
        b.board.ApplyMergedTier(s.tier);
        EXPECT_EQ(b.board.GetMaxReachTier(), s.reached) << s.tier;
        EXPECT_EQ(b.board.GetMaxReachTierSpawnCount(), s.count) << s.tier;
        bool offered = false;
        // Cleared on each step so that a popup from an earlier merge isn't taken for a new offer.
        b.boardServices.popups.clear();
        b.board.ProcessSecondRewardedTierUpIfNecessary(s.tier, b.At(0, 0), nullptr, [](bool, int) {});
        b.Play();
        offered = !b.boardServices.popups.empty();
        EXPECT_EQ(offered, s.offer) << s.tier << " count " << s.count;
    }
}

//   row 1: 8 8 1
//   row 0: 3 4 5
TEST(TierProgression, AResumedGameOffersTheTierUpOnItsNextHighestMerge) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        Board b;
        // The game resumes at reached tier 9 with one 9 already counted. Merging the two 8s makes
        // the second, which is the one that brings the offer.
        b.Load({{8, 8, 1}, {3, 4, 5}}, 9, 0, 1);
        // The player's answer comes from the services, so one board layout covers both outcomes.
        b.boardServices.acceptTierUp = [accept] { return accept; };
        Strings tierUps;
        b.board.OnTierUpBlockItem.Add([&](int t) { tierUps.push_back(std::to_string(t)); });
        b.Merge({{0, 1}, {1, 1}});
        EXPECT_EQ(b.TierAt(1, 1), accept ? 10 : 9);
        EXPECT_EQ(b.boardServices.popups, (Strings{"tier-up 9 10"})) << "no unlocked popup after a tier-up";
        EXPECT_EQ(tierUps, accept ? Strings{"10"} : Strings{});
        EXPECT_EQ(b.board.GetMaxReachTier(), accept ? 10 : 9);
        // Accepting moves the reached tier to 10 and starts its count at 1. Declining keeps 9 and
        // counts this merge, 1 + 1 = 2.
        EXPECT_EQ(b.board.GetMaxReachTierSpawnCount(), accept ? 1 : 2);
        EXPECT_EQ(b.board.GetMaxReachTierBlockItemList(), (CalvixBlockList{b.At(1, 1)})) << "the crown moved";
        EXPECT_FALSE(b.board.Busy()._isBlockItemTierUping);
    }
}

TEST(TierProgression, RaisedBoundsShowTheirPopupsAndRemoveTheTiersBelow) {
    struct Case {
        const char* name;
        int reached;
        int merged;
        std::vector<std::vector<int>> board;
        Strings popups;
        std::vector<int> left;
    };
    // Reaching 11 lifts the lowest tier from 1 to 2, and reaching 18 lifts it from 4 to 5. In that
    // second case a leftover 1 is removed along with the 4, although the popup shows only the
    // tiers next to 4.
    const std::vector<Case> cases = {
        {"nothing changes", 9, 8, {{1, 2, 3}}, {}, {1, 2, 3}},
        {"only the reached tier", 6, 7, {{1, 2, 3}}, {"unlocked 6 7 8"}, {1, 2, 3}},
        {"lower bound 1 to 2", 10, 11, {{1, 1, 2, 3}}, {"unlocked 10 11 12", "removed 1 2"}, {2, 3}},
        {"lower bound 4 to 5", 17, 18, {{1, 4, 5, 6}}, {"unlocked 17 18 19", "removed 3 4 5"}, {5, 6}},
        {"a new minimum of 30", 30, 43, {{8, 9, 29, 30}}, {"unlocked 42 43 44", "removed 28 29 30"}, {8, 30}},
    };
    for (const Case& c : cases) {
        Board b;
        b.Load(c.board, c.reached);
        Strings board;
        b.board.OnTierChangePopupOpened.Add([&] { board.push_back("opened"); });
        b.board.OnTierChangePopupClosed.Add([&] { board.push_back("closed"); });
        int removed = 0;
        b.board.OnRemoveBlockItemCompleted.Add([&](CalvixBlockHandle) { ++removed; });
        bool changed = false, reported = false;
        // The argument is evaluated before the call, so the reached tier is already updated when
        // the changes are processed.
        b.board.ProcessTierChangesIfNecessary(c.merged, b.board.ApplyMergedTier(c.merged), nullptr, nullptr,
                                              [&](bool ch) {
                                                  changed = ch;
                                                  reported = true;
                                              });
        b.Play();
        EXPECT_TRUE(reported) << c.name;
        EXPECT_EQ(changed, !c.popups.empty()) << c.name;
        EXPECT_EQ(b.boardServices.popups, c.popups) << c.name;
        // The freed cells are not refilled by this step, which is why the remaining tiers can be
        // compared exactly.
        EXPECT_EQ(Tiers(b), c.left) << c.name;
        // Each case uses a single row, so the blocks lost are its length less the survivors. Two
        // 1s give two events, not one for the tier.
        EXPECT_EQ(removed, static_cast<int>(c.board[0].size() - c.left.size())) << c.name;
        EXPECT_EQ(board.size(), 2 * c.popups.size()) << c.name << ": each popup opened and closed";
    }
}

TEST(TierProgression, BothPopupsAndTheRemovalFollowInTime) {
    Board b;
    b.Load({{1, 1, 2, 3}}, 10);
    // Popups now stay open until the test closes them, so the waits before and after each one can
    // be measured separately.
    b.boardServices.holdPopups = true;
    bool reported = false;
    b.board.ProcessTierChangesIfNecessary(11, b.board.ApplyMergedTier(11), nullptr, nullptr,
                                          [&](bool) { reported = true; });
    // The tolerance of 0.01 s leaves room for one frame of 1/120 s, the most by which the measured
    // time can lag.
    EXPECT_NEAR(RunUntil(b, [&] { return !b.boardServices.heldCloses.empty(); }), 0.15, 0.01);
    EXPECT_EQ(b.boardServices.popups, (Strings{"unlocked 10 11 12"}));
    b.boardServices.CloseHeld();
    EXPECT_NEAR(RunUntil(b, [&] { return !b.boardServices.heldCloses.empty(); }), 0.15, 0.01);
    EXPECT_EQ(b.boardServices.popups.back(), "removed 1 2");
    bool removing = false;
    // The listener is attached before the popup closes, so the start of the removal can't slip
    // past the measurement.
    b.board.OnRemoveBlockItemStarted.Add([&](CalvixBlockHandle) { removing = true; });
    b.boardServices.CloseHeld();
    EXPECT_NEAR(RunUntil(b, [&] { return removing; }), 0.3, 0.01);
    b.Play();
    EXPECT_TRUE(reported);
    // Tier 1 has left the spawn list, which now covers the six tiers from 2 to 7. Otherwise a
    // refill could bring back a tier that was just removed.
    EXPECT_EQ(b.board.GetSpawnBoardBlockItemTierList(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));
}

TEST(TierProgression, PopupListsAroundACentreTier) {
    Board b;
    b.Load({{1, 2}});
    auto tiers = [&](int centre) {
        std::vector<int> list;
        for (const auto& tile : b.board.CreateBlockItemListPopupData(centre))
            list.push_back(tile.BlockTier);
        return list;
    };
    // The list takes one tier on either side of the centre and leaves out those below 1, so a
    // centre of 1 gives two tiles instead of three.
    EXPECT_EQ(tiers(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(tiers(2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.board.CreateBlockItemPopupData(13).BlockNumber, 8192);
}

TEST(BoardRemovals, OnlyAnimatedRemovalsRaiseTheirEvents) {
    Board b;
    b.Load({{5, 5, 7}, {1, 2, 3}});
    int started = 0, completed = 0, done = 0;
    b.board.OnRemoveBlockItemStarted.Add([&](CalvixBlockHandle) { ++started; });
    b.board.OnRemoveBlockItemCompleted.Add([&](CalvixBlockHandle) { ++completed; });
    // This way raises neither event but still calls back, so a caller can go on without listeners
    // reacting to the removal.
    b.board.RemoveBlockItemByBlock(
        b.At(2, 1), [&] { ++done; }, true);
    b.Play();
    EXPECT_EQ(std::make_tuple(started, completed, done), std::make_tuple(0, 0, 1)) << "the hammer's way";
    EXPECT_FALSE(b.Blocked({2, 1}));
    b.board.RemoveBlockItemsByTier(5, [&] { ++done; });
    b.Play();
    // The two 5s raise one started and one completed event each, but the callback runs once for
    // the whole group, taking its count from 1 to 2.
    EXPECT_EQ(std::make_tuple(started, completed, done), std::make_tuple(2, 2, 2));
    // No block has tier 40. The callback is still owed, but it must not run inside the call, so a
    // caller can finish its own work first.
    b.board.RemoveBlockItemsByTier(40, [&] { ++done; });
    EXPECT_EQ(done, 2);
    // The smallest of steps is enough, which shows that the callback waits for an update and not
    // for a delay.
    b.tweens.Update(0.0001, 0.0001);
    EXPECT_EQ(done, 3) << "a removal of nothing calls back at the next update";
    EXPECT_EQ(Tiers(b), (std::vector<int>{1, 2, 3}));
}

TEST(PowerUps, SwapExchangesCellsAndRecords) {
    Board b;
    b.Load({{5, 5, 7}, {1, 2, 3}});
    // Tier 1 at the bottom left and tier 7 at the top right. The handles are kept to show that the
    // same blocks change places and are not replaced by new ones.
    const CalvixBlockHandle first = b.At(0, 0), second = b.At(2, 1);
    bool done = false;
    int completed = 0;
    b.board.OnUsePowerUpCompleted.Add([&] { ++completed; });
    b.board.ProcessSwapPowerUp(first, second, [&](bool ok) { done = ok; });
    b.Play();
    EXPECT_TRUE(done);
    EXPECT_EQ(b.At(2, 1), first);
    EXPECT_EQ(b.At(0, 0), second);
    // The cell array, the block's own grid point and its position all have to agree after the
    // swap, or later drags and falls would use the wrong cell.
    EXPECT_EQ(b.board.Block(first)->BlockGridPoint, (VornGridPoint{2, 1}));
    EXPECT_EQ(b.board.Block(first)->Position, b.NodePosition({2, 1}));
    EXPECT_TRUE(b.Blocked({0, 0}) && b.Blocked({2, 1}));
    EXPECT_EQ(completed, 1) << "the two 5s still touch";
}

TEST(PowerUps, HammerSmashesOneBlockAndTheColumnFalls) {
    Board b;
    // Taking the 4 out of the left column brings the two 9s together. That pair is a move whatever
    // the random refill turns out to be, so no game over can follow.
    b.Load({{9, 2}, {4, 3}, {9, 1}});
    int over = 0, removed = 0, locks = 0;
    b.board.OnGameOver.Add([&] { ++over; });
    b.board.OnRemoveBlockItemStarted.Add([&](CalvixBlockHandle) { ++removed; });
    // The lock count is read inside the callback, which shows that the input was locked by the
    // time the result is reported.
    b.board.ProcessHammerPowerUp(b.At(0, 1), [&](bool) { locks = b.boardServices.locks; });
    b.Play();
    EXPECT_EQ(b.TierAt(0, 0), 9);
    EXPECT_EQ(b.TierAt(0, 1), 9) << "the upper 9 fell onto the lower one";
    EXPECT_EQ(removed, 0) << "a smashed block is not collected";
    EXPECT_EQ(over, 0);
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(b.boardServices.unlocks, 1);
}

TEST(PowerUps, MagnetPullsEveryBlockOfTheTier) {
    struct Case {
        int others;
        int tier;
    };
    // The blocks' values are added up and rounded up to a power of two. Two 5s give 64, tier 6;
    // three give 96, so 128, tier 7; five give 160, so 256, tier 8.
    for (const Case c : {Case{1, 6}, Case{2, 7}, Case{4, 8}}) {
        Board b;
        std::vector<int> top{1, 2, 3, 4, 6}, bottom{5, 9, 10, 11, 12};
        // Turns the first cells of the top row into 5s. With the one at the bottom left there are
        // then others + 1 blocks of the tier.
        for (int i = 0; i < c.others; ++i)
            top[static_cast<std::size_t>(i)] = 5;
        b.Load({top, bottom}, 7);
        Recorder shown;
        b.board.SetPresenter(&shown);
        const CalvixBlockHandle chosen = b.At(0, 0);
        ASSERT_TRUE(b.board.CheckIfMagnetIsUsable(chosen));
        // The chosen block has to lead the list even when others match, because the merge ends in
        // its cell.
        EXPECT_EQ(b.board.FindBlocksWithTier(5, chosen).front(), chosen);
        Strings events;
        b.board.OnMergeBlockItemsStarted.Add([&](int t, const CalvixBlockList&, bool magnet) {
            events.push_back(std::to_string(t) + (magnet ? "m" : ""));
        });
        b.board.OnMergeBlockItemsAnimationCompleted.Add([&] { events.push_back("animation completed"); });
        b.board.OnUsePowerUpCompleted.Add([&] { events.push_back("power-up completed"); });
        b.board.ProcessMagnetPowerUp(chosen, nullptr);
        b.Play();
        EXPECT_EQ(b.TierAt(0, 0), c.tier) << c.others;
        EXPECT_TRUE(shown.combos.empty()) << "no combo after a magnet";
        // The game starts at reached tier 7, so only the merge to 8 brings the popup, the crown
        // and a count of 1. Making a 7 leaves the count at 0.
        const bool newHighest = c.tier > 7;
        EXPECT_EQ(b.boardServices.popups, newHighest ? Strings{"unlocked 7 8 9"} : Strings{});
        EXPECT_EQ(b.board.GetMaxReachTierSpawnCount(), newHighest ? 1 : 0);
        if (newHighest) {
            EXPECT_EQ(b.board.GetMaxReachTierBlockItemList(), (CalvixBlockList{b.At(0, 0)}));
        }
        EXPECT_EQ(events.front(), std::to_string(c.tier) + "m");
        EXPECT_EQ(b.boardServices.locks, 1);
        EXPECT_EQ(b.boardServices.unlocks, 1);
    }
    // The only 5 on its board has nothing to pull in.
    Board alone;
    alone.Load({{5, 6}, {7, 8}});
    EXPECT_FALSE(alone.board.CheckIfMagnetIsUsable(alone.At(0, 0)));
}

TEST(PowerUps, ReviveRemovesTheLowestTiersUntilAMoveExists) {
    //   row 2: 5 2 7
    //   row 1: 1 3 6
    //   row 0: 5 4 8
    Board b;
    // No two neighbours are equal, though the left column holds two 5s with the 1 between them.
    b.Load({{5, 2, 7}, {1, 3, 6}, {5, 4, 8}}, 6);
    ASSERT_TRUE(b.board.CheckGameOver());
    // Refills that can never pair with anything.
    b.generator.ResetSpawnBlockTierList();
    b.generator.AddTierToSpawnBlockTierList(40);
    b.generator.AddTierToSpawnBlockTierList(42);
    std::vector<int> removedTiers;
    // The tier is read when the removal starts, while the handle still resolves to its block.
    b.board.OnRemoveBlockItemStarted.Add(
        [&](CalvixBlockHandle block) { removedTiers.push_back(b.board.Block(block)->BlockTier); });
    // An optional tells a callback that never came from one that answered false.
    std::optional<bool> answer;
    b.board.ProcessRevive([&](bool move) { answer = move; });
    b.Play();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(removedTiers, (std::vector<int>{1})) << "the 5 above the 1 fell onto the other 5";
    EXPECT_EQ(b.board.GetMinSpawnTier(), 1) << "the window stays";
}

TEST(Tutorial, AChainBelowTheStepsMinimumFailsAndALongEnoughOneMergesUntouchable) {
    Board b;
    b.Load({{1, 1, 1}, {1, 1, 1}, {4, 5, 6}});
    b.board.SetCurrentMinDetectBlockCount(6);
    int failed = 0;
    b.board.OnDetectBlockItemFailed.Add([&] { ++failed; });
    // The chain winds through five of the six 1s. A drag that long would merge in normal play, but
    // it falls short of the minimum of 6.
    b.Merge({{0, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}});
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(b.TierAt(1, 1), 1) << "nothing merged";
    // Adding (0, 1) makes six. Their sum of 12 rounds up to 16, which is tier 4.
    b.Merge({{0, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}, {0, 1}});
    EXPECT_EQ(b.TierAt(0, 1), 4) << "six 1s make a 4 in the last cell";
    EXPECT_FALSE(b.board.Block(b.At(0, 1))->IsActivated) << "the merged block cannot be touched yet";
    EXPECT_TRUE(b.board.Block(b.At(1, 1)) && b.board.Block(b.At(2, 2))) << "the emptied cells were refilled";
    EXPECT_EQ(b.board.GetMaxReachTier(), 6) << "no tier progression in the tutorial";
    // In normal play a merge unlocks the input by itself. Here it must not, or the player could
    // act before the tutorial is ready for the next step.
    EXPECT_EQ(b.boardServices.unlocks, 0) << "the scene unlocks on the merge's completion";
    EXPECT_TRUE(b.boardServices.milestones.empty());
}
} // namespace

namespace {
//   row 1: 1 2 3
//   row 0: 4 5 6
TEST(BoardOrderings, GravityAndRefillOrdersAndTheRowComparer) {
    Board b;
    b.Load({{1, 2, 3}, {4, 5, 6}});
    auto tiers = [&](const CalvixBlockList& list) {
        std::vector<int> out;
        for (CalvixBlockHandle block : list)
            out.push_back(b.board.Block(block)->BlockTier);
        return out;
    };
    // The blocks are listed out of order on purpose, so a sort that leaves its input as it is
    // fails both checks.
    const CalvixBlockList mixed{b.At(2, 1), b.At(0, 0), b.At(1, 1), b.At(2, 0), b.At(0, 1), b.At(1, 0)};
    EXPECT_EQ(tiers(b.board.SortBlockItemListByShiftDirection(mixed)), (std::vector<int>{4, 5, 6, 1, 2, 3}))
        << "rows up, then columns right";
    EXPECT_EQ(tiers(b.board.SortBlockItemListByColumn(mixed)), (std::vector<int>{4, 1, 5, 2, 6, 3}))
        << "columns right, then rows up";
    // The same order of rows first, then columns, but for plain cells and with gaps in the rows.
    EXPECT_EQ(
        CalvixGameplayQuintaraController::SortGridNodeListByShiftDirection({{1, 1}, {0, 1}, {2, 0}, {0, 0}}),
        (std::vector<VornGridPoint>{{0, 0}, {2, 0}, {0, 1}, {1, 1}}));
    // Row first; within a row the right-hand block first; absent blocks before all.
    EXPECT_LT(b.board.RowBasedGridComparer(b.At(2, 0), b.At(0, 0)), 0);
    EXPECT_LT(b.board.RowBasedGridComparer(b.At(0, 0), b.At(2, 1)), 0);
    EXPECT_GT(b.board.RowBasedGridComparer(b.At(0, 1), b.At(1, 0)), 0);
    // Two absent blocks compare as equal, which a sort needs to keep its ordering consistent.
    EXPECT_EQ(b.board.RowBasedGridComparer({}, {}), 0);
    EXPECT_LT(b.board.RowBasedGridComparer({}, b.At(0, 0)), 0);
}

TEST(BoardOrderings, NeighbourKinds) {
    using Q = CalvixGameplayQuintaraController;
    struct Case {
        VornGridPoint other;
        bool diagonal, horizontal, vertical;
    };
    // The centre is (2, 2), and each neighbour fits exactly one kind. Sharing a row makes it
    // horizontal, sharing a column vertical. The last case shows that a cell is not its own
    // neighbour.
    for (const Case c : {Case{{3, 3}, true, false, false}, Case{{1, 2}, false, true, false},
                         Case{{2, 0}, false, false, true}, Case{{2, 2}, false, false, false}}) {
        EXPECT_EQ(Q::IsDiagonalNeighbour({2, 2}, c.other), c.diagonal);
        EXPECT_EQ(Q::IsHorizontalNeighbour({2, 2}, c.other), c.horizontal);
        EXPECT_EQ(Q::IsVerticalNeighbour({2, 2}, c.other), c.vertical);
    }
}
} // namespace

namespace {
TEST(MergePipeline, AStepStillPendingWhenTheBoardGoesIsNeverCalled) {
    // Declared outside the inner block, so it is still alive after both boards have been
    // destroyed.
    engine::TweenManager tweens;
    {
        Board b;
        b.Load({{7, 8, 9}, {4, 5, 6}, {3, 3, 1}});
        // A board on a tween manager that outlives it.
        CalvixGameplayQuintaraController board(b.grid, b.generator, b.util, b.random, tweens);
        board.PrepareQuintara(b.generator.GetRowCount(), b.generator.GetColumnCount(), 6, 0,
                              b.generator.GetSpawnBlockTierList(), b.generator.GetInstantiatedBlockList(),
                              b.generator.GetInstantiatedBoardArray(), 0);
        board.StartQuintara();
        board.ProcessDetectedBlockItem(b.At(0, 0));
        board.ProcessDetectedBlockItem(b.At(1, 0));
        board.StopDetectQuintaraItem();
        // Confirms that the merge has left steps waiting; without them the rest of the test would
        // prove nothing.
        EXPECT_GT(tweens.ActiveCount(), 0u);
    }
    // Ten seconds is far longer than a merge takes, so a step that survived the board would come
    // due here. The board therefore has to cancel its own steps when it is destroyed.
    tweens.Update(10.0, 10.0); // would run the merge's steps on a board that is gone
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
} // namespace
