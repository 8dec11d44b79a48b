#include "GameRun.h"

#include "board/CalvixBlackoutPowerUpController.h"
#include "board/CalvixPowerUpAnimations.h"
#include "framework/config/ConfigController.h"
#include "gameplay/GameplayPowerUpUI.h"
#include "gameplay/GameplayWeeklyChallengeObjectiveUI.h"
#include "gameplay/PowerUpInformationUI.h"
#include "live/EarnPowerUpViews.h"
#include "player/PowerUpController.h"

using namespace gameplaytest;
using PowerUpTypes = GameplayPowerUpItemUI::PowerUpTypes;

namespace {

// A game opened for a player who has passed `passedTier` checkpoints and holds `stock` of each power-up.
struct PowerUpGame {
    PowerUpGame(int passedTier, std::array<int, 3> stock, bool tutorialsDone = true) : run(folder.Path()) {
        EXPECT_TRUE(run.RunUntilScene("MenuScene"));
        S::UserController& user = *run.Registry().UserController;
        user.SetMaxPassedScoreRewardProgressTier(passedTier);
        // The power-ups' one-time tutorials are done (they have tests of their own).
        user.SetIsHammerTutorialCompleted(tutorialsDone);
        user.SetIsSwapTutorialCompleted(tutorialsDone);
        user.SetIsMagnetTutorialCompleted(tutorialsDone);
        for (int i = 0; i < 3; ++i)
            user.SetPowerUpAmount(static_cast<PowerUpTypes>(i + 1), stock[i]);
        scene = &run.OpenGame();
    }
    GameplayPowerUpUI& Bar() { return *run.runtime.FindObjectOfType<GameplayPowerUpUI>(); }
    GameplayPowerUpItemUI& Button(PowerUpTypes type) { return *Bar().GetPowerUpUIItem(type); }
    PowerUpSystemGameplayController& Slots() { return *scene->GetPowerUpSystem(); }
    int Stock(PowerUpTypes type) {
        return run.Registry().PowerUpController->GetAppropriatePowerUpDataFromType(type).PowerUpAmount;
    }
    // A finger taps a block on the board.
    void TapBlock(CalvixBlockHandle block) {
        const engine::Vector2 pixel = run.PixelOf(block);
        run.stage.GetInput().PointerDown(0, pixel);
        run.Frames(1);
        run.stage.GetInput().PointerUp(0, pixel);
        run.Frames(1);
    }

    testing_support::TempFolder folder;
    GameRun run;
    CalvixGameplaySceneController* scene = nullptr;
};

} // namespace

TEST(PowerUpBar, EachButtonUnlocksOnceTheCheckpointOfItsNumberWasPassed) {
    PowerUpGame game(0, {2, 0, 2});
    struct Row {
        int passedTier;
        bool hammer, swap, magnet; // unlocked
    };
    for (const Row& row : {Row{0, false, false, false}, Row{1, true, false, false}, Row{2, true, true, false},
                           Row{3, true, true, true}}) {
        game.run.Registry().UserController->SetMaxPassedScoreRewardProgressTier(row.passedTier);
        game.Bar().PreparePowerUpUI();
        const bool expected[] = {row.hammer, row.swap, row.magnet};
        for (int i = 0; i < 3; ++i) {
            GameplayPowerUpItemUI& button = game.Button(static_cast<PowerUpTypes>(i + 1));
            SCOPED_TRACE(testing::Message() << "passed tier " << row.passedTier << ", power-up " << i + 1);
            EXPECT_EQ(button.GetIsPowerUpUnlocked(), expected[i]);
            EXPECT_EQ(button.IsLockShown(), !expected[i]);
            EXPECT_FALSE(button.IsUnlockScoreShown());
            // An unlocked button shows its stock, or the get-more badge when it holds none.
            EXPECT_EQ(button.IsAmountShown(), expected[i] && i != 1);
            EXPECT_EQ(button.IsGetMoreShown(), expected[i] && i == 1);
        }
    }
    EXPECT_EQ(game.Button(PowerUpTypes::Type1).AmountText(), "2");
    game.run.Screenshot("gameplay-power-up-bar.png");

    // With the unlock-score switch on, a locked button shows the score that unlocks it.
    game.run.Registry().UserController->SetMaxPassedScoreRewardProgressTier(2);
    game.run.Registry().ConfigController->SetIntConfig(GameplayPowerUpItemUI::ShowUnlockScoreKey, 1);
    game.Bar().PreparePowerUpUI();
    EXPECT_TRUE(game.Button(PowerUpTypes::Type3).IsUnlockScoreShown());
    EXPECT_FALSE(game.Button(PowerUpTypes::Type2).IsUnlockScoreShown());
    // It is the target of the checkpoint of the power-up's number (500, 1000, 2000 on the shipped table).
    game.run.Registry().UserController->SetMaxPassedScoreRewardProgressTier(0);
    game.Bar().PreparePowerUpUI();
    const char* unlockScores[] = {"500", "1000", "2000"};
    for (int i = 0; i < 3; ++i) {
        GameplayPowerUpItemUI& button = game.Button(static_cast<PowerUpTypes>(i + 1));
        EXPECT_TRUE(button.IsUnlockScoreShown()) << "power-up " << i + 1;
        EXPECT_EQ(button.UnlockScoreText(), unlockScores[i]) << "power-up " << i + 1;
    }
    game.run.Screenshot("gameplay-power-up-bar-unlock-scores.png");
}

TEST(PowerUpBar, ATapArmsAHeldPowerUpAndTheHammerTakesOneFromTheStock) {
    PowerUpGame game(3, {2, 2, 2});
    PowerUpInformationUI& information = *game.run.runtime.FindObjectOfType<PowerUpInformationUI>();

    game.Button(PowerUpTypes::Type2).OnPowerUpButtonClicked();
    EXPECT_TRUE(game.Slots().IsAnyPowerUpActive());
    EXPECT_TRUE(information.IsShown());
    EXPECT_EQ(information.ShownName(), "Swap!");
    game.Button(PowerUpTypes::Type2).OnPowerUpButtonClicked(); // a second tap puts it away
    EXPECT_FALSE(game.Slots().IsAnyPowerUpActive());
    EXPECT_FALSE(information.IsShown());

    game.Button(PowerUpTypes::Type1).OnPowerUpButtonClicked();
    ASSERT_TRUE(game.Slots().IsAnyPowerUpActive());
    const std::size_t blocks = game.scene->GetBoard()->Generator().GetInstantiatedBlockList()->size();
    game.TapBlock(game.run.Board().GetBlockItemFromInstantiatedBoardBlockItemArray({2, 3}));
    ASSERT_TRUE(game.run.RunUntil([&] { return !game.Slots().IsAnyPowerUpActive() && game.run.Ready(); }));
    EXPECT_EQ(game.Stock(PowerUpTypes::Type1), 1);
    EXPECT_EQ(game.Button(PowerUpTypes::Type1).AmountText(), "1");
    EXPECT_EQ(game.scene->GetBoard()->Generator().GetInstantiatedBlockList()->size(), blocks)
        << "the board refilled the smashed block's cell";
}

// The swap's picks are heard and seen: each pick plays the select sound and its block's pick animation,
// the first one's marker shows until the second pick, and the exchange has a sound of its own.
TEST(PowerUpBar, TheSwapsPicksShowTheirMarkerAndSoundTheExchange) {
    PowerUpGame game(3, {2, 2, 2});
    CalvixSwapPowerUpFeedback& feedback = *game.run.runtime.FindObjectOfType<CalvixSwapPowerUpFeedback>();
    CalvixGameplayBoardView& view = game.scene->GetBoard()->View();
    const CalvixBlockHandle first = game.run.Board().GetBlockItemFromInstantiatedBoardBlockItemArray({1, 2});
    CalvixBlockHandle second;
    for (int x = 0; x < 5 && !second; ++x) {
        const CalvixBlockHandle other =
            game.run.Board().GetBlockItemFromInstantiatedBoardBlockItemArray({x, 4});
        if (game.run.Board().Block(other)->BlockTier != game.run.Board().Block(first)->BlockTier)
            second = other;
    }
    ASSERT_TRUE(second);
    game.Button(PowerUpTypes::Type2).OnPowerUpButtonClicked();
    const int selects = view.SelectSoundCount();
    game.TapBlock(first);
    EXPECT_EQ(view.SelectSoundCount(), selects + 1);
    ASSERT_TRUE(feedback.IsFirstMarkerShown());
    game.run.Frames(10);
    game.run.Screenshot("gameplay-swap-first-pick.png");
    game.TapBlock(second);
    EXPECT_EQ(view.SelectSoundCount(), selects + 2);
    EXPECT_FALSE(feedback.IsFirstMarkerShown());
    EXPECT_EQ(feedback.SwapSoundCount(), 0);
    ASSERT_TRUE(game.run.RunUntil([&] { return !game.Slots().IsAnyPowerUpActive() && game.run.Ready(); }));
    EXPECT_EQ(feedback.SwapSoundCount(), 1);
    EXPECT_EQ(game.Stock(PowerUpTypes::Type2), 1);
}

// The HUD's panels (the power-up's information panel while one is armed, the week's objective counter once
// an objective is collected) hide no block; every block can still be pressed, and an armed hammer smashes
// one in the bottom row, by the power-up bar.
TEST(PowerUpBar, EveryBlockTakesAPressWhileTheHudsPanelsShow) {
    PowerUpGame game(3, {2, 2, 2});
    PowerUpInformationUI& information = *game.run.runtime.FindObjectOfType<PowerUpInformationUI>();
    game.run.runtime.FindObjectOfType<GameplayWeeklyChallengeObjectiveUI>()->ShowUI();
    game.Button(PowerUpTypes::Type1).OnPowerUpButtonClicked();
    ASSERT_TRUE(information.IsShown());
    game.run.Frames(1);
    const engine::Rect panel = information.Panel()->GetComponent<engine::RectTransform>()->WorldBounds();
    CalvixBlockHandle lowest;
    float lowestY = 1e9f;
    for (CalvixBlockHandle block : *game.scene->GetBoard()->Generator().GetInstantiatedBlockList()) {
        const engine::Vector2 pixel = game.run.PixelOf(block);
        const engine::Graphic* over = game.run.stage.Events().Raycast(pixel);
        EXPECT_EQ(over, nullptr) << "a press at (" << pixel.x << ", " << pixel.y << ") is taken by "
                                 << over->GetGameObject().Name();
        EXPECT_FALSE(panel.Contains(pixel))
            << "the information panel hides the block at (" << pixel.x << ", " << pixel.y << ")";
        if (pixel.y < lowestY) {
            lowestY = pixel.y;
            lowest = block;
        }
    }
    // The bottom row, where the power-up bar and its panel are nearest.
    game.TapBlock(lowest);
    ASSERT_TRUE(game.run.RunUntil([&] { return !game.Slots().IsAnyPowerUpActive() && game.run.Ready(); }));
    EXPECT_EQ(game.Stock(PowerUpTypes::Type1), 1) << "the tap reached the block";
}

TEST(PowerUpBar, TapsThatMustNotArmAnything) {
    PowerUpGame game(2, {0, 2, 2});
    const S::AdvertisementController& ads = *game.run.Registry().AdvertisementController;
    ASSERT_TRUE(ads.IsBannerShown);
    // No stock: the earn offer opens over the paused game, the banner gone; closing it lets the game go
    // on with the banner back.
    game.Button(PowerUpTypes::Type1).OnPowerUpButtonClicked();
    EXPECT_FALSE(game.Slots().IsAnyPowerUpActive());
    EXPECT_TRUE(game.scene->IsGamePaused());
    EXPECT_FALSE(ads.IsBannerShown);
    auto* offer =
        dynamic_cast<S::EarnPowerUpPopup*>(game.run.Registry().PopupController->GetCurrentActivePopup());
    ASSERT_NE(offer, nullptr);
    offer->OnCloseButtonClicked();
    game.run.Frames(2);
    EXPECT_FALSE(game.scene->IsGamePaused());
    EXPECT_TRUE(ads.IsBannerShown);
    EXPECT_TRUE(game.run.Ready());

    // Locked: a tooltip grows, holds and goes, 2 s in all; a touch on the board closes it early.
    GameplayPowerUpItemUI& magnet = game.Button(PowerUpTypes::Type3);
    magnet.OnPowerUpButtonClicked();
    EXPECT_FALSE(game.Slots().IsAnyPowerUpActive());
    EXPECT_TRUE(magnet.IsTooltipShown());
    game.run.Frames(110);
    EXPECT_TRUE(magnet.IsTooltipShown());
    game.run.Frames(15);
    EXPECT_FALSE(magnet.IsTooltipShown());
    magnet.OnPowerUpButtonClicked();
    game.run.Frames(5);
    game.TapBlock(game.run.Board().GetBlockItemFromInstantiatedBoardBlockItemArray({0, 0}));
    game.run.Frames(10);
    EXPECT_FALSE(magnet.IsTooltipShown());

    // While the board takes no touches (a merge, a popup) the buttons take none either.
    game.scene->LockInput();
    game.Button(PowerUpTypes::Type2).OnPowerUpButtonClicked();
    EXPECT_FALSE(game.Slots().IsAnyPowerUpActive());
}

// Earned power-ups fly in as at most five icons under a rising "+N"; each landing adds the amount over
// the icons, rounded down, and the last one shows the stock (in the same frame as its own count).
TEST(PowerUpBar, EarnedPowerUpsFlyInAsFiveAndCountUpToTheStock) {
    struct Case {
        int start, amount;
        std::vector<std::string> counts; // as the frames show them
    };
    const Case cases[] = {{2, 6, {"2", "3", "4", "5", "6", "8"}}, {0, 8, {"0", "1", "2", "3", "4", "8"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " from " << c.start);
        PowerUpGame game(3, {c.start, 2, 2});
        GameplayPowerUpItemUI& hammer = game.Button(PowerUpTypes::Type1);
        hammer._powerUpItemUIFreezed = true; // the reward flow freezes the button before it credits
        game.run.Registry().UserController->SetPowerUpAmount(PowerUpTypes::Type1, c.start + c.amount);
        int landed = 0;
        hammer.CollectPowerUp(c.start, c.amount, true, {0, 0}, [&] { ++landed; });
        std::vector<std::string> counts{hammer.AmountText()};
        for (int frame = 0; frame < 150; ++frame) {
            game.run.Frame();
            if (counts.back() != hammer.AmountText())
                counts.push_back(hammer.AmountText());
            if (frame == 20) {
                EXPECT_TRUE(hammer.IsCollectAmountTextShown());
                EXPECT_EQ(hammer.CollectAmountText(), "+" + std::to_string(c.amount));
                if (c.amount == 6) {
                    game.run.Screenshot("gameplay-power-up-fly-in.png");
                }
            }
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(landed, 1);
        EXPECT_FALSE(hammer._powerUpItemUIFreezed);
        EXPECT_FALSE(hammer.IsCollectAmountTextShown()) << "the label has faded out";
    }
}

TEST(PowerUpBar, GameOverPutsAnArmedPowerUpAwayAndHidesTheBar) {
    PowerUpGame game(3, {2, 2, 2});
    ASSERT_TRUE(game.Bar().IsShown());
    game.Button(PowerUpTypes::Type3).OnPowerUpButtonClicked();
    ASSERT_TRUE(game.Slots().IsAnyPowerUpActive());
    game.run.Board().OnGameOver.Invoke();
    EXPECT_FALSE(game.Slots().IsAnyPowerUpActive());
    EXPECT_FALSE(game.Bar().IsShown());
    EXPECT_FALSE(game.Slots().GetPowerUpSystemStatus());
    EXPECT_EQ(game.Stock(PowerUpTypes::Type3), 2);
}

TEST(PowerUpBar, TheHammersTutorialTakesOnlyItsOwnButtonAndOneFreeSmash) {
    PowerUpGame game(3, {2, 2, 2}, false);
    const CalvixGameplayTutorialController& tutorial = *game.scene->GetTutorial();
    game.scene->ShowPowerUpTutorial(PowerUpTypes::Type1); // a reward has just unlocked the hammer
    ASSERT_TRUE(tutorial.IsTutorialActive());

    // While the hand points at the hammer, no other button and no pause takes a tap.
    game.Button(PowerUpTypes::Type2).OnPowerUpButtonClicked();
    game.run.runtime.FindObjectOfType<GameplayHud>()->OnPauseButtonClicked();
    EXPECT_FALSE(game.Slots().IsAnyPowerUpActive());
    EXPECT_FALSE(game.scene->IsGamePaused());

    game.Button(PowerUpTypes::Type1).OnPowerUpButtonClicked();
    ASSERT_TRUE(tutorial.PowerUpTutorialIsRunning());
    ASSERT_TRUE(game.Slots().IsAnyPowerUpActive());
    EXPECT_TRUE(game.run.Registry().UserController->GetIsHammerTutorialCompleted());
    game.Button(PowerUpTypes::Type1).OnPowerUpButtonClicked(); // the tutorial's hammer cannot be put away
    EXPECT_TRUE(game.Slots().IsAnyPowerUpActive());

    // The hand taps the block between two of the board's best: smashing it brings them together.
    ASSERT_EQ(tutorial.TutorialBlockItems().size(), 1u);
    game.TapBlock(tutorial.TutorialBlockItems().front());
    ASSERT_TRUE(game.run.RunUntil([&] { return !game.Slots().IsAnyPowerUpActive() && game.run.Ready(); }));
    EXPECT_FALSE(tutorial.PowerUpTutorialIsRunning());
    EXPECT_EQ(game.Stock(PowerUpTypes::Type1), 2) << "the tutorial's smash is free";
    game.Button(PowerUpTypes::Type2).OnPowerUpButtonClicked();
    EXPECT_TRUE(game.Slots().IsAnyPowerUpActive()) << "the other buttons take taps again";
}

// A checkpoint paid at game over unlocks a power-up while the revive offer comes up and the bar goes, and
// the offer can come over a hand that already points at a button: the hand only ever points at a button
// the player can see and tap, and comes back with it after the revive.
TEST(PowerUpBar, APowerUpsTutorialPointsOnlyAtAButtonInViewAndComesBackWithIt) {
    PowerUpGame game(3, {2, 2, 2}, false);
    const CalvixGameplayTutorialController& tutorial = *game.scene->GetTutorial();
    const CalvixBlackoutPowerUpController& blackout =
        *game.run.runtime.FindObjectOfType<CalvixBlackoutPowerUpController>();
    S::UserController& user = *game.run.Registry().UserController;
    const auto pointsAtTheHammer = [&] {
        return tutorial.IsHandOnPowerUp() && tutorial.CurrentTutorialPowerUp() == PowerUpTypes::Type1;
    };
    const auto toTheReviveOffer = [&] {
        game.run.Board().OnGameOver.Invoke();
        ASSERT_TRUE(game.run.RunUntil([&] { return game.run.Revive() != nullptr; }));
        game.run.Frames(20); // the scale-in
    };
    const auto revive = [&] {
        RevivePopup& offer = *game.run.Revive();
        game.run.Registry().CurrencyDataController->EarnGoldFromGameplay(
            std::max(0, offer.GetReviveGoldPriceByTier() - user.GetGold()));
        offer.OnReviveButtonClicked();
        ASSERT_TRUE(game.run.RunUntil([&] { return !game.scene->IsGameFinished() && game.run.Ready(); }));
    };

    // Unlocked while the offer is up: the hand waits, through the offer, for the game to go on.
    ASSERT_NO_FATAL_FAILURE(toTheReviveOffer());
    game.scene->ShowPowerUpTutorial(PowerUpTypes::Type1);
    game.run.Frames(60);
    EXPECT_FALSE(tutorial.IsTutorialActive()) << "a hand over the revive offer, at the hidden bar";
    EXPECT_FALSE(blackout.IsButtonLifted(PowerUpTypes::Type1));
    ASSERT_NO_FATAL_FAILURE(revive());
    ASSERT_TRUE(game.run.RunUntil(pointsAtTheHammer)) << "the tutorial comes once the game goes on";
    EXPECT_TRUE(game.Bar().IsShown());
    EXPECT_TRUE(game.Button(PowerUpTypes::Type1).GetGameObject().ActiveInHierarchy());
    game.run.Screenshot("power-up-tutorial-after-a-revive.png");

    // The offer comes over the hand: the hand and the blackout go with the bar, and nothing is stored as
    // seen; after the next revive the hand is back, and its tap starts the tutorial as usual.
    ASSERT_NO_FATAL_FAILURE(toTheReviveOffer());
    EXPECT_FALSE(tutorial.IsTutorialActive());
    EXPECT_FALSE(blackout.IsButtonLifted(PowerUpTypes::Type1));
    EXPECT_FALSE(user.GetIsHammerTutorialCompleted());
    game.run.Screenshot("power-up-tutorial-gone-under-the-revive-offer.png");
    ASSERT_NO_FATAL_FAILURE(revive());
    ASSERT_TRUE(game.run.RunUntil(pointsAtTheHammer));
    game.Button(PowerUpTypes::Type1).OnPowerUpButtonClicked();
    EXPECT_TRUE(tutorial.PowerUpTutorialIsRunning());
    EXPECT_TRUE(user.GetIsHammerTutorialCompleted());
}
