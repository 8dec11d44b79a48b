#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "../support/TempFolder.h"
#include "board/CalvixGameplayBoard.h"
#include "board/InputGameplayController.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/TimeSource.h"
#include "engine/render/Fonts.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/PlayTimeController.h"
#include "framework/startup/GameStart.h"
#include "framework/ui/views/FrameworkPopups.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay/CalvixGameplaySceneController.h"
#include "gameplay/GameResultGameplayController.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/SettingsGameplayController.h"
#include "gameplay_popups/CalvixBlockPopups.h"
#include "platform/PreferenceStore.h"
#include "player/GameplayProgressController.h"
#include "player/UserController.h"

using namespace Assets::VornGames::Game::Scripts;
namespace S = ::Assets::Scripts;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// One run of the whole game on a data folder, with a screen, frames on a manual clock and a player
// that drags chains with the pointer.
struct GameRun {
    explicit GameRun(const std::filesystem::path& dataFolder)
        : clock(std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 0)), runtime(clock),
          stage(runtime) {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(kWidth, kHeight);
        auto started =
            S::StartGame(runtime, {dataFolder, {}, std::filesystem::path(GAME_SOURCE_DIR) / "config", false});
        EXPECT_TRUE(started) << started.Error();
        if (started)
            services = std::move(started).Value();
    }
    ~GameRun() {
        if (services)
            runtime.Quit();
        engine::SetFontMetrics(nullptr);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Tick(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 20.0) {
        for (double t = 0; t < limitSeconds; t += kFrame) {
            if (done())
                return true;
            runtime.Tick(kFrame);
        }
        return done();
    }
    bool RunUntilScene(const std::string& scene) {
        return RunUntil([&] { return runtime.Scenes().GetActiveScene().name == scene; });
    }
    S::ControllerManager& Registry() const { return *S::ControllerManager::Instance(); }
    CalvixGameplaySceneController* Scene() const {
        return runtime.FindObjectOfType<CalvixGameplaySceneController>();
    }
    // From the first scene to a game whose board takes touches.
    CalvixGameplaySceneController& OpenGame() {
        EXPECT_TRUE(RunUntilScene("MenuScene"));
        Registry().SceneLoadingController->OpenScene("GameplayScene", true);
        EXPECT_TRUE(RunUntilScene("GameplayScene"));
        EXPECT_TRUE(RunUntil([&] { return Scene() != nullptr && Ready(); }));
        return *Scene();
    }
    // The board takes a chain: every block has landed and is in play, and touches reach it.
    bool Ready() const {
        CalvixGameplayQuintaraController& board = Board();
        if (Registry().SceneLoadingController->IsTransitionRunning() ||
            !board.IsDetectQuintaraItemAvailable() ||
            !runtime.FindObjectOfType<InputGameplayController>()->IsInputDetectionActive())
            return false;
        for (CalvixBlockHandle block : *Scene()->GetBoard()->Generator().GetInstantiatedBlockList()) {
            const CalvixBlockState* state = board.Block(block);
            if (state == nullptr || !state->IsActivated)
                return false;
        }
        return true;
    }
    CalvixGameplayQuintaraController& Board() const { return Scene()->GetBoard()->Board(); }

    engine::Vector2 PixelOf(CalvixBlockHandle block) const {
        const Vector3 world = Board().Block(block)->TargetPosition;
        for (engine::Camera* camera : runtime.FindObjectsOfType<engine::Camera>())
            if (camera->GetGameObject().Name() == "GameCamera") {
                const Vector3 screen = camera->WorldToScreenPoint(world);
                return {screen.x, screen.y};
            }
        return {};
    }

    // A legal chain: two equal neighbours, then equal or one higher, never revisiting a cell.
    std::vector<CalvixBlockHandle> PickChain() {
        CalvixGameplayQuintaraController& board = Board();
        auto pairs = board.FindAllMatches();
        if (pairs.empty())
            return {};
        auto [first, second] = pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(rng)];
        std::vector<CalvixBlockHandle> chain{first, second};
        const std::size_t length = 2 + rng() % 4;
        VornGridController& grid = Scene()->GetBoard()->Grid();
        while (chain.size() < length) {
            const CalvixBlockState* last = board.Block(chain.back());
            std::vector<CalvixBlockHandle> options;
            for (const VornGridNode* node :
                 grid.GetGridNodeFromGridPoint(last->BlockGridPoint)->EightSideAdjacents()) {
                const CalvixBlockHandle next =
                    board.GetBlockItemFromInstantiatedBoardBlockItemArray(node->GridPoint);
                const CalvixBlockState* state = board.Block(next);
                if (state != nullptr && std::find(chain.begin(), chain.end(), next) == chain.end() &&
                    (state->BlockTier == last->BlockTier || state->BlockTier == last->BlockTier + 1))
                    options.push_back(next);
            }
            if (options.empty())
                break;
            chain.push_back(options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)]);
        }
        return chain;
    }
    // Drags a chain with the finger and waits until the board takes touches again (or the game ends).
    bool PlayOneChain() {
        const std::vector<CalvixBlockHandle> chain = PickChain();
        if (chain.empty())
            return false;
        const int before = Scene()->GetAllTimeScore();
        std::vector<engine::Vector2> pixels;
        for (CalvixBlockHandle block : chain)
            pixels.push_back(PixelOf(block));
        stage.GetInput().PointerDown(0, pixels.front());
        Frames(1);
        for (engine::Vector2 p : pixels) {
            stage.GetInput().PointerMove(0, p);
            Frames(2);
        }
        stage.GetInput().PointerUp(0, pixels.back());
        Frames(1);
        return RunUntil([&] {
            AnswerBlockPopups();
            return Scene()->IsGameFinished() || (Scene()->GetAllTimeScore() > before && Ready());
        });
    }
    // The player takes the block popups as they come and declines the tier-up offer.
    void AnswerBlockPopups() {
        if (auto* popup = runtime.FindObjectOfType<CalvixBlockPopup>();
            popup != nullptr && !popup->IsPopupClosed())
            popup->OnOkClicked();
        if (auto* offer = runtime.FindObjectOfType<CalvixRewardedTierUpSecondPopup>();
            offer != nullptr && !offer->IsPopupClosed())
            offer->OnContinueButtonClicked();
    }
    std::optional<CalvixGameplayProgress> Saved() {
        return Registry().GameplayProgressController->LoadGameplayProgress<CalvixGameplayProgress>(
            "calvix", S::GameplayProgressController::GameModes::Standard);
    }
    void Screenshot(const std::string& name) {
        stage.BuildFrame();
        engine::Bitmap image(stage.GetScreen().width, stage.GetScreen().height);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, engine::Color::Black());
        const std::filesystem::path dir = std::filesystem::path(GAME_BINARY_DIR) / "test-output";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(engine::SavePng(image, (dir / name).string()));
    }

    engine::TtfTextRasterizer fonts;
    std::unique_ptr<S::GameServices> services;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    engine::Stage stage;
    std::mt19937 rng{19};
};

} // namespace

TEST(GameplayScene, AGameIsPlayedFromTheFirstBoardToGameOverAndWritesItsRecords) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    run.Screenshot("gameplay-1-start.png");
    EXPECT_FALSE(scene.IsProgressLevel());

    int chains = 0;
    bool sawSave = false;
    while (!scene.IsGameFinished() && chains < 2000) {
        ASSERT_TRUE(run.PlayOneChain()) << "no chain on a board that is not over";
        ++chains;
        if (!scene.IsGameFinished()) {
            const auto saved = run.Saved();
            if (saved) {
                sawSave = true;
                // A save is a whole board of the game as it stood.
                EXPECT_EQ(saved->BlockItemList.size(),
                          static_cast<std::size_t>(saved->BoardWidth) * saved->BoardHeight);
                EXPECT_LE(saved->AllTimeScore, scene.GetAllTimeScore());
            }
        }
        if (chains == 3) {
            // The display shows the game's score.
            EXPECT_EQ(run.runtime.FindObjectOfType<GameplayHud>()->ShownScore(), scene.GetAllTimeScore());
            run.Screenshot("gameplay-2-playing.png");
        }
    }
    ASSERT_TRUE(scene.IsGameFinished());
    EXPECT_TRUE(sawSave);
    EXPECT_GT(scene.GetAllTimeScore(), 0);
    // The game is over: no saved game is left, the record holds the best score and one game played.
    EXPECT_FALSE(run.Saved());
    S::UserController& user = *run.Registry().UserController;
    EXPECT_EQ(user.GetAllTimeMinigameLeaderboardHighScore(), scene.GetAllTimeScore());
    EXPECT_EQ(user.GetMinigameTotalPlayCount(), 1);
    ASSERT_TRUE(
        run.RunUntil([&] { return run.runtime.FindObjectOfType<GameResultGameplayController>()->IsOpen(); }));
    run.Screenshot("gameplay-3-game-over.png");
    run.runtime.FindObjectOfType<GameResultGameplayController>()->Continue();
    EXPECT_TRUE(run.RunUntilScene("MenuScene"));
}

TEST(GameplayScene, AGameLeftMidwayResumesWithItsBoardScoreAndTiers) {
    testing_support::TempFolder folder;
    CalvixGameplayProgress saved;
    {
        GameRun run(folder.Path());
        CalvixGameplaySceneController& scene = run.OpenGame();
        while (!run.Saved()) {
            ASSERT_TRUE(run.PlayOneChain());
            ASSERT_FALSE(scene.IsGameFinished());
        }
        saved = *run.Saved();
        ASSERT_GT(saved.AllTimeScore, 100);
    } // the player quits mid-game

    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    EXPECT_TRUE(scene.IsProgressLevel());
    EXPECT_EQ(scene.GetAllTimeScore(), saved.AllTimeScore);
    EXPECT_EQ(run.runtime.FindObjectOfType<GameplayHud>()->ShownScore(), saved.AllTimeScore);
    EXPECT_EQ(run.Board().GetMaxReachTier(), saved.MaxReachTier);
    for (const CalvixGameplayProgressBlockItem& item : saved.BlockItemList) {
        const CalvixBlockState* block =
            run.Board().Block(run.Board().GetBlockItemFromInstantiatedBoardBlockItemArray(item.GridPoint));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->BlockTier, item.BlockTier)
            << "cell " << item.GridPoint.X << ", " << item.GridPoint.Y;
    }
}

TEST(GameplayScene, ASavedGameThatIsNotAWholeBoardIsDeletedAndANewGameStarts) {
    testing_support::TempFolder folder;
    {
        GameRun run(folder.Path());
        ASSERT_TRUE(run.RunUntilScene("MenuScene"));
        CalvixGameplayProgress damaged;
        damaged.AllTimeScore = damaged.WeeklyScore = 500;
        damaged.BoardWidth = 5;
        damaged.BoardHeight = 7;
        damaged.MaxReachTier = 6;
        for (int i = 0; i < 34; ++i) // one cell missing
            damaged.BlockItemList.emplace_back(CalvixBlockTypes::Standard, 2, VornGridPoint{i % 5, i / 5});
        run.Registry().GameplayProgressController->SaveGameplayProgress(
            "calvix", S::GameplayProgressController::GameModes::Standard, damaged);
        run.Frames(1);
        ASSERT_TRUE(run.Saved());
    }
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    EXPECT_FALSE(scene.IsProgressLevel());
    EXPECT_EQ(scene.GetAllTimeScore(), 0);
    EXPECT_EQ(scene.GetBoard()->Generator().GetInstantiatedBlockList()->size(), 35u);
    EXPECT_FALSE(run.Saved());
}

TEST(GameplayScene, InputComesBackOnlyWhenTheLastViewOverTheBoardHasClosed) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    InputGameplayController& input = *run.runtime.FindObjectOfType<InputGameplayController>();
    int views = 0;
    scene.SetActiveViewCount([&] { return views; });

    views = 1; // the first popup opens and locks
    scene.LockInput();
    EXPECT_FALSE(input.IsInputDetectionActive());
    views = 2; // a second over it: its lock is left alone, and the first one's close does not unlock
    scene.LockInput();
    views = 1;
    scene.UnlockInput();
    EXPECT_FALSE(input.IsInputDetectionActive());
    views = 0;
    scene.UnlockInput();
    EXPECT_TRUE(input.IsInputDetectionActive());
}

TEST(GameplayScene, PausingFreezesThePlayTimeAndSavesTheGame) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    ASSERT_TRUE(run.PlayOneChain());
    ASSERT_FALSE(run.Saved()); // too few points since the start for a save of its own
    const float played = scene.GetLevelPlayTimeInSeconds();

    run.runtime.FindObjectOfType<GameplayHud>()->OnPauseButtonClicked();
    SettingsGameplayController& settings = *run.runtime.FindObjectOfType<SettingsGameplayController>();
    ASSERT_TRUE(settings.IsOpen());
    EXPECT_TRUE(scene.IsGamePaused());
    EXPECT_TRUE(run.Saved());
    run.Screenshot("gameplay-paused.png");
    run.Frames(300);
    EXPECT_EQ(scene.GetLevelPlayTimeInSeconds(), played);

    static_cast<S::PauseGamePopup*>(run.Registry().PopupController->GetCurrentActivePopup())
        ->OnContinueButtonClicked();
    ASSERT_TRUE(run.RunUntil([&] { return !settings.IsOpen(); }));
    EXPECT_FALSE(scene.IsGamePaused());
    run.Frames(125);
    EXPECT_EQ(scene.GetLevelPlayTimeInSeconds(), played + 2.0f);
}

TEST(GameplayScene, TheAdBreakWaitsForTenMinutesOfPlayAndFourMinutesSinceTheStart) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    CalvixGameplaySceneController::AdvertisementState ads{false, true, true, false};
    scene.SetAdvertisementState([&] { return ads; });
    S::UserController& user = *run.Registry().UserController;
    S::PlayTimeController& playTime = *run.Registry().PlayTimeController;
    auto setTotalPlay = [&](int seconds) {
        user.SetTotalPlayTime(seconds - playTime.GetCurrentSessionPlayTime());
        ASSERT_EQ(playTime.GetCurrentTotalPlayTime(), seconds);
    };

    setTotalPlay(100'000);
    for (int i = 0; i < 235; ++i) // a little under four minutes since the game started
        run.runtime.Tick(1.0);
    EXPECT_FALSE(scene.ShouldShowAdBreakInterstitial());
    for (int i = 0; i < 6; ++i)
        run.runtime.Tick(1.0);
    EXPECT_TRUE(scene.ShouldShowAdBreakInterstitial());
    EXPECT_TRUE(scene.ShouldShowReturnGameplayInterstitial());

    setTotalPlay(599); // a new player
    EXPECT_FALSE(scene.ShouldShowAdBreakInterstitial());
    setTotalPlay(600);
    EXPECT_TRUE(scene.ShouldShowAdBreakInterstitial());

    ads.AdsRemoved = true;
    EXPECT_FALSE(scene.ShouldShowAdBreakInterstitial());
    EXPECT_FALSE(scene.ShouldShowReturnGameplayInterstitial());
    // With ads removed, a merge goes straight on to the next chain.
    EXPECT_TRUE(run.PlayOneChain());
}
