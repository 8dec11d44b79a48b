#include "GameRun.h"

#include "gameplay/GameplayPowerUpUI.h"

using namespace gameplaytest;

TEST(FirstPlayTutorial, ThreeGuidedChainsOnTheSmallBoardThenAGameBoardInPlace) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame(false);
    const CalvixGameplayTutorialController& tutorial = *scene.GetTutorial();
    GameplayHud& hud = *run.runtime.FindObjectOfType<GameplayHud>();
    EXPECT_EQ(scene.GetBoard()->Generator().GetInstantiatedBlockList()->size(), 20u) << "5 rows by 4 columns";
    EXPECT_FALSE(hud.IsPauseButtonShown());
    run.Screenshot("gameplay-tutorial-first-step.png");

    // Neither the pause nor a power-up takes a tap while the tutorial runs.
    run.Registry().UserController->SetMaxPassedScoreRewardProgressTier(3);
    run.runtime.FindObjectOfType<GameplayPowerUpUI>()->PreparePowerUpUI();
    hud.OnPauseButtonClicked();
    run.runtime.FindObjectOfType<GameplayPowerUpUI>()
        ->GetPowerUpUIItem(GameplayPowerUpItemUI::PowerUpTypes::Type1)
        ->OnPowerUpButtonClicked();
    EXPECT_FALSE(scene.IsGamePaused());
    EXPECT_FALSE(scene.GetPowerUpSystem()->IsAnyPowerUpActive());

    for (TutorialStates step : {TutorialStates::First, TutorialStates::Second, TutorialStates::Third}) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step));
        ASSERT_TRUE(
            run.RunUntil([&] { return tutorial.CurrentTutorialState() == step && run.TutorialReady(); }));
        const CalvixBlockList chain = tutorial.TutorialBlockItems();
        run.Frames(90); // the player follows the hand, which has come up over the first block
        if (step == TutorialStates::Second) {
            // Shorter than the step asks: refused, and the step waits for its whole chain.
            const int score = scene.GetAllTimeScore();
            run.Drag({chain.begin(), chain.begin() + 3});
            run.Frames(30);
            EXPECT_EQ(scene.GetAllTimeScore(), score);
            EXPECT_EQ(tutorial.CurrentTutorialState(), step);
            ASSERT_TRUE(run.RunUntil([&] { return run.TutorialReady(); }));
        }
        run.Drag(chain);
        ASSERT_TRUE(run.RunUntil([&] { return tutorial.CurrentTutorialState() != step; }));
        // Nothing of the tutorial board is ever saved.
        scene.SaveGameplayProgress();
        EXPECT_FALSE(run.Saved());
    }

    ASSERT_TRUE(run.RunUntil([&] { return !tutorial.IsTutorialActive() && run.Ready(); }));
    EXPECT_TRUE(run.Registry().UserController->GetIsTutorialCompleted());
    EXPECT_EQ(run.Registry().UserController->GetShownStep(3), 1);
    EXPECT_NE(run.AnalyticsEvents().find("calvix_tutorial_completed"), std::string::npos);
    EXPECT_EQ(scene.GetBoard()->Generator().GetInstantiatedBlockList()->size(),
              static_cast<std::size_t>(scene.GetBoardWidth() * scene.GetBoardHeight()));
    EXPECT_EQ(scene.GetBoardWidth(), 5);
    EXPECT_TRUE(hud.IsPauseButtonShown());
    EXPECT_TRUE(run.runtime.FindObjectOfType<GameplayPowerUpUI>()->IsShown());
    EXPECT_GT(scene.GetAllTimeScore(), 0) << "the tutorial's points stay with the game";

    // The game goes on: chains of any length merge, and the game saves.
    ASSERT_TRUE(run.PlayOneChain());
    scene.SaveGameplayProgress();
    EXPECT_TRUE(run.Saved());
}
