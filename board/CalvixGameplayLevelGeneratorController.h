#pragma once

#include "board/CalvixBlockArray.h"
#include "board/CalvixBoardGrid.h"
#include "board/CalvixGameplayProgressBlockItem.h"
#include "board/ICalvixBoardPresenter.h"
#include "engine/Event.h"
#include "engine/Random.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayUtilController;

// A band across the screen, its foot and top as shares of the screen's height from the screen's foot.
struct ScreenBand {
    float bottom = 0.0f;
    float top = 1.0f;
};

// What the generator asks of the rest of the game: the player's checkpoint variant and highest tier,
// the weekly challenge, the run's hand-over flag and the screen. Defaults describe a phone with no
// weekly challenge.
class ICalvixLevelServices {
public:
    virtual ~ICalvixLevelServices() = default;
    virtual bool IsUserCheckpointABActive() const { return false; }
    virtual int GetUserMaxReachTier() const { return 0; }
    virtual bool IsWeeklyChallengeOnline() const { return false; }
    virtual bool IsWeeklyChallengeCollectObjectiveAvailable() const { return false; }
    virtual bool IsWeeklyChallengeAfterUnlockLevel() const { return false; }
    virtual void SetIsWeeklyChallengeAfterUnlockLevel(bool) {}
    virtual bool IsTablet() const { return false; }
    // The weekly challenge's theme (0: none) and its objective icon, shown on objective blocks.
    virtual int GetWeeklyChallengeType() const { return 0; }
    virtual std::optional<engine::Sprite> GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite() const {
        return std::nullopt;
    }
    virtual float AspectRatio() const { return 0.5625f; }
    // The band the HUD above the board and the power-up bar under it leave the board; none where the
    // scene has no HUD.
    virtual std::optional<ScreenBand> BoardBand() const { return std::nullopt; }
    virtual int GetCalvixSystemABStatus() const { return 0; }
    // Where a rejected save is reported.
    virtual void LogWarning(const std::string&) {}
};

// Sizes and places of the board's set-up, for the scene to apply.
struct CalvixBoardLayout {
    Vector3 BoardRootPosition; // the board root (moved only on tablets)
    bool MoveBoardRoot = false;
    Vector3 BackgroundPosition;   // world position of the background: the board centre
    float BackgroundWidth = 0.0f; // drawn size of the background sprite
    float BackgroundHeight = 0.0f;
    Vector3 MaskScale;
    Vector3 BlackOutScale;
    std::optional<float> CameraOrthographicSize; // absent when the camera keeps its size
    Vector3 GridStartPosition;                   // centre of cell (0, 0)
    Vector3 ItemScale;                           // the local scale of every block
};

// Sets a board up: geometry, camera, grid, the first blocks and their drop-in. Owns the blocks and the
// three collections the board controller plays on.
class CalvixGameplayLevelGeneratorController {
public:
    CalvixGameplayLevelGeneratorController(VornGridController& grid, CalvixGameplayUtilController& util,
                                           engine::Random& random, ICalvixLevelServices& services,
                                           engine::TweenManager& tweens);

    void SetPresenter(ICalvixBoardPresenter* presenter) {
        _presenter = presenter ? presenter : &NullBoardPresenter();
    }

    engine::Event<> OnReleaseBlocksSequenceStarted;
    engine::Event<> OnReleaseBlocksSequenceCompleted;

    // Camera tuning and black-out scales.
    float _targetAspectRatio = 0.565f;
    float _wideScreenOrthographicSizeMultiplier = 1.32f;
    float _orthographicCameraScaleMultiplier = 5.24f;
    Vector3 _defaultBoardBlackOutScale{211.5f, 293.5f, 0.0f};
    Vector3 _calvixSystemBoardBlockOutScale{190.0f, 302.0f, 0.0f};
    Vector3 _newPowerUpUIBoardBlackOutScaleOnTablet{190.35f, 264.15f, 1.0f};

    // Preparations. Each builds a new spawn-tier list and block array, lays the grid out, fills the
    // board and starts the drop-in.
    void PrepareLevelGeneration(int maxReachTier, int rowCount, int columnCount, Vector3 gridItemScale,
                                Vector3 gridItemOffset);
    void PrepareTutorialLevelGeneration(int maxReachTier, int rowCount, int columnCount,
                                        Vector3 gridItemScale, Vector3 gridItemOffset);
    // Returns false, logs, and builds nothing when the save does not describe a whole board; the caller
    // then discards the save and starts a new board.
    bool PrepareLevelGenerationFromProgress(
        int maxReachTier, int rowCount, int columnCount, Vector3 gridItemScale, Vector3 gridItemOffset,
        const std::vector<CalvixGameplayProgressBlockItem>& progressBlockItemList);
    void PrepareLevelByDestroy(int maxReachTier, int rowCount, int columnCount, Vector3 gridItemScale,
                               Vector3 gridItemOffset);

    // At the end of a game and when the tutorial completes: every floating popup and best-score particle
    // back in its pool.
    void DestroyLevelGeneration();
    // Where the block and grid containers stand (every preparation puts them at the origin).
    void PrepareBlockContainerPosition(Vector3 position);
    void PrepareGridContainerPosition(Vector3 position);

    void StartLevel() { _isLevelGenerationInProcess = true; }
    void StopLevel() { _isLevelGenerationInProcess = false; }
    bool IsLevelGenerationInProcess() const { return _isLevelGenerationInProcess; }

    // Blocks.
    CalvixBlockHandle SpawnBlock(CalvixBlockTypes type, int tier, int row, int column);
    CalvixBlockHandle SpawnBlockFromProgress(CalvixBlockTypes type, int tier, VornGridPoint point);
    CalvixBlockHandle SpawnTutorialBlock(CalvixBlockTypes type, int tier, int row, int column,
                                         bool shouldReleaseImmediately);
    void DespawnBlock(CalvixBlockHandle block);
    void ReplaceBlock(CalvixBlockHandle block, CalvixBlockTypes type, int tier);
    void ReplaceTutorialBlock(CalvixBlockHandle block, CalvixBlockTypes type, int tier, bool shouldSetSorting,
                              bool shouldReleaseImmediately);
    // During play (refill and merge): the block is released at once.
    CalvixBlockHandle SpawnBlockInGame(CalvixBlockTypes type, int tier, int row, int column,
                                       Vector3 spawnPosition);
    void DespawnBlockInGame(CalvixBlockHandle block);
    // A tutorial block in play: always a standard block's picture (no objective), placed at the spawn
    // position and released only when asked.
    CalvixBlockHandle SpawnTutorialBlockInGame(CalvixBlockTypes type, int tier, int row, int column,
                                               Vector3 spawnPosition, bool shouldSetSorting,
                                               bool shouldReleaseImmediately);
    // Every listed block destroyed and returned; the list emptied.
    void DespawnBlocks();

    void ReleaseBlock(CalvixBlockHandle block);
    void StopBlock(CalvixBlockHandle block);

    // Drop-in: blocks move to their cells row by row, 0.1 s apart, each move 0.3 s; then (outside the
    // tutorial) every block is released for play.
    void StartReleaseBlocksSequence(float delay, bool isTutorial);
    void StopReleaseBlocksSequence();
    bool IsReleaseBlocksSequenceRunning() const { return _releaseBlocksSequence.IsAlive(); }

    CalvixObjectiveDecoration GetWeeklyChallengeObjectiveDecoration(int weeklyChallengeType) const;

    // A save describes a whole board: at most 8 rows by 5 columns, every cell once, known block types and
    // tiers from 1 to MaxSavedBlockTier. On failure reason says why.
    static constexpr int MaxBoardRows = 8;
    static constexpr int MaxBoardColumns = 5;
    static constexpr int MaxSavedBlockTier = 1024;
    static bool ValidateProgress(int rowCount, int columnCount,
                                 const std::vector<CalvixGameplayProgressBlockItem>& list,
                                 std::string* reason);

    // Pure geometry.
    static float BackgroundWidthFor(int columns, Vector3 scale, Vector3 offset);
    static float BackgroundHeightFor(int rows, Vector3 scale, Vector3 offset);
    float CameraOrthographicSizeFor(float aspect) const;
    // Half the height, in world units, that the screen's board band leaves a tablet's board around its
    // centre; none without a band.
    std::optional<float> TabletBoardRoom() const;
    static constexpr float TabletBoardRootY = 0.5f;
    static Vector3 GridStartFor(Vector3 centre, int rows, int columns, Vector3 scale, Vector3 offset);

    // The three collections the board controller adopts.
    const std::shared_ptr<std::vector<int32_t>>& GetSpawnBlockTierList() const { return _spawnBlockTierList; }
    const std::shared_ptr<CalvixBlockList>& GetInstantiatedBlockList() const {
        return _instantiatedBlockList;
    }
    const std::shared_ptr<CalvixBlockArray>& GetInstantiatedBoardArray() const {
        return _instantiatedBoardArray;
    }
    void AddTierToSpawnBlockTierList(int tier);
    void RemoveTierFromSpawnBlockTierList(int tier);
    void ResetSpawnBlockTierList() { _spawnBlockTierList->clear(); }
    void ResetInstantiatedBlockItemList() { _instantiatedBlockList->clear(); }

    CalvixBlockStore& Blocks() { return _blocks; }
    const CalvixBlockStore& Blocks() const { return _blocks; }
    const CalvixBoardLayout& GetLayout() const { return _layout; }
    int GetRowCount() const { return _rowCount; }
    int GetColumnCount() const { return _columnCount; }
    int GetMaxReachTier() const { return _maxReachTier; }
    Vector3 GetItemScale() const { return _itemScale; }

private:
    void PrepareVariables(int maxReachTier, int rowCount, int columnCount, Vector3 scale, Vector3 offset);
    void PrepareBoard(bool fitCamera);
    void GenerateLevel();
    void GenerateTutorialLevel();
    void GenerateLevelFromProgress(const std::vector<CalvixGameplayProgressBlockItem>& list);
    int DrawTier();
    // Takes a block off for a replacement; its cell, when it was replaced.
    std::optional<VornGridPoint> DespawnForReplace(CalvixBlockHandle block, CalvixBlockTypes type);
    CalvixBlockHandle Spawn(CalvixBlockTypes type, int tier, int row, int column, Vector3 position,
                            bool decorateObjective = true);
    void CompleteReleaseBlocksSequence(bool isTutorial);

    VornGridController& _grid;
    CalvixGameplayUtilController& _util;
    engine::Random& _random;
    ICalvixLevelServices& _services;
    engine::TweenManager& _tweens;
    ICalvixBoardPresenter* _presenter = &NullBoardPresenter();

    CalvixBlockStore _blocks;
    bool _isLevelGenerationInProcess = false;
    int _rowCount = 0;
    int _columnCount = 0;
    int _maxReachTier = 0;
    Vector3 _itemScale;
    Vector3 _itemOffset;
    CalvixBoardLayout _layout;

    std::shared_ptr<std::vector<int32_t>> _spawnBlockTierList = std::make_shared<std::vector<int32_t>>();
    std::shared_ptr<CalvixBlockList> _instantiatedBlockList = std::make_shared<CalvixBlockList>();
    std::shared_ptr<CalvixBlockArray> _instantiatedBoardArray = std::make_shared<CalvixBlockArray>();

    engine::Sequence _releaseBlocksSequence;
};
} // namespace Assets::VornGames::Game::Scripts
