/*
 * Keeps the blocks of a running board and turns finger positions into a chain of blocks to merge.
 * PrepareQuintara resets the state and adopts the block list, cell array and spawn tiers it is
 * given; StartQuintara then opens the touch path from OnDetectQuintaraItem through
 * ProcessDetectedBlockItem to DetectTail. A block is recorded in three places that must agree: the
 * list, the array and the occupied flag of its grid cell. Hint search and the game-over test read
 * the list, while shifting and refilling go by the flags. After a merge,
 * ProcessShiftToCurrentBoardAfterMerge must run before FillEmptyBlockGridNodes, so that new blocks
 * land on top of the ones that dropped.
 */
#include "board/CalvixGameplayQuintaraController.h"

#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayUtilController.h"
#include "engine/Random.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Assets::VornGames::Game::Scripts {
CalvixGameplayQuintaraController::CalvixGameplayQuintaraController(
    VornGridController& grid, CalvixGameplayLevelGeneratorController& generator,
    CalvixGameplayUtilController& util, engine::Random& random, engine::TweenManager& tweens)
    : _grid(grid), _generator(generator), _util(util), _random(random), _tweens(tweens) {
    InitializeVariables();
}

// Yields null when the handle no longer names a block. Handles can outlive their blocks in the
// chain, the hint list and the cell array, so the methods here test this result before they read a
// tier or a cell.
const CalvixBlockState* CalvixGameplayQuintaraController::Block(CalvixBlockHandle block) const {
    return _generator.Blocks().Get(block);
}

// ---- Lifecycle ----------------------------------------------------------------------------------------

void CalvixGameplayQuintaraController::InitializeVariables() {
    _isQuintaraActive = false;
    _isBlockDetectActive = false;
    _isBlockItemDetecting = false;
    _busy = {};
    _rowCount = _columnCount = 0;
    _maxReachTier = _maxReachTierSpawnCount = 0;
    _minSpawnTier = _maxSpawnTier = 0;
    _currentDetectedBlockItemsMergeTier = 0;
    _currentMinDetectBlockCount = 0;
    // The rise in pitch from one selection to the next is timed, so a chain on the new board must
    // not continue the run of the previous one.
    _selectPitch.ResetLastBlockSelectTime();
    // A hint cycle left over from the previous board would flash blocks of the new one.
    _hintPhase = HintPhase::Idle;
    _hints.clear();
    _showHintSequence = false;
    // A flash that is still running holds the old id in its completion callback. Moving the id on
    // makes that callback return without touching the hint cycle of the new board.
    ++_hintFlashId;
    _firstDetectedBlock = _currentDetectedBlock = {};
    // Dropped, not stopped: a running drop or swap finishes on the blocks it moves.
    _shiftBlockItemsSequence = {};
    _swapBlockItemsSequence = {};
    // New objects replace the shared collections instead of being cleared in place.
    // PrepareQuintara calls this while holding the collections it is about to adopt, and a clear
    // would empty them if they were the ones already in use.
    _spawnBoardBlockItemTierList = std::make_shared<std::vector<int32_t>>();
    _instantiatedBoardBlockItemList = std::make_shared<CalvixBlockList>();
    _instantiatedBoardBlockItemArray = std::make_shared<CalvixBlockArray>();
    _detectedBlockItemList.clear();
    _mergedBlockItemList.clear();
    _maxReachTierBlockItemList.clear();
}

void CalvixGameplayQuintaraController::PrepareQuintara(int rowCount, int columnCount, int maxReachTier,
                                                       int maxReachTierSpawnCount,
                                                       std::shared_ptr<std::vector<int32_t>> spawnTierList,
                                                       std::shared_ptr<CalvixBlockList> blockList,
                                                       std::shared_ptr<CalvixBlockArray> blockArray,
                                                       int newGameplayAnimations) {
    // Must come first: it zeroes the counts and tiers and installs empty collections, so anything
    // set before it would be lost.
    InitializeVariables();
    // Read once per game: a remote value that changes mid-merge must not switch the merge's path.
    _isNewGameplayAnimations = newGameplayAnimations == 1;
    _rowCount = rowCount;
    _columnCount = columnCount;
    _maxReachTier = maxReachTier;
    _maxReachTierSpawnCount = maxReachTierSpawnCount;
    _minSpawnTier = _util.GetMinSpawnTierFromReachedTier(maxReachTier);
    _maxSpawnTier = _util.GetMaxSpawnTierFromReachedTier(maxReachTier);
    // A null collection is allowed and leaves the empty one from InitializeVariables in place, so
    // the pointers can be dereferenced without a check elsewhere. An adopted collection stays
    // shared with the caller, who sees each block added or removed here.
    if (spawnTierList)
        _spawnBoardBlockItemTierList = std::move(spawnTierList);
    if (blockList)
        _instantiatedBoardBlockItemList = std::move(blockList);
    if (blockArray)
        _instantiatedBoardBlockItemArray = std::move(blockArray);

    // Blocks of the highest reached tier wear a crown only once that tier lies above what a
    // starting board can hold. With a starter maximum of 5, a reached tier of 5 crowns nothing,
    // while 6 crowns each block of tier 6. SpawnBlockItemAt applies the same test to blocks that
    // arrive later.
    const int starterMax = _util.GetMaxStarterSpawnTier();
    for (CalvixBlockHandle block : *_instantiatedBoardBlockItemList) {
        const CalvixBlockState* state = Block(block);
        if (state && state->BlockTier == _maxReachTier && state->BlockTier > starterMax) {
            AddBlockItemToMaxReachTierBlockItemList(block);
            _presenter->ShowCrown(block);
        }
    }
}

void CalvixGameplayQuintaraController::StartQuintara() {
    _isQuintaraActive = true;
    _isBlockDetectActive = true;
}

// Closes the touch gate and nothing else: the chain, the hint cycle and the busy flags keep their
// values until InitializeVariables runs.
void CalvixGameplayQuintaraController::StopQuintara() {
    _isQuintaraActive = false;
    _isBlockDetectActive = false;
}

void CalvixGameplayQuintaraController::DestroyQuintara() {
    StopQuintara();
}

// The one gate for touch input. Any busy flag closes it, because a chain built while blocks are
// being merged, moved or replaced would refer to cells and tiers that are about to change.
bool CalvixGameplayQuintaraController::IsDetectQuintaraItemAvailable() const {
    return _isQuintaraActive && _isBlockDetectActive && !_busy._isBlockItemMerging &&
           !_busy._isBlockItemAdding && !_busy._isBlockItemRemoving && !_busy._isBlockItemUnlocking &&
           !_busy._isBlockItemTierUping && !_busy._isBlockItemsShifting && !_busy._isBlockItemsShuffling;
}

// Returns INT32_MIN when the array holds no live block, so a caller must not take the result for a
// tier without ruling out an empty board.
int CalvixGameplayQuintaraController::GetCurrentMaxTier() const {
    int best = INT32_MIN;
    for (CalvixBlockHandle block : _instantiatedBoardBlockItemArray->Cells())
        if (const CalvixBlockState* state = Block(block))
            best = std::max(best, state->BlockTier);
    return best;
}

// ---- Registry -----------------------------------------------------------------------------------------

bool CalvixGameplayQuintaraController::IsInList(const CalvixBlockList& list, CalvixBlockHandle block) const {
    return std::find(list.begin(), list.end(), block) != list.end();
}

// Ignores an empty handle and a block already listed. A duplicate would survive
// RemoveBlockItemFromInstantiatedBoardBlockItemList, which erases a single entry.
void CalvixGameplayQuintaraController::AddBlockItemToInstantiatedBoardBlockItemList(CalvixBlockHandle block) {
    if (block && !IsInList(*_instantiatedBoardBlockItemList, block))
        _instantiatedBoardBlockItemList->push_back(block);
}

void CalvixGameplayQuintaraController::SetBlockItemToInstantiatedBoardBlockItemArray(
    VornGridPoint point, CalvixBlockHandle block) {
    // The array takes the row first, whereas a grid point holds the column in X and the row in Y.
    // Swapping the two would transpose the board.
    _instantiatedBoardBlockItemArray->Set(point.Y, point.X, block);
}

CalvixBlockHandle
CalvixGameplayQuintaraController::GetBlockItemFromInstantiatedBoardBlockItemArray(VornGridPoint point) const {
    if (!IsGridPointInBounds(point))
        return {};
    return _instantiatedBoardBlockItemArray->Get(point.Y, point.X);
}

void CalvixGameplayQuintaraController::RemoveBlockItemFromInstantiatedBoardBlockItemList(
    CalvixBlockHandle block) {
    auto it =
        std::find(_instantiatedBoardBlockItemList->begin(), _instantiatedBoardBlockItemList->end(), block);
    if (it != _instantiatedBoardBlockItemList->end())
        _instantiatedBoardBlockItemList->erase(it);
}

void CalvixGameplayQuintaraController::AddBlockItemToMaxReachTierBlockItemList(CalvixBlockHandle block) {
    if (block && !IsInList(_maxReachTierBlockItemList, block))
        _maxReachTierBlockItemList.push_back(block);
}

void CalvixGameplayQuintaraController::RemoveBlockItemFromMaxReachTierBlockItemList(CalvixBlockHandle block) {
    auto it = std::find(_maxReachTierBlockItemList.begin(), _maxReachTierBlockItemList.end(), block);
    if (it != _maxReachTierBlockItemList.end())
        _maxReachTierBlockItemList.erase(it);
}

// Takes the crowns off but leaves the blocks listed; emptying the list is a separate step.
void CalvixGameplayQuintaraController::HideMaxReachTierBlockItemsMaxReachTierUI() {
    for (CalvixBlockHandle block : _maxReachTierBlockItemList)
        _presenter->HideCrown(block);
}

void CalvixGameplayQuintaraController::RemoveBlockItemFromMergedBlockItemList(CalvixBlockHandle block) {
    auto it = std::find(_mergedBlockItemList.begin(), _mergedBlockItemList.end(), block);
    if (it != _mergedBlockItemList.end())
        _mergedBlockItemList.erase(it);
}

// Under the new animations a merged block must not be unregistered a second time: by now its old
// cell may belong to another block, and clearing the occupied flag would make that cell look free.
// In the other cases the registry is cleaned here, while the block's state can still be read for
// its cell.
void CalvixGameplayQuintaraController::DestroyBlockItem(CalvixBlockHandle block, bool fromMerge) {
    if (!Block(block))
        return;
    // A merged block under the new animations left the registry when the merge began.
    if (!_isNewGameplayAnimations || !fromMerge)
        DestroyBlockItemNewGameplay(block);
    _generator.DespawnBlockInGame(block);
}

// Frees the cell's flag and removes the block from both lists. The array entry is left as it is,
// so readers of the array must check that the handle still resolves.
void CalvixGameplayQuintaraController::DestroyBlockItemNewGameplay(CalvixBlockHandle block) {
    const CalvixBlockState* state = Block(block);
    if (!state)
        return;
    SetCellOccupied(state->BlockGridPoint, false);
    RemoveBlockItemFromInstantiatedBoardBlockItemList(block);
    RemoveBlockItemFromMaxReachTierBlockItemList(block);
}

// X runs over columns and Y over rows: on a board of 8 rows by 5 columns, (4, 7) is the last valid
// point and (5, 0) is already outside.
bool CalvixGameplayQuintaraController::IsGridPointInBounds(int rowCount, int columnCount,
                                                           VornGridPoint point) {
    return point.X >= 0 && point.X < columnCount && point.Y >= 0 && point.Y < rowCount;
}

// Answers 0 for a missing table or a point outside it. The column is checked against the length of
// its own row, so rows may differ in length.
int CalvixGameplayQuintaraController::GetBlockItemTierFromBlockTierBoardArray(
    const std::vector<std::vector<int32_t>>* tiers, VornGridPoint point) {
    if (!tiers || point.Y < 0 || point.X < 0 || point.Y >= static_cast<int>(tiers->size()))
        return 0;
    const auto& row = (*tiers)[static_cast<std::size_t>(point.Y)];
    if (point.X >= static_cast<int>(row.size()))
        return 0;
    return row[static_cast<std::size_t>(point.X)];
}

std::optional<VornGridPoint>
CalvixGameplayQuintaraController::GetBlockItemGridNode(CalvixBlockHandle block) const {
    const CalvixBlockState* state = Block(block);
    if (!state || !HasGridNode(_grid, state->BlockGridPoint))
        return std::nullopt;
    return state->BlockGridPoint;
}

// ---- Orderings ----------------------------------------------------------------------------------------

namespace {
// Rows first, then across: the order in which blocks shift down.
bool ShiftOrderLess(VornGridPoint a, VornGridPoint b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

// Stable sort of blocks by their cells; blocks already gone come first.
template <class Lookup, class CellLess>
CalvixBlockList SortBlocksByCell(CalvixBlockList blocks, Lookup block, CellLess cellLess) {
    std::stable_sort(blocks.begin(), blocks.end(), [&](CalvixBlockHandle a, CalvixBlockHandle b) {
        const CalvixBlockState* sa = block(a);
        const CalvixBlockState* sb = block(b);
        // Two missing blocks compare as equal, as does a block with itself. The sort needs this
        // strict ordering; answering true in both directions would make its behaviour undefined.
        if (!sa || !sb)
            return !sa && sb;
        return cellLess(sa->BlockGridPoint, sb->BlockGridPoint);
    });
    return blocks;
}
} // namespace

std::vector<VornGridPoint>
CalvixGameplayQuintaraController::SortGridNodeListByShiftDirection(std::vector<VornGridPoint> nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), ShiftOrderLess);
    return nodes;
}

CalvixBlockList
CalvixGameplayQuintaraController::SortBlockItemListByShiftDirection(CalvixBlockList blocks) const {
    return SortBlocksByCell(
        std::move(blocks), [this](CalvixBlockHandle h) { return Block(h); }, ShiftOrderLess);
}

CalvixBlockList CalvixGameplayQuintaraController::SortBlockItemListByColumn(CalvixBlockList blocks) const {
    return SortBlocksByCell(
        std::move(blocks), [this](CalvixBlockHandle h) { return Block(h); },
        [](VornGridPoint pa, VornGridPoint pb) { return pa.X != pb.X ? pa.X < pb.X : pa.Y < pb.Y; });
}

// Three-way comparison: a missing block comes first, then lower rows, and within one row the
// larger column. So (3, 0) comes before (1, 0), the reverse of the column order that
// ShiftOrderLess uses.
int CalvixGameplayQuintaraController::RowBasedGridComparer(CalvixBlockHandle x, CalvixBlockHandle y) const {
    const CalvixBlockState* sx = Block(x);
    const CalvixBlockState* sy = Block(y);
    if (!sx || !sy)
        return (sx ? 1 : 0) - (sy ? 1 : 0);
    const auto px = sx->BlockGridPoint, py = sy->BlockGridPoint;
    if (px.Y != py.Y)
        return px.Y < py.Y ? -1 : 1;
    if (px.X != py.X)
        return px.X > py.X ? -1 : 1;
    return 0;
}

// ---- Touch chain --------------------------------------------------------------------------------------

CalvixBlockHandle CalvixGameplayQuintaraController::GetLastDetectedBlockItem() const {
    return _detectedBlockItemList.empty() ? CalvixBlockHandle{} : _detectedBlockItemList.back();
}

// Counts back from the end of the chain, with 1 for the last block and 2 for the one before it. A
// chain that is too short gives an empty handle, which ProcessDetectedBlockItem relies on for a
// chain of one block.
CalvixBlockHandle CalvixGameplayQuintaraController::GetPreviousDetectedBlockItem(int fromEnd) const {
    if (fromEnd < 1 || static_cast<std::size_t>(fromEnd) > _detectedBlockItemList.size())
        return {};
    return _detectedBlockItemList[_detectedBlockItemList.size() - static_cast<std::size_t>(fromEnd)];
}

void CalvixGameplayQuintaraController::AddBlockItemToDetectedBlockItemList(CalvixBlockHandle block) {
    if (block && !IsInList(_detectedBlockItemList, block))
        _detectedBlockItemList.push_back(block);
}

void CalvixGameplayQuintaraController::RemoveBlockItemFromDetectedBlockItemList(CalvixBlockHandle block) {
    auto it = std::find(_detectedBlockItemList.begin(), _detectedBlockItemList.end(), block);
    if (it != _detectedBlockItemList.end())
        _detectedBlockItemList.erase(it);
}

// The candidate must touch the last block, diagonals included, and have its tier or, from the
// second link on, one tier more. A chain of one tier 3 block accepts another 3 but not a 4; after
// 3, 3 it accepts 3 or 4, and after 3, 3, 4 it accepts 4 or 5. Going down a tier is refused.
bool CalvixGameplayQuintaraController::CheckBlockItemsMerge(CalvixBlockHandle last,
                                                            CalvixBlockHandle candidate,
                                                            const CalvixBlockList& chain) const {
    const CalvixBlockState* l = Block(last);
    const CalvixBlockState* c = Block(candidate);
    if (!l || !c || !HasGridNode(_grid, l->BlockGridPoint) || !HasGridNode(_grid, c->BlockGridPoint))
        return false;
    if (!IsEightSideNeighbour(_grid, l->BlockGridPoint, c->BlockGridPoint))
        return false;
    return c->BlockTier == l->BlockTier || (chain.size() > 1 && c->BlockTier == l->BlockTier + 1);
}

bool CalvixGameplayQuintaraController::CheckBlockItemsSameTierMerge(CalvixBlockHandle block,
                                                                    CalvixBlockHandle other) const {
    const CalvixBlockState* a = Block(block);
    const CalvixBlockState* b = Block(other);
    if (!a || !b || !HasGridNode(_grid, a->BlockGridPoint) || !HasGridNode(_grid, b->BlockGridPoint))
        return false;
    return IsEightSideNeighbour(_grid, a->BlockGridPoint, b->BlockGridPoint) && a->BlockTier == b->BlockTier;
}

// Recomputes the result tier from the whole chain, leaving out blocks that are gone. The event
// fires on each call, even when the tier stays the same, so listeners must cope with repeats.
void CalvixGameplayQuintaraController::CalculateDetectedBlockItemsMergeTier() {
    std::vector<int32_t> tiers;
    tiers.reserve(_detectedBlockItemList.size());
    for (CalvixBlockHandle block : _detectedBlockItemList)
        if (const CalvixBlockState* state = Block(block))
            tiers.push_back(state->BlockTier);
    _currentDetectedBlockItemsMergeTier = CalvixGameplayUtilController::CalculateBlockItemsTier(tiers);
    OnMergeBlockItemsTierChanged.Invoke(_currentDetectedBlockItemsMergeTier);
}

void CalvixGameplayQuintaraController::PlayBlockSelectAudio() {
    const float now = _realTimeSinceStartup ? _realTimeSinceStartup() : 0.0f;
    const float pitch = _selectPitch.Play(now);
    _presenter->PlayBlockSelectAudio(pitch);
}

void CalvixGameplayQuintaraController::OnDetectQuintaraItem(Vector3 fingerWorldPosition) {
    if (!IsDetectQuintaraItemAvailable())
        return;
    _fingerWorldPosition = fingerWorldPosition;
    ProcessDetectedBlockItem(DetectBlockItem(fingerWorldPosition));
}

// Tests the point against a box around each block's current position, half the item scale to each
// side: with a scale of 1, from -0.5 to 0.5. Edges count as inside, so on a shared edge the block
// listed first wins. Blocks that are not activated cannot be picked.
CalvixBlockHandle CalvixGameplayQuintaraController::DetectBlockItem(Vector3 worldPoint) const {
    const Vector3 half = _generator.GetItemScale() * 0.5f;
    for (CalvixBlockHandle block : *_instantiatedBoardBlockItemList) {
        const CalvixBlockState* state = Block(block);
        if (state && state->IsActivated && std::abs(worldPoint.x - state->Position.x) <= half.x &&
            std::abs(worldPoint.y - state->Position.y) <= half.y)
            return block;
    }
    return {};
}

void CalvixGameplayQuintaraController::ProcessDetectedBlockItem(CalvixBlockHandle candidate) {
    if (!IsDetectQuintaraItemAvailable())
        return;
    if (!Block(candidate))
        candidate = {};

    // The first touch needs no neighbour or tier check; any live block can open a chain. A finger
    // that starts between blocks leaves the chain empty, and the next position tries again.
    if (_detectedBlockItemList.empty()) {
        if (!candidate)
            return;
        ResetBlockSelectAudio();
        PlayBlockSelectAudio();
        _isBlockItemDetecting = true;
        _firstDetectedBlock = _currentDetectedBlock = candidate;
        if (_isNewGameplayAnimations) {
            _presenter->ActivateGlow(candidate, true);
            MoveToNewPositions(candidate);
        }
        DetectTail(candidate);
        return;
    }

    const CalvixBlockHandle last = GetLastDetectedBlockItem();
    // Over a gap or still on the last block, the chain stays as it is and just the loose end of
    // the line follows the finger.
    if (!candidate || candidate == last) {
        _presenter->DrawLineToFinger(last, _fingerWorldPosition);
        return;
    }

    // Tested before the membership check below, which would refuse this block because it is
    // already in the chain. With a chain A, B, C, moving back to B drops C; moving from C straight
    // to A changes nothing. The candidate is not empty here, so a chain of one cannot match the
    // empty handle.
    if (candidate == GetPreviousDetectedBlockItem(2)) {
        // Stepping back: the last block leaves the chain.
        PlayBlockSelectAudio();
        if (_isNewGameplayAnimations)
            _presenter->ActivateGlow(last, false);
        _presenter->ResetLine(last);
        RemoveBlockItemFromDetectedBlockItemList(last);
        CalculateDetectedBlockItemsMergeTier();
        _presenter->StopAllSequences(last, true);
        _presenter->StartUndetectSequence(last);
        // Read after the removal, so this is the block the finger stepped back to. It becomes the
        // centre of the push again.
        const CalvixBlockHandle now = GetLastDetectedBlockItem();
        if (_isNewGameplayAnimations && now) {
            _presenter->StartPreviousLastSequence(now);
            MoveToNewPositions(now);
        }
        if (now)
            _presenter->DrawLineToFinger(now, _fingerWorldPosition);
        return;
    }

    if (IsInList(_detectedBlockItemList, candidate) || !CheckBlockItemsMerge(last, candidate)) {
        _presenter->DrawLineToFinger(last, _fingerWorldPosition);
        return;
    }

    PlayBlockSelectAudio();
    if (_isNewGameplayAnimations) {
        _presenter->ActivateGlow(candidate, true);
        MoveToNewPositions(candidate);
    }
    _presenter->FixLine(last, Block(candidate)->Position);
    DetectTail(candidate);
}

// The block joins the chain before the tier is computed, so the announced tier includes it. After
// that, position 2 from the end is the block that was last until now, and it changes over to its
// look as a chain member.
void CalvixGameplayQuintaraController::DetectTail(CalvixBlockHandle candidate) {
    AddBlockItemToDetectedBlockItemList(candidate);
    CalculateDetectedBlockItemsMergeTier();
    _presenter->StopAllSequences(candidate, true);
    _presenter->StartDetectSequence(candidate);
    if (_detectedBlockItemList.size() > 1 && _isNewGameplayAnimations)
        _presenter->StartPreviousLastSequence(GetPreviousDetectedBlockItem(2));
}

// ---- Push ---------------------------------------------------------------------------------------------

Vector3 CalvixGameplayQuintaraController::GetPushFromBlockPosition(VornGridPoint own, VornGridPoint pushFrom,
                                                                   int sign, int distance) {
    const int dx = own.X - pushFrom.X;
    const int dy = own.Y - pushFrom.Y;
    // The offset shrinks or grows by one factor of the step multiplier for each ring beyond the
    // first: ring 1 uses the power 0, which is 1, and ring 2 uses the multiplier itself. The cell
    // differences give the direction and also scale the push. With a sign of 1 the block moves
    // away from the centre, with -1 towards it.
    const float f = std::pow(ValuesFromSR::stepMultiplier, static_cast<float>(distance - 1));
    const float s = static_cast<float>(sign);
    if (IsDiagonalNeighbour(own, pushFrom))
        return {s * ValuesFromSR::_diagonalPushOffset * f * dx,
                s * ValuesFromSR::_diagonalPushOffset * f * dy, 0.0f};
    if (IsHorizontalNeighbour(own, pushFrom))
        return {s * ValuesFromSR::_horizontalPushOffset * f * dx, 0.0f, 0.0f};
    if (IsVerticalNeighbour(own, pushFrom))
        return {0.0f, s * ValuesFromSR::_verticalPushOffset * f * dy, 0.0f};
    return {};
}

// Covers a square, not a circle, and the ring is the larger of the two distances: a block 2
// columns and 1 row away is in ring 2. The origin's own block is included as ring 0, and points
// off the board drop out because their lookup gives an empty handle.
std::vector<CalvixGameplayQuintaraController::RingBlock>
CalvixGameplayQuintaraController::GetBlocksInRadius(int radius, VornGridPoint origin) const {
    std::vector<RingBlock> result;
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy) {
            const CalvixBlockHandle block =
                GetBlockItemFromInstantiatedBoardBlockItemArray({origin.X + dx, origin.Y + dy});
            if (Block(block))
                result.push_back({block, std::max(std::abs(dx), std::abs(dy))});
        }
    return result;
}

void CalvixGameplayQuintaraController::MoveToNewPositions(CalvixBlockHandle centre) {
    if (!_isNewGameplayAnimations)
        return;
    const CalvixBlockArray& array = *_instantiatedBoardBlockItemArray;
    // One entry for each cell, left at the default offset unless the block is pushed. Since all
    // live blocks are then sent their entry, those displaced around an earlier centre get a new
    // target too, and an empty centre pushes nothing.
    std::vector<Vector3> targets(array.Cells().size());
    if (const CalvixBlockState* c = Block(centre)) {
        for (const RingBlock& rb : GetBlocksInRadius(2, c->BlockGridPoint)) {
            // Blocks in the chain keep their place, so the line drawn between them still meets
            // their centres.
            if (IsInList(_detectedBlockItemList, rb.Block))
                continue;
            const VornGridPoint p = Block(rb.Block)->BlockGridPoint;
            // Entries run row by row, like the array's cells: with 5 columns, the point (3, 2) is
            // entry 2 * 5 + 3 = 13.
            targets[static_cast<std::size_t>(p.Y) * array.Columns() + p.X] =
                GetPushFromBlockPosition(p, c->BlockGridPoint, 1, rb.Ring);
        }
    }
    for (std::size_t i = 0; i < array.Cells().size(); ++i)
        if (Block(array.Cells()[i]))
            _presenter->PushBlock(array.Cells()[i], targets[i]);
}

// ---- Hints and game over ------------------------------------------------------------------------------

CalvixBlockHandle CalvixGameplayQuintaraController::FirstListedBlockAt(VornGridPoint point) const {
    for (CalvixBlockHandle block : *_instantiatedBoardBlockItemList) {
        const CalvixBlockState* state = Block(block);
        if (state && state->BlockGridPoint == point)
            return block;
    }
    return {};
}

// Pairs the block with the first same-tier neighbour it finds and stops there, so a group holds
// one or two blocks. Both are marked visited and cannot be used in another pair. A block without a
// partner is marked as well, which loses nothing because the neighbour test works the same in both
// directions.
void CalvixGameplayQuintaraController::ExploreMatch(CalvixBlockHandle block,
                                                    std::vector<CalvixBlockHandle>& group,
                                                    std::vector<CalvixBlockHandle>& visited) const {
    const CalvixBlockState* state = Block(block);
    if (!state || IsInList(visited, block))
        return;
    visited.push_back(block);
    group.push_back(block);
    if (!HasGridNode(_grid, state->BlockGridPoint))
        return;
    for (const VornGridNode* node :
         _grid.GetGridNodeFromGridPoint(state->BlockGridPoint)->EightSideAdjacents()) {
        const CalvixBlockHandle neighbour = FirstListedBlockAt(node->GridPoint);
        if (!neighbour || IsInList(visited, neighbour))
            continue;
        if (CheckBlockItemsSameTierMerge(block, neighbour)) {
            visited.push_back(neighbour);
            group.push_back(neighbour);
            return;
        }
    }
}

// The pairs do not overlap, so the count is not the number of possible moves: three equal blocks
// in a row give one pair. If at least one move exists, at least one pair is found.
std::vector<std::pair<CalvixBlockHandle, CalvixBlockHandle>>
CalvixGameplayQuintaraController::FindAllMatches() const {
    std::vector<std::pair<CalvixBlockHandle, CalvixBlockHandle>> pairs;
    std::vector<CalvixBlockHandle> visited;
    std::vector<CalvixBlockHandle> group;
    for (CalvixBlockHandle block : *_instantiatedBoardBlockItemList) {
        if (!Block(block) || IsInList(visited, block))
            continue;
        group.clear();
        ExploreMatch(block, group, visited);
        if (group.size() == 2)
            pairs.emplace_back(group[0], group[1]);
    }
    return pairs;
}

// The array decides just whether there is an answer at all; the search itself runs on the block
// list. Pairs come back with the highest tier first, and equal tiers keep the order in which they
// were found.
std::optional<std::vector<CalvixHintData>>
CalvixGameplayQuintaraController::FindHints(const CalvixBlockArray* array) const {
    if (!array)
        return std::nullopt;
    std::vector<CalvixHintData> hints;
    for (const auto& [a, b] : FindAllMatches())
        hints.emplace_back(Block(a)->BlockTier, std::vector<CalvixBlockHandle>{a, b});
    std::stable_sort(hints.begin(), hints.end(), [](const CalvixHintData& x, const CalvixHintData& y) {
        return x.BlockTier > y.BlockTier;
    });
    return hints;
}

bool CalvixGameplayQuintaraController::IsAnyMatchMoveAvailable(const CalvixBlockArray* array) const {
    const auto hints = FindHints(array);
    return hints && !hints->empty();
}

// Looking for equal neighbours is enough, because a chain may step up a tier only after its first
// two blocks, and those must be equal. The walk starts at the end of the list and stops at the
// first move it finds. A board without blocks counts as over.
bool CalvixGameplayQuintaraController::CheckGameOver() const {
    const CalvixBlockList& blocks = *_instantiatedBoardBlockItemList;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const CalvixBlockState* state = Block(*it);
        if (!state || !HasGridNode(_grid, state->BlockGridPoint))
            continue;
        for (const VornGridNode* node :
             _grid.GetGridNodeFromGridPoint(state->BlockGridPoint)->EightSideAdjacents())
            if (CheckBlockItemsSameTierMerge(*it, FirstListedBlockAt(node->GridPoint)))
                return false;
    }
    return true;
}

void CalvixGameplayQuintaraController::StartHintCycleRoutine() {
    StopHintCycleRoutine();
    _hintPhase = HintPhase::FirstWait;
    _hintTimer = 0.0f;
    _hintIndex = 0;
}

// A flash already on screen plays on. When it completes, it finds the phase idle and does not
// restart the cycle; StopShowHintSequence is what ends the flash itself.
void CalvixGameplayQuintaraController::StopHintCycleRoutine() {
    _hintPhase = HintPhase::Idle;
    _hints.clear();
}

bool CalvixGameplayQuintaraController::StartShowHintSequence(const CalvixHintData& hint) {
    if (hint.MatchBlockItemsList.empty() || !Block(hint.MatchBlockItemsList.front()))
        return false;
    if (_showHintSequence) {
        // The running flash ends where it ends; its completion no longer counts.
        ++_hintFlashId;
        _showHintSequence = false;
        _presenter->StopHintFlash();
    }
    // The callback keeps its own copy of the id, so it can tell whether it belongs to the latest
    // flash. It moves to the next hint only if the cycle is still waiting, and restarts the timer
    // so that the pause is counted from the end of the flash.
    const uint64_t id = ++_hintFlashId;
    const bool started = _presenter->StartHintFlash(hint, [this, id] {
        if (id != _hintFlashId || !_showHintSequence)
            return;
        _showHintSequence = false;
        if (_hintPhase == HintPhase::WaitingForFlash && !_hints.empty()) {
            _hintIndex = (_hintIndex + 1) % _hints.size();
            _hintTimer = 0.0f;
            _hintPhase = HintPhase::Cycling;
        }
    });
    _showHintSequence = started;
    return started;
}

void CalvixGameplayQuintaraController::StopShowHintSequence() {
    if (_showHintSequence)
        _presenter->StopHintFlash();
    _showHintSequence = false;
}

void CalvixGameplayQuintaraController::Update(float dt) {
    UpdateHintCycle(dt);
}

void CalvixGameplayQuintaraController::UpdateHintCycle(float dt) {
    // Time does not add up while a flash is running, so a long flash cannot trigger the next one
    // early.
    if (_hintPhase == HintPhase::Idle || _hintPhase == HintPhase::WaitingForFlash)
        return;
    _hintTimer += dt;
    if (_hintPhase == HintPhase::FirstWait) {
        if (_hintTimer < 12.0f)
            return;
        // The surplus is carried over instead of dropped: a step that brings the timer to 12.5 s
        // leaves 0.5 s towards the 3 s pause. The first hint therefore flashes about 15 s after
        // the cycle starts.
        _hintTimer -= 12.0f;
        auto hints = FindHints();
        // Many moves left: no help needed.
        if (!hints || hints->empty() || hints->size() > 2) {
            StopHintCycleRoutine();
            return;
        }
        _hints = std::move(*hints);
        _hintIndex = 0;
        _hintPhase = HintPhase::Cycling;
    }
    while (_hintPhase == HintPhase::Cycling && _hintTimer >= 3.0f) {
        _hintTimer -= 3.0f;
        // Set before the flash starts, because the completion callback advances the cycle only in
        // this phase. If the flash cannot start, for example because its first block is gone, the
        // phase goes back and the next hint has its turn after another 3 s.
        _hintPhase = HintPhase::WaitingForFlash;
        if (!StartShowHintSequence(_hints[_hintIndex])) {
            _hintPhase = HintPhase::Cycling;
            _hintIndex = (_hintIndex + 1) % _hints.size();
        }
    }
}

// ---- Pieces of the merge pipeline ---------------------------------------------------------------------

CalvixBlockTypes CalvixGameplayQuintaraController::GetAppropriateSpawnInGameBlockType() {
    // The random number is drawn only when an objective may appear; otherwise the check ends early
    // and the random sequence does not advance.
    if (_isWeeklyObjectiveSpawnAvailable && _isWeeklyObjectiveSpawnAvailable() &&
        _random.Value() <= _weeklyChallengeObjectiveBlockSpawnChance)
        return CalvixBlockTypes::WeeklyChallengeObjective;
    return CalvixBlockTypes::Standard;
}

CalvixBlockHandle CalvixGameplayQuintaraController::SpawnBlockItemAt(CalvixBlockTypes type, int tier,
                                                                     VornGridPoint point, Vector3 position) {
    // The cell is claimed before the generator is called and released again if no block comes
    // back. Leaving the flag set would keep the cell empty for good, since refilling skips
    // occupied cells.
    SetCellOccupied(point, true);
    const CalvixBlockHandle block = _generator.SpawnBlockInGame(type, tier, point.Y, point.X, position);
    if (!block) {
        SetCellOccupied(point, false);
        return {};
    }
    AddBlockItemToInstantiatedBoardBlockItemList(block);
    SetBlockItemToInstantiatedBoardBlockItemArray(point, block);
    if (tier == _maxReachTier && tier > _util.GetMaxStarterSpawnTier()) {
        AddBlockItemToMaxReachTierBlockItemList(block);
        _presenter->ShowCrown(block);
    }
    return block;
}

CalvixBlockHandle CalvixGameplayQuintaraController::SpawnBlockItem(CalvixBlockTypes type, int tier,
                                                                   VornGridPoint point) {
    if (!HasGridNode(_grid, point))
        return {};
    return SpawnBlockItemAt(type, tier, point, GridNodePosition(_grid, point));
}

CalvixBlockHandle CalvixGameplayQuintaraController::SpawnRandomBlockItem(VornGridPoint point,
                                                                         Vector3 spawnPosition) {
    if (!HasGridNode(_grid, point))
        return {};
    const CalvixBlockTypes type = GetAppropriateSpawnInGameBlockType();
    const auto& tiers = *_spawnBoardBlockItemTierList;
    // Draws an index into the spawn tiers, so a tier listed twice would be twice as likely. An
    // empty list falls back to the lowest spawn tier, and to at least 1.
    const int tier = tiers.empty()
                         ? std::max(1, _minSpawnTier)
                         : tiers[static_cast<std::size_t>(_random.Range(0, static_cast<int>(tiers.size())))];
    return SpawnBlockItemAt(type, tier, point, spawnPosition);
}

// Walks down from the cell below and stops at the first cell that is occupied or has no node, so a
// block cannot pass through another. From row 4 with rows 3 and 2 free and row 1 taken, the answer
// is row 2; with row 3 taken there is none.
std::optional<VornGridPoint>
CalvixGameplayQuintaraController::GetAvailableShiftGridNode(VornGridPoint point) const {
    std::optional<VornGridPoint> result;
    for (int row = point.Y - 1; row >= 0; --row) {
        const VornGridPoint below{point.X, row};
        if (!HasGridNode(_grid, below) || IsCellOccupied(below))
            break;
        result = below;
    }
    return result;
}

CalvixBlockList CalvixGameplayQuintaraController::ProcessShiftToCurrentBoardAfterMerge() {
    // Lower rows go first so that the cells they leave are free when the blocks above are handled.
    // With row 0 empty and blocks in rows 1 and 2, the first drops to 0 and the second to 1; in
    // the opposite order the upper one would find its way blocked. The sort works on a copy, so
    // the board's list keeps its order.
    CalvixBlockList blocks = SortBlockItemListByShiftDirection(*_instantiatedBoardBlockItemList);
    for (CalvixBlockHandle block : blocks) {
        CalvixBlockState* state = _generator.Blocks().Get(block);
        if (!state || !HasGridNode(_grid, state->BlockGridPoint))
            continue;
        const std::optional<VornGridPoint> target = GetAvailableShiftGridNode(state->BlockGridPoint);
        if (!target)
            continue;
        SetCellOccupied(state->BlockGridPoint, false);
        state->BlockGridPoint = *target;
        // Only the target changes here. The drawn position stays behind for the drop to animate,
        // while the grid already shows the final arrangement.
        state->TargetPosition = GridNodePosition(_grid, *target);
        SetCellOccupied(*target, true);
        SetBlockItemToInstantiatedBoardBlockItemArray(*target, block);
        _presenter->OnBlockUpdated(block);
    }
    // Holds the whole board, including blocks that did not move, so a caller must not read the
    // list as the set of moved blocks.
    return blocks;
}

void CalvixGameplayQuintaraController::FillEmptyBlockGridNodes(CalvixBlockList& shiftList) {
    std::vector<VornGridPoint> free;
    for (int row = 0; row < _rowCount; ++row)
        for (int column = 0; column < _columnCount; ++column)
            if (HasGridNode(_grid, {column, row}) && !IsCellOccupied({column, row}))
                free.emplace_back(column, row);
    free = SortGridNodeListByShiftDirection(std::move(free));

    const float top = GetTopRightGridNodePosition().y;
    const float pitch = GetGridNodeOffset().y;
    // Height already used above each column, so that new blocks of one column queue up instead of
    // starting on the same spot.
    std::vector<float> columnOffset(static_cast<std::size_t>(std::max(0, _columnCount)), 0.0f);
    for (VornGridPoint cell : free) {
        float& offset = columnOffset[static_cast<std::size_t>(cell.X)];
        // Raised before use, so the first new block starts one pitch above the top row. With the
        // top at 3.5, a pitch of 1 and rows 6 and 7 free, the blocks start at 4.5 and 5.5. Lower
        // cells come first in the list, so the blocks fall without crossing.
        offset += pitch;
        const Vector3 node = GridNodePosition(_grid, cell);
        const CalvixBlockHandle block = SpawnRandomBlockItem(cell, {node.x, top + offset, node.z});
        // New blocks join the shifted ones, so a single drop can move both groups. A failed spawn
        // adds nothing but still uses up its height in the column.
        if (block)
            shiftList.push_back(block);
    }
}
} // namespace Assets::VornGames::Game::Scripts
