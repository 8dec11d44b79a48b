/*
 * Assembles a playable board: it creates the scene objects, builds the generator, the board logic
 * and the view over them, and then passes touches, game starts and frame ticks on to these. Build
 * comes first because the other steps use what it creates; then input is connected, one of the
 * three Prepare methods fills the board, and StartGame sets it going. In each Prepare method the
 * generator lays out the level and the board logic takes its rows, columns, tiers and blocks from
 * the generator's results. Row count, cell size and animation style depend on integer config
 * values.
 */
#include "board/CalvixGameplayBoard.h"

#include <algorithm>
#include <optional>

#include "framework/config/ConfigController.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

namespace Assets::VornGames::Game::Scripts {
namespace {
const Vector3 CellSize{1.0f, 1.0f, 1.0f};
// Cells and gaps are always multiplied by the same scale, so the board keeps its proportions. At
// scale 1 a column of seven blocks is 7 + 6 * 0.67 = 11.02 high.
const Vector3 CellGap{0.67f, 0.67f, 0.67f};
} // namespace

// Without a config every key reads as 0, which means seven rows for a new game, a cell scale of at
// most 1 and the new animations off.
int CalvixGameplayBoard::ReadInt(const char* key) const {
    return _config ? _config->GetIntConfig(key) : 0;
}

// Stage, camera, config and services are kept as plain pointers, so they must outlive this board;
// only config may be null. The callbacks made here capture this, so the board must also stay at
// its address while they can run.
void CalvixGameplayBoard::Build(engine::Stage& stage, engine::Camera& camera,
                                Assets::Scripts::ConfigController* config, ICalvixLevelServices& services) {
    _stage = &stage;
    _camera = &camera;
    _config = config;
    _services = &services;

    engine::Runtime& runtime = GetRuntime();

    engine::GameObject& root = GetGameObject();
    engine::GameObject& boardRoot = engine::GameObject::Create("BoardRoot", &root);
    engine::GameObject& backgroundObject = engine::GameObject::Create("Background", &boardRoot);
    auto& background = backgroundObject.AddComponent<engine::SpriteRenderer>();
    background.SetSprite(engine::Sprite::RoundedRect("board-background", 0.04f));
    background.SetColor(engine::Color::FromBytes(43, 45, 66));
    background.SetSortingOrder(0);
    engine::GameObject& mask = engine::GameObject::Create("BackgroundMask", &backgroundObject);
    // The blocks show only inside the board: those dropping in come out of its top edge.
    mask.AddComponent<engine::SpriteMask>();
    engine::GameObject& blackOut = engine::GameObject::Create("BlackOut", &boardRoot);
    blackOut.SetActive(false);

    // The grid and the blocks hang from the root beside BoardRoot, so moving or hiding BoardRoot
    // does not carry them along.
    engine::GameObject& gridContainer = engine::GameObject::Create("Grid", &root);
    _grid = &gridContainer.AddComponent<VornGridController>();
    _grid->SetGridNodePrefab(engine::Template("GridNode", [](engine::GameObject& node) {
        node.AddComponent<VornGridNode>();
        auto& cell = node.AddComponent<engine::SpriteRenderer>();
        cell.SetSprite(engine::Sprite::RoundedRect("grid-cell", 0.2f));
        cell.SetColor(engine::Color::FromBytes(58, 61, 88));
        // One above the background's 0, so the cells draw over it.
        cell.SetSortingOrder(1);
    }));
    engine::GameObject& blockContainer = engine::GameObject::Create("Blocks", &root);

    // The key is looked up at each call, not copied here, so the util controller sees the config's
    // current value.
    _util = std::make_unique<CalvixGameplayUtilController>(
        [this](const std::string& key) { return ReadInt(key.c_str()); });
    _generator = std::make_unique<CalvixGameplayLevelGeneratorController>(*_grid, *_util, runtime.GetRandom(),
                                                                          services, runtime.Tweens());
    // Built after the generator and the util controller because it takes references to both.
    _board = std::make_unique<CalvixGameplayQuintaraController>(*_grid, *_generator, *_util,
                                                                runtime.GetRandom(), runtime.Tweens());

    _view = &root.AddComponent<CalvixGameplayBoardView>();
    // The last template argument ties the blocks to the mask created above.
    _view->Setup(_generator->Blocks(), runtime.Tweens(),
                 CalvixGameplayBlockController::MakeTemplate("Block", 1.0f, true), blockContainer, CellSize);
    _view->SetCamera(&camera);
    _view->SetBackground(&background, &mask, &blackOut, &boardRoot);
    _combo = &engine::GameObject::Create("Combo", &boardRoot).AddComponent<CalvixGameplayComboController>();
    _combo->Setup(
        runtime.Tweens(), [this](const std::string& key) { return ReadInt(key.c_str()); },
        [this](CalvixGameplayBlockController& origin) {
            // Each wave starts with a new empty list, so no handles from an earlier wave carry
            // over into it.
            _view->ColorWaveRecursively(*_board, origin.Handle,
                                        std::make_shared<std::vector<CalvixBlockHandle>>());
        });
    // The blocks stand where their records say, so the shake moves the camera that shows them.
    _combo->screenShakeController->transformsToShake.emplace_back(camera.GetGameObject());
    // View and combo call each other: the view reports a count here and the combo starts the
    // colour wave through the view. This link therefore has to wait until both exist.
    _view->SetComboShow(
        [this](int count, CalvixGameplayBlockController& block) { _combo->CheckForCombo(count, block); });
    _floatingPopups = &BuildFloatingPopups(boardRoot, runtime.Tweens());
    _view->SetFloatingPopups(_floatingPopups);
    _generator->SetPresenter(_view);
    _board->SetPresenter(_view);
    // The board gets two clocks: this real time, and the frame delta that Update passes in.
    _board->SetRealTimeSource([this] { return static_cast<float>(GetTime().RealtimeSinceStartup()); });
}

// The pixel is projected at the near plane's distance, so the z of the result is not the depth of
// the blocks.
Vector3 CalvixGameplayBoard::ScreenToWorld(engine::Vector2 pixel) const {
    return _camera->ScreenToWorldPoint({pixel.x, pixel.y, _camera->NearClipPlane});
}

CalvixBlockHandle CalvixGameplayBoard::DetectBlockItem(engine::Vector2 pixel) const {
    return _board->DetectBlockItem(ScreenToWorld(pixel));
}

void CalvixGameplayBoard::ConnectInput(InputGameplayController& input) {
    input.SetInput(&_stage->GetInput());
    // Both checks run when the input asks, so disabling the camera later takes effect without
    // connecting again.
    input.SetInputCamera([this] { return _camera && _camera->Enabled(); },
                         [this](engine::Vector2 pixel) { return _stage->Events().IsPointerOverUi(pixel); });
    // Touch down and touch up carry no position; the board learns where the finger is only from
    // the drag events between them.
    _touchDown = input.OnTouchDown.Subscribe([this] { _board->StartDetectQuintaraItem(); });
    _touchDrag = input.OnTouchDrag.Subscribe([this](Vector3, Vector3, engine::Vector2 finger) {
        _board->OnDetectQuintaraItem(ScreenToWorld(finger));
    });
    _touchUp = input.OnTouchUp.Subscribe([this] { _board->StopDetectQuintaraItem(); });
}

float CalvixGameplayBoard::CellScale(int rows) const {
    // The eight-row board has smaller cells to stand in the seven-row board's place.
    const float most = ReadInt(CalvixSystemConfigKey) != 0 ? 0.9f : 1.0f;
    // Zero rows must stop here: the height below would be 0 - 0.67, giving a negative scale.
    if (_services == nullptr || !_services->IsTablet() || rows <= 0)
        return most;
    // On a tablet the HUD and the power-up bar take more of the height (their canvas follows width and
    // height halfway): the cells are as large as lets the rows of blocks stand in the band between them.
    const std::optional<float> room = _generator->TabletBoardRoom();
    if (!room)
        return most;
    const float rowsHigh = static_cast<float>(rows) * CellSize.y + static_cast<float>(rows - 1) * CellGap.y;
    // The room counts as half the available height, hence the doubling. With a room of 5, seven
    // rows get 10 / 11.02 = 0.91 and eight rows 10 / 12.69 = 0.79; a large room is cut to the cap.
    return std::min(most, 2.0f * *room / rowsHigh);
}

void CalvixGameplayBoard::PrepareNewGame(int maxReachTier) {
    const bool eightRows = ReadInt(CalvixSystemConfigKey) != 0;
    const int animations = ReadInt(NewGameplayAnimationsKey);
    const float scale = CellScale(eightRows ? 8 : 7);
    _view->SetNewGameplayAnimations(animations == 1);
    _generator->PrepareLevelGeneration(maxReachTier, eightRows ? 8 : 7, 5, CellSize * scale, CellGap * scale);
    // The generator must have run first, since these arguments are its results. The view receives
    // only whether the animation value is 1, while the board gets the number itself.
    _board->PrepareQuintara(_generator->GetRowCount(), _generator->GetColumnCount(), maxReachTier, 0,
                            _generator->GetSpawnBlockTierList(), _generator->GetInstantiatedBlockList(),
                            _generator->GetInstantiatedBoardArray(), animations);
}

// The row count comes from the saved game, not from the config. On false the board logic has not
// been prepared, though the view's animation setting has already changed, so another Prepare must
// succeed before StartGame.
bool CalvixGameplayBoard::PrepareSavedGame(int maxReachTier, int maxReachTierSpawnCount, int rowCount,
                                           int columnCount,
                                           const std::vector<CalvixGameplayProgressBlockItem>& blocks) {
    const int animations = ReadInt(NewGameplayAnimationsKey);
    const float scale = CellScale(rowCount);
    _view->SetNewGameplayAnimations(animations == 1);
    if (!_generator->PrepareLevelGenerationFromProgress(maxReachTier, rowCount, columnCount, CellSize * scale,
                                                        CellGap * scale, blocks))
        return false;
    _board->PrepareQuintara(_generator->GetRowCount(), _generator->GetColumnCount(), maxReachTier,
                            maxReachTierSpawnCount, _generator->GetSpawnBlockTierList(),
                            _generator->GetInstantiatedBlockList(), _generator->GetInstantiatedBoardArray(),
                            animations);
    return true;
}

void CalvixGameplayBoard::PrepareTutorialGame(int maxReachTier) {
    const int animations = ReadInt(NewGameplayAnimationsKey);
    // The tutorial's message stands lower than a game's reward bars, over the top of the band a game's
    // board fills: on a tablet the tutorial's five rows take a game's cells, at most the 0.8 they had
    // before the band was worked out, which leave the message room on the tablet shapes.
    const bool tablet = _services != nullptr && _services->IsTablet();
    // With a seven-row scale of 0.91 the tablet tutorial uses 0.8; with 0.73 it uses 0.73.
    const float scale = tablet ? std::min(CellScale(7), 0.8f) : CellScale(5);
    _view->SetNewGameplayAnimations(animations == 1);
    _generator->PrepareTutorialLevelGeneration(maxReachTier, 5, 4, CellSize * scale, CellGap * scale);
    _board->PrepareQuintara(_generator->GetRowCount(), _generator->GetColumnCount(), maxReachTier, 0,
                            _generator->GetSpawnBlockTierList(), _generator->GetInstantiatedBlockList(),
                            _generator->GetInstantiatedBoardArray(), animations);
}

// Needs a successful Prepare first; the generator starts the level before the board logic begins.
void CalvixGameplayBoard::StartGame() {
    _generator->StartLevel();
    _board->StartQuintara();
}

// Does nothing until Build has created the board logic, so frames may tick earlier.
void CalvixGameplayBoard::Update() {
    if (_board)
        _board->Update(GetTime().DeltaTime());
}

engine::TweenManager& CalvixGameplayBoard::Tweens() {
    return GetRuntime().Tweens();
}
} // namespace Assets::VornGames::Game::Scripts
