/*
 * Turns a released chain of blocks into one merged block and runs what follows: the drop, the
 * refill, the tier bookkeeping, the popups and the game-over test. The power-ups and the revive
 * are built from the same steps. A step starts a tween sequence or a popup and hands the rest on
 * as a callback, so control runs through nested lambdas instead of returning in order. Flags in
 * _busy keep a step from starting twice, and a step refused by its flag drops its callback. Blocks
 * are passed as handles and looked up when needed, because a record may be gone after a wait.
 */
#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayQuintaraController.h"
#include "board/CalvixGameplayUtilController.h"
#include "board/NumberUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace Assets::VornGames::Game::Scripts {
namespace {
// Tier is the power of two behind the number: 13 stands for 2^13 = 8192, and 16 for 2^16 = 65536,
// which the event calls 65K.
struct Milestone {
    int Tier;
    const char* Event;
};
// Kept in rising tier order. SendReachBlockNumberEvent walks it from the front and stores each
// tier it sends, so the highest one has to come last to be the value that stays.
constexpr Milestone Milestones[] = {
    {13, "reach_block_number_8192"}, {16, "reach_block_number_65K"}, {17, "reach_block_number_131K"},
    {21, "reach_block_number_2M"},   {24, "reach_block_number_16M"}, {25, "reach_block_number_33M"},
    {29, "reach_block_number_536M"},
};

// When the classic merge places its merged block, and the length of the new merged block's first grow.
constexpr float MergedBlockSpawnTime = 0.16f;
constexpr float NewMergedBlockScaleInDuration = 0.05f;
// Wait before a classic drop. The new animations pass 0 instead and take their wait from
// delayOfTheFirstIncomingBlock.
constexpr float ClassicDropDelay = 0.1f;
// The same for each classic drop whatever its distance, so a block falling four cells moves four
// times as fast as one falling a single cell.
constexpr float ClassicDropDuration = 0.2f;
// Wait between deciding on a popup and showing it. In UnlockAndRemoveBlockItem it also lets the
// first popup's close action run before the second popup opens.
constexpr float PopupDelay = 0.15f;
// Wait between the closing of a popup and the change on the board that it announced.
constexpr float AfterPopupDelay = 0.3f;

// Callbacks are optional in this class, and calling an empty std::function throws
// std::bad_function_call, so they pass through this test.
void Run(const std::function<void()>& action) {
    if (action)
        action();
}
} // namespace

// ---- Release ------------------------------------------------------------------------------------------

engine::Sequence CalvixGameplayQuintaraController::NewSequence() {
    // Linked to the board: a step still pending when the board goes dies with it, uncalled.
    return _tweens.CreateSequence().SetLink(_lifeToken);
}

// Ends the chain being drawn and merges it when it is long enough. In normal play two blocks
// suffice, and a single one just loses its highlight. A _currentMinDetectBlockCount above zero
// selects the tutorial rules: with a minimum of 4, a chain of 3 raises OnDetectBlockItemFailed and
// a chain of 4 merges.
void CalvixGameplayQuintaraController::StopDetectQuintaraItem() {
    // The chain is taken before anything is raised: a listener that re-enters the release (the scene's
    // input lock lifts the finger) finds no chain, so every event fires once per merge.
    const bool wasDetecting = _isBlockItemDetecting;
    CalvixBlockList chain = std::move(_detectedBlockItemList);
    _detectedBlockItemList.clear();
    _isBlockItemDetecting = false;
    _firstDetectedBlock = _currentDetectedBlock = {};

    // Without a running detection no merge starts and no event is raised from this block, but the
    // visual clean-up further down still covers the handles left in the chain.
    if (wasDetecting) {
        const std::size_t count = chain.size();
        const int minimum = _currentMinDetectBlockCount;
        const bool tutorial = minimum > 0;
        if (tutorial && (count < 2 || count < static_cast<std::size_t>(minimum))) {
            OnDetectBlockItemFailed.Invoke();
        } else if (count >= 2) {
            // Reversed so that the block picked last comes first: BeginMerge takes the cell of the
            // front block as the place of the merged block.
            _mergedBlockItemList.assign(chain.rbegin(), chain.rend());
            std::vector<int32_t> tiers;
            tiers.reserve(count);
            // Handles without a record are skipped, so the merge tier is worked out from the
            // blocks that still exist, which may be fewer than count.
            for (CalvixBlockHandle block : chain)
                if (const CalvixBlockState* state = Block(block))
                    tiers.push_back(state->BlockTier);
            const int tier = CalvixGameplayUtilController::CalculateBlockItemsTier(tiers);
            _currentDetectedBlockItemsMergeTier = tier;
            OnMergeBlockItemsTierChanged.Invoke(tier);
            // The merge gets its own list and the member is emptied first, so a listener that runs
            // during the merge does not find the blocks being merged in the member list.
            CalvixBlockList merged = _mergedBlockItemList;
            _mergedBlockItemList.clear();
            if (tutorial) {
                OnMergeBlockItemsAnimationStarted.Invoke();
                // The tutorial merge does not enter RunPostMergePipeline: its callback shifts,
                // fills and drops, with no tier bookkeeping, popups or game-over test.
                MergeTutorialBlockItems(tier, std::move(merged), [this](CalvixBlockHandle) {
                    FillEmptyBlockGridNodesAndShiftBlockItems(ProcessTutorialShiftToCurrentBoardAfterMerge(),
                                                              nullptr);
                });
            } else {
                SendReachBlockNumberEvent(tier);
                OnMergeBlockItemsAnimationStarted.Invoke();
                MergeBlockItems(
                    tier, std::move(merged),
                    [this, tier](CalvixBlockHandle block) { RunPostMergePipeline(tier, block); }, true,
                    false);
            }
        }
    }

    // Runs for merged and rejected chains alike, from the last block picked back to the first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (_isNewGameplayAnimations)
            _presenter->ActivateGlow(*it, false);
        _presenter->StartUndetectSequence(*it);
        _presenter->ResetLine(*it);
    }
    // Held until here so that listeners called while the merge starts can still read the tier.
    _currentDetectedBlockItemsMergeTier = 0;
    if (_isNewGameplayAnimations && wasDetecting)
        MoveToNewPositions({});
    _mergedBlockItemList.clear();
}

// An empty handle or one already in the list is ignored, so no block enters a merge twice this
// way.
void CalvixGameplayQuintaraController::AddBlockItemToMergedBlockItemList(CalvixBlockHandle block) {
    if (block && !IsInList(_mergedBlockItemList, block))
        _mergedBlockItemList.push_back(block);
}

// Sends the milestones above the last stored one, up to the given tier. The stored value is read
// once before the loop, so a jump over several milestones reports them all: with 13 stored, tier
// 17 sends 16 and then 17 and leaves 17 stored, and another block of tier 17 sends nothing.
void CalvixGameplayQuintaraController::SendReachBlockNumberEvent(int tier) {
    const int sent = _services->GetLastSendMaxReachTier();
    for (const Milestone& milestone : Milestones) {
        if (tier >= milestone.Tier && sent <= milestone.Tier - 1) {
            // Stored first: a milestone reached before the analytics are ready is not sent again.
            _services->SetLastSendMaxReachTier(milestone.Tier);
            _services->SendReachBlockNumberEvent(milestone.Event);
        }
    }
}

// ---- Merge --------------------------------------------------------------------------------------------

struct CalvixGameplayQuintaraController::MergeRun {
    int Tier = 0;
    // The front block gives the end cell. The list outlives the blocks: OnMergeBlockItemsCompleted
    // receives it after they have been passed to DestroyBlockItem.
    CalvixBlockList Blocks;
    VornGridPoint End;
    // Empty until the merged block is spawned, which is before the flight with the new animations
    // and at MergedBlockSpawnTime otherwise. The sequence callbacks share one run, so the
    // completion sees the handle that the earlier callback stored.
    CalvixBlockHandle Merged;
    bool FromMagnet = false;
    // Set for a merge with the new animations that does not come from the magnet. It decides when
    // the merged block is spawned and when OnMerge is called.
    bool IsNew = false;
    bool UnlockInputImmediately = false;
    CalvixGameplayQuintaraController::OnMerged OnMerge;
};

// Common opening of both kinds of merge; null tells the caller to stop. When another merge is
// running, onMerge is not called. With fewer than two blocks, or a front block without a record,
// onMerge is called with an empty handle so that the caller's chain goes on. On success the list
// and the callback are moved into the run, and the caller must use those from then on.
std::shared_ptr<CalvixGameplayQuintaraController::MergeRun>
CalvixGameplayQuintaraController::BeginMerge(int mergeTier, CalvixBlockList& mergedBlocks, OnMerged& onMerge,
                                             bool fromMagnet) {
    if (_busy._isBlockItemMerging)
        return nullptr;
    _busy._isBlockItemMerging = true;
    // Raised before the list is checked, so listeners can hear a start that is followed by no
    // OnMergeBlockItemsCompleted.
    OnMergeBlockItemsStarted.Invoke(mergeTier, mergedBlocks, fromMagnet);
    const CalvixBlockState* last = mergedBlocks.size() > 1 ? Block(mergedBlocks.front()) : nullptr;
    if (!last) {
        // Cleared before the callback, which may then begin another merge.
        _busy._isBlockItemMerging = false;
        if (onMerge)
            onMerge({});
        return nullptr;
    }
    auto run = std::make_shared<MergeRun>();
    run->Tier = mergeTier;
    run->Blocks = std::move(mergedBlocks);
    // Copied now, because the end cell is still needed after the front block has been destroyed.
    run->End = last->BlockGridPoint;
    run->FromMagnet = fromMagnet;
    run->OnMerge = std::move(onMerge);
    return run;
}

// Two timelines share this code. In a classic or magnet merge the blocks fly to the front block,
// the merged block is spawned at 0.16 seconds and onMerge follows when the sequence completes.
// With the new animations the spawn, the destroys and onMerge all happen before this method
// returns, and the flight plays over a board that is already falling. A caller must be ready for
// onMerge to run either during the call or later.
void CalvixGameplayQuintaraController::MergeBlockItems(int mergeTier, CalvixBlockList mergedBlocks,
                                                       OnMerged onMerge, bool unlockInputImmediately,
                                                       bool fromMagnet) {
    const std::shared_ptr<MergeRun> run = BeginMerge(mergeTier, mergedBlocks, onMerge, fromMagnet);
    if (!run)
        return;
    run->IsNew = _isNewGameplayAnimations && !fromMagnet;
    run->UnlockInputImmediately = unlockInputImmediately;
    // BeginMerge has just made sure that the front block has a record. The position is copied
    // because that block may be destroyed before the flight is set up.
    const Vector3 target = Block(run->Blocks.front())->Position;
    engine::Sequence sequence = NewSequence();

    if (run->IsNew) {
        // The merged block takes the end cell at once and the board falls while the blocks fly in.
        run->Merged = SpawnBlockItem(CalvixBlockTypes::Standard, mergeTier, run->End);
        _presenter->HideMergedBlockItem(run->Merged, NewMergedBlockScaleInDuration);
        // Comes before the destroys, since the particles need each block's position and tier. The
        // block on the end cell gives none.
        for (CalvixBlockHandle block : run->Blocks)
            if (const CalvixBlockState* state = Block(block); state && !(state->BlockGridPoint == run->End))
                _presenter->PlayMergeParticle(state->Position,
                                              _util.GetAppropriateBlockColorFromTier(state->BlockTier), true);
        for (CalvixBlockHandle block : run->Blocks)
            DestroyBlockItemNewGameplay(block);
        // Set after the destroys, so whatever they do to the end cell, it counts as taken when
        // onMerge starts the drop.
        SetCellOccupied(run->End, true);
        if (run->OnMerge)
            run->OnMerge(run->Merged);
    }

    // The record may already be gone with the new animations. The block is then not treated as the
    // final one, and its flight still goes to the target saved earlier.
    for (CalvixBlockHandle block : run->Blocks) {
        const CalvixBlockState* state = Block(block);
        const bool isFinal = state && state->BlockGridPoint == run->End;
        sequence.Insert(0.0, _presenter->StartMergeBlockItemSequence(block, target, fromMagnet, isFinal));
    }

    // Classic and magnet merges create their merged block here, while with the new animations it
    // exists already and is now revealed. A magnet merge shows neither the particle nor the combo.
    sequence.InsertCallback(MergedBlockSpawnTime, [this, run] {
        const int count = static_cast<int>(run->Blocks.size());
        if (!run->IsNew && !run->FromMagnet)
            _presenter->PlayMergeParticle(GridNodePosition(_grid, run->End),
                                          _util.GetAppropriateBlockColorFromTier(run->Tier), false);
        if (!run->IsNew) {
            run->Merged = SpawnBlockItem(CalvixBlockTypes::Standard, run->Tier, run->End);
            if (!run->FromMagnet)
                _presenter->CheckForCombo(count, run->Merged);
            _presenter->SetBlockItemScale(run->Merged, 1.0f);
        }
        // Kept for ProcessMagnetPowerUp, whose completion receives no handle and moves the crown
        // to this block.
        _lastMergedBlockController = run->Merged;
        if (run->IsNew) {
            _presenter->SetBlockItemScale(run->Merged, 1.0f);
            // The combo check waits until the block has finished appearing, whereas the classic
            // path makes it right after the spawn.
            _presenter->StartAppearSequence(
                run->Merged, mergedItemScaleDuration, mergedItemScaleEase,
                [this, run, count] { _presenter->CheckForCombo(count, run->Merged); });
        }
        if (run->FromMagnet) {
            _presenter->ShowMagnetMergedBlockItem(run->Merged, mergedItemScaleDuration, mergedItemScaleEase);
            _presenter->MakeMagnetPullable(run->Merged);
        }
    });

    sequence.OnComplete([this, run] {
        // With the new animations these blocks have already been through
        // DestroyBlockItemNewGameplay, and this is the second step for them, once their flight has
        // ended.
        for (CalvixBlockHandle block : run->Blocks)
            DestroyBlockItem(block, !run->FromMagnet);
        SetCellOccupied(run->End, true);
        // Cleared before the event and onMerge, so that either of them can start the next merge.
        _busy._isBlockItemMerging = false;
        _presenter->ShowBlockItem(run->Merged);
        // With the new animations the last argument is false even when the caller asked for an
        // immediate unlock. onMerge was started long before this point, and RunPostMergePipeline
        // unlocks the input itself at its end.
        OnMergeBlockItemsCompleted.Invoke(run->Tier, run->Blocks,
                                          run->IsNew ? false : run->UnlockInputImmediately);
        if (!run->IsNew && run->OnMerge)
            run->OnMerge(run->Merged);
    });
}

// Follows the classic timeline without the combo check and leaves _lastMergedBlockController as it
// was. The end differs from MergeBlockItems: onMerge is called before OnMergeBlockItemsCompleted,
// so listeners hear of the merge after its drop has been requested.
void CalvixGameplayQuintaraController::MergeTutorialBlockItems(int mergeTier, CalvixBlockList mergedBlocks,
                                                               OnMerged onMerge) {
    const std::shared_ptr<MergeRun> run = BeginMerge(mergeTier, mergedBlocks, onMerge, false);
    if (!run)
        return;
    const Vector3 target = Block(run->Blocks.front())->Position;
    engine::Sequence sequence = NewSequence();
    for (CalvixBlockHandle block : run->Blocks)
        sequence.Insert(0.0, _presenter->StartMergeBlockItemSequence(block, target, false, false));
    sequence.InsertCallback(MergedBlockSpawnTime, [this, run] {
        _presenter->PlayMergeParticle(GridNodePosition(_grid, run->End),
                                      _util.GetAppropriateBlockColorFromTier(run->Tier), false);
        run->Merged = SpawnTutorialBlockItem(CalvixBlockTypes::Standard, run->Tier, run->End, true, false);
    });
    sequence.OnComplete([this, run] {
        for (CalvixBlockHandle block : run->Blocks)
            DestroyBlockItem(block, false);
        SetCellOccupied(run->End, true);
        _busy._isBlockItemMerging = false;
        if (run->OnMerge)
            run->OnMerge(run->Merged);
        OnMergeBlockItemsCompleted.Invoke(run->Tier, run->Blocks, true);
    });
}

// Creates a block in a cell and enters it in both the board list and the board array, which have
// to agree. Returns an empty handle when the point has no grid node or the generator delivers no
// block.
CalvixBlockHandle CalvixGameplayQuintaraController::SpawnTutorialBlockItem(CalvixBlockTypes type, int tier,
                                                                           VornGridPoint point,
                                                                           bool shouldSetSorting,
                                                                           bool shouldReleaseImmediately) {
    if (!HasGridNode(_grid, point))
        return {};
    // Marked before the generator runs and taken back if it fails, so a failed spawn leaves the
    // cell free.
    SetCellOccupied(point, true);
    // The generator takes the row before the column, hence Y before X.
    const CalvixBlockHandle block =
        _generator.SpawnTutorialBlockInGame(type, tier, point.Y, point.X, GridNodePosition(_grid, point),
                                            shouldSetSorting, shouldReleaseImmediately);
    if (!block) {
        SetCellOccupied(point, false);
        return {};
    }
    AddBlockItemToInstantiatedBoardBlockItemList(block);
    SetBlockItemToInstantiatedBoardBlockItemArray(point, block);
    return block;
}

// The old block goes first, because the board array holds one block for a cell. On an empty cell
// this is a plain spawn.
CalvixBlockHandle CalvixGameplayQuintaraController::ReplaceTutorialBlockItem(VornGridPoint point,
                                                                             CalvixBlockTypes type, int tier,
                                                                             bool shouldSetSorting,
                                                                             bool shouldReleaseImmediately) {
    const CalvixBlockHandle existing = GetBlockItemFromInstantiatedBoardBlockItemArray(point);
    if (Block(existing))
        DestroyBlockItem(existing, false);
    return SpawnTutorialBlockItem(type, tier, point, shouldSetSorting, shouldReleaseImmediately);
}

// ---- Post-merge pipeline ------------------------------------------------------------------------------

void CalvixGameplayQuintaraController::RunPostMergePipeline(int mergeTier, CalvixBlockHandle merged) {
    ShiftFillAndDrop([this, mergeTier, merged] {
        // Must precede the tier-up step, which looks at the count that this call raises.
        const TierChanges changes = ApplyMergedTier(mergeTier);
        ProcessSecondRewardedTierUpIfNecessary(
            mergeTier, merged, [this, merged] { MoveMaxReachTierUITo(merged); },
            [this, mergeTier, merged, changes](bool accepted, int newTier) {
                // Tier and changes stay those of the merge unless the tier-up is accepted. For
                // example, the second block of a highest tier 13 is raised to 14, ApplyMergedTier
                // makes 14 the new highest with a count of 1, and the spawn limits are then judged
                // by 14.
                int tier = mergeTier;
                TierChanges now = changes;
                if (accepted) {
                    tier = newTier;
                    now = ApplyMergedTier(newTier);
                    // The tier-up moved the crown already; no unlocked popup follows it.
                    now.MaxReachTier = false;
                }
                ProcessTierChangesIfNecessary(
                    tier, now,
                    [this, merged, now] {
                        if (now.MaxReachTier)
                            MoveMaxReachTierUITo(merged);
                    },
                    nullptr,
                    [this](bool) {
                        // Removed tiers leave holes, so the board drops and fills once more before
                        // the game-over test sees it. This pass also runs when nothing was
                        // removed.
                        ShiftFillAndDrop([this] {
                            if (CheckGameOver())
                                OnGameOver.Invoke();
                            else
                                OnMergeBlockItemsAnimationCompleted.Invoke();
                            _services->UnlockInput();
                        });
                    });
            });
    });
}

void CalvixGameplayQuintaraController::ShiftFillAndDrop(Action onDone) {
    FillEmptyBlockGridNodesAndShiftBlockItems(ProcessShiftToCurrentBoardAfterMerge(), std::move(onDone));
}

// ---- Drop ---------------------------------------------------------------------------------------------

void CalvixGameplayQuintaraController::FillEmptyBlockGridNodesAndShiftBlockItems(CalvixBlockList shiftList,
                                                                                 Action onDone) {
    // Comes first because the drop reads the same list after the fill has worked on it.
    FillEmptyBlockGridNodes(shiftList);
    ShiftBlockItems(shiftList, std::move(onDone));
}

// A request made while a drop is running is ignored and its onShifted is not called, so drops have
// to be chained one after the other.
void CalvixGameplayQuintaraController::ShiftBlockItems(const CalvixBlockList& shiftList, Action onShifted) {
    if (_busy._isBlockItemsShifting)
        return;
    _busy._isBlockItemsShifting = true;
    StartShiftBlockItemsSequence(shiftList, _isNewGameplayAnimations ? 0.0f : ClassicDropDelay,
                                 [this, onShifted = std::move(onShifted)] {
                                     // Cleared before the callback: the pipeline starts its second
                                     // drop from inside such a callback and would be refused
                                     // otherwise.
                                     _busy._isBlockItemsShifting = false;
                                     Run(onShifted);
                                 });
}

engine::Sequence
CalvixGameplayQuintaraController::StartShiftBlockItemsSequence(const CalvixBlockList& shiftList, float delay,
                                                               Action onComplete) {
    // Moves the pictures and not the cells: each block glides from Position to TargetPosition,
    // which must be set beforehand. With nothing to move the sequence holds no tween and just
    // carries the completion.
    engine::Sequence sequence = NewSequence();
    _shiftBlockItemsSequence = sequence;
    CalvixBlockStore* store = &_generator.Blocks();
    // Counts the falling blocks of each column, so that a column's blocks start one after another
    // while the columns run side by side.
    int dropIndex[CalvixGameplayLevelGeneratorController::MaxBoardColumns] = {};
    for (CalvixBlockHandle block : SortBlockItemListByColumn(shiftList)) {
        const CalvixBlockState* state = Block(block);
        if (!state)
            continue;
        const Vector3 offset = state->TargetPosition - state->Position;
        // The squared length is compared, so the limit is a distance of 0.00001. A block already
        // in place is skipped before it takes an index, and so adds no delay for the blocks that
        // follow it in its column.
        if (Vector3::Dot(offset, offset) < 1e-10f)
            continue;
        _presenter->ActivateSaturationSprite(block, false);
        // Keeps the index within dropIndex.
        const int column = std::clamp(state->BlockGridPoint.X, 0,
                                      CalvixGameplayLevelGeneratorController::MaxBoardColumns - 1);
        const int index = dropIndex[column]++;
        // The getter and the setter look the record up by handle on each call, because the block
        // can be destroyed while the tween runs. The getter then gives a zero vector and the
        // setter does nothing.
        auto get = [store, block] {
            const CalvixBlockState* s = store->Get(block);
            return s ? s->Position : Vector3{};
        };
        auto set = [store, block](Vector3 p) {
            if (CalvixBlockState* s = store->Get(block))
                s->Position = p;
        };
        if (_isNewGameplayAnimations) {
            const float distance = std::sqrt(Vector3::Dot(offset, offset));
            // Time of a fall from rest at constant acceleration, from distance = acceleration *
            // time^2 / 2. A distance of 8 at an acceleration of 4 takes sqrt(16 / 4) = 2 seconds,
            // and four times the distance takes twice as long.
            const float duration = std::sqrt(2.0f * distance / shiftAcceleration);
            // If the first delay were 0.1 and the gap 0.05, the third falling block of a column,
            // with index 2, would start 0.2 seconds after the base delay.
            const float start = delay + delayOfTheFirstIncomingBlock + delayBetweenBlockDrops * index;
            sequence.Insert(start, _tweens.To<Vector3>(get, set, state->TargetPosition, duration)
                                       .SetEase(newGameplayShiftEase, overshoot));
            // Placed at the exact end of the fall, so the bounce begins on landing and differs in
            // time from block to block.
            sequence.Insert(start + duration,
                            _presenter->StartLandingBounceSequence(block, maxBouncedScale, bounceDuration,
                                                                   newGameplayBounceEase));
        } else {
            sequence.Insert(delay, _tweens.To<Vector3>(get, set, state->TargetPosition, ClassicDropDuration)
                                       .SetEase(engine::Ease::Linear));
        }
    }
    // Covers the whole list, including the blocks that were skipped because they did not have to
    // move.
    sequence.OnComplete([this, shiftList, onComplete = std::move(onComplete)] {
        for (CalvixBlockHandle block : shiftList)
            _presenter->ActivateSaturationSprite(block, true);
        Run(onComplete);
    });
    return sequence;
}

void CalvixGameplayQuintaraController::StopShiftBlockItemsSequence(bool complete) {
    engine::Sequence running = _shiftBlockItemsSequence;
    running.Kill(complete);
    _shiftBlockItemsSequence = {};
}

// Built on NewSequence so that the wait has the same link to the board as the animations. An empty
// action is accepted and does nothing.
void CalvixGameplayQuintaraController::InvokeActionAfterGivenTime(float seconds, Action action) {
    NewSequence().InsertCallback(seconds, [action = std::move(action)] { Run(action); });
}

// ---- Tier progression ---------------------------------------------------------------------------------

CalvixGameplayQuintaraController::TierChanges CalvixGameplayQuintaraController::ApplyMergedTier(int tier) {
    // The stored tiers can rise here but not fall: a smaller result from _util is ignored. The
    // flags report what this one call changed, so they must be used before another merge is
    // applied.
    TierChanges changes;
    if (tier > _maxReachTier) {
        _maxReachTier = tier;
        _maxReachTierSpawnCount = 1;
        changes.MaxReachTier = true;
    } else if (tier == _maxReachTier && _maxReachTierSpawnCount > 0) {
        // The second block of the highest tier brings the count to 2, the value
        // ProcessSecondRewardedTierUpIfNecessary waits for. A count of zero is left alone until a
        // higher tier sets it to 1.
        ++_maxReachTierSpawnCount;
    }
    if (const int max = _util.GetMaxSpawnTierFromReachedTier(tier); max > _maxSpawnTier) {
        _maxSpawnTier = max;
        changes.MaxSpawnTier = true;
    }
    if (const int min = _util.GetMinSpawnTierFromReachedTier(tier); min > _minSpawnTier) {
        _minSpawnTier = min;
        changes.MinSpawnTier = true;
    }
    return changes;
}

// Both ends are included, so 3 and 6 give 3, 4, 5, 6. A minimum above the maximum gives an empty
// list.
std::vector<int32_t> CalvixGameplayQuintaraController::CreateSpawnBoardBlockItemTierList(int minSpawnTier,
                                                                                         int maxSpawnTier) {
    std::vector<int32_t> tiers;
    for (int tier = minSpawnTier; tier <= maxSpawnTier; ++tier)
        tiers.push_back(tier);
    return tiers;
}

std::vector<int32_t> CalvixGameplayQuintaraController::CreateSpawnBoardBlockItemTierList(int tier) const {
    return CreateSpawnBoardBlockItemTierList(_util.GetMinSpawnTierFromReachedTier(tier),
                                             _util.GetMaxSpawnTierFromReachedTier(tier));
}

CalvixBlockPopupData CalvixGameplayQuintaraController::CreateBlockItemPopupData(int tier) const {
    const Color32 color = _util.GetAppropriateBlockColorFromTier(tier);
    return {tier, NumberUtils::ConvertTierToNumber(tier), color,
            _util.GetAppropriateTextColorFromTier(color)};
}

std::vector<CalvixBlockPopupData>
CalvixGameplayQuintaraController::CreateBlockItemListPopupData(int centerTier) const {
    std::vector<CalvixBlockPopupData> list;
    // Shows the tier between its neighbours: 5 gives 4, 5, 6, while 1 gives 1 and 2, because
    // nothing below tier 1 is listed.
    for (int tier = centerTier >= 2 ? centerTier - 1 : centerTier; tier <= centerTier + 1; ++tier)
        list.push_back(CreateBlockItemPopupData(tier));
    return list;
}

// Hides the old crown while its block is still listed and then empties the list, so the crown does
// not stay on two blocks. If the new block has no record, no crown is shown.
void CalvixGameplayQuintaraController::MoveMaxReachTierUITo(CalvixBlockHandle block) {
    HideMaxReachTierBlockItemsMaxReachTierUI();
    ResetMaxReachTierBlockItemList();
    AddBlockItemToMaxReachTierBlockItemList(block);
    if (Block(block))
        _presenter->ShowCrown(block);
}

// Offers the tier-up for the second block of the highest tier. The third one brings the count to 3
// and gets no offer, so a declined offer is not repeated for that tier. Without an offer onDone
// runs at once with false and -1.
void CalvixGameplayQuintaraController::ProcessSecondRewardedTierUpIfNecessary(
    int mergeTier, CalvixBlockHandle block, Action onHalf, std::function<void(bool, int)> onDone) {
    if (!Block(block) || mergeTier < _maxReachTier || _maxReachTierSpawnCount != 2) {
        if (onDone)
            onDone(false, -1);
        return;
    }
    TierUpBlockItem(block, std::move(onHalf), std::move(onDone), nullptr);
}

// Asks whether the block may rise one tier and, if accepted, plays the change. onHalf runs in the
// middle of the animation, when the picture switches, and onDone at its end with the new tier; a
// refusal gives false and -1. While another tier-up is running the call is ignored and no callback
// runs.
void CalvixGameplayQuintaraController::TierUpBlockItem(CalvixBlockHandle block, Action onHalf,
                                                       std::function<void(bool, int)> onDone,
                                                       Action onPopupClose) {
    if (_busy._isBlockItemTierUping)
        return;
    const CalvixBlockState* state = Block(block);
    if (!state) {
        if (onDone)
            onDone(false, -1);
        return;
    }
    _busy._isBlockItemTierUping = true;
    const int nextTier = state->BlockTier + 1;
    const std::vector<CalvixBlockPopupData> list{CreateBlockItemPopupData(state->BlockTier),
                                                 CreateBlockItemPopupData(nextTier)};
    const Color32 color = _util.GetAppropriateBlockColorFromTier(nextTier);
    // Worked out before the wait, so the later steps need not touch the state pointer, which may
    // no longer be valid by then.
    const CalvixBlockItemData raised(state->BlockType, nextTier, NumberUtils::ConvertTierToNumber(nextTier),
                                     color, _util.GetAppropriateTextColorFromTier(color),
                                     state->BlockGridPoint, state->TargetPosition);
    // Declined until the advertisement says otherwise: a popup that was skipped declines.
    auto accepted = std::make_shared<bool>(false);
    InvokeActionAfterGivenTime(PopupDelay, [=, this] {
        _services->ShowRewardedTierUpSecondPopup(
            list, [accepted] { *accepted = false; }, [accepted] { *accepted = true; }, nullptr,
            [=, this] {
                Run(onPopupClose);
                // The popup's answers just set the shared value, and its closing acts on it, so
                // onPopupClose runs before the outcome is handled.
                if (!*accepted) {
                    _busy._isBlockItemTierUping = false;
                    if (onDone)
                        onDone(false, -1);
                    return;
                }
                OnTierUpBlockItem.Invoke(nextTier);
                // The record takes the new tier at once, while the picture follows in
                // OnBlockUpdated halfway through the animation. The block is looked up again
                // because it may have gone while the popup was open.
                if (CalvixBlockState* s = _generator.Blocks().Get(block))
                    s->Apply(raised);
                InvokeActionAfterGivenTime(AfterPopupDelay, [=, this] {
                    _presenter->StartTierUpBlockItemSequence(
                        block,
                        [=, this] {
                            _presenter->OnBlockUpdated(block);
                            Run(onHalf);
                        },
                        [=, this] {
                            _busy._isBlockItemTierUping = false;
                            if (onDone)
                                onDone(true, nextTier);
                        });
                });
            });
    });
}

// Returns the tiers to clear from the board and, as a side effect, replaces the spawn list with
// one for mergeTier. It expects ApplyMergedTier to have raised _minSpawnTier already, since it
// lists the tiers below that value.
std::vector<int32_t> CalvixGameplayQuintaraController::RebuildSpawnTierListForRemoval(int mergeTier) {
    const auto& current = *_spawnBoardBlockItemTierList;
    // The test for an empty list is needed because min_element would return the end iterator,
    // which must not be read.
    const int lowest = current.empty() ? _minSpawnTier : *std::min_element(current.begin(), current.end());
    // Reaches 21 tiers below the new minimum, or further if the old list began lower. A new
    // minimum of 30 with a lowest tier of 29 gives 9, so 9 to 29 are removed; a new minimum of 3
    // gives -18, which becomes 1, so 1 and 2 are removed.
    int start = std::min(_minSpawnTier - 21, lowest);
    if (start < 2)
        start = 1;
    std::vector<int32_t> removal = CreateSpawnBoardBlockItemTierList(start, _minSpawnTier - 1);
    // A new list: the generator keeps the one it built the board from.
    _spawnBoardBlockItemTierList =
        std::make_shared<std::vector<int32_t>>(CreateSpawnBoardBlockItemTierList(mergeTier));
    return removal;
}

// Picks the popups from the change flags. With no change onDone(false) runs before this returns;
// otherwise onDone(true) runs after the last popup and, where tiers are removed, after their
// blocks are gone.
void CalvixGameplayQuintaraController::ProcessTierChangesIfNecessary(int mergeTier, TierChanges changes,
                                                                     Action onUnlockPopupOpened,
                                                                     Action onUnlockPopupClosed,
                                                                     std::function<void(bool)> onDone) {
    const Action opened = [this] { OnTierChangePopupOpened.Invoke(); };
    const Action closed = [this] { OnTierChangePopupClosed.Invoke(); };
    const Action report = [onDone] {
        if (onDone)
            onDone(true);
    };
    if (!changes.MaxReachTier) {
        if (!changes.MaxSpawnTier && !changes.MinSpawnTier) {
            if (onDone)
                onDone(false);
            return;
        }
        std::vector<int32_t> removal = RebuildSpawnTierListForRemoval(mergeTier);
        RemoveBlockItem(_minSpawnTier - 1, std::move(removal), report, opened, closed);
        return;
    }
    const Action unlockOpened = [onUnlockPopupOpened, opened] {
        Run(onUnlockPopupOpened);
        opened();
    };
    const Action unlockClosed = [onUnlockPopupClosed, closed] {
        Run(onUnlockPopupClosed);
        closed();
    };
    // Called before the test of MinSpawnTier because it also renews the spawn list, which a newly
    // unlocked tier needs even if no old tier is dropped. In that case the returned list is not
    // used.
    std::vector<int32_t> removal = RebuildSpawnTierListForRemoval(mergeTier);
    if (!changes.MinSpawnTier) {
        UnlockBlockItem(_maxReachTier, report, unlockOpened, unlockClosed);
        return;
    }
    // The unlock step gets no callback of its own, because report has to wait for the end of the
    // removal.
    UnlockAndRemoveBlockItem(_maxReachTier, _minSpawnTier - 1, std::move(removal), nullptr, unlockOpened,
                             unlockClosed, report, opened, closed);
}

// When the popup closes, the flag is cleared first, then onUnlock runs, then onClose. Callers that
// chain another popup rely on this order.
void CalvixGameplayQuintaraController::UnlockBlockItem(int unlockTier, Action onUnlock, Action onOpen,
                                                       Action onClose) {
    if (_busy._isBlockItemUnlocking)
        return;
    _busy._isBlockItemUnlocking = true;
    InvokeActionAfterGivenTime(PopupDelay, [=, this, list = CreateBlockItemListPopupData(unlockTier)] {
        _services->ShowBlockUnlockedPopup(list, nullptr, onOpen, [=, this] {
            _busy._isBlockItemUnlocking = false;
            Run(onUnlock);
            Run(onClose);
        });
    });
}

// onClose runs as soon as the popup closes, but the flag stays set through the pause and the
// removal animation. onRemove runs after the blocks have been destroyed.
void CalvixGameplayQuintaraController::RemoveBlockItem(int removeTier, std::vector<int32_t> removeTierList,
                                                       Action onRemove, Action onOpen, Action onClose) {
    if (_busy._isBlockItemRemoving)
        return;
    _busy._isBlockItemRemoving = true;
    InvokeActionAfterGivenTime(PopupDelay, [=, this, list = CreateBlockItemListPopupData(removeTier)] {
        _services->ShowBlockRemovedPopup(list, nullptr, onOpen, [=, this] {
            Run(onClose);
            InvokeActionAfterGivenTime(AfterPopupDelay, [=, this] {
                RemoveBlockItemsByTierList(removeTierList, [=, this] {
                    _busy._isBlockItemRemoving = false;
                    Run(onRemove);
                });
            });
        });
    });
}

// Shows the removal popup after the unlock popup. The removal is requested before the unlock
// popup's close action runs, but its PopupDelay makes it open later, so listeners hear the first
// close before the second opening.
void CalvixGameplayQuintaraController::UnlockAndRemoveBlockItem(int unlockTier, int removeTier,
                                                                std::vector<int32_t> removeTierList,
                                                                Action onUnlock, Action onUnlockOpen,
                                                                Action onUnlockClose, Action onRemove,
                                                                Action onRemoveOpen, Action onRemoveClose) {
    UnlockBlockItem(
        unlockTier,
        [=, this] {
            Run(onUnlock);
            RemoveBlockItem(removeTier, removeTierList, onRemove, onRemoveOpen, onRemoveClose);
        },
        std::move(onUnlockOpen), std::move(onUnlockClose));
}

// Works like UnlockBlockItem, with onAdd before onClose, but has no callback for the opening.
void CalvixGameplayQuintaraController::AddBlockItem(int addTier, Action onAdd, Action onClose) {
    if (_busy._isBlockItemAdding)
        return;
    _busy._isBlockItemAdding = true;
    InvokeActionAfterGivenTime(PopupDelay, [=, this, list = CreateBlockItemListPopupData(addTier)] {
        _services->ShowBlockAddedPopup(list, nullptr, nullptr, [=, this] {
            _busy._isBlockItemAdding = false;
            Run(onAdd);
            Run(onClose);
        });
    });
}

// ---- Removing and swapping ----------------------------------------------------------------------------

engine::Sequence CalvixGameplayQuintaraController::StartRemoveBlockItemSequence(CalvixBlockHandle block,
                                                                                float delay) {
    // Wraps the presenter's animation so that its start and end are announced. The block is not
    // destroyed here; RemoveBlockItems does that when the whole group has finished.
    engine::Sequence sequence = NewSequence();
    sequence.Insert(delay, _presenter->StartRemoveBlockItemSequence(block));
    sequence.OnStart([this, block] { OnRemoveBlockItemStarted.Invoke(block); });
    sequence.OnComplete([this, block] { OnRemoveBlockItemCompleted.Invoke(block); });
    return sequence;
}

// The animations all start together, and the blocks are destroyed after the longest has ended.
// With no blocks or without animation the sequence is empty, and the destroys and onDone still
// come from its completion.
void CalvixGameplayQuintaraController::RemoveBlockItems(CalvixBlockList blocks, bool animate, Action onDone) {
    engine::Sequence sequence = NewSequence();
    if (animate)
        for (CalvixBlockHandle block : blocks)
            sequence.Insert(0.0, StartRemoveBlockItemSequence(block, 0.0f));
    sequence.OnComplete([this, blocks = std::move(blocks), onDone = std::move(onDone)] {
        for (CalvixBlockHandle block : blocks)
            DestroyBlockItem(block, false);
        Run(onDone);
    });
}

// Collects the matching handles first, so the board list is not being walked while blocks are
// destroyed.
void CalvixGameplayQuintaraController::RemoveBlockItemsByTierList(const std::vector<int32_t>& tiers,
                                                                  Action onDone) {
    CalvixBlockList blocks;
    const CalvixBlockList& list = *_instantiatedBoardBlockItemList;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (const CalvixBlockState* state = Block(*it);
            state && std::find(tiers.begin(), tiers.end(), state->BlockTier) != tiers.end())
            blocks.push_back(*it);
    RemoveBlockItems(std::move(blocks), true, std::move(onDone));
}

void CalvixGameplayQuintaraController::RemoveBlockItemsByTier(int tier, Action onDone) {
    RemoveBlockItemsByTierList({tier}, std::move(onDone));
}

// A block without a record leads to an empty removal, and onDone is still called, so the caller's
// chain goes on.
void CalvixGameplayQuintaraController::RemoveBlockItemByBlock(CalvixBlockHandle block, Action onDone,
                                                              bool instantDestroy) {
    CalvixBlockList blocks;
    if (Block(block))
        blocks.push_back(block);
    RemoveBlockItems(std::move(blocks), !instantDestroy, std::move(onDone));
}

// Exchanges cells and targets at once and lets the pictures follow. During the flight the board
// data already shows the result, while Position keeps its old value until the end. If either block
// is missing, nothing moves and onDone runs immediately.
void CalvixGameplayQuintaraController::SwapBlockItemsByBlock(CalvixBlockHandle first,
                                                             CalvixBlockHandle second, Action onDone) {
    CalvixBlockState* a = _generator.Blocks().Get(first);
    CalvixBlockState* b = _generator.Blocks().Get(second);
    if (!a || !b) {
        Run(onDone);
        return;
    }
    const Vector3 firstPosition = a->Position;
    const Vector3 secondPosition = b->Position;
    const VornGridPoint firstCell = a->BlockGridPoint;
    const VornGridPoint secondCell = b->BlockGridPoint;
    const Vector3 firstTarget = a->TargetPosition;
    const Vector3 secondTarget = b->TargetPosition;
    // The array and the two records change together, because lookups by cell and by block must
    // give the same answer. The occupied marks need no change, as both cells stay filled.
    SetBlockItemToInstantiatedBoardBlockItemArray(firstCell, second);
    SetBlockItemToInstantiatedBoardBlockItemArray(secondCell, first);
    a->BlockGridPoint = secondCell;
    a->TargetPosition = secondTarget;
    b->BlockGridPoint = firstCell;
    b->TargetPosition = firstTarget;
    _presenter->OnBlockUpdated(first);
    _presenter->OnBlockUpdated(second);

    engine::Sequence sequence = NewSequence();
    _swapBlockItemsSequence = sequence;
    // Each picture flies to the place where the other one stood, taken from the copies made before
    // the records changed.
    sequence.Insert(0.0, _presenter->StartSwapBlockItemSequence(first, secondPosition));
    sequence.Insert(0.0, _presenter->StartSwapBlockItemSequence(second, firstPosition));
    sequence.OnComplete([this, first, second, onDone = std::move(onDone)] {
        _presenter->StopSwapBlockItemSequence(first, true);
        _presenter->StopSwapBlockItemSequence(second, true);
        // The records stand where the pictures flew to.
        for (CalvixBlockHandle block : {first, second})
            if (CalvixBlockState* state = _generator.Blocks().Get(block))
                state->Position = state->TargetPosition;
        _swapBlockItemsSequence = {};
        Run(onDone);
    });
}

// ---- Power-ups and revive -----------------------------------------------------------------------------

bool CalvixGameplayQuintaraController::CheckIfMagnetIsUsable(CalvixBlockHandle block) const {
    // FindBlocksWithTier counts the block itself, so a size above 1 means that at least one other
    // block has the same tier.
    const CalvixBlockState* state = Block(block);
    return state && FindBlocksWithTier(state->BlockTier, block).size() > 1;
}

CalvixBlockList
CalvixGameplayQuintaraController::FindBlocksWithTier(int tier, CalvixBlockHandle magneticBlockItem) const {
    // Placed first on purpose: the merge puts its result in the cell of the front block, so the
    // others are drawn to this one. The loop skips it to avoid listing it twice.
    CalvixBlockList blocks{magneticBlockItem};
    for (CalvixBlockHandle block : *_instantiatedBoardBlockItemList)
        if (const CalvixBlockState* state = Block(block);
            state && block != magneticBlockItem && state->BlockTier == tier)
            blocks.push_back(block);
    return blocks;
}

// Handles without a record are left out, as in the tier calculation for a drawn chain.
int CalvixGameplayQuintaraController::CalculateMagnetTier(const CalvixBlockList& blocks) const {
    std::vector<int32_t> tiers;
    for (CalvixBlockHandle block : blocks)
        if (const CalvixBlockState* state = Block(block))
            tiers.push_back(state->BlockTier);
    return CalvixGameplayUtilController::CalculateBlockItemsTier(tiers);
}

// Destroys one block without the removal animation, then drops and refills the board. There is no
// tier bookkeeping, since no merged block is made.
void CalvixGameplayQuintaraController::ProcessHammerPowerUp(CalvixBlockHandle block,
                                                            std::function<void(bool)> onDone) {
    _services->LockInput();
    Action onHit = [this, block, onDone] {
        OnUsePowerUpStarted.Invoke();
        RemoveBlockItemByBlock(
            block,
            [this, onDone] {
                ShiftFillAndDrop([this, onDone] {
                    // Tested before onDone, so nothing the callback does to the board can change
                    // which of the two events follows.
                    const bool over = CheckGameOver();
                    if (onDone)
                        onDone(true);
                    if (over)
                        OnGameOver.Invoke();
                    else
                        OnUsePowerUpCompleted.Invoke();
                });
            },
            true);
    };
    if (_hitHammerToPosition) {
        // The animation unlocks the input when the hammer has flown back, whenever the drop ends.
        _hitHammerToPosition(block, std::move(onHit));
        return;
    }
    // With no animation the hit happens at once, and the input is unlocked without waiting for the
    // drop that it started.
    onHit();
    _services->UnlockInput();
}

// Needs no drop or refill, because a swap leaves no empty cell, but the new arrangement may have
// no moves left, so game over is still tested.
void CalvixGameplayQuintaraController::ProcessSwapPowerUp(CalvixBlockHandle first, CalvixBlockHandle second,
                                                          std::function<void(bool)> onDone) {
    OnUsePowerUpStarted.Invoke();
    SwapBlockItemsByBlock(first, second, [this, onDone] {
        const bool over = CheckGameOver();
        if (onDone)
            onDone(true);
        if (over)
            OnGameOver.Invoke();
        else
            OnUsePowerUpCompleted.Invoke();
    });
}

// Merges all blocks of the chosen block's tier into its cell. The tier is fixed here, before the
// pull begins, and the same value serves both the merge and the later bookkeeping.
void CalvixGameplayQuintaraController::ProcessMagnetPowerUp(CalvixBlockHandle block,
                                                            std::function<void(bool)> onDone) {
    _services->LockInput();
    const CalvixBlockState* state = Block(block);
    const CalvixBlockList blocks = state ? FindBlocksWithTier(state->BlockTier, block) : CalvixBlockList{};
    const int tier = CalculateMagnetTier(blocks);

    // Follows the order of RunPostMergePipeline, but without the offer of a second tier-up. The
    // input is unlocked at the very end, after the final event.
    Action onComplete = [this, tier, onDone] {
        ShiftFillAndDrop([this, tier, onDone] {
            const TierChanges changes = ApplyMergedTier(tier);
            ProcessTierChangesIfNecessary(
                tier, changes,
                [this, changes] {
                    if (changes.MaxReachTier)
                        MoveMaxReachTierUITo(_lastMergedBlockController);
                },
                nullptr,
                [this, onDone](bool) {
                    ShiftFillAndDrop([this, onDone] {
                        const bool over = CheckGameOver();
                        if (onDone)
                            onDone(true);
                        if (over) {
                            OnGameOver.Invoke();
                        } else {
                            OnUsePowerUpCompleted.Invoke();
                            OnMergeBlockItemsAnimationCompleted.Invoke();
                        }
                        _services->UnlockInput();
                    });
                });
        });
    };
    if (_magnetPull) {
        // The pull receives two callbacks: the first starts the merge, the second continues the
        // board. The merge gets no onMerge here, so the follow-up is not run twice.
        _magnetPull(
            block, blocks,
            [this, tier, blocks] {
                OnUsePowerUpStarted.Invoke();
                MergeBlockItems(tier, blocks, nullptr, false, true);
            },
            std::move(onComplete));
        return;
    }
    // Without the animation the board goes on when the merge has ended.
    OnUsePowerUpStarted.Invoke();
    // A merge of fewer than two blocks still calls back with an empty handle, so the follow-up
    // runs and the input is unlocked in that case too.
    MergeBlockItems(
        tier, blocks, [onComplete = std::move(onComplete)](CalvixBlockHandle) { onComplete(); }, false, true);
}

// Starts with the lowest tier that can still spawn and goes upwards as long as the board remains
// stuck.
void CalvixGameplayQuintaraController::ProcessRevive(std::function<void(bool)> onDone) {
    RemoveBlockItemAndCheckGameOverRecursively(_minSpawnTier, 0, std::move(onDone));
}

// Clears one tier, lets the board drop and refill, and tries the next tier if there is still no
// move. The count runs from 0 to 5, so at most six tiers go: starting at 3 they are 3 to 8, and if
// the game is still over after 8, onDone gets false.
void CalvixGameplayQuintaraController::RemoveBlockItemAndCheckGameOverRecursively(
    int removeTier, int checkGameOverCount, std::function<void(bool)> onDone) {
    RemoveBlockItemsByTier(removeTier, [this, removeTier, checkGameOverCount, onDone] {
        ShiftFillAndDrop([this, removeTier, checkGameOverCount, onDone] {
            if (!CheckGameOver()) {
                if (onDone)
                    onDone(true);
            } else if (checkGameOverCount < 5) {
                RemoveBlockItemAndCheckGameOverRecursively(removeTier + 1, checkGameOverCount + 1, onDone);
            } else if (onDone) {
                onDone(false);
            }
        });
    });
}
} // namespace Assets::VornGames::Game::Scripts
