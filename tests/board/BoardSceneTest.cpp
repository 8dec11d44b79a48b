/*
 * Runs the board as a gameplay screen: configuration, camera, views and touch input on a 540 by
 * 960 stage, advanced in frames of 1/60 s. Tests press and drag at the pixels of chosen blocks,
 * let frames pass and then read both the board's state and its views, saving checked pictures on
 * the way. MergeScene adds the input lock that a gameplay scene provides, so the time from release
 * to unlock can be measured. Further tests cover the animation switch, the combo effects, the
 * teardown order and the weekly objective icon.
 */
#include "../framework/FrameworkTestSupport.h"
#include "../support/LayoutCheck.h"
#include "../support/TestPaths.h"
#include "BoardFixture.h"

#include "board/CalvixGameplayBoard.h"
#include "framework/config/ConfigController.h"
#include "platform/PreferenceStore.h"
#include "platform/RemoteConfigBackend.h"

#include "engine/Stage.h"
#include "engine/render/Fonts.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace boardtest;

namespace {
// A gameplay screen of a phone: camera, remote configuration, the board and its touch input.
struct BoardScene : ::testing::Test {
    static constexpr int Width = 540;
    static constexpr int Height = 960;
    engine::TtfTextRasterizer fonts;
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    FakeLevelServices services;
    frameworktest::TempFolder dataFolder;
    std::unique_ptr<platform::PreferenceStore> store =
        platform::PreferenceStore::Open(dataFolder.Path()).Value();
    platform::RemoteConfigBackend remote{platform::RemoteConfigBackend::DefaultFile(dataFolder.Path()),
                                         [] { return int64_t{0}; }};
    Assets::Scripts::ConfigController* config = nullptr;
    engine::Camera* camera = nullptr;
    CalvixGameplayBoard* board = nullptr;
    InputGameplayController* input = nullptr;

    // The order counts. The screen size and the configuration are ready before Build uses the
    // stage and the config, and the board exists before the input is connected to it. The default
    // configuration selects the new animations.
    void SetUp() override {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(Width, Height);
        services.aspect = static_cast<float>(Width) / Height;
        config = &engine::GameObject::Create("Config").AddComponent<Assets::Scripts::ConfigController>();
        config->UsePreferenceStore(*store);
        config->UseRemoteConfig(remote);
        Assets::Scripts::ABTestingConfig defaults;
        defaults.DefaultIntVariantsConfigList = {{NewGameplayAnimationsKey, 1}};
        config->Init(defaults);
        engine::GameObject& cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        board = &engine::GameObject::Create("Board").AddComponent<CalvixGameplayBoard>();
        board->Build(stage, *camera, config, services);
        input = &engine::GameObject::Create("Input").AddComponent<InputGameplayController>();
        board->ConnectInput(*input);
        // Seeded last, so the boards dealt by the tests are the same on each run.
        runtime.GetRandom().InitState(7);
    }
    // The font metrics are set through a raw pointer to a member, which must be withdrawn before
    // the fixture is destroyed.
    void TearDown() override { engine::SetFontMetrics(nullptr); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Tick(1.0 / 60.0);
    }
    engine::Vector2 PixelOf(CalvixBlockHandle block) const {
        // Uses the target position, not the current one: for a block that is still falling, this
        // is the pixel of the cell it will land in. The handle must be live.
        const Vector3 p = camera->WorldToScreenPoint(board->Board().Block(block)->TargetPosition);
        return {p.x, p.y};
    }
    void Screenshot(const std::string& name) {
        // The frame is built from the current state without a tick, so taking a picture does not
        // advance the game.
        stage.BuildFrame();
        engine::Bitmap image(Width, Height);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, engine::Color::Black());
        testing_support::SaveCheckedScreenshot(stage, fonts, image,
                                               std::filesystem::path(GameBinaryDir()) / "test-output" / name,
                                               engine::Color::Black());
    }
};

TEST_F(BoardScene, ANewBoardDropsInAndIsReleasedForPlay) {
    bool landed = false;
    board->Generator().OnReleaseBlocksSequenceCompleted.Add([&] { landed = true; });
    board->PrepareNewGame();
    board->StartGame();
    // The view is fitted to the width: 5.24 divided by the aspect of 0.5625 gives a half height of
    // about 9.32.
    EXPECT_NEAR(camera->OrthographicSize, 5.24f / (540.0f / 960.0f), 1e-3f);
    // Half a second in, the drop is still under way. The block looked up next is in column 0 of
    // row 6.
    Frames(30);
    const CalvixBlockHandle top = board->Board().InstantiatedBoardBlockItemArray().Get(6, 0);
    EXPECT_FALSE(board->View().ViewOf(top)->IsColliderEnabled()) << "not touchable while it drops";
    EXPECT_EQ(board->DetectBlockItem(PixelOf(top)), CalvixBlockHandle{});
    // Now 80 frames, about 1.33 s, have passed, and the landing event must have fired.
    Frames(50);
    ASSERT_TRUE(landed);
    for (CalvixBlockHandle block : board->Board().GetInstantiatedBoardBlockItemList()) {
        CalvixGameplayBlockController* view = board->View().ViewOf(block);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsColliderEnabled());
        EXPECT_EQ(view->GetGameObject().Layer(), CalvixGameplayBlockController::BlockActiveLayer);
        EXPECT_EQ(view->GetTransform().Position(), view->TargetPosition);
        // Touching the centre of each block finds that same block, which ties together the camera,
        // the colliders and the view's mapping back to handles.
        EXPECT_EQ(board->DetectBlockItem(PixelOf(block)), block);
    }
    Screenshot("board-new.png");
}

TEST_F(BoardScene, AScriptedDragHighlightsTheChain) {
    board->PrepareNewGame();
    board->StartGame();
    // Detection is switched on by hand, because no scene is present to do it.
    input->SetInputDetectionStatus(true);
    Frames(90);
    const auto pairs = board->Board().FindAllMatches();
    ASSERT_FALSE(pairs.empty());
    const auto [first, second] = pairs.front();

    stage.GetInput().PointerDown(0, PixelOf(first));
    // Frames pass between the pointer events so that the press is handled before the move; the
    // drag needs the first block in the chain before it reaches the second.
    Frames(2);
    stage.GetInput().PointerMove(0, PixelOf(second));
    Frames(30);
    ASSERT_EQ(board->Board().GetDetectedBlockItemList(), (CalvixBlockList{first, second}));
    // Two equal blocks make one tier higher, so a pair of 3s announces a 4.
    EXPECT_EQ(board->Board().GetCurrentDetectedBlockItemsMergeTier(),
              board->Board().Block(first)->BlockTier + 1);
    CalvixGameplayBlockController* last = board->View().ViewOf(second);
    CalvixGameplayBlockController* previous = board->View().ViewOf(first);
    EXPECT_TRUE(last->_glowSprite->GetGameObject().ActiveSelf());
    // The newest block swells to 1.1 and the one before it settles at 1.05, with a two-point line
    // drawn from it.
    EXPECT_NEAR(last->_content->LocalScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(previous->_content->LocalScale().x, 1.05f, 1e-4f);
    EXPECT_EQ(previous->_lineRenderer->PositionCount(), 2);
    EXPECT_EQ(board->View().SelectSoundCount(), 2);
    Screenshot("board-drag.png");

    stage.GetInput().PointerUp(0, PixelOf(second));
    // One frame is enough for the release to be handled and the chain emptied.
    Frames(1);
    EXPECT_TRUE(board->Board().GetDetectedBlockItemList().empty());
}
} // namespace

namespace {
TEST_F(BoardScene, TheAnimationSwitchIsReadOncePerGameAndOnlyOneMeansNew) {
    struct Case {
        int remote;
        bool isNew;
    };
    // Only 1 selects the new animations. The values 2 and -1 stand for settings this code does not
    // know, and they fall back to classic.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        config->SetIntConfig(NewGameplayAnimationsKey, c.remote);
        board->PrepareNewGame();
        EXPECT_EQ(board->Board().IsNewGameplayAnimations(), c.isNew) << c.remote;
        // A fetch that lands during the game changes nothing until the next one.
        config->SetIntConfig(NewGameplayAnimationsKey, c.isNew ? 0 : 1);
        EXPECT_EQ(board->Board().IsNewGameplayAnimations(), c.isNew) << c.remote;
    }
}
} // namespace

namespace {
// The scene's answer to the board, as the gameplay scene gives it: the merge start locks the input (and
// so lifts the finger), a classic merge's end unlocks it, and so does the board at the end of its steps.
struct SceneInputLock : ICalvixBoardServices {
    // Both pointers are filled in by MergeScene::Start and must be set before the first lock or
    // unlock.
    InputGameplayController* input = nullptr;
    engine::Runtime* runtime = nullptr;
    std::vector<double> unlocks; // game time of each unlock
    void LockInput() override {
        // Detection goes off before the finger is lifted. The simulated touch-up reaches the board
        // while it is still starting the merge.
        input->SetInputDetectionStatus(false);
        input->SimulateTouchUp();
    }
    void UnlockInput() override {
        input->SetInputDetectionStatus(true);
        unlocks.push_back(runtime->GetTime().TimeSinceStartup());
    }
};

// Bottom row first; the chain runs along row 0 from the left.
std::vector<CalvixGameplayProgressBlockItem> SavedBoard(const std::vector<std::vector<int>>& bottomFirst) {
    // Rows are taken as they come, bottom first, unlike Board::Load, which flips its input. Items
    // are stored row by row, so the one at column c of row r has index r times the row length plus
    // c.
    std::vector<CalvixGameplayProgressBlockItem> items;
    for (int r = 0; r < static_cast<int>(bottomFirst.size()); ++r)
        for (int c = 0; c < static_cast<int>(bottomFirst[r].size()); ++c)
            items.emplace_back(CalvixBlockTypes::Standard, bottomFirst[r][c], VornGridPoint{c, r});
    return items;
}

// Adds a saved board, the scene's input lock and a drag helper to the plain scene.
struct MergeScene : BoardScene {
    SceneInputLock lock;
    void Start(const std::vector<std::vector<int>>& bottomFirst, int animations) {
        // Must precede PrepareSavedGame, which is when a game reads the switch.
        config->SetIntConfig(NewGameplayAnimationsKey, animations);
        lock.input = input;
        lock.runtime = &runtime;
        board->Board().SetServices(&lock);
        board->Board().OnMergeBlockItemsStarted.Add(
            [this](int, const CalvixBlockList&, bool) { lock.LockInput(); });
        // The event says whether the merge's end should unlock the input. Without that flag the
        // unlock comes from the board's services at the end of its steps.
        board->Board().OnMergeBlockItemsCompleted.Add([this](int, const CalvixBlockList&, bool unlock) {
            if (unlock)
                lock.UnlockInput();
        });
        // The board is always five columns wide, so each row passed in needs five tiers. A failed
        // assertion here returns from Start but does not stop the calling test.
        ASSERT_TRUE(
            board->PrepareSavedGame(6, 0, static_cast<int>(bottomFirst.size()), 5, SavedBoard(bottomFirst)));
        board->StartGame();
        input->SetInputDetectionStatus(true);
        Frames(90); // the drop-in lands and the blocks are released for play
    }
    CalvixBlockHandle At(int x, int y) const {
        return board->Board().GetBlockItemFromInstantiatedBoardBlockItemArray({x, y});
    }
    // Finger down on the first cell, along the others, and up on the last.
    void DragAndRelease(const std::vector<VornGridPoint>& cells,
                        const char* screenshotBeforeRelease = nullptr) {
        // The press and the first move hit the same cell. Three frames per cell let each block
        // join the chain before the finger goes on.
        stage.GetInput().PointerDown(0, PixelOf(At(cells.front().X, cells.front().Y)));
        Frames(1);
        for (VornGridPoint p : cells) {
            stage.GetInput().PointerMove(0, PixelOf(At(p.X, p.Y)));
            Frames(3);
        }
        if (screenshotBeforeRelease)
            Screenshot(screenshotBeforeRelease);
        // No frame follows, so the release is handled on the caller's next tick. That lets a test
        // note the time of the release first.
        stage.GetInput().PointerUp(0, PixelOf(At(cells.back().X, cells.back().Y)));
    }
};

const std::vector<std::vector<int>> ScriptBoard = {
    {3, 3, 4, 5, 6}, {1, 2, 1, 2, 1}, {4, 5, 4, 5, 4}, {2, 1, 2, 1, 2},
    {5, 4, 5, 4, 5}, {1, 2, 1, 2, 1}, {4, 5, 4, 5, 4},
};

TEST_F(MergeScene, AScriptedChainMergesDropsAndRefillsOnScreen) {
    Start(ScriptBoard, 1);
    std::vector<int> merged;
    board->Board().OnMergeBlockItemsStarted.Add([&](int tier, const CalvixBlockList& blocks, bool) {
        merged = {tier, static_cast<int>(blocks.size())};
    });
    DragAndRelease({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, "board-merge-1-chain.png");
    Frames(1);
    // Reading tier t as two to the power of t, the sum is 8 + 8 + 16 + 32 + 64 = 128, which is
    // tier 7.
    EXPECT_EQ(merged, (std::vector<int>{7, 5})) << "3, 3, 4, 5 and 6 make a 7";
    Frames(32); // half a second in: the blocks fly in and the columns fall
    EXPECT_GT(board->View().ActiveMergeParticleCount(), 0u);
    Screenshot("board-merge-2-during.png");
    // With this, 105 frames or 1.75 s have passed since the release, enough for the fall, the
    // refill and the final unlock.
    Frames(72);
    Screenshot("board-merge-3-after.png");

    // The merged block stays in the last cell of the chain, so column 4 keeps all its blocks while
    // columns 0 to 3 each lose one and drop.
    const CalvixBlockHandle made = At(4, 0);
    EXPECT_EQ(board->Board().Block(made)->BlockTier, 7);
    CalvixGameplayBlockController* view = board->View().ViewOf(made);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->GetTransform().LocalScale(), view->InitialScale);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(board->Board().Block(At(x, 0))->BlockTier, ScriptBoard[1][static_cast<std::size_t>(x)])
            << "column " << x << " fell by one";
    for (CalvixBlockHandle block : board->Board().GetInstantiatedBoardBlockItemList()) {
        CalvixGameplayBlockController* v = board->View().ViewOf(block);
        ASSERT_NE(v, nullptr);
        // Views must end exactly on the board's target positions; a tween that stopped short would
        // leave the picture and the touch areas out of step with the game.
        EXPECT_EQ(v->GetTransform().Position(), board->Board().Block(block)->TargetPosition);
        EXPECT_TRUE(v->IsColliderEnabled());
    }
    EXPECT_TRUE(input->IsInputDetectionActive());
    // The saved game started with 6 as its highest tier, so the 7 just made raises it.
    EXPECT_EQ(board->Board().GetMaxReachTier(), 7);
}

// Three blocks (1, 1, 2) along row 0 make a 3: no new highest tier, so no popup step. Each board is
// played once: a scene prepares one board.
const std::vector<std::vector<int>> LatencyBoard = {
    {1, 1, 2, 5, 6}, {3, 4, 3, 4, 3}, {5, 6, 5, 6, 5}, {3, 4, 3, 4, 3},
    {5, 6, 5, 6, 5}, {3, 4, 3, 4, 3}, {5, 6, 5, 6, 5},
};

// Game time from the release to each input unlock, each at least its figure and at most a few frames
// later (each step that starts from a callback waits for the next frame).
void ExpectUnlocksAfterRelease(MergeScene& scene, int animations, const std::vector<double>& figures) {
    scene.Start(LatencyBoard, animations);
    // Drops anything recorded while the board was being set up, so index 0 is the first unlock
    // after the drag.
    scene.lock.unlocks.clear();
    scene.DragAndRelease({{0, 0}, {1, 0}, {2, 0}});
    // Read before the frame that handles the release, so the measured time includes that frame.
    const double released = scene.runtime.GetTime().TimeSinceStartup();
    scene.Frames(120);
    // The number of unlocks is checked as well as their times, which catches a missing or doubled
    // unlock. Two seconds have been played by now.
    ASSERT_EQ(scene.lock.unlocks.size(), figures.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const double latency = scene.lock.unlocks[i] - released;
        EXPECT_GE(latency, figures[i] - 1e-6) << i;
        EXPECT_LE(latency, figures[i] + 4.0 / 60.0) << i;
    }
    // In the same reading 2 + 2 + 4 = 8, which is tier 3, made in the last cell of the drag.
    EXPECT_EQ(scene.board->Board().Block(scene.At(2, 0))->BlockTier, 3);
}

// Expects two unlocks, at 0.36 s and 0.66 s after the release.
TEST_F(MergeScene, ClassicReleaseToUnlockIsTheMergeFlight) {
    // The merge flight (0.36 s) ends the merge and the scene unlocks; the board's own unlock follows the
    // drop (0.1 s wait, 0.2 s move) and an empty second drop.
    ExpectUnlocksAfterRelease(*this, 0, {0.36, 0.36 + 0.3});
}

// Expects a single unlock at 0.2 + 0.3 + 0.236 + 0.2, about 0.94 s. The seven falling blocks of a
// column are the six left above the gap and one refill.
TEST_F(MergeScene, NewReleaseToUnlockIsTheDrop) {
    // The board falls from the release on: in columns 0 and 1 seven blocks each fall one pitch (1.67),
    // the last starting at 0.2 + 6 x 0.05 s, falling sqrt(2 x 1.67 / 60) s and bouncing 0.2 s; the
    // board's unlock after that is the only one.
    ExpectUnlocksAfterRelease(*this, 1, {0.2 + 6 * 0.05 + std::sqrt(2.0 * 1.67 / 60.0) + 0.2});
}

TEST_F(BoardScene, ABoardDestroyedBeforeItsInputIsNeverCalled) {
    board->PrepareNewGame();
    board->StartGame();
    engine::Destroy(board->GetGameObject());
    // One frame lets the destruction take effect, after which the input must hold no listener that
    // points at the dead board.
    Frames(1);
    EXPECT_EQ(input->OnTouchDown.ListenerCount(), 0u);
    EXPECT_EQ(input->OnTouchDrag.ListenerCount(), 0u);
    EXPECT_EQ(input->OnTouchUp.ListenerCount(), 0u);
    input->SimulateTouchUp(); // nobody is left to call
}
} // namespace

namespace {
TEST_F(BoardScene, TheComboShowGrowsWithTheChainAndItsWaveCrossesTheBoard) {
    config->SetIntConfig("combo_animation_ab", 1);
    board->PrepareNewGame();
    board->StartGame();
    Frames(90);
    // Looks up the view by cell on each call, so it returns whichever block stands there at that
    // moment.
    auto view = [&](int x, int y) {
        return board->View().ViewOf(board->Board().GetBlockItemFromInstantiatedBoardBlockItemArray({x, y}));
    };
    struct Case {
        int count;
        const char* show;
    };
    for (const Case c : {Case{6, ""}, Case{7, "label lights shake wave"}, Case{10, "label shake"},
                         Case{12, "label shake lights"}}) {
        // No frames pass between the cases; the name of the show is available as soon as the call
        // returns.
        board->Combo().CheckForCombo(c.count, *view(1, 1));
        EXPECT_EQ(board->Combo().LastShow(), c.show) << c.count;
    }
    Frames(75); // every show and wave has played out
    // At the top right the label stands two units to the left and two below the block.
    CalvixGameplayBlockController& corner = *view(4, 6);
    board->Combo().CheckForCombo(7, corner);
    // Both axes are shifted inwards by 2, which keeps the label of a block in the top right corner
    // on the screen.
    const Vector3 at = board->Combo().GetTransform().Position();
    EXPECT_NEAR(at.x, corner.GetTransform().Position().x - 2.0f, 1e-4f);
    EXPECT_NEAR(at.y, corner.GetTransform().Position().y - 2.0f, 1e-4f);
    Frames(3);
    EXPECT_EQ(board->Combo().comboText->Text, "COMBO");
    EXPECT_EQ(board->Combo().blockCountNumberText->Text, "7");
    Screenshot("board-combo.png");
    auto flashing = [](CalvixGameplayBlockController* v) {
        // A flash is read from the alpha of the overlay sprite, with a small threshold so that a
        // nearly faded one counts as over.
        return v->_saturationSprite->GetColor().a > 0.01f;
    };
    EXPECT_TRUE(flashing(view(4, 6)));
    EXPECT_FALSE(flashing(view(3, 6))) << "the wave reaches the next ring 0.1 s later";
    // Eight frames, about 0.13 s, are past the 0.1 s of the first ring but short of the second.
    // The diagonal neighbour (3, 5) flashes together with (3, 6), so rings count diagonal steps as
    // one.
    Frames(5);
    EXPECT_TRUE(flashing(view(3, 6)));
    EXPECT_TRUE(flashing(view(3, 5)));
    EXPECT_FALSE(flashing(view(2, 6)));
    Frames(60);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_FALSE(flashing(view(x, y))) << "every block flashed once and is back";

    config->SetIntConfig("combo_animation_ab", 0);
    board->Combo().CheckForCombo(7, corner);
    EXPECT_EQ(board->Combo().LastShow(), "label lights shake wave") << "nothing new played";

    // The two shows of their own: the shake alone, and the shake with the edge lights.
    Frames(75);
    // The shake moves this object, so its resting position is noted while nothing plays.
    engine::GameObject& shaken = *board->Combo().screenShakeController->transformsToShake.front().Get();
    const Vector3 rest = shaken.GetTransform().Position();
    for (const bool withLights : {false, true}) {
        SCOPED_TRACE(withLights ? "highest block unlocked" : "camera shake");
        if (withLights)
            board->Combo().HighestBlockUnlocked();
        else
            board->Combo().CameraShake();
        // Both shows run through the same checks; the only difference is whether the edge lights
        // take part.
        EXPECT_EQ(board->Combo().LastShow(), withLights ? "shake lights" : "shake");
        Frames(3);
        EXPECT_NE(shaken.GetTransform().Position(), rest);
        EXPECT_EQ(board->Combo().leftScreenLight->GetGameObject().ActiveSelf(), withLights);
        EXPECT_EQ(board->Combo().rightScreenLight->GetGameObject().ActiveSelf(), withLights);
        Frames(60);
        // Compared exactly, not within a tolerance: a shake that left a small offset behind would
        // add up over many merges.
        EXPECT_EQ(shaken.GetTransform().Position(), rest);
        EXPECT_FALSE(board->Combo().leftScreenLight->GetGameObject().ActiveSelf());
    }
}
} // namespace

namespace {
// The same level services, but with a weekly challenge type and an objective icon to show.
struct WeeklyServices : FakeLevelServices {
    int GetWeeklyChallengeType() const override { return 7; }
    std::optional<engine::Sprite> GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite() const override {
        return engine::Sprite::Icon("objective", engine::IconShape::Diamond);
    }
};

TEST_F(BoardScene, AWeeklyObjectiveBlockWearsItsThemesIcon) {
    WeeklyServices weekly;
    // The fixture's board was built with the plain services, so this test builds another on the
    // same stage and camera and removes the first one.
    auto& other = engine::GameObject::Create("WeeklyBoard").AddComponent<CalvixGameplayBoard>();
    other.Build(stage, *camera, config, weekly);
    engine::Destroy(board->GetGameObject());
    std::vector<CalvixGameplayProgressBlockItem> saved = SavedBoard(LatencyBoard);
    // The index is 17: three full rows of five and two more columns.
    saved[3 * 5 + 2].BlockType = CalvixBlockTypes::WeeklyChallengeObjective; // column 2, row 3
    ASSERT_TRUE(other.PrepareSavedGame(6, 0, 7, 5, saved));
    other.StartGame();
    Frames(90);
    const CalvixBlockHandle objective = other.Board().GetBlockItemFromInstantiatedBoardBlockItemArray({2, 3});
    CalvixGameplayBlockController* view = other.View().ViewOf(objective);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsObjectiveShown());
    EXPECT_NEAR(view->_objectiveSprite->GetTransform().LocalPosition().x, 0.443f, 1e-5f)
        << "the pizza's place";
    // A turn of -75 degrees reads back as 285, because Euler angles are reported between 0 and
    // 360.
    EXPECT_NEAR(view->_objectiveSprite->GetTransform().LocalEulerAngles().z, 360.0f - 75.0f, 1e-3f);
    // The block to its left is an ordinary one and must not show the icon.
    EXPECT_FALSE(other.View()
                     .ViewOf(other.Board().GetBlockItemFromInstantiatedBoardBlockItemArray({1, 3}))
                     ->IsObjectiveShown());
    Screenshot("board-objective.png");
}
} // namespace
