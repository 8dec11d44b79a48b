#pragma once

#include "board/CalvixFloatingPopups.h"
#include "board/CalvixGameplayBoardView.h"
#include "board/CalvixGameplayComboController.h"
#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayQuintaraController.h"
#include "board/CalvixGameplayUtilController.h"
#include "board/InputGameplayController.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/tween/TweenManager.h"

#include <memory>

namespace engine {
class Camera;
class Stage;
} // namespace engine
namespace Assets::Scripts {
class ConfigController;
}

namespace Assets::VornGames::Game::Scripts {
// The board's part of the gameplay scene: its grid, generator, controller and views, built under this
// object and wired to the camera, the touch input and the remote configuration.
class CalvixGameplayBoard : public engine::Component {
public:
    // Builds the board's objects. The configuration may be absent (every remote value then reads 0).
    void Build(engine::Stage& stage, engine::Camera& camera, Assets::Scripts::ConfigController* config,
               ICalvixLevelServices& services);
    // Forwards the first finger to the board: down, drag, up. The board stops listening when it goes,
    // whichever of the two goes first.
    void ConnectInput(InputGameplayController& input);

    // A new random board (7 or 8 rows by 5 columns) brought under the board controller; the animation
    // switch is read here, once for the game.
    void PrepareNewGame(int maxReachTier = 6);
    // A saved board (rejected, building nothing, when the save does not describe a whole board), brought
    // under the board controller with its reached tier and count.
    bool PrepareSavedGame(int maxReachTier, int maxReachTierSpawnCount, int rowCount, int columnCount,
                          const std::vector<CalvixGameplayProgressBlockItem>& blocks);
    // The first-play tutorial's small board (5 rows by 4 columns); its blocks stay untouchable after their
    // drop-in until the tutorial releases them.
    void PrepareTutorialGame(int maxReachTier = 6);
    void StartGame();
    // At the end of a game and when the tutorial completes: the floating popups taken back.
    void DestroyLevel() { _generator->DestroyLevelGeneration(); }

    CalvixGameplayQuintaraController& Board() { return *_board; }
    CalvixGameplayLevelGeneratorController& Generator() { return *_generator; }
    CalvixGameplayUtilController& Util() { return *_util; }
    CalvixGameplayBoardView& View() { return *_view; }
    CalvixGameplayComboController& Combo() { return *_combo; }
    CalvixFloatingPopupsView& FloatingPopups() { return *_floatingPopups; }
    VornGridController& Grid() { return *_grid; }
    engine::TweenManager& Tweens();
    engine::Camera& GetCamera() { return *_camera; }

    // The block under a screen pixel, among the blocks released for play.
    CalvixBlockHandle DetectBlockItem(engine::Vector2 pixel) const;
    // Where a screen pixel lies in the world, on the camera's near plane.
    Vector3 ScreenToWorld(engine::Vector2 pixel) const;

protected:
    void Update() override;

private:
    int ReadInt(const char* key) const;
    // The scale of the cells for this screen and a board of `rows` rows.
    float CellScale(int rows) const;

    engine::Stage* _stage = nullptr;
    engine::Camera* _camera = nullptr;
    Assets::Scripts::ConfigController* _config = nullptr;
    ICalvixLevelServices* _services = nullptr;
    VornGridController* _grid = nullptr;
    CalvixGameplayBoardView* _view = nullptr;
    CalvixGameplayComboController* _combo = nullptr;
    CalvixFloatingPopupsView* _floatingPopups = nullptr;
    std::unique_ptr<CalvixGameplayUtilController> _util;
    std::unique_ptr<CalvixGameplayLevelGeneratorController> _generator;
    std::unique_ptr<CalvixGameplayQuintaraController> _board;
    engine::Subscription _touchDown;
    engine::Subscription _touchDrag;
    engine::Subscription _touchUp;
};
} // namespace Assets::VornGames::Game::Scripts
