/*
 * Builds a board of numbered blocks and drops it into place. Each preparation resets the
 * variables, works out the layout and the grid, spawns the blocks, and starts a sequence that
 * moves them to their cells row by row. When that sequence completes, the blocks are activated,
 * except on a tutorial board. Block state lives in a store and is reached by handle, while a list
 * and a board array record which blocks stand on the board; the presenter is told of each spawn,
 * despawn and change of play state. Blocks spawned in game bypass the list and the array.
 */
#include "board/CalvixGameplayLevelGeneratorController.h"

#include "board/CalvixGameplayUtilController.h"
#include "board/NumberUtils.h"

#include <algorithm>
#include <set>

namespace Assets::VornGames::Game::Scripts {
CalvixGameplayLevelGeneratorController::CalvixGameplayLevelGeneratorController(
    VornGridController& grid, CalvixGameplayUtilController& util, engine::Random& random,
    ICalvixLevelServices& services, engine::TweenManager& tweens)
    : _grid(grid), _util(util), _random(random), _services(services), _tweens(tweens) {}

// ---- Geometry -----------------------------------------------------------------------------------------

float CalvixGameplayLevelGeneratorController::BackgroundWidthFor(int columns, Vector3 s, Vector3 g) {
    // The cells and the gaps between them, plus a fixed frame. With 5 columns, a cell width of 1
    // and a gap of 0.1 this gives 5 + 0.4 + 1.098545 = 6.498545.
    return columns * s.x + (columns - 1) * g.x + 1.098545f;
}

float CalvixGameplayLevelGeneratorController::BackgroundHeightFor(int rows, Vector3 s, Vector3 g) {
    return rows * s.y + (rows - 1) * g.y + 1.11497f;
}

// A narrower screen needs a larger size to show the same width, hence the division by aspect.
// Screens wider than the target ratio get an extra factor, and the cap of 12.2 is applied last, so
// it holds in both cases.
float CalvixGameplayLevelGeneratorController::CameraOrthographicSizeFor(float aspect) const {
    float size = _orthographicCameraScaleMultiplier / aspect;
    if (aspect > _targetAspectRatio)
        size *= _wideScreenOrthographicSizeMultiplier;
    return std::min(size, 12.2f);
}

// Gives the distance from the tablet board root to the nearer edge of the free band, which is half
// the height a board centred there can take. It is empty without a band, and zero when the root
// lies outside the band.
std::optional<float> CalvixGameplayLevelGeneratorController::TabletBoardRoom() const {
    const std::optional<ScreenBand> band = _services.BoardBand();
    if (!band)
        return std::nullopt;
    // The camera's orthographic size is half the screen's height in world units.
    const float half = CameraOrthographicSizeFor(_services.AspectRatio());
    // Turns a screen fraction from 0 to 1 into a world height from -half to half, taking the
    // camera's centre as y = 0. With half = 10, a top of 0.9 becomes (1.8 - 1) * 10 = 8.
    const float top = (2.0f * band->top - 1.0f) * half;
    const float bottom = (2.0f * band->bottom - 1.0f) * half;
    return std::max(0.0f, std::min(top - TabletBoardRootY, TabletBoardRootY - bottom));
}

Vector3 CalvixGameplayLevelGeneratorController::GridStartFor(Vector3 centre, int rows, int columns, Vector3 s,
                                                             Vector3 g) {
    const float extentX = columns * s.x + (columns + 1) * g.x;
    const float extentY = rows * s.y + (rows + 1) * g.y;
    return {centre.x - extentX / 2 + s.x / 2 + g.x, centre.y - extentY / 2 + s.y / 2 + g.y, 0.0f};
}

// Checks a saved board without touching the generator's state. The reason pointer may be null;
// otherwise it receives the first failure found, as the checks stop there.
bool CalvixGameplayLevelGeneratorController::ValidateProgress(
    int rowCount, int columnCount, const std::vector<CalvixGameplayProgressBlockItem>& list,
    std::string* reason) {
    auto fail = [reason](std::string why) {
        if (reason)
            *reason = std::move(why);
        return false;
    };
    // The size is checked first because the products below and the size of the used table depend
    // on it.
    if (rowCount < 1 || rowCount > MaxBoardRows || columnCount < 1 || columnCount > MaxBoardColumns)
        return fail("board size " + std::to_string(rowCount) + "x" + std::to_string(columnCount) +
                    " is outside 8x5");
    // The exact count, together with the check for duplicates below, proves that every cell is
    // filled: as many blocks as cells and no cell used twice leaves none empty.
    if (list.size() != static_cast<std::size_t>(rowCount) * columnCount)
        return fail(std::to_string(list.size()) + " blocks for " + std::to_string(rowCount * columnCount) +
                    " cells");
    std::vector<bool> used(static_cast<std::size_t>(rowCount) * columnCount, false);
    for (const auto& item : list) {
        const auto [x, y] = item.GridPoint;
        if (x < 0 || x >= columnCount || y < 0 || y >= rowCount)
            return fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the board");
        // Row-major index: with 5 columns, cell x = 3, y = 2 becomes 2 * 5 + 3 = 13. The bounds
        // check above must come first, as it keeps this index inside the table.
        const std::size_t index = static_cast<std::size_t>(y) * columnCount + x;
        if (used[index])
            return fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is used twice");
        used[index] = true;
        if (item.BlockType != CalvixBlockTypes::Standard &&
            item.BlockType != CalvixBlockTypes::WeeklyChallengeObjective)
            return fail("unknown block type " + std::to_string(static_cast<int>(item.BlockType)));
        if (item.BlockTier < 1 || item.BlockTier > MaxSavedBlockTier)
            return fail("tier " + std::to_string(item.BlockTier) + " is out of range");
    }
    return true;
}

// ---- Preparations -------------------------------------------------------------------------------------

void CalvixGameplayLevelGeneratorController::PrepareVariables(int maxReachTier, int rowCount, int columnCount,
                                                              Vector3 scale, Vector3 offset) {
    // Has to run before PrepareBoard and the filling, which read the fields set here. The block
    // list is not emptied here; PrepareLevelByDestroy does that through DespawnBlocks before it
    // comes to this call.
    _isLevelGenerationInProcess = false;
    _rowCount = rowCount;
    _columnCount = columnCount;
    _maxReachTier = maxReachTier;
    _itemScale = scale;
    _itemOffset = offset;

    // Starting from a default layout keeps values of an earlier board, such as its camera size or
    // a moved root, from leaking into this one.
    _layout = {};
    _layout.BackgroundPosition =
        _services.GetCalvixSystemABStatus() != 0 ? Vector3{0.0f, -0.2f, 0.0f} : Vector3{};
    if (_services.IsTablet()) {
        // The background sits at its parent's origin, the board root.
        _layout.MoveBoardRoot = true;
        _layout.BoardRootPosition = {0.0f, TabletBoardRootY, 0.0f};
        _layout.BackgroundPosition = _layout.BoardRootPosition;
    }

    // New shared objects replace the old array and tier list instead of clearing them, so a holder
    // of the earlier pointers keeps seeing the earlier contents.
    _instantiatedBoardArray = std::make_shared<CalvixBlockArray>(rowCount, columnCount);
    _spawnBlockTierList = std::make_shared<std::vector<int32_t>>();
    // Both ends are included. If the minimum exceeds the maximum the list stays empty, and
    // DrawTier then falls back to the starter tier.
    for (int t = _util.GetMinSpawnTierFromReachedTier(maxReachTier);
         t <= _util.GetMaxSpawnTierFromReachedTier(maxReachTier); ++t)
        _spawnBlockTierList->push_back(t);
}

// Completes the layout, hands it to the presenter, and only then builds the grid from the same
// start position and item sizes. Blocks can be spawned only after this, since each one needs a
// grid node.
void CalvixGameplayLevelGeneratorController::PrepareBoard(bool fitCamera) {
    _layout.BackgroundWidth = BackgroundWidthFor(_columnCount, _itemScale, _itemOffset);
    _layout.BackgroundHeight = BackgroundHeightFor(_rowCount, _itemScale, _itemOffset);
    // The mask is slightly smaller than the background: of the fixed frame, 0.9 remains in width
    // and 0.89 in height around the cells and their inner gaps.
    _layout.MaskScale = {_layout.BackgroundWidth - 0.198545f, _layout.BackgroundHeight - 0.22497f, 0.0f};
    _layout.BlackOutScale = _services.GetCalvixSystemABStatus() != 0 ? _calvixSystemBoardBlockOutScale
                                                                     : _defaultBoardBlackOutScale;
    // The tablet scale is set last and so overrides both choices above.
    if (_services.IsTablet())
        _layout.BlackOutScale = _newPowerUpUIBoardBlackOutScaleOnTablet;
    // Without the fit, the camera size in the layout stays at the default left by the reset in
    // PrepareVariables.
    if (fitCamera)
        _layout.CameraOrthographicSize = CameraOrthographicSizeFor(_services.AspectRatio());
    _layout.ItemScale = _itemScale;
    // Uses BackgroundPosition after all its adjustments, so the cells follow the background when
    // it is shifted or placed at the tablet board root.
    _layout.GridStartPosition =
        GridStartFor(_layout.BackgroundPosition, _rowCount, _columnCount, _itemScale, _itemOffset);
    _presenter->OnBoardLayout(_layout);
    PrepareGridContainerPosition(Vector3::Zero());
    PrepareBlockContainerPosition(Vector3::Zero());
    _grid.PrepareGrid(_rowCount, _columnCount, _layout.GridStartPosition, _itemScale, _itemOffset);
}

void CalvixGameplayLevelGeneratorController::PrepareBlockContainerPosition(Vector3 position) {
    _presenter->PrepareBlockContainerPosition(position);
}

void CalvixGameplayLevelGeneratorController::PrepareGridContainerPosition(Vector3 position) {
    _grid.GetTransform().SetPosition(position);
}

// Removes only the floating popups; the blocks and the grid stay. PrepareLevelByDestroy is the
// path that clears those.
void CalvixGameplayLevelGeneratorController::DestroyLevelGeneration() {
    _presenter->DespawnFloatingPopups();
}

void CalvixGameplayLevelGeneratorController::PrepareLevelGeneration(int maxReachTier, int rowCount,
                                                                    int columnCount, Vector3 scale,
                                                                    Vector3 offset) {
    PrepareVariables(maxReachTier, rowCount, columnCount, scale, offset);
    PrepareBoard(true);
    GenerateLevel();
    StartReleaseBlocksSequence(0.32f, false);
}

void CalvixGameplayLevelGeneratorController::PrepareTutorialLevelGeneration(int maxReachTier, int rowCount,
                                                                            int columnCount, Vector3 scale,
                                                                            Vector3 offset) {
    PrepareVariables(maxReachTier, rowCount, columnCount, scale, offset);
    PrepareBoard(true);
    GenerateTutorialLevel();
    StartReleaseBlocksSequence(0.1f, true);
}

// Validates before changing anything, so after a false result the former variables, layout and
// blocks are as they were.
bool CalvixGameplayLevelGeneratorController::PrepareLevelGenerationFromProgress(
    int maxReachTier, int rowCount, int columnCount, Vector3 scale, Vector3 offset,
    const std::vector<CalvixGameplayProgressBlockItem>& progressBlockItemList) {
    std::string reason;
    if (!ValidateProgress(rowCount, columnCount, progressBlockItemList, &reason)) {
        _services.LogWarning("Saved board rejected: " + reason);
        return false;
    }
    PrepareVariables(maxReachTier, rowCount, columnCount, scale, offset);
    PrepareBoard(true);
    // These blocks are spawned on their own cells, so the sequence that follows moves them no
    // distance; it is still needed, as its completion activates them.
    GenerateLevelFromProgress(progressBlockItemList);
    StartReleaseBlocksSequence(0.1f, false);
    return true;
}

// The order matters: the old blocks and grid go first, because PrepareVariables installs an empty
// board array and PrepareBoard builds the new grid.
void CalvixGameplayLevelGeneratorController::PrepareLevelByDestroy(int maxReachTier, int rowCount,
                                                                   int columnCount, Vector3 scale,
                                                                   Vector3 offset) {
    DespawnBlocks();
    _grid.DestroyGrid();
    PrepareVariables(maxReachTier, rowCount, columnCount, scale, offset);
    PrepareBoard(false);
    GenerateLevel();
    StartReleaseBlocksSequence(0.32f, false);
}

// ---- Filling ------------------------------------------------------------------------------------------

int CalvixGameplayLevelGeneratorController::DrawTier() {
    // An empty list would leave no valid index. The upper bound of Range is exclusive, so passing
    // the size reaches the last entry and no further.
    if (_spawnBlockTierList->empty())
        return CalvixGameplayUtilController::StarterMinSpawnTier;
    return (*_spawnBlockTierList)[static_cast<std::size_t>(
        _random.Range(0, static_cast<int>(_spawnBlockTierList->size())))];
}

// Fills the board row by row from the bottom-left, drawing a tier for each cell. One inner cell
// copies its left neighbour, so the board starts with at least one equal pair, unless the
// checkpoint rule takes that cell.
void CalvixGameplayLevelGeneratorController::GenerateLevel() {
    // The exclusive upper bound keeps the pair cell off the last two rows and columns: 8 rows give
    // 1 to 5, and 5 columns give 1 or 2. Starting at column 1 guarantees a left neighbour.
    const int pairRow = _random.Range(1, _rowCount - 2);
    const int pairColumn = _random.Range(1, _columnCount - 2);
    int tier = DrawTier();
    const bool checkpoint = _services.IsUserCheckpointABActive();
    for (int row = 0; row < _rowCount; ++row) {
        for (int column = 0; column < _columnCount; ++column) {
            // The centre cell, row 4 and column 2 on an 8x5 board, gets the player's highest tier.
            // This test comes before the pair test, so it wins when both fall on the same cell. A
            // tier of zero or less means there is none to use, and one is drawn.
            if (checkpoint && row == _rowCount / 2 && column == _columnCount / 2) {
                tier = _services.GetUserMaxReachTier();
                if (tier <= 0)
                    tier = DrawTier();
            } else if (!(row == pairRow && column == pairColumn)) {
                tier = DrawTier();
            }
            // The pair cell keeps the tier of its left neighbour, spawned just before it.
            SpawnBlock(CalvixBlockTypes::Standard, tier, row, column);
        }
    }

    if (_services.IsWeeklyChallengeOnline() && _services.IsWeeklyChallengeCollectObjectiveAvailable() &&
        _services.IsWeeklyChallengeAfterUnlockLevel()) {
        // Cleared as soon as it is seen, so later boards get no objective block until the flag is
        // set again.
        _services.SetIsWeeklyChallengeAfterUnlockLevel(false);
        const int count = static_cast<int>(_instantiatedBlockList->size());
        if (count > 1) {
            // Never the last spawned block.
            const CalvixBlockHandle chosen =
                (*_instantiatedBlockList)[static_cast<std::size_t>(_random.Range(0, count - 1))];
            // The tier is passed by value, so it survives the despawn inside ReplaceBlock. The
            // replacement starts above its cell like the others and joins the end of the list.
            if (const CalvixBlockState* state = _blocks.Get(chosen))
                ReplaceBlock(chosen, CalvixBlockTypes::WeeklyChallengeObjective, state->BlockTier);
        }
    }
}

// Like GenerateLevel, but with two neighbouring blocks of tier 1 in the middle row, ready to be
// merged, and with no checkpoint or objective rule.
void CalvixGameplayLevelGeneratorController::GenerateTutorialLevel() {
    const int r = _rowCount / 2;
    const int c = _columnCount / 2;
    const int pairRow = _random.Range(1, _rowCount - 2);
    const int pairColumn = _random.Range(1, _columnCount - 2);
    int tier = DrawTier();
    // On an 8x5 board these are columns 1 and 2 of row 4. They are spawned before the loop, which
    // must skip their cells or it would put a second block on each.
    SpawnTutorialBlock(CalvixBlockTypes::Standard, 1, r, c - 1, false);
    SpawnTutorialBlock(CalvixBlockTypes::Standard, 1, r, c, false);
    // The centre cell is a tutorial cell, so the player's-highest-tier rule never applies here.
    for (int row = 0; row < _rowCount; ++row) {
        for (int column = 0; column < _columnCount; ++column) {
            if (row == r && (column == c - 1 || column == c))
                continue;
            // The skip above comes first, so a pair cell that falls on one of the two tutorial
            // cells has no effect.
            if (!(row == pairRow && column == pairColumn))
                tier = DrawTier();
            SpawnTutorialBlock(CalvixBlockTypes::Standard, tier, row, column, false);
        }
    }
}

void CalvixGameplayLevelGeneratorController::GenerateLevelFromProgress(
    const std::vector<CalvixGameplayProgressBlockItem>& list) {
    // Spawning backwards leaves the block list in the reverse of the saved order.
    // CompleteReleaseBlocksSequence also walks backwards, so on a fresh list the blocks are
    // activated in the saved order.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        SpawnBlockFromProgress(it->BlockType, it->BlockTier, it->GridPoint);
}

// ---- Blocks -------------------------------------------------------------------------------------------

CalvixBlockHandle CalvixGameplayLevelGeneratorController::Spawn(CalvixBlockTypes type, int tier, int row,
                                                                int column, Vector3 position,
                                                                bool decorateObjective) {
    const VornGridPoint point{column, row};
    if (!HasGridNode(_grid, point))
        return {};
    const Color32 blockColor = _util.GetAppropriateBlockColorFromTier(tier);
    // The text colour is chosen from the block's colour, not its tier. The cell's own position
    // goes in here as the place to reach, while the position argument is where the block starts.
    const CalvixBlockItemData data(type, tier, NumberUtils::ConvertTierToNumber(tier), blockColor,
                                   _util.GetAppropriateTextColorFromTier(blockColor), point,
                                   GridNodePosition(_grid, point));
    const CalvixBlockHandle block = _blocks.Spawn(data, position);
    _presenter->OnBlockSpawned(block);
    if (decorateObjective && type == CalvixBlockTypes::WeeklyChallengeObjective)
        if (const auto icon = _services.GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite())
            _presenter->PrepareObjectiveBlock(
                block, *icon, GetWeeklyChallengeObjectiveDecoration(_services.GetWeeklyChallengeType()));
    return block;
}

// Spawns a block for the drop-in and records it in the list and the board array, in step with
// DespawnBlock, which undoes both.
CalvixBlockHandle CalvixGameplayLevelGeneratorController::SpawnBlock(CalvixBlockTypes type, int tier, int row,
                                                                     int column) {
    const VornGridPoint point{column, row};
    if (!HasGridNode(_grid, point))
        return {};
    // One board height above its cell, to drop in.
    const float boardHeight = _grid.GetTopRightGridNode()->GetWorldPosition().y -
                              _grid.GetBottomLeftGridNode()->GetWorldPosition().y;
    Vector3 position = GridNodePosition(_grid, point);
    position.y += boardHeight;
    const CalvixBlockHandle block = Spawn(type, tier, row, column, position);
    if (!block)
        return {};
    _instantiatedBoardArray->SetOccupied(point.Y, point.X, true);
    if (std::find(_instantiatedBlockList->begin(), _instantiatedBlockList->end(), block) ==
        _instantiatedBlockList->end())
        _instantiatedBlockList->push_back(block);
    _instantiatedBoardArray->Set(row, column, block);
    return block;
}

// Records the block as SpawnBlock does, but starts it on its own cell, so a restored board appears
// in place.
CalvixBlockHandle CalvixGameplayLevelGeneratorController::SpawnBlockFromProgress(CalvixBlockTypes type,
                                                                                 int tier,
                                                                                 VornGridPoint point) {
    if (!HasGridNode(_grid, point))
        return {};
    const CalvixBlockHandle block = Spawn(type, tier, point.Y, point.X, GridNodePosition(_grid, point));
    if (!block)
        return {};
    _instantiatedBoardArray->SetOccupied(point.Y, point.X, true);
    if (std::find(_instantiatedBlockList->begin(), _instantiatedBlockList->end(), block) ==
        _instantiatedBlockList->end())
        _instantiatedBlockList->push_back(block);
    _instantiatedBoardArray->Set(point.Y, point.X, block);
    return block;
}

CalvixBlockHandle CalvixGameplayLevelGeneratorController::SpawnTutorialBlock(CalvixBlockTypes type, int tier,
                                                                             int row, int column,
                                                                             bool shouldReleaseImmediately) {
    // Always a standard block's picture; the tutorial board carries no objective.
    const CalvixBlockHandle block = SpawnBlock(type, tier, row, column);
    if (block && shouldReleaseImmediately)
        ReleaseBlock(block);
    return block;
}

// Takes a board block out of the list and the array before giving it back. A stale handle is
// ignored.
void CalvixGameplayLevelGeneratorController::DespawnBlock(CalvixBlockHandle block) {
    CalvixBlockState* state = _blocks.Get(block);
    if (!state)
        return;
    // Copied out because the cell is still needed while the records are cleared, and the state
    // must not be read once the store has the block back.
    const VornGridPoint point = state->BlockGridPoint;
    _instantiatedBoardArray->SetOccupied(point.Y, point.X, false);
    std::erase(*_instantiatedBlockList, block);
    _instantiatedBoardArray->Set(point.Y, point.X, {});
    DespawnBlockInGame(block);
}

// Frees the block's cell and returns it for the successor. With type None, a dead handle or a cell
// outside the array it returns nothing and leaves the old block in place, so a failed replacement
// does not empty a cell.
std::optional<VornGridPoint>
CalvixGameplayLevelGeneratorController::DespawnForReplace(CalvixBlockHandle block, CalvixBlockTypes type) {
    const CalvixBlockState* state = _blocks.Get(block);
    if (type == CalvixBlockTypes::None || !state)
        return std::nullopt;
    const VornGridPoint point = state->BlockGridPoint;
    if (!_instantiatedBoardArray->Contains(point.Y, point.X))
        return std::nullopt;
    DespawnBlock(block);
    return point;
}

void CalvixGameplayLevelGeneratorController::ReplaceBlock(CalvixBlockHandle block, CalvixBlockTypes type,
                                                          int tier) {
    if (const auto point = DespawnForReplace(block, type))
        SpawnBlock(type, tier, point->Y, point->X);
}

void CalvixGameplayLevelGeneratorController::ReplaceTutorialBlock(CalvixBlockHandle block,
                                                                  CalvixBlockTypes type, int tier,
                                                                  bool /*shouldSetSorting*/,
                                                                  bool shouldReleaseImmediately) {
    if (const auto point = DespawnForReplace(block, type))
        SpawnTutorialBlock(type, tier, point->Y, point->X, shouldReleaseImmediately);
}

// For blocks made during play: active at once and starting at any given position. The block list
// and the board array are left unchanged.
CalvixBlockHandle CalvixGameplayLevelGeneratorController::SpawnBlockInGame(CalvixBlockTypes type, int tier,
                                                                           int row, int column,
                                                                           Vector3 spawnPosition) {
    const CalvixBlockHandle block = Spawn(type, tier, row, column, spawnPosition);
    if (block)
        ReleaseBlock(block);
    return block;
}

CalvixBlockHandle CalvixGameplayLevelGeneratorController::SpawnTutorialBlockInGame(
    CalvixBlockTypes type, int tier, int row, int column, Vector3 spawnPosition, bool /*shouldSetSorting*/,
    bool shouldReleaseImmediately) {
    // A tutorial block never carries an objective.
    const CalvixBlockHandle block = Spawn(type, tier, row, column, spawnPosition, false);
    if (block && shouldReleaseImmediately)
        ReleaseBlock(block);
    return block;
}

// Counterpart of SpawnBlockInGame: it leaves the list and the array alone. For a block recorded
// there, DespawnBlock must be used, or its handle would remain in both.
void CalvixGameplayLevelGeneratorController::DespawnBlockInGame(CalvixBlockHandle block) {
    CalvixBlockState* state = _blocks.Get(block);
    if (!state)
        return;
    // The flags are set and the presenter is told while the handle is still valid; the store takes
    // the block back last.
    state->IsDestroyed = true;
    state->IsActivated = false;
    _presenter->OnBlockDespawned(block);
    _blocks.Despawn(block);
}

// The board array keeps its old handles here; PrepareLevelByDestroy replaces it right afterwards
// through PrepareVariables.
void CalvixGameplayLevelGeneratorController::DespawnBlocks() {
    _instantiatedBlockList->clear();
    // Blocks still out of the pool but no longer listed (a merge in flight) go back as well.
    _blocks.DespawnAll([this](CalvixBlockHandle block) { _presenter->OnBlockDespawned(block); });
}

// Activates a block once. A repeated call returns early, so the presenter hears only of real
// changes; StopBlock mirrors this.
void CalvixGameplayLevelGeneratorController::ReleaseBlock(CalvixBlockHandle block) {
    CalvixBlockState* state = _blocks.Get(block);
    if (!state || state->IsActivated)
        return;
    state->IsActivated = true;
    _presenter->OnBlockPlayStateChanged(block);
}

void CalvixGameplayLevelGeneratorController::StopBlock(CalvixBlockHandle block) {
    CalvixBlockState* state = _blocks.Get(block);
    if (!state || !state->IsActivated)
        return;
    state->IsActivated = false;
    _presenter->OnBlockPlayStateChanged(block);
}

// Keeps the tiers unique. A duplicate would make its tier more likely in DrawTier, and
// RemoveTierFromSpawnBlockTierList, which erases one entry, would not remove it fully.
void CalvixGameplayLevelGeneratorController::AddTierToSpawnBlockTierList(int tier) {
    if (std::find(_spawnBlockTierList->begin(), _spawnBlockTierList->end(), tier) ==
        _spawnBlockTierList->end())
        _spawnBlockTierList->push_back(tier);
}

void CalvixGameplayLevelGeneratorController::RemoveTierFromSpawnBlockTierList(int tier) {
    auto it = std::find(_spawnBlockTierList->begin(), _spawnBlockTierList->end(), tier);
    if (it != _spawnBlockTierList->end())
        _spawnBlockTierList->erase(it);
}

CalvixObjectiveDecoration
CalvixGameplayLevelGeneratorController::GetWeeklyChallengeObjectiveDecoration(int weeklyChallengeType) const {
    switch (weeklyChallengeType) {
    case 7:
        return {{0.443f, 0.474f, 0.0f}, 0.26f, -75.0f}; // pizza
    case 8:
        return {{0.455f, 0.468f, 0.0f}, 0.26f, 0.0f}; // duck
    case 9:
        return {{0.439f, 0.5062f, 0.0f}, 0.2765f, 0.0f}; // ufo
    case 10:
        return {{0.49f, 0.454f, 0.0f}, 0.249f, 0.0f}; // egg
    default:
        return {{0.45f, 0.45f, 0.0f}, 0.3f, 0.0f};
    }
}

// ---- Drop-in ------------------------------------------------------------------------------------------

void CalvixGameplayLevelGeneratorController::StartReleaseBlocksSequence(float delay, bool isTutorial) {
    // Sorts a copy, since the order of the list itself decides the order of activation at the end.
    CalvixBlockList sorted = *_instantiatedBlockList;
    std::stable_sort(sorted.begin(), sorted.end(), [this](CalvixBlockHandle a, CalvixBlockHandle b) {
        const CalvixBlockState* sa = _blocks.Get(a);
        const CalvixBlockState* sb = _blocks.Get(b);
        // Dead handles go to the end and count as equal to each other, which keeps the ordering
        // consistent, as the sort requires.
        if (!sa || !sb)
            return sa != nullptr && sb == nullptr;
        if (sa->BlockGridPoint.Y != sb->BlockGridPoint.Y)
            return sa->BlockGridPoint.Y < sb->BlockGridPoint.Y;
        return sa->BlockGridPoint.X < sb->BlockGridPoint.X;
    });

    // A running drop-in is left to finish, as a new one simply starts beside it.
    _releaseBlocksSequence = _tweens.CreateSequence();
    int highestRow = 0;
    for (CalvixBlockHandle block : sorted) {
        const CalvixBlockState* state = _blocks.Get(block);
        if (!state)
            continue;
        // Relies on the sorted order: the delay grows once when a new row begins, and an empty row
        // adds no wait. Row 0 starts at the delay passed in.
        if (state->BlockGridPoint.Y > highestRow) {
            delay += 0.1f;
            highestRow = state->BlockGridPoint.Y;
        }
        // The tween keeps the handle and looks the block up at every step instead of holding a
        // state pointer, because the block may be despawned while it moves. The setter then does
        // nothing.
        CalvixBlockStore* blocks = &_blocks;
        const engine::Tween move = _tweens.To<Vector3>(
            [blocks, block] {
                const CalvixBlockState* s = blocks->Get(block);
                return s ? s->Position : Vector3{};
            },
            [blocks, block](Vector3 p) {
                if (CalvixBlockState* s = blocks->Get(block))
                    s->Position = p;
            },
            state->TargetPosition, 0.3);
        // Insert places the move at an absolute time in the sequence. Each move lasts 0.3 with
        // rows 0.1 apart, so neighbouring rows overlap.
        _releaseBlocksSequence.Insert(delay, engine::Tween(move).SetEase(engine::Ease::Linear));
    }
    _releaseBlocksSequence.OnStart([this] { OnReleaseBlocksSequenceStarted.Invoke(); });
    _releaseBlocksSequence.OnComplete([this, isTutorial] { CompleteReleaseBlocksSequence(isTutorial); });
}

// Reaches only the latest sequence, as a new drop-in overwrites the handle of the one before.
void CalvixGameplayLevelGeneratorController::StopReleaseBlocksSequence() {
    _releaseBlocksSequence.Kill();
    _releaseBlocksSequence = {};
}

// Activates the blocks and then raises the event, so listeners find the board in play. Tutorial
// blocks stay inactive here, but the event is raised for them too.
void CalvixGameplayLevelGeneratorController::CompleteReleaseBlocksSequence(bool isTutorial) {
    if (!isTutorial) {
        // Walks the live list, so nothing called from ReleaseBlock may add or remove entries
        // during the loop.
        for (auto it = _instantiatedBlockList->rbegin(); it != _instantiatedBlockList->rend(); ++it)
            ReleaseBlock(*it);
    }
    OnReleaseBlocksSequenceCompleted.Invoke();
}
} // namespace Assets::VornGames::Game::Scripts
