// Roads of a returning player: each starts on a data folder that a first whole
// game left behind, with the game quit in between, and plays by touch from the
// menu.

#include <gtest/gtest.h>

#include "Roads.h"
#include "framework/session/SessionDataController.h"
#include "live/DailyChallengeController.h"
#include "live/DailyChallengeViews.h"
#include "menu/ShopMenuPage.h"
#include "services/PurchaseConfirmSheet.h"
#include "services/ShopPages.h"

namespace {

using namespace e2e;

// A data folder after a new player's first whole game (the tutorial, game over,
// the offer declined, the result page), the game quit.
void PlayTheFirstGame(const std::filesystem::path& data, const std::filesystem::path& config) {
    GameDriver game({data, config});
    Player player(game, "first-game-of-" + data.parent_path().filename().string());
    ASSERT_TRUE(player.ReachMenu());
    ASSERT_TRUE(player.PlayAGameAndGoHome());
}

// The bottom bar's button of a menu page.
engine::Button& BottomBarButton(GameDriver& game, S::MenuPages page) {
    return *game.runtime.FindObjectOfType<S::MenuUI>()->_bottomBarItems[S::PageIndex(page)]->_button;
}

// The store sheet's Buy, once the sheet is up; waits until the purchase has
// settled.
void ConfirmOnTheStoreSheet(GameDriver& game, const std::string& road) {
    S::PurchaseConfirmSheet* sheet = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        sheet = game.runtime.FindObjectOfType<S::PurchaseConfirmSheet>();
        return sheet != nullptr && sheet->IsShown();
    }));
    game.Run(0.3);
    game.Screenshot("e2e/" + road + "/store-sheet");
    game.TapButton("Buy");
    ASSERT_TRUE(game.RunUntil([&] { return !sheet->IsShown(); }));
}

// Gold bought on the menu's shop page pays for a revive in the next game.
TEST(ReturningPlayer, BuysGoldInTheShopAndRevivesAGameWithIt) {
    const std::filesystem::path data = DataFolder("shop-and-revive");
    const std::filesystem::path config = OnlineConfig(data);
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstGame(data, config));
    const StoredRecords before = ReadStoredRecords(data);
    ASSERT_TRUE(before.userRead);
    int bought = 0;
    {
        GameDriver game({data, config});
        Player player(game, "shop-and-revive");
        ASSERT_TRUE(player.ReachMenu());
        EXPECT_EQ(player.User().GetGold(), before.user.GoldAmount);
        game.Tap(BottomBarButton(game, S::MenuPages::ShopMenu));
        game.Run(1.0);
        S::ShopMenuPage* page = game.runtime.FindObjectOfType<S::ShopMenuPage>();
        ASSERT_NE(page, nullptr);
        game.Screenshot("e2e/shop-and-revive/shop-page");

        // The first gold pack on screen; the list is pushed up until one shows.
        S::ShopContentUI& content = *page->_content;
        engine::Button* pack = nullptr;
        for (int swipe = 0; swipe < 4 && pack == nullptr; ++swipe) {
            for (int i = static_cast<int>(S::ShopItems::GoldPack1);
                 i <= static_cast<int>(S::ShopItems::GoldPack6); ++i) {
                engine::Button* button = content._itemButtons[i].Get();
                const engine::Graphic* hit = game.stage.Events().Raycast(GameDriver::CentreOf(*button));
                if (content.IsItemShown(static_cast<S::ShopItems>(i)) && hit != nullptr &&
                    hit->GetGameObject().GetComponentInParent<engine::Button>() == button) {
                    pack = button;
                    break;
                }
            }
            if (pack == nullptr) {
                game.Swipe({270, 300}, {270, 700}, 0.4);
                game.Run(1.0);
            }
        }
        ASSERT_NE(pack, nullptr) << "no gold pack can be reached on the shop page";
        game.Tap(*pack);
        ASSERT_NO_FATAL_FAILURE(ConfirmOnTheStoreSheet(game, "shop-and-revive"));
        ASSERT_TRUE(game.RunUntil([&] { return !content.IsPreloaderShown(); }));
        game.Run(2.0); // the gold flies into the bar
        bought = player.User().GetGold() - before.user.GoldAmount;
        ASSERT_GE(player.User().GetGold(), 900) << "a pack pays for a revive";
        game.Screenshot("e2e/shop-and-revive/after-the-purchase");

        // Home, Play, and the bought gold revives the game.
        game.Tap(BottomBarButton(game, S::MenuPages::MainMenu));
        ASSERT_TRUE(player.ReachMenu());
        game.Screenshot("e2e/shop-and-revive/menu-before-the-game");
        game.TapButton("Play");
        const bool ready = game.RunUntil([&] {
            player.AnswerGamePopups();
            return player.BoardReady() && player.CurrentPopup() == nullptr;
        });
        game.Screenshot("e2e/shop-and-revive/game");
        ASSERT_TRUE(ready);
        ASSERT_TRUE(player.PlayToTheReviveOffer());
        game.Screenshot("e2e/shop-and-revive/revive-offer");
        const int gold = player.User().GetGold();
        game.Tap(*player.Revive()->_reviveButton.button);
        ASSERT_TRUE(game.RunUntil([&] {
            player.AnswerGamePopups();
            return player.BoardReady() && !player.Scene()->IsGameFinished();
        }));
        EXPECT_EQ(player.User().GetGold(), gold - 900);
        ASSERT_TRUE(player.SavedGame());
        EXPECT_TRUE(player.SavedGame()->IsReviveUsed);
        game.Screenshot("e2e/shop-and-revive/revived");

        ASSERT_TRUE(player.PlayToTheReviveOffer());
        ASSERT_TRUE(player.DeclineTheRevive());
        game.Tap(*player.ResultPage()->_nextButton);
        ASSERT_TRUE(player.ReachMenu());
        game.SaveTranscript("e2e/shop-and-revive/input-script.txt");
    }
    const StoredRecords after = ReadStoredRecords(data);
    ASSERT_TRUE(after.userRead);
    EXPECT_EQ(after.user.GrantedPurchaseTransactionIds.size(),
              before.user.GrantedPurchaseTransactionIds.size() + 1)
        << "the pack, granted once";
    EXPECT_EQ(after.user.MinigameTotalPlayCount, before.user.MinigameTotalPlayCount + 1);
    EXPECT_FALSE(after.gameSaved);
    bool revivePaid = false;
    for (const S::GoldTransactionServerSyncItem& item : after.user.GoldTransactionServerSyncItems)
        revivePaid |= item.GoldTransactionType == S::CoinTransactionTypes::Consume && item.GoldAmount == 900;
    EXPECT_TRUE(revivePaid) << "the revive's spend waits in the sync queue";
    EXPECT_GT(bought, 0);
}

// The daily challenge switched on by the remote values a player can set on the
// desktop; its unlock score below the first game's, the score multiplier high
// enough that a few chains reach the day's target.
TEST(ReturningPlayer, WinsTheDaysChallengeFromTheDailyPage) {
    const std::filesystem::path data = DataFolder("daily");
    std::ofstream(data / "remote_config.json")
        << R"({"daily_challenge_v2_ab": 1, "daily_challenge_unlock_score": 50, "score_multiplier": 60})";
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstGame(data, {}));
    int today = 0;
    {
        GameDriver game({data});
        Player player(game, "daily");
        ASSERT_TRUE(player.ReachMenu());
        S::DailyChallengeController& daily = *player.Registry().DailyChallengeController;
        today = daily.GetTodayDayOfMonth();
        game.Tap(BottomBarButton(game, S::MenuPages::DailyChallengeMenu));
        S::DailyChallengeMenuPage* page = nullptr;
        ASSERT_TRUE(game.RunUntil([&] {
            page = game.runtime.FindObjectOfType<S::DailyChallengeMenuPage>();
            return page != nullptr && game.runtime.FindObjectOfType<S::MenuUI>()->IsButtonClickable() &&
                   game.runtime.FindObjectOfType<S::MenuUI>()->CurrentMenuPage() ==
                       S::MenuPages::DailyChallengeMenu;
        }));
        game.Run(1.0);
        game.Screenshot("e2e/daily/daily-page");
        ASSERT_EQ(page->State(), S::DailyChallengePageState::Play);
        game.Tap(*page->_playButton);
        ASSERT_TRUE(game.RunUntil([&] { return player.BoardReady(); }));
        EXPECT_EQ(player.Scene()->GetGameMode(), S::SessionDataController::GameModes::DailyChallenge);
        game.Screenshot("e2e/daily/daily-game");

        for (int chains = 0; chains < 200 && !player.Scene()->IsGameFinished(); ++chains)
            ASSERT_TRUE(player.PlayOneChain());
        EXPECT_EQ(daily.GetCurrentDailyChallengeDayStatus(today), S::DailyChallengeDayStatusTypes::Completed);
        DailyChallengeGameResultPage* result = nullptr;
        ASSERT_TRUE(game.RunUntil([&] {
            result = game.runtime.FindObjectOfType<DailyChallengeGameResultPage>();
            return result != nullptr && !result->IsSequenceRunning();
        }));
        game.Screenshot("e2e/daily/result-page");
        game.Tap(*result->_nextButton);
        ASSERT_TRUE(player.ReachMenu());
        EXPECT_TRUE(game.RunUntil(
            [&] {
                return game.runtime.FindObjectOfType<S::MenuUI>()->CurrentMenuPage() ==
                       S::MenuPages::DailyChallengeMenu;
            },
            5.0))
            << "the win leads back to the daily page";
        game.Run(1.0);
        game.Screenshot("e2e/daily/daily-page-after-the-win");
        game.SaveTranscript("e2e/daily/input-script.txt");
    }
    const StoredRecords stored = ReadStoredRecords(data);
    ASSERT_TRUE(stored.userRead);
    const auto& days = stored.user.CurrentDailyChallengeData.DayStatusArray;
    ASSERT_GE(static_cast<int>(days.size()), today);
    EXPECT_EQ(days[today - 1], S::DailyChallengeDayStatusTypes::Completed);
    EXPECT_FALSE(stored.gameSaved) << "the standard game's save is untouched by a daily game: none was left";
}

} // namespace
