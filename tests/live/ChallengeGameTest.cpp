#include <gtest/gtest.h>

#include "../gameplay/GameRun.h"
#include "framework/config/ConfigController.h"
#include "framework/session/SessionDataController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay/GameplayWeeklyChallengeObjectiveUI.h"
#include "gameplay_popups/GameResultPages.h"
#include "gameplay_popups/RateUs.h"
#include "live/DailyChallengeController.h"
#include "live/DailyChallengeViews.h"
#include "live/WeeklyChallengeArgs.h"
#include "live/WeeklyChallengeController.h"
#include "live/WeeklyChallengePopups.h"
#include "live/WeeklyChallengeRewardPage.h"
#include "menu/MenuUI.h"
#include "platform/Reachability.h"
#include "player/NetworkController.h"

namespace {

using namespace gameplaytest;
using S::DailyChallengeDayStatusTypes;

// Whole games with the challenges: the game is online with the server's time known, and the player
// has passed both unlock scores.
class ChallengeGameTest : public ::testing::Test {
protected:
    explicit ChallengeGameTest(int best = 25000)
        : online(std::make_unique<platform::Reachability>(Online(), [] { return 0.0; })), run(folder.Path()) {
        EXPECT_TRUE(run.RunUntilScene("MenuScene"));
        run.Registry().NetworkController->UseReachability(*online);
        run.Registry().TimeController->SetServerTimestampInSeconds(
            run.Registry().TimeController->GetClientUTCTimestampInSeconds());
        run.Registry().UserController->SetAllTimeMinigameLeaderboardHighScore(best);
        run.Registry().UserController->SetIsTutorialCompleted(true);
    }
    static platform::Reachability::Settings Online() {
        platform::Reachability::Settings settings;
        settings.mode = platform::Reachability::Mode::AlwaysOnline;
        return settings;
    }
    S::WeeklyChallengeController& Weekly() { return *run.Registry().WeeklyChallengeController; }
    S::DailyChallengeController& Daily() { return *run.Registry().DailyChallengeController; }
    bool GameReady() { return run.Scene() != nullptr && run.Ready(); }
    // The block of the weekly objective on the board, or none.
    CalvixBlockHandle ObjectiveBlock() {
        for (CalvixBlockHandle block : *run.Scene()->GetBoard()->Generator().GetInstantiatedBlockList()) {
            const CalvixBlockState* state = run.Board().Block(block);
            if (state != nullptr && state->BlockType == CalvixBlockTypes::WeeklyChallengeObjective)
                return block;
        }
        return {};
    }
    // An equal neighbour of a block, for a two-block chain through it.
    CalvixBlockHandle EqualNeighbour(CalvixBlockHandle block) {
        const CalvixBlockState* state = run.Board().Block(block);
        for (const VornGridNode* node : run.Scene()
                                            ->GetBoard()
                                            ->Grid()
                                            .GetGridNodeFromGridPoint(state->BlockGridPoint)
                                            ->EightSideAdjacents()) {
            const CalvixBlockHandle next =
                run.Board().GetBlockItemFromInstantiatedBoardBlockItemArray(node->GridPoint);
            const CalvixBlockState* other = run.Board().Block(next);
            if (other != nullptr && other->BlockTier == state->BlockTier)
                return next;
        }
        return {};
    }
    template <class T> T* Page() const {
        auto* page = dynamic_cast<T*>(run.Registry().PageController->GetCurrentActivePage());
        return page;
    }

    testing_support::TempFolder folder;
    // Made before the game, so that the network controller lets go of it first.
    std::unique_ptr<platform::Reachability> online;
    GameRun run;
};

// A player who has never reached the weekly challenge's unlock score.
class FirstUnlockGameTest : public ChallengeGameTest {
protected:
    FirstUnlockGameTest() : ChallengeGameTest(0) {}
};

// The game whose merges first carry the best past the unlock score is the unlocking game, though every
// merge has written the best by the time it ends: the next board brings an objective block at once.
TEST_F(FirstUnlockGameTest, TheGameThatPassesTheUnlockScoreBringsAnObjectiveBlockOnTheNextBoard) {
    ASSERT_FALSE(Weekly().IsWeeklyChallengeUnlocked());
    // A game left at 990 points, a chain or two short of the unlock score.
    CalvixGameplayProgress saved;
    saved.AllTimeScore = saved.WeeklyScore = 990;
    saved.BoardWidth = 5;
    saved.BoardHeight = 7;
    saved.MaxReachTier = 6;
    for (int i = 0; i < 35; ++i)
        saved.BlockItemList.emplace_back(CalvixBlockTypes::Standard, 2 + (i / 5) % 2,
                                         VornGridPoint{i % 5, i / 5});
    run.Registry().GameplayProgressController->SaveGameplayProgress(
        "calvix", S::GameplayProgressController::GameModes::Standard, saved);
    run.Registry().SceneLoadingController->OpenScene("GameplayScene", true);
    ASSERT_TRUE(run.RunUntil([&] { return GameReady(); }));
    ASSERT_TRUE(run.Scene()->IsProgressLevel());
    while (run.Scene()->GetAllTimeScore() < 1000)
        ASSERT_TRUE(run.PlayOneChain());
    EXPECT_TRUE(Weekly().IsWeeklyChallengeUnlocked());
    EXPECT_TRUE(run.Registry().SessionDataController->IsWeeklyChallengeAfterUnlockLevel());

    run.Board().OnGameOver.Invoke();
    ASSERT_TRUE(run.RunUntil([&] {
        run.AnswerBlockPopups();
        if (run.Revive() != nullptr)
            run.Revive()->OnCloseButtonClicked();
        return run.ResultPage() != nullptr;
    }));
    EXPECT_TRUE(run.Registry().SessionDataController->IsWeeklyChallengeAfterUnlockLevel());
    run.Registry().SceneLoadingController->OpenScene("GameplayScene", true);
    // The rating ask that a second game brings is put off.
    ASSERT_TRUE(run.RunUntil([&] {
        if (auto* ask = dynamic_cast<RateUsPopup*>(run.Registry().PopupController->GetCurrentActivePopup()))
            ask->OnCloseButtonClicked();
        return run.Scene() != nullptr && !run.Scene()->IsGameFinished() && GameReady();
    }));
    EXPECT_TRUE(ObjectiveBlock()) << "the game after the unlock shows an objective block at once";
    EXPECT_FALSE(run.Registry().SessionDataController->IsWeeklyChallengeAfterUnlockLevel());
}

TEST_F(ChallengeGameTest, AnObjectiveMergedInAGameFillsTheLadderAndIsClaimedOnceFromTheMenu) {
    Weekly().ResetWeeklyChallengeDataIfNecessary();
    ASSERT_TRUE(Weekly().IsWeeklyChallengeOnline());
    Weekly().IncreaseWeeklyChallengeObjectivesCollectAmount(2); // 2 of the first 3
    run.Registry().SessionDataController->SetIsWeeklyChallengeAfterUnlockLevel(true);
    run.Registry().SceneLoadingController->OpenScene("GameplayScene", true);
    ASSERT_TRUE(run.RunUntil([&] { return GameReady(); }));
    ASSERT_TRUE(ObjectiveBlock()) << "the game after the unlock shows an objective block at once";

    // Merge the objective block, then end the game.
    for (int chains = 0; chains < 60 && ObjectiveBlock(); ++chains) {
        const CalvixBlockHandle objective = ObjectiveBlock();
        const CalvixBlockHandle partner = EqualNeighbour(objective);
        if (partner) {
            run.Drag({partner, objective});
            ASSERT_TRUE(run.RunUntil([&] {
                run.AnswerBlockPopups();
                return run.Scene()->IsGameFinished() || run.Ready();
            }));
        } else {
            ASSERT_TRUE(run.PlayOneChain());
        }
    }
    ASSERT_FALSE(ObjectiveBlock());
    // The objective flew onto the display's counter, which counts each arrival.
    auto& counter = *run.runtime.FindObjectOfType<GameplayWeeklyChallengeObjectiveUI>();
    ASSERT_TRUE(run.RunUntil([&] { return counter.ObjectivesInFlight() == 0; }));
    EXPECT_TRUE(counter.IsShown());
    EXPECT_EQ(counter.CollectAmountText(), "1");
    EXPECT_EQ(run.Scene()->GetWeeklyChallengeObjectiveCollectAmount(), 1);
    run.Screenshot("gameplay-weekly-objective-counter.png");
    run.Board().OnGameOver.Invoke();
    // Giving up the revive passes the step that shows the week's objective and the amount to lose.
    bool weeklyStep = false;
    ASSERT_TRUE(run.RunUntil([&] {
        run.AnswerBlockPopups();
        if (RevivePopup* revive = run.Revive()) {
            if (revive->CurrentStep() == 2 && !weeklyStep) {
                weeklyStep = true;
                EXPECT_EQ(revive->_weeklyChallengeObjectiveImage->ImageSprite(),
                          Weekly().GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite());
                EXPECT_EQ(revive->_weeklyChallengeObjectiveCollectAmountText->Text(), "1");
                run.Frames(40);
                run.Screenshot("revive-popup-weekly-objectives.png");
            }
            revive->OnCloseButtonClicked();
        }
        return run.ResultPage() != nullptr;
    }));
    EXPECT_TRUE(weeklyStep);
    EXPECT_GE(Weekly().GetWeeklyChallengeCurrentObjectiveCollectAmount(), 3);
    const int gold = run.Registry().UserController->GetGold();
    run.ResultPage()->OnNextButtonClicked();

    // Back in the menu the bar fills and the reward page opens for the filled objective.
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    ASSERT_TRUE(run.RunUntil([&] { return Page<S::WeeklyChallengeRewardPage>() != nullptr; }, 30.0));
    run.Frames(60);
    S::WeeklyChallengeRewardPage* page = Page<S::WeeklyChallengeRewardPage>();
    page->OnNextButtonClicked();
    page->OnNextButtonClicked();
    EXPECT_EQ(run.Registry().UserController->GetGold(), gold + 100);
    ASSERT_TRUE(run.RunUntil([&] { return !run.Registry().PageController->IsPageActive(); }, 10.0));
    run.Frames(120);
    EXPECT_EQ(run.Registry().UserController->GetGold(), gold + 100) << "claimed once";
    EXPECT_EQ(Weekly().GetWeeklyChallengeCurrentObjectiveIndex(), 1);

    // The ladder shows the claimed objective and the next one as current.
    run.Registry().PopupController->ShowWeeklyChallengeProgressPopup(
        std::make_shared<S::WeeklyChallengeProgressPopupArgs>());
    ASSERT_TRUE(run.RunUntil([&] {
        return dynamic_cast<S::WeeklyChallengeProgressPopup*>(
            run.Registry().PopupController->GetCurrentActivePopup());
    }));
    run.Frames(20);
    auto* popup = dynamic_cast<S::WeeklyChallengeProgressPopup*>(
        run.Registry().PopupController->GetCurrentActivePopup());
    EXPECT_TRUE(popup->Rows()[28].isCurrent);
    EXPECT_FALSE(popup->Rows()[29].lockOverlay);
    EXPECT_EQ(popup->_progressBarText->Text(),
              std::to_string(Weekly().GetWeeklyChallengeCurrentObjectiveCollectAmount()) + "/10");
    run.Screenshot("weekly-progress-popup-after-a-game.png");
}

TEST_F(ChallengeGameTest, ADailyGameIsLostReplayedAndWonFromTheDailyPage) {
    S::ConfigController& config = *run.Registry().ConfigController;
    config.SetIntConfig("daily_challenge_v2_ab", 1);
    config.SetIntConfig("score_multiplier", 60); // a few chains reach the day's target
    Daily().UpdateDailyChallengeData();
    const int today = Daily().GetTodayDayOfMonth();

    // The menu built again with the feature switched on, once its pager takes presses (the weekly
    // challenge's first explanation comes up on the way and is read).
    run.Registry().SceneLoadingController->OpenScene("MenuScene", true);
    ASSERT_TRUE(run.RunUntil([&] { return !run.Registry().SceneLoadingController->IsTransitionRunning(); }));
    S::DailyChallengeMenuPage* page = run.runtime.FindObjectOfType<S::DailyChallengeMenuPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (auto* info = dynamic_cast<S::WeeklyChallengeInfoPopup*>(
                    run.Registry().PopupController->GetCurrentActivePopup()))
                info->OnContinueButtonClicked();
            return page->_menuUI->IsButtonClickable();
        },
        30.0));
    ASSERT_EQ(page->State(), S::DailyChallengePageState::Play);
    page->OnPlayButtonClicked();
    ASSERT_TRUE(run.RunUntilScene("GameplayScene"));
    ASSERT_TRUE(run.RunUntil([&] { return GameReady(); }));
    EXPECT_EQ(run.Scene()->GetGameMode(), S::SessionDataController::GameModes::DailyChallenge);

    // Lost before the target: the day stays open and Next plays it again.
    run.Board().OnGameOver.Invoke();
    ASSERT_TRUE(run.RunUntil([&] {
        if (run.Revive() != nullptr)
            run.Revive()->OnCloseButtonClicked();
        auto* result = run.runtime.FindObjectOfType<DailyChallengeGameResultPage>();
        return result != nullptr && !result->IsSequenceRunning();
    }));
    EXPECT_EQ(Daily().GetCurrentDailyChallengeDayStatus(today), DailyChallengeDayStatusTypes::Available);
    run.runtime.FindObjectOfType<DailyChallengeGameResultPage>()->OnNextButtonClicked();
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.Scene() != nullptr && !run.Scene()->IsGameFinished() && GameReady(); }));
    EXPECT_EQ(run.Scene()->GetGameMode(), S::SessionDataController::GameModes::DailyChallenge);

    // Won: the target reached marks today and the success page leads back to the daily page.
    for (int chains = 0; chains < 60 && !run.Scene()->IsGameFinished(); ++chains)
        ASSERT_TRUE(run.PlayOneChain());
    ASSERT_TRUE(run.Scene()->IsGameFinished());
    EXPECT_EQ(Daily().GetCurrentDailyChallengeDayStatus(today), DailyChallengeDayStatusTypes::Completed);
    EXPECT_EQ(Daily().GetDailyChallengeWinCount(), 1);
    ASSERT_TRUE(run.RunUntil([&] {
        auto* result = run.runtime.FindObjectOfType<DailyChallengeGameResultPage>();
        return result != nullptr && !result->IsSequenceRunning();
    }));
    run.runtime.FindObjectOfType<DailyChallengeGameResultPage>()->OnNextButtonClicked();
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    ASSERT_TRUE(run.RunUntil(
        [&] {
            return run.runtime.FindObjectOfType<S::MenuUI>() != nullptr &&
                   run.runtime.FindObjectOfType<S::MenuUI>()->CurrentMenuPage() ==
                       S::MenuPages::DailyChallengeMenu;
        },
        30.0));
    page = run.runtime.FindObjectOfType<S::DailyChallengeMenuPage>();
    EXPECT_EQ(page->State(), S::DailyChallengePageState::Claim) << "the first win's chest";
    run.Frames(60);
    run.Screenshot("daily-page-after-a-won-game.png");
}

// Light mode shows no daily bar, but a daily game still ends on the daily page with the day's target.
TEST_F(ChallengeGameTest, ALightModeDailyGameEndsOnTheDailyResultPage) {
    run.Registry().ConfigController->SetIntConfig("daily_challenge_v2_ab", 1);
    run.Registry().UserController->SetIsLightModeActive(true);
    run.Registry().SessionDataController->SetLastSelectedGameMode(
        S::SessionDataController::GameModes::DailyChallenge);
    run.Registry().SceneLoadingController->OpenScene("GameplayScene", true);
    ASSERT_TRUE(run.RunUntil([&] { return GameReady(); }));
    run.Board().OnGameOver.Invoke();
    ASSERT_TRUE(run.RunUntil([&] {
        if (run.Revive() != nullptr)
            run.Revive()->OnCloseButtonClicked();
        auto* daily = run.runtime.FindObjectOfType<DailyChallengeGameResultPage>();
        return run.ResultPage() != nullptr || (daily != nullptr && !daily->IsSequenceRunning());
    }));
    ASSERT_EQ(run.ResultPage(), nullptr) << "the standard page";
    auto& page = *run.runtime.FindObjectOfType<DailyChallengeGameResultPage>();
    const int target = std::stoi(page._numberText->Text()); // the day's target: 1000 to 2000
    EXPECT_GE(target, 1000);
    EXPECT_LE(target, 2000);
    run.Screenshot("daily-result-page-light-mode.png");
}

// The chain that reaches the day's target also leaves no move: the board reports the game over before
// the win has finished the game. The day was won, and the game ends as a win: no revive, no Game Over.
TEST_F(ChallengeGameTest, ADailyGameWonByAChainThatLeavesNoMoveEndsAsAWin) {
    S::ConfigController& config = *run.Registry().ConfigController;
    config.SetIntConfig("daily_challenge_v2_ab", 1);
    config.SetIntConfig("score_multiplier", 60);
    Daily().UpdateDailyChallengeData();
    const int today = Daily().GetTodayDayOfMonth();
    run.Registry().SessionDataController->SetLastSelectedGameMode(
        S::SessionDataController::GameModes::DailyChallenge);
    run.Registry().SceneLoadingController->OpenScene("GameplayScene", true);
    ASSERT_TRUE(run.RunUntil([&] { return GameReady(); }));
    ASSERT_EQ(run.Scene()->GetGameMode(), S::SessionDataController::GameModes::DailyChallenge);

    bool boardOver = false;
    bool offered = false;
    int framesSinceWin = -1;
    run.afterFrame = [&] {
        if (!boardOver &&
            Daily().GetCurrentDailyChallengeDayStatus(today) == DailyChallengeDayStatusTypes::Completed) {
            boardOver = true;
            framesSinceWin = 0;
            // The daily bar celebrates the won day.
            EXPECT_TRUE(run.Scene()->GetRewardProgressBars().daily->IsConfettiPlaying());
            run.Board().OnGameOver.Invoke();
        }
        // Once the winning merge has settled, while the confetti still flies.
        if (framesSinceWin >= 0 && ++framesSinceWin == 45) {
            EXPECT_TRUE(run.Scene()->GetRewardProgressBars().daily->IsConfettiPlaying());
            run.Screenshot("daily-bar-win-confetti.png");
        }
        offered = offered || run.Revive() != nullptr;
    };
    for (int chains = 0; chains < 60 && !run.Scene()->IsGameFinished(); ++chains)
        ASSERT_TRUE(run.PlayOneChain());
    ASSERT_TRUE(boardOver);
    ASSERT_TRUE(run.RunUntil([&] {
        if (run.Revive() != nullptr)
            run.Revive()->OnCloseButtonClicked();
        auto* result = run.runtime.FindObjectOfType<DailyChallengeGameResultPage>();
        return result != nullptr && !result->IsSequenceRunning();
    }));
    run.afterFrame = nullptr;
    EXPECT_FALSE(offered) << "a won day is offered no revive";
    EXPECT_EQ(run.runtime.FindObjectOfType<DailyChallengeGameResultPage>()->_titleText->Text(), "Success");
    EXPECT_EQ(Daily().GetCurrentDailyChallengeDayStatus(today), DailyChallengeDayStatusTypes::Completed);
}

} // namespace
