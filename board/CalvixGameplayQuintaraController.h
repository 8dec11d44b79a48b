#pragma once

#include "board/BlockSelectPitch.h"
#include "board/CalvixBlockArray.h"
#include "board/CalvixBoardGrid.h"
#include "board/CalvixHintData.h"
#include "board/ICalvixBoardPresenter.h"
#include "board/ICalvixBoardServices.h"
#include "board/ValuesFromSR.h"
#include "engine/Event.h"
#include "engine/Random.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayLevelGeneratorController;
class CalvixGameplayUtilController;

// The board: its blocks, the chain under the finger, the spawn window, the busy flags that keep a new
// chain from starting while a step runs, and the events the gameplay scene listens to.
class CalvixGameplayQuintaraController {
public:
    using Action = std::function<void()>;

    CalvixGameplayQuintaraController(VornGridController& grid,
                                     CalvixGameplayLevelGeneratorController& generator,
                                     CalvixGameplayUtilController& util, engine::Random& random,
                                     engine::TweenManager& tweens);

    // ---- Events ---------------------------------------------------------------------------------------
    engine::Event<> OnGameOver;
    engine::Event<> OnUsePowerUpStarted;
    engine::Event<> OnUsePowerUpCompleted;
    engine::Event<> OnDetectBlockItemFailed;
    engine::Event<int> OnMergeBlockItemsTierChanged;
    engine::Event<int, const CalvixBlockList&, bool> OnMergeBlockItemsStarted; // tier, blocks, fromMagnet
    engine::Event<int, const CalvixBlockList&, bool>
        OnMergeBlockItemsCompleted; // tier, blocks, unlock input now
    engine::Event<> OnMergeBlockItemsAnimationStarted;
    engine::Event<> OnMergeBlockItemsAnimationCompleted;
    engine::Event<int> OnTierUpBlockItem;
    engine::Event<> OnTierChangePopupOpened;
    engine::Event<> OnTierChangePopupClosed;
    engine::Event<CalvixBlockHandle> OnRemoveBlockItemStarted;
    engine::Event<CalvixBlockHandle> OnRemoveBlockItemCompleted;

    // ---- Settings (the scene may override) ---------------------------------------------------------------
    float _weeklyChallengeObjectiveBlockSpawnChance = 0.01f;
    float mergedItemScaleDuration = 0.2f;
    engine::Ease mergedItemScaleEase = engine::Ease::Linear;
    engine::Ease newGameplayShiftEase = engine::Ease::InCubic;
    engine::Ease newGameplayBounceEase = engine::Ease::Linear;
    float delayBetweenBlockDrops = ValuesFromSR::delayBetweenBlocks;
    float delayOfTheFirstIncomingBlock = ValuesFromSR::delayOfTheFirstIncomingBlock;
    float maxBouncedScale = ValuesFromSR::maxBouncedScale;
    float bounceDuration = ValuesFromSR::bounceDuration;
    float shiftAcceleration = ValuesFromSR::shiftAcceleration;
    float overshoot = ValuesFromSR::overshoot;

    // ---- Wiring -------------------------------------------------------------------------------------------
    void SetPresenter(ICalvixBoardPresenter* presenter) {
        _presenter = presenter ? presenter : &NullBoardPresenter();
    }
    // The scene's input lock, analytics milestones and block popups.
    void SetServices(ICalvixBoardServices* services) {
        _services = services ? services : &NullBoardServices();
    }
    // Real seconds since start-up, for the select pitch.
    void SetRealTimeSource(std::function<float()> realTime) { _realTimeSinceStartup = std::move(realTime); }
    // Whether a weekly objective may appear among refilled blocks.
    void SetWeeklyObjectiveSpawnAvailable(std::function<bool()> available) {
        _isWeeklyObjectiveSpawnAvailable = std::move(available);
    }

    // ---- Lifecycle ----------------------------------------------------------------------------------------
    void InitializeVariables();
    // Brings a prepared board under the controller. The animation switch is read here, once per game:
    // newGameplayAnimations is the remote value, and only 1 selects the new animations.
    void PrepareQuintara(int rowCount, int columnCount, int maxReachTier, int maxReachTierSpawnCount,
                         std::shared_ptr<std::vector<int32_t>> spawnTierList,
                         std::shared_ptr<CalvixBlockList> blockList,
                         std::shared_ptr<CalvixBlockArray> blockArray, int newGameplayAnimations = 0);
    void StartQuintara();
    void StopQuintara();
    void DestroyQuintara();
    void ResetCurrentMinDetectBlockCount() { _currentMinDetectBlockCount = 0; }
    void SetCurrentMinDetectBlockCount(int count) { _currentMinDetectBlockCount = count; }
    void SetIsBlockDetectActiveStatus(bool active) { _isBlockDetectActive = active; }
    bool IsDetectQuintaraItemAvailable() const;
    bool IsNewGameplayAnimations() const { return _isNewGameplayAnimations; }

    // Busy flags of the steps that run on the board.
    struct BusyFlags {
        bool _isBlockItemMerging = false;
        bool _isBlockItemAdding = false;
        bool _isBlockItemRemoving = false;
        bool _isBlockItemUnlocking = false;
        bool _isBlockItemTierUping = false;
        bool _isBlockItemsShuffling = false;
        bool _isBlockItemsShifting = false;
    };
    BusyFlags& Busy() { return _busy; }
    const BusyFlags& Busy() const { return _busy; }
    bool IsQuintaraActive() const { return _isQuintaraActive; }
    bool IsBlockDetectActive() const { return _isBlockDetectActive; }
    bool IsBlockItemDetecting() const { return _isBlockItemDetecting; }

    // ---- Accessors ----------------------------------------------------------------------------------------
    CalvixBlockHandle LastMergedBlockController() const { return _lastMergedBlockController; }
    void SetLastMergedBlockController(CalvixBlockHandle block) { _lastMergedBlockController = block; }
    const CalvixBlockArray& InstantiatedBoardBlockItemArray() const {
        return *_instantiatedBoardBlockItemArray;
    }
    const CalvixBlockList& GetInstantiatedBoardBlockItemList() const {
        return *_instantiatedBoardBlockItemList;
    }
    const std::vector<int32_t>& GetSpawnBoardBlockItemTierList() const {
        return *_spawnBoardBlockItemTierList;
    }
    const CalvixBlockList& GetMaxReachTierBlockItemList() const { return _maxReachTierBlockItemList; }
    const CalvixBlockList& GetDetectedBlockItemList() const { return _detectedBlockItemList; }
    int GetMaxReachTier() const { return _maxReachTier; }
    int GetMaxReachTierSpawnCount() const { return _maxReachTierSpawnCount; }
    int GetMinSpawnTier() const { return _minSpawnTier; }
    int GetMaxSpawnTier() const { return _maxSpawnTier; }
    int GetRowCount() const { return _rowCount; }
    int GetColumnCount() const { return _columnCount; }
    int GetCurrentDetectedBlockItemsMergeTier() const { return _currentDetectedBlockItemsMergeTier; }
    int GetCurrentMinDetectBlockCount() const { return _currentMinDetectBlockCount; }
    CalvixBlockHandle GetFirstDetectedBlockItem() const { return _firstDetectedBlock; }
    // Occupancy of a cell (kept beside the block array); a cell off the board is never occupied.
    bool IsCellOccupied(VornGridPoint point) const {
        return _instantiatedBoardBlockItemArray->IsOccupied(point.Y, point.X);
    }
    void SetCellOccupied(VornGridPoint point, bool occupied) {
        _instantiatedBoardBlockItemArray->SetOccupied(point.Y, point.X, occupied);
    }
    // Highest tier over the array's blocks; INT32_MIN when none resolves.
    int GetCurrentMaxTier() const;
    const CalvixBlockState* Block(CalvixBlockHandle block) const;
    float GetBlockSelectPitch() const { return _selectPitch.Pitch(); }

    // ---- Registry -----------------------------------------------------------------------------------------
    void AddBlockItemToInstantiatedBoardBlockItemList(CalvixBlockHandle block);
    void SetBlockItemToInstantiatedBoardBlockItemArray(VornGridPoint point, CalvixBlockHandle block);
    CalvixBlockHandle GetBlockItemFromInstantiatedBoardBlockItemArray(VornGridPoint point) const;
    void RemoveBlockItemFromInstantiatedBoardBlockItemList(CalvixBlockHandle block);
    void ResetInstantiatedBoardBlockItemList() { _instantiatedBoardBlockItemList->clear(); }
    void AddBlockItemToMaxReachTierBlockItemList(CalvixBlockHandle block);
    void RemoveBlockItemFromMaxReachTierBlockItemList(CalvixBlockHandle block);
    void ResetMaxReachTierBlockItemList() { _maxReachTierBlockItemList.clear(); }
    void HideMaxReachTierBlockItemsMaxReachTierUI();
    void RemoveBlockItemFromMergedBlockItemList(CalvixBlockHandle block);
    // Takes the block off the board (unless it is a merged block under the new animations, which left
    // already) and returns it to the pool.
    void DestroyBlockItem(CalvixBlockHandle block, bool fromMerge);
    // Takes the block off the board but leaves it alive for its merge animation.
    void DestroyBlockItemNewGameplay(CalvixBlockHandle block);
    static bool IsGridPointInBounds(int rowCount, int columnCount, VornGridPoint point);
    bool IsGridPointInBounds(VornGridPoint point) const {
        return IsGridPointInBounds(_rowCount, _columnCount, point);
    }
    static int GetBlockItemTierFromBlockTierBoardArray(const std::vector<std::vector<int32_t>>* tiers,
                                                       VornGridPoint point);
    // The block's cell when the grid has it.
    std::optional<VornGridPoint> GetBlockItemGridNode(CalvixBlockHandle block) const;
    Vector3 GetGridNodeOffset() const { return _grid.GetGridNodeOffset(); }
    Vector3 GetTopRightGridNodePosition() const {
        const VornGridNode* node = _grid.GetTopRightGridNode();
        return node ? node->GetWorldPosition() : Vector3{};
    }

    // Orderings (stable; each returns a new list).
    static std::vector<VornGridPoint> SortGridNodeListByShiftDirection(std::vector<VornGridPoint> nodes);
    CalvixBlockList SortBlockItemListByShiftDirection(CalvixBlockList blocks) const;
    CalvixBlockList SortBlockItemListByColumn(CalvixBlockList blocks) const;
    // Row ascending, then column descending; absent blocks first.
    int RowBasedGridComparer(CalvixBlockHandle x, CalvixBlockHandle y) const;

    // ---- Touch chain --------------------------------------------------------------------------------------
    void StartDetectQuintaraItem() {}
    // One drag event with the finger's world position: the block under it grows or shrinks the chain.
    void OnDetectQuintaraItem(Vector3 fingerWorldPosition);
    // The block released for play whose touch square (one item scale, centred on where the block stands
    // now) holds the world point; a null handle when there is none.
    CalvixBlockHandle DetectBlockItem(Vector3 worldPoint) const;
    void ProcessDetectedBlockItem(CalvixBlockHandle candidate);
    // The touch-up: a released chain of two or more blocks merges (in the tutorial, one of at least the
    // step's minimum), then the chain is let go. Safe to re-enter while a merge runs: the chain is taken
    // before anything is raised, so a release re-entered from a listener finds nothing to merge.
    void StopDetectQuintaraItem();
    CalvixBlockHandle GetLastDetectedBlockItem() const;
    CalvixBlockHandle GetPreviousDetectedBlockItem(int fromEnd) const;
    void AddBlockItemToDetectedBlockItemList(CalvixBlockHandle block);
    void RemoveBlockItemFromDetectedBlockItemList(CalvixBlockHandle block);
    // The chain rule: the candidate neighbours the last block (diagonals included) and is equal to it,
    // or one tier higher once the chain holds two blocks.
    bool CheckBlockItemsMerge(CalvixBlockHandle last, CalvixBlockHandle candidate,
                              const CalvixBlockList& chain) const;
    bool CheckBlockItemsMerge(CalvixBlockHandle last, CalvixBlockHandle candidate) const {
        return CheckBlockItemsMerge(last, candidate, _detectedBlockItemList);
    }
    bool CheckBlockItemsSameTierMerge(CalvixBlockHandle block, CalvixBlockHandle other) const;
    void CalculateDetectedBlockItemsMergeTier();
    void PlayBlockSelectAudio();
    void ResetBlockSelectAudio() { _selectPitch.Reset(); }

    // Push of the blocks around the block under the finger (new animations); no block: all to rest.
    void MoveToNewPositions(CalvixBlockHandle centre);
    struct RingBlock {
        CalvixBlockHandle Block;
        int Ring = 0;
    };
    std::vector<RingBlock> GetBlocksInRadius(int radius, VornGridPoint origin) const;
    // Where other lies from own: on a diagonal, in the same row, or in the same column (own itself is none).
    static bool IsDiagonalNeighbour(VornGridPoint own, VornGridPoint other) {
        return own.X != other.X && own.Y != other.Y;
    }
    static bool IsHorizontalNeighbour(VornGridPoint own, VornGridPoint other) {
        return own.X != other.X && own.Y == other.Y;
    }
    static bool IsVerticalNeighbour(VornGridPoint own, VornGridPoint other) {
        return own.X == other.X && own.Y != other.Y;
    }
    // Offset of a block at own pushed away from pushFrom.
    static Vector3 GetPushFromBlockPosition(VornGridPoint own, VornGridPoint pushFrom, int sign,
                                            int distance);

    // ---- Hints and game over ------------------------------------------------------------------------------
    std::vector<std::pair<CalvixBlockHandle, CalvixBlockHandle>> FindAllMatches() const;
    std::optional<std::vector<CalvixHintData>> FindHints(const CalvixBlockArray* array) const;
    std::optional<std::vector<CalvixHintData>> FindHints() const {
        return FindHints(_instantiatedBoardBlockItemArray.get());
    }
    bool IsAnyMatchMoveAvailable(const CalvixBlockArray* array) const;
    bool IsAnyMatchMoveAvailable() const {
        return IsAnyMatchMoveAvailable(_instantiatedBoardBlockItemArray.get());
    }
    // No block has an equal neighbour.
    bool CheckGameOver() const;

    // Hints flash after 12 s of game time, then every 3 s, while one or two moves are left.
    void StartHintCycleRoutine();
    void StopHintCycleRoutine();
    bool IsHintCycleRoutineRunning() const { return _hintPhase != HintPhase::Idle; }
    bool StartShowHintSequence(const CalvixHintData& hint);
    void StopShowHintSequence();
    bool IsShowHintSequenceRunning() const { return _showHintSequence; }

    // Advances the board's timed steps by dt seconds of game time.
    void Update(float dt);

    // ---- Merge pipeline -----------------------------------------------------------------------------------
    using OnMerged = std::function<void(CalvixBlockHandle)>;
    void AddBlockItemToMergedBlockItemList(CalvixBlockHandle block);
    void ResetDetectedBlockItemList() { _detectedBlockItemList.clear(); }
    void ResetMergedBlockItemList() { _mergedBlockItemList.clear(); }
    void ResetDetectedBlockItemsMergeTier() { _currentDetectedBlockItemsMergeTier = 0; }
    // Reports the block-number milestones that tier passes, each once per installation.
    void SendReachBlockNumberEvent(int tier);
    // Merges the blocks (the last chained block first) into one block of mergeTier in the first block's
    // cell. Ignored, without a callback, while a merge runs. onMerge gets the merged block when the
    // blocks have left the board: at once under the new animations (the rest of the pipeline overlaps the
    // merge animation), at the end of the merge animation under the classic ones and for the magnet.
    void MergeBlockItems(int mergeTier, CalvixBlockList mergedBlocks, OnMerged onMerge,
                         bool unlockInputImmediately, bool fromMagnet);
    // The tutorial's merge: classic timing, the merged block untouchable, then gravity and refill only.
    void MergeTutorialBlockItems(int mergeTier, CalvixBlockList mergedBlocks, OnMerged onMerge);
    CalvixBlockList ProcessTutorialShiftToCurrentBoardAfterMerge() {
        return ProcessShiftToCurrentBoardAfterMerge();
    }
    CalvixBlockHandle SpawnTutorialBlockItem(CalvixBlockTypes type, int tier, VornGridPoint point,
                                             bool shouldSetSorting, bool shouldReleaseImmediately);
    CalvixBlockHandle ReplaceTutorialBlockItem(VornGridPoint point, CalvixBlockTypes type, int tier,
                                               bool shouldSetSorting, bool shouldReleaseImmediately);

    CalvixBlockHandle SpawnBlockItem(CalvixBlockTypes type, int tier, VornGridPoint point);
    CalvixBlockHandle SpawnRandomBlockItem(VornGridPoint point, Vector3 spawnPosition);
    CalvixBlockTypes GetAppropriateSpawnInGameBlockType();
    // Gravity in the model: every block falls onto the lowest free cell of the run below it. Returns every
    // block of the board.
    CalvixBlockList ProcessShiftToCurrentBoardAfterMerge();
    std::optional<VornGridPoint> GetAvailableShiftGridNode(VornGridPoint point) const;
    // Refill: a random block for every free cell, k pitches above the top row for the k-th of its column;
    // each new block joins shiftList.
    void FillEmptyBlockGridNodes(CalvixBlockList& shiftList);
    // The drop of the listed blocks to their cells; ignored, without a callback, while a drop runs.
    void ShiftBlockItems(const CalvixBlockList& shiftList, Action onShifted);
    engine::Sequence StartShiftBlockItemsSequence(const CalvixBlockList& shiftList, float delay,
                                                  Action onComplete);
    void StopShiftBlockItemsSequence(bool complete);
    // Refill, then the drop of everything listed; onDone when the drop has landed.
    void FillEmptyBlockGridNodesAndShiftBlockItems(CalvixBlockList shiftList, Action onDone);
    // Waits seconds of game time, then runs the action.
    void InvokeActionAfterGivenTime(float seconds, Action action);

    // ---- Tier progression ---------------------------------------------------------------------------------
    // What a merged tier changed: the reached tier, the upper and the lower spawn bound.
    struct TierChanges {
        bool MaxReachTier = false;
        bool MaxSpawnTier = false;
        bool MinSpawnTier = false;
    };
    // The reached-tier record and spawn-window update for a merged tier.
    TierChanges ApplyMergedTier(int tier);
    static std::vector<int32_t> CreateSpawnBoardBlockItemTierList(int minSpawnTier, int maxSpawnTier);
    std::vector<int32_t> CreateSpawnBoardBlockItemTierList(int tier) const;
    CalvixBlockPopupData CreateBlockItemPopupData(int tier) const;
    std::vector<CalvixBlockPopupData> CreateBlockItemListPopupData(int centerTier) const;
    // Every block of the crown list hides its crown; the block alone wears it.
    void MoveMaxReachTierUITo(CalvixBlockHandle block);
    // The second time the highest tier is made, offers to raise the block one tier; onDone(accepted,
    // new tier), (false, -1) at once when there is no offer.
    void ProcessSecondRewardedTierUpIfNecessary(int mergeTier, CalvixBlockHandle block, Action onHalf,
                                                std::function<void(bool, int)> onDone);
    void TierUpBlockItem(CalvixBlockHandle block, Action onHalf, std::function<void(bool, int)> onDone,
                         Action onPopupClose);
    // The unlocked and removed popups and the removal of the tiers below the window; onDone(changed).
    void ProcessTierChangesIfNecessary(int mergeTier, TierChanges changes, Action onUnlockPopupOpened,
                                       Action onUnlockPopupClosed, std::function<void(bool)> onDone);
    void UnlockBlockItem(int unlockTier, Action onUnlock, Action onOpen, Action onClose);
    void RemoveBlockItem(int removeTier, std::vector<int32_t> removeTierList, Action onRemove, Action onOpen,
                         Action onClose);
    void UnlockAndRemoveBlockItem(int unlockTier, int removeTier, std::vector<int32_t> removeTierList,
                                  Action onUnlock, Action onUnlockOpen, Action onUnlockClose, Action onRemove,
                                  Action onRemoveOpen, Action onRemoveClose);
    void AddBlockItem(int addTier, Action onAdd, Action onClose);
    // Board operations of the tier progression, the power-ups and the revive.
    void RemoveBlockItemsByTierList(const std::vector<int32_t>& tiers, Action onDone);
    void RemoveBlockItemsByTier(int tier, Action onDone);
    void RemoveBlockItemByBlock(CalvixBlockHandle block, Action onDone, bool instantDestroy);
    void SwapBlockItemsByBlock(CalvixBlockHandle first, CalvixBlockHandle second, Action onDone);

    // ---- Power-ups and revive
    // -------------------------------------------------------------------------------
    void ProcessHammerPowerUp(CalvixBlockHandle block, std::function<void(bool)> onDone);
    void ProcessSwapPowerUp(CalvixBlockHandle first, CalvixBlockHandle second,
                            std::function<void(bool)> onDone);
    void ProcessMagnetPowerUp(CalvixBlockHandle block, std::function<void(bool)> onDone);
    bool CheckIfMagnetIsUsable(CalvixBlockHandle block) const;
    CalvixBlockList FindBlocksWithTier(int tier, CalvixBlockHandle magneticBlockItem) const;
    int CalculateMagnetTier(const CalvixBlockList& blocks) const;
    // Removes the lowest spawn tier, and the next ones up to five more, until a move exists; onDone(move).
    void ProcessRevive(std::function<void(bool)> onDone);
    void RemoveBlockItemAndCheckGameOverRecursively(int removeTier, int checkGameOverCount,
                                                    std::function<void(bool)> onDone);
    // Where the hammer and magnet animations hook in: the hammer's hit, the magnet's pull and its end.
    // Without them the board acts at once.
    using HammerAnimation = std::function<void(CalvixBlockHandle, Action onHit)>;
    using MagnetAnimation =
        std::function<void(CalvixBlockHandle, const CalvixBlockList&, Action onPull, Action onComplete)>;
    void SetPowerUpAnimations(HammerAnimation hammer, MagnetAnimation magnet) {
        _hitHammerToPosition = std::move(hammer);
        _magnetPull = std::move(magnet);
    }

private:
    struct MergeRun;
    // Starts a merge of mergedBlocks into the first block's cell: refuses it while another merge runs, and
    // answers at once with no block when the chain holds fewer than two blocks (nullptr in both cases).
    std::shared_ptr<MergeRun> BeginMerge(int mergeTier, CalvixBlockList& mergedBlocks, OnMerged& onMerge,
                                         bool fromMagnet);
    // After a drag merge: gravity, refill and drop, tier progression, again gravity and refill, then the
    // game-over test and the input unlock.
    void RunPostMergePipeline(int mergeTier, CalvixBlockHandle merged);
    engine::Sequence NewSequence();
    // Gravity, refill and the drop; then onDone.
    void ShiftFillAndDrop(Action onDone);
    // The removal list (every tier from the oldest spawn tier, or the new minimum - 21, up to the new
    // minimum - 1) and the new spawn-tier list of mergeTier.
    std::vector<int32_t> RebuildSpawnTierListForRemoval(int mergeTier);
    engine::Sequence StartRemoveBlockItemSequence(CalvixBlockHandle block, float delay);
    void RemoveBlockItems(CalvixBlockList blocks, bool animate, Action onDone);
    // Spawns a block of type and tier into the free cell at point, starting at position, and enters it on
    // the board (crowned when it holds the top tier); the cell is freed again when no block comes.
    CalvixBlockHandle SpawnBlockItemAt(CalvixBlockTypes type, int tier, VornGridPoint point,
                                       Vector3 position);
    enum class HintPhase {
        Idle,
        FirstWait,
        Cycling,
        WaitingForFlash,
    };
    void DetectTail(CalvixBlockHandle candidate);
    void UpdateHintCycle(float dt);
    bool IsInList(const CalvixBlockList& list, CalvixBlockHandle block) const;
    CalvixBlockHandle FirstListedBlockAt(VornGridPoint point) const;
    void ExploreMatch(CalvixBlockHandle block, std::vector<CalvixBlockHandle>& group,
                      std::vector<CalvixBlockHandle>& visited) const;

    VornGridController& _grid;
    CalvixGameplayLevelGeneratorController& _generator;
    CalvixGameplayUtilController& _util;
    engine::Random& _random;
    engine::TweenManager& _tweens;
    std::shared_ptr<const void> _lifeToken = std::make_shared<int>(0);
    ICalvixBoardPresenter* _presenter = &NullBoardPresenter();
    ICalvixBoardServices* _services = &NullBoardServices();
    HammerAnimation _hitHammerToPosition;
    MagnetAnimation _magnetPull;
    engine::Sequence _shiftBlockItemsSequence;
    engine::Sequence _swapBlockItemsSequence;
    Vector3 _fingerWorldPosition;
    std::function<float()> _realTimeSinceStartup;
    std::function<bool()> _isWeeklyObjectiveSpawnAvailable;

    bool _isQuintaraActive = false;
    bool _isBlockDetectActive = false;
    bool _isBlockItemDetecting = false;
    BusyFlags _busy;
    bool _isNewGameplayAnimations = false;

    int _rowCount = 0;
    int _columnCount = 0;
    int _maxReachTier = 0;
    int _maxReachTierSpawnCount = 0;
    int _minSpawnTier = 0;
    int _maxSpawnTier = 0;
    int _currentDetectedBlockItemsMergeTier = 0;
    int _currentMinDetectBlockCount = 0;
    BlockSelectPitch _selectPitch;

    bool _showHintSequence = false;
    HintPhase _hintPhase = HintPhase::Idle;
    float _hintTimer = 0.0f;
    std::size_t _hintIndex = 0;
    std::vector<CalvixHintData> _hints;
    uint64_t _hintFlashId = 0;

    CalvixBlockHandle _firstDetectedBlock;
    CalvixBlockHandle _currentDetectedBlock;
    CalvixBlockHandle _lastMergedBlockController;

    std::shared_ptr<std::vector<int32_t>> _spawnBoardBlockItemTierList;
    std::shared_ptr<CalvixBlockList> _instantiatedBoardBlockItemList;
    std::shared_ptr<CalvixBlockArray> _instantiatedBoardBlockItemArray;
    CalvixBlockList _detectedBlockItemList;
    CalvixBlockList _mergedBlockItemList;
    CalvixBlockList _maxReachTierBlockItemList;
};
} // namespace Assets::VornGames::Game::Scripts
