#include "GameRun.h"

#include "board/CalvixGameplayTutorialView.h"
#include "board/CalvixGameplayUtilController.h"
#include "board/NumberUtils.h"
#include "framework/config/ConfigController.h"
#include "gameplay/CalvixGameplayMergeScoreBarUI.h"
#include "gameplay/GameplayPowerUpUI.h"
#include "gameplay/GameplayWeeklyChallengeObjectiveUI.h"

using namespace gameplaytest;

TEST(GameplayScene, AGameIsPlayedFromTheFirstBoardToGameOverAndWritesItsRecords) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    run.SkipPowerUpTutorials();
    run.onRewardPopup = [&](RewardPopup& popup) {
        if (run.rewardPopupsAnswered == 0) {
            EXPECT_EQ(popup.EarnedGoldAmount(), 5);
            run.Screenshot("gameplay-5-checkpoint-reward.png");
        }
    };
    run.Screenshot("gameplay-1-start.png");
    EXPECT_FALSE(scene.IsProgressLevel());

    EXPECT_TRUE(run.GoldBarShown());
    int chains = 0;
    bool sawSave = false;
    bool barAfterReward = false;
    while (!scene.IsGameFinished() && chains < 2000) {
        ASSERT_TRUE(run.PlayOneChain()) << "no chain on a board that is not over";
        ++chains;
        if (run.rewardPopupsAnswered > 0 && !barAfterReward && !scene.IsGameFinished() &&
            run.Registry().PopupController->GetCurrentActivePopup() == nullptr) {
            barAfterReward = true;
            EXPECT_TRUE(run.GoldBarShown()) << "the gold bar is back once the checkpoint reward has flown in";
        }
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
    // Each merge played the next of the three merge sounds.
    EXPECT_EQ(scene.GetCurrentMergeAudioClipPlayIndex(), chains % 3);
    EXPECT_GT(scene.GetAllTimeScore(), 0);
    EXPECT_FALSE(run.Saved()); // deleted before the revive offer
    // The checkpoints passed were paid on the way: 500 points pay 5 gold, 1000 another 5.
    ASSERT_GE(run.rewardPopupsAnswered, 2);
    EXPECT_GE(scene.GetScoreRewardProgressTier(), 3);
    EXPECT_GE(run.Registry().UserController->GetGold(), 10);
    ASSERT_TRUE(run.RunUntil([&] { return run.Revive() != nullptr; }));
    run.DeclineRevive();
    // The game is over: no saved game is left, the record holds the best score and one game played.
    EXPECT_FALSE(run.Saved());
    S::UserController& user = *run.Registry().UserController;
    EXPECT_EQ(user.GetAllTimeMinigameLeaderboardHighScore(), scene.GetAllTimeScore());
    EXPECT_EQ(user.GetMinigameTotalPlayCount(), 1);
    const std::string events = run.AnalyticsEvents();
    for (const char* event : {"\"level_start\"", "\"level_end\"", "\"total_play_1\""})
        EXPECT_NE(events.find(event), std::string::npos) << event << " in " << events;
    ASSERT_TRUE(run.RunUntil([&] { return run.ResultPage() != nullptr; }));
    // The dark that came up behind the revive offer stays behind the result page.
    EXPECT_FLOAT_EQ(run.runtime.FindObjectOfType<GameplayHud>()->DarkAlpha(),
                    GameplayHud::ShowDarkTweenAlpha);
    EXPECT_EQ(run.ResultPage()->ShownNumber(), scene.GetAllTimeScore()); // the first game is the best
    EXPECT_TRUE(run.ResultPage()->IsBestScoreLayout());
    run.Screenshot("gameplay-3-game-over.png");
    run.ResultPage()->OnNextButtonClicked();
    EXPECT_TRUE(run.RunUntilScene("MenuScene"));
}

// At game over the player revives with gold: the board makes room and play goes on from the same score;
// at the next game over the offer costs more, the player gives up, and the game ends on its result page.
// A merge's points count up on the display from the score before it, and the best with them while the
// game beats it.
TEST(GameplayScene, TheScoreAndTheBeatenBestCountUpAtEachMerge) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    const GameplayHud& hud = *run.runtime.FindObjectOfType<GameplayHud>();
    ASSERT_TRUE(run.PlayOneChain());
    ASSERT_TRUE(run.RunUntil([&] { return !hud.IsScoreCountingUp() && run.Ready(); }));
    const int before = scene.GetAllTimeScore();
    std::vector<int> shown, best;
    run.afterFrame = [&] {
        if (shown.empty() || shown.back() != hud.ShownScore())
            shown.push_back(hud.ShownScore());
        if (best.empty() || best.back() != hud.ShownHighScore())
            best.push_back(hud.ShownHighScore());
    };
    ASSERT_TRUE(run.PlayOneChain());
    ASSERT_TRUE(run.RunUntil([&] { return !hud.IsScoreCountingUp(); }));
    run.afterFrame = nullptr;
    const int after = scene.GetAllTimeScore();
    ASSERT_GT(after - before, 2);
    EXPECT_EQ(shown.front(), before);
    EXPECT_EQ(shown.back(), after);
    EXPECT_GT(shown.size(), 2u) << "numbers between " << before << " and " << after;
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(best, shown) << "a first game beats the best of 0 all the way";
}

TEST(GameplayScene, AGameRevivedWithGoldPlaysOnAndEndsWhenTheNextOfferIsDeclined) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    run.SkipPowerUpTutorials();
    S::UserController& user = *run.Registry().UserController;

    run.PlayToTheReviveOffer(60);
    // Exactly the price, whatever the checkpoints paid on the way.
    ASSERT_LE(user.GetGold(), 900);
    run.Registry().CurrencyDataController->EarnGoldFromGameplay(900 - user.GetGold());
    ASSERT_EQ(user.GetGold(), 900);
    run.Screenshot("gameplay-4-revive-offer.png");
    const int scoreAtGameOver = scene.GetAllTimeScore();
    EXPECT_EQ(run.Revive()->_revivePriceText->Text(), "900");
    EXPECT_FLOAT_EQ(run.runtime.FindObjectOfType<GameplayHud>()->DarkAlpha(), GameplayHud::ShowDarkTweenAlpha)
        << "the offer opens over the dark";
    run.Revive()->OnReviveButtonClicked();
    ASSERT_TRUE(run.RunUntil([&] { return run.Ready(); }));
    EXPECT_FALSE(scene.IsGameFinished());
    EXPECT_EQ(run.runtime.FindObjectOfType<GameplayHud>()->DarkAlpha(), 0.0f);
    EXPECT_TRUE(run.GoldBarShown()) << "the revive paid with the bar's gold gives the bar back to the game";
    EXPECT_EQ(user.GetGold(), 0);
    EXPECT_EQ(scene.GetAllTimeScore(), scoreAtGameOver);
    ASSERT_TRUE(run.Saved()); // the revived game is saved again
    EXPECT_EQ(run.Saved()->ReviveTier, 2);
    EXPECT_TRUE(run.Saved()->IsReviveUsed);
    EXPECT_EQ(user.GetMinigameTotalPlayCount(), 0);

    run.PlayToTheReviveOffer(60);
    EXPECT_EQ(run.Revive()->_revivePriceText->Text(), "1800");
    run.DeclineRevive();
    ASSERT_TRUE(run.RunUntil([&] { return run.ResultPage() != nullptr; }));
    EXPECT_EQ(user.GetMinigameTotalPlayCount(), 1);
    EXPECT_FALSE(run.Saved());
    run.ResultPage()->OnNextButtonClicked();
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
        // No objective block was collected: the counter stays hidden.
        EXPECT_FALSE(run.runtime.FindObjectOfType<GameplayWeeklyChallengeObjectiveUI>()->IsShown());
    } // the player quits mid-game, which saves the game as it stands
    {
        // Say the game had collected seven.
        auto store = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        ASSERT_TRUE(store);
        const std::string counter = "\"WeeklyChallengeObjectiveCollectAmount\":";
        std::string text = store.Value()->Secure().GetString("minigame-progress-calvix");
        const std::size_t at = text.find(counter + "0,");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, counter.size() + 1, counter + "7");
        store.Value()->Secure().SetString("minigame-progress-calvix", text);
        ASSERT_TRUE(store.Value()->Save());
    }

    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    EXPECT_TRUE(scene.IsProgressLevel());
    EXPECT_EQ(scene.GetAllTimeScore(), saved.AllTimeScore);
    EXPECT_EQ(run.runtime.FindObjectOfType<GameplayHud>()->ShownScore(), saved.AllTimeScore);
    EXPECT_EQ(run.Board().GetMaxReachTier(), saved.MaxReachTier);
    const auto& objectives = *run.runtime.FindObjectOfType<GameplayWeeklyChallengeObjectiveUI>();
    EXPECT_TRUE(objectives.IsShown());
    EXPECT_EQ(objectives.CollectAmountText(), "7");
    EXPECT_EQ(scene.GetWeeklyChallengeObjectiveCollectAmount(), 7);
    for (const CalvixGameplayProgressBlockItem& item : saved.BlockItemList) {
        const CalvixBlockState* block =
            run.Board().Block(run.Board().GetBlockItemFromInstantiatedBoardBlockItemArray(item.GridPoint));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->BlockTier, item.BlockTier)
            << "cell " << item.GridPoint.X << ", " << item.GridPoint.Y;
    }
}

// Every cell's tier, by column and row.
std::map<std::pair<int, int>, int> BoardTiers(GameRun& run) {
    std::map<std::pair<int, int>, int> tiers;
    for (CalvixBlockHandle block : *run.Scene()->GetBoard()->Generator().GetInstantiatedBlockList()) {
        if (const CalvixBlockState* state = run.Board().Block(block))
            tiers[{state->BlockGridPoint.X, state->BlockGridPoint.Y}] = state->BlockTier;
    }
    return tiers;
}

// Closing the window quits the game, and a window that loses focus may be closed or killed next: both
// keep the game under way at whatever score it stands, between checkpoints too.
TEST(GameplayScene, AQuitOrALostFocusMidGameKeepsTheBoardAndTheScore) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "focus lost");
        testing_support::TempFolder folder;
        int score = 0;
        std::map<std::pair<int, int>, int> tiers;
        {
            GameRun run(folder.Path());
            CalvixGameplaySceneController& scene = run.OpenGame();
            ASSERT_TRUE(run.PlayOneChain());
            ASSERT_FALSE(run.Saved()) << "a checkpoint saved the game";
            score = scene.GetAllTimeScore();
            tiers = BoardTiers(run);
            ASSERT_EQ(tiers.size(), 35u);
            if (!quit) {
                run.runtime.SetApplicationFocused(false);
                run.Frames(1);
                // Written by the end of that frame: a kill now would find it.
                auto disk = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
                ASSERT_TRUE(disk);
                const std::string saved = disk.Value()->Secure().GetString("minigame-progress-calvix");
                EXPECT_NE(saved.find("\"AllTimeScore\":" + std::to_string(score) + ","), std::string::npos)
                    << saved;
                run.runtime.SetApplicationFocused(true);
                run.Frames(1);
            }
        }
        GameRun run(folder.Path());
        CalvixGameplaySceneController& scene = run.OpenGame();
        EXPECT_TRUE(scene.IsProgressLevel());
        EXPECT_EQ(scene.GetAllTimeScore(), score);
        EXPECT_EQ(BoardTiers(run), tiers);
    }
}

TEST(GameplayScene, ASavedGameThatIsNotAWholeBoardIsKeptAsideAndANewGameStarts) {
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
    const std::string aside = run.services->Store().Secure().GetString("minigame-progress-calvix.damaged-1");
    EXPECT_NE(aside.find("\"AllTimeScore\":500"), std::string::npos) << aside;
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

    static_cast<SettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup())
        ->OnCloseButtonClicked();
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

TEST(GameplayScene, AFullScreenAdvertisementThatClosesRestartsTheFourMinutesBeforeTheNextAdBreak) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    scene.SetAdvertisementState([] {
        return CalvixGameplaySceneController::AdvertisementState{false, true, true, false};
    });
    run.Registry().UserController->SetIsFirstInterstitialShown(true);
    S::AdvertisementController& ads = *run.Registry().AdvertisementController;
    auto playSeconds = [&](int seconds) {
        for (int i = 0; i < seconds; ++i)
            run.runtime.Tick(1.0);
    };

    playSeconds(241);
    ASSERT_TRUE(scene.ShouldShowAdBreakInterstitial());
    for (auto close : {&S::AdvertisementController::TriggerOnInterstitialAdClosed,
                       &S::AdvertisementController::TriggerOnRewardedAdClosed}) {
        (ads.*close)(); // an interstitial or a rewarded video, shown by another flow, has closed
        EXPECT_FALSE(scene.ShouldShowAdBreakInterstitial());
        EXPECT_FALSE(scene.ShouldShowReturnGameplayInterstitial());
        playSeconds(239);
        EXPECT_FALSE(scene.ShouldShowAdBreakInterstitial());
        playSeconds(2);
        EXPECT_TRUE(scene.ShouldShowAdBreakInterstitial());
        EXPECT_TRUE(scene.ShouldShowReturnGameplayInterstitial());
    }
}

// Once the ad SDK is up and an ad break is due, the merge that ends the wait brings the placeholder
// interstitial up over the board, and the game goes on once the player has closed it.
TEST(GameplayScene, AnAdBreakBetweenMergesShowsThePlaceholderAndTheGameGoesOnOnceItIsClosed) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    S::AdvertisementController& ads = *run.Registry().AdvertisementController;
    ASSERT_TRUE(run.RunUntil([&] { return ads.IsInterstitialLoaded(); }, 90.0)); // a minute on the first run
    run.Registry().UserController->SetIsFirstInterstitialShown(true);
    EXPECT_FALSE(scene.ShouldShowAdBreakInterstitial()) << "not within four minutes of the start";
    for (int i = 0; i < 241; ++i)
        run.runtime.Tick(1.0);
    ASSERT_TRUE(scene.ShouldShowAdBreakInterstitial());

    run.Drag(run.PickChain());
    auto* placeholder = run.runtime.FindObjectOfType<S::AdPlaceholderView>();
    ASSERT_NE(placeholder, nullptr);
    ASSERT_TRUE(run.RunUntil([&] {
        run.AnswerBlockPopups(false);
        return placeholder->_fullScreen->ActiveSelf();
    }));
    run.Screenshot("gameplay-ad-break.png");
    EXPECT_TRUE(S::ControllerManager::Instance()->AdvertisementController->IsInterstitialShowing);
    placeholder->Close();
    run.Frames(2);
    EXPECT_FALSE(placeholder->_fullScreen->ActiveSelf());
    EXPECT_FALSE(ads.IsInterstitialShowing);
    ASSERT_TRUE(run.RunUntil([&] { return run.Ready(); }));
    EXPECT_FALSE(scene.ShouldShowAdBreakInterstitial()) << "the next one waits another four minutes";
    EXPECT_TRUE(run.PlayOneChain());
}

// While a chain is dragged, the number it would merge into stands in the score's place on that tier's
// colour; one block alone, a refused chain and a merge bring the score back.
TEST(GameplayScene, TheMergePreviewShowsWhatTheDraggedChainWouldBecome) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    CalvixGameplaySceneController& scene = run.OpenGame();
    auto& preview = *run.runtime.FindObjectOfType<CalvixGameplayMergeScoreBarUI>();
    GameplayHud& hud = *run.runtime.FindObjectOfType<GameplayHud>();
    scene.SetMergeBlockAudio(nullptr, {}); // and merges without sounds
    const auto [first, second] = run.Board().FindAllMatches().front();
    const int tier = run.Board().Block(first)->BlockTier;
    engine::Input& input = run.stage.GetInput();

    input.PointerDown(0, run.PixelOf(first));
    run.Frames(2);
    EXPECT_FALSE(preview.IsShown()) << "one block merges into nothing";
    EXPECT_TRUE(hud.IsScoreShown());
    input.PointerMove(0, run.PixelOf(second));
    run.Frames(2);
    ASSERT_TRUE(preview.IsShown());
    EXPECT_FALSE(hud.IsScoreShown());
    // Two equal blocks make the next tier.
    EXPECT_EQ(preview.ShownText(),
              NumberUtils::FormatNumberAlphabeticNotation(NumberUtils::ConvertTierToNumber(tier + 1)));
    EXPECT_EQ(engine::Color32::From(preview.BackingColor()),
              scene.GetBoard()->Util().GetAppropriateBlockColorFromTier(tier + 1));
    run.Screenshot("gameplay-merge-preview.png");
    input.PointerUp(0, run.PixelOf(second));
    run.Frames(2);
    EXPECT_FALSE(preview.IsShown());
    EXPECT_TRUE(hud.IsScoreShown());
    EXPECT_TRUE(run.RunUntil([&] { return scene.GetAllTimeScore() > 0 && run.Ready(); }));
}

// The pause button's settings lead home, keeping the game for later, or to a new game in its place.
TEST(GameplayScene, FromPauseHomeKeepsTheGameAndReplayStartsANewOne) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    run.OpenGame();
    ASSERT_TRUE(run.PlayOneChain());
    auto pauseAndPress = [&](void (SettingsPopup::*button)()) {
        run.runtime.FindObjectOfType<GameplayHud>()->OnPauseButtonClicked();
        auto* settings =
            dynamic_cast<SettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup());
        ASSERT_NE(settings, nullptr);
        run.Frames(20);
        (settings->*button)();
    };

    pauseAndPress(&SettingsPopup::OnReplayButtonClicked);
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.Scene() != nullptr && run.Scene()->GetAllTimeScore() == 0 && run.Ready(); }));
    EXPECT_FALSE(run.Scene()->IsProgressLevel());
    EXPECT_FALSE(run.Saved()) << "Replay deletes the game it leaves";

    ASSERT_TRUE(run.PlayOneChain());
    const int score = run.Scene()->GetAllTimeScore();
    pauseAndPress(&SettingsPopup::OnHomeButtonClicked);
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    ASSERT_TRUE(run.Saved()) << "Home keeps the game, saved when the settings opened";
    EXPECT_EQ(run.Saved()->AllTimeScore, score);
}

// Each settings popup calls back the one that opened it, also when a second was asked for before the first
// closed (the second waits in the popup queue).
TEST(GameplayScene, EachSettingsPopupCallsBackItsOwnOpener) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    run.OpenGame();
    auto& settings = *run.runtime.FindObjectOfType<SettingsGameplayController>();
    std::vector<int> closed;
    settings.ShowSettings(nullptr, nullptr, nullptr, [&] { closed.push_back(1); });
    settings.ShowSettings(nullptr, nullptr, nullptr, [&] { closed.push_back(2); });
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(run.RunUntil([&] { return settings.IsOpen(); }));
        run.Frames(20);
        static_cast<SettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup())
            ->OnCloseButtonClicked();
        ASSERT_TRUE(run.RunUntil([&] { return closed.size() == i + 1; }));
    }
    EXPECT_EQ(closed, (std::vector<int>{1, 2}));
}

// A phone's board has its own cells; a tablet's takes the largest cells that the band between the reward
// bar and the power-up bar has room for, whatever the tablet's shape: its top row meets the bar's foot and
// its bottom row stays over the power-up bar. Each board's picture is layout-checked.
TEST(GameplayScene, ATabletsBoardFillsTheBandBetweenTheRewardBarAndThePowerUpBar) {
    struct Case {
        int width, height;
        bool eightRows;
    };
    for (const Case& c : {Case{540, 960, false}, Case{768, 1024, false}, Case{768, 1024, true},
                          Case{720, 1080, false}, Case{800, 1000, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.eightRows ? ", 8 rows" : ""));
        testing_support::TempFolder folder;
        GameRun run(folder.Path(), c.width, c.height);
        ASSERT_TRUE(run.RunUntilScene("MenuScene"));
        run.Registry().ConfigController->SetIntConfig(CalvixSystemConfigKey, c.eightRows ? 1 : 0);
        CalvixGameplaySceneController& scene = run.OpenGame();
        CalvixGameplayBoard& board = *scene.GetBoard();
        ASSERT_EQ(board.Generator().GetRowCount(), c.eightRows ? 8 : 7);
        const float cell = board.Generator().GetItemScale().y;
        if (!scene.IsTablet()) {
            EXPECT_EQ(cell, 1.0f);
            continue;
        }
        float top = -1e9f, bottom = 1e9f;
        for (CalvixBlockHandle block : *board.Generator().GetInstantiatedBlockList()) {
            const Vector3 centre = run.Board().Block(block)->TargetPosition;
            top = std::max(top, board.GetCamera().WorldToScreenPoint(centre + Vector3{0, cell / 2, 0}).y);
            bottom =
                std::min(bottom, board.GetCamera().WorldToScreenPoint(centre - Vector3{0, cell / 2, 0}).y);
        }
        const RewardProgressBars& bars = scene.GetRewardProgressBars();
        const engine::GameObject* shown = nullptr;
        for (const BaseRewardProgressBarUI* each : {static_cast<const BaseRewardProgressBarUI*>(bars.score),
                                                    static_cast<const BaseRewardProgressBarUI*>(bars.stage)})
            if (each != nullptr && each->_root && each->_root->ActiveInHierarchy())
                shown = each->_root.Get();
        ASSERT_NE(shown, nullptr) << "a standard game shows a reward bar";
        const engine::Rect bar = shown->GetComponent<engine::RectTransform>()->WorldBounds();
        const engine::Rect powerUps = run.runtime.FindObjectOfType<GameplayPowerUpUI>()
                                          ->GetPowerUpUIItem(GameplayPowerUpUI::PowerUpTypes::Type1)
                                          ->GetComponent<engine::RectTransform>()
                                          ->WorldBounds();
        EXPECT_NEAR(top, bar.yMin(), 1.0f);
        EXPECT_GE(bottom, powerUps.yMax());
        run.Screenshot("gameplay-board-" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                       (c.eightRows ? "-eight-rows" : "") + ".png");
    }
}

// The first-play tutorial's messages stand lower than a game's reward bars: on a phone and on every
// tablet shape the tutorial's board stays under the first two steps' messages. (The third step's message
// stands lower still and grazes the top row's blocks by a few pixels, on the phone as well.)
TEST(GameplayScene, TheTutorialsBoardStaysUnderTheTutorialsMessagesOnEveryShape) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{600, 800}, std::pair{720, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        testing_support::TempFolder folder;
        GameRun run(folder.Path(), width, height);
        CalvixGameplaySceneController& scene = run.OpenGame(false);
        CalvixGameplayBoard& board = *scene.GetBoard();
        CalvixGameplayTutorialController& tutorial = *scene.GetTutorial();
        const auto* view = run.runtime.FindObjectOfType<CalvixGameplayTutorialView>();
        ASSERT_NE(view, nullptr);
        for (TutorialStates step : {TutorialStates::First, TutorialStates::Second}) {
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step));
            ASSERT_TRUE(
                run.RunUntil([&] { return tutorial.CurrentTutorialState() == step && run.TutorialReady(); }));
            run.Frames(30); // the message has come in
            ASSERT_TRUE(view->IsPanelShown());
            const float cell = board.Generator().GetItemScale().y;
            float top = -1e9f;
            for (CalvixBlockHandle block : *board.Generator().GetInstantiatedBlockList()) {
                const Vector3 centre = run.Board().Block(block)->TargetPosition;
                top = std::max(top, board.GetCamera().WorldToScreenPoint(centre + Vector3{0, cell / 2, 0}).y);
            }
            EXPECT_LE(top, view->_tutorialCanvasRectTransform->WorldBounds().yMin());
            run.Drag(tutorial.TutorialBlockItems());
            ASSERT_TRUE(run.RunUntil([&] { return tutorial.CurrentTutorialState() != step; }));
        }
    }
}
