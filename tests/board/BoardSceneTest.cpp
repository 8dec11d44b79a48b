#include "../framework/FrameworkTestSupport.h"
#include "BoardFixture.h"

#include "board/CalvixGameplayBoard.h"
#include "framework/config/ConfigController.h"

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
    Assets::Scripts::ConfigController* config = nullptr;
    engine::Camera* camera = nullptr;
    CalvixGameplayBoard* board = nullptr;
    InputGameplayController* input = nullptr;

    void SetUp() override {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(Width, Height);
        services.aspect = static_cast<float>(Width) / Height;
        config = &engine::GameObject::Create("Config").AddComponent<Assets::Scripts::ConfigController>();
        config->SetDataFolder(dataFolder.Path());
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
        runtime.GetRandom().InitState(7);
    }
    void TearDown() override { engine::SetFontMetrics(nullptr); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Tick(1.0 / 60.0);
    }
    engine::Vector2 PixelOf(CalvixBlockHandle block) const {
        const Vector3 p = camera->WorldToScreenPoint(board->Board().Block(block)->TargetPosition);
        return {p.x, p.y};
    }
    void Screenshot(const std::string& name) {
        stage.BuildFrame();
        engine::Bitmap image(Width, Height);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, engine::Color::Black());
        const std::filesystem::path dir = std::filesystem::path(GAME_BINARY_DIR) / "test-output";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(engine::SavePng(image, (dir / name).string()));
    }
};

TEST_F(BoardScene, ANewBoardDropsInAndIsReleasedForPlay) {
    bool landed = false;
    board->Generator().OnReleaseBlocksSequenceCompleted.Add([&] { landed = true; });
    board->PrepareNewGame();
    board->StartGame();
    EXPECT_NEAR(camera->OrthographicSize, 5.24f / (540.0f / 960.0f), 1e-3f);
    Frames(30);
    const CalvixBlockHandle top = board->Board().InstantiatedBoardBlockItemArray().Get(6, 0);
    EXPECT_FALSE(board->View().ViewOf(top)->IsColliderEnabled()) << "not touchable while it drops";
    EXPECT_EQ(board->DetectBlockItem(PixelOf(top)), CalvixBlockHandle{});
    Frames(50);
    ASSERT_TRUE(landed);
    for (CalvixBlockHandle block : board->Board().GetInstantiatedBoardBlockItemList()) {
        CalvixGameplayBlockController* view = board->View().ViewOf(block);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsColliderEnabled());
        EXPECT_EQ(view->GetGameObject().Layer(), CalvixGameplayBlockController::BlockActiveLayer);
        EXPECT_EQ(view->GetTransform().Position(), view->TargetPosition);
        EXPECT_EQ(board->DetectBlockItem(PixelOf(block)), block);
    }
    Screenshot("board-new.png");
}

TEST_F(BoardScene, AScriptedDragHighlightsTheChain) {
    board->PrepareNewGame();
    board->StartGame();
    input->SetInputDetectionStatus(true);
    Frames(90);
    const auto pairs = board->Board().FindAllMatches();
    ASSERT_FALSE(pairs.empty());
    const auto [first, second] = pairs.front();

    stage.GetInput().PointerDown(0, PixelOf(first));
    Frames(2);
    stage.GetInput().PointerMove(0, PixelOf(second));
    Frames(30);
    ASSERT_EQ(board->Board().GetDetectedBlockItemList(), (CalvixBlockList{first, second}));
    EXPECT_EQ(board->Board().GetCurrentDetectedBlockItemsMergeTier(),
              board->Board().Block(first)->BlockTier + 1);
    CalvixGameplayBlockController* last = board->View().ViewOf(second);
    CalvixGameplayBlockController* previous = board->View().ViewOf(first);
    EXPECT_TRUE(last->_glowSprite->GetGameObject().ActiveSelf());
    EXPECT_NEAR(last->_content->LocalScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(previous->_content->LocalScale().x, 1.05f, 1e-4f);
    EXPECT_EQ(previous->_lineRenderer->PositionCount(), 2);
    EXPECT_EQ(board->View().SelectSoundCount(), 2);
    Screenshot("board-drag.png");

    stage.GetInput().PointerUp(0, PixelOf(second));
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
