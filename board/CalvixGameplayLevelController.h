/*
 * Forwards the scene's level requests to one level generator and holds nothing but the reference
 * to it. A board comes from one of the four Prepare calls, which in the generator lay out the
 * board, fill it and start the drop-in. PrepareLevelFromProgress is the only one that can refuse,
 * and it does so before the generator changes any board state.
 */
#pragma once

#include "board/CalvixGameplayLevelGeneratorController.h"

namespace Assets::VornGames::Game::Scripts {
// What the gameplay scene asks for a level; every call goes to the level generator unchanged.
class CalvixGameplayLevelController {
public:
    // Keeps a reference and does not own the generator, which must outlive this object.
    explicit CalvixGameplayLevelController(CalvixGameplayLevelGeneratorController& generator)
        : _generator(generator) {}

    void PrepareLevel(int maxReachTier, int rowCount, int columnCount, Vector3 gridItemScale,
                      Vector3 gridItemOffset) {
        _generator.PrepareLevelGeneration(maxReachTier, rowCount, columnCount, gridItemScale, gridItemOffset);
    }
    void PrepareTutorialLevel(int maxReachTier, int rowCount, int columnCount, Vector3 gridItemScale,
                              Vector3 gridItemOffset) {
        _generator.PrepareTutorialLevelGeneration(maxReachTier, rowCount, columnCount, gridItemScale,
                                                  gridItemOffset);
    }
    // False when the save was rejected; the caller then discards it and prepares a new level.
    bool PrepareLevelFromProgress(int maxReachTier, int rowCount, int columnCount, Vector3 gridItemScale,
                                  Vector3 gridItemOffset,
                                  const std::vector<CalvixGameplayProgressBlockItem>& progressBlockItemList) {
        return _generator.PrepareLevelGenerationFromProgress(
            maxReachTier, rowCount, columnCount, gridItemScale, gridItemOffset, progressBlockItemList);
    }
    // For a board that replaces the current one: the generator first returns the old blocks and
    // destroys the old grid, and it does not fit the camera again.
    void PrepareLevelByDestroy(int maxReachTier, int rowCount, int columnCount, Vector3 gridItemScale,
                               Vector3 gridItemOffset) {
        _generator.PrepareLevelByDestroy(maxReachTier, rowCount, columnCount, gridItemScale, gridItemOffset);
    }
    void StartLevel() { _generator.StartLevel(); }
    void StopLevel() { _generator.StopLevel(); }
    void DestroyLevel() { _generator.DestroyLevelGeneration(); }

private:
    CalvixGameplayLevelGeneratorController& _generator;
};
} // namespace Assets::VornGames::Game::Scripts
