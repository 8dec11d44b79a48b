#pragma once

// The roads a player takes from the menu back to the menu, by touch: a gold pack bought on the shop page,
// the day's challenge played, a game revived with gold bought in the shop the revive offer opens. Each
// starts with the menu taking input and ends there again; what the road leaves in the records is for its
// caller to check.

#include <gtest/gtest.h>

#include <string>

#include "Roads.h"
#include "framework/session/SessionDataController.h"
#include "live/DailyChallengeController.h"
#include "live/DailyChallengeViews.h"
#include "menu/ShopMenuPage.h"
#include "services/PurchaseConfirmSheet.h"
#include "services/ShopPages.h"

namespace e2e {

// The bottom bar's button of a menu page.
inline engine::Button& BottomBarButton(GameDriver& game, S::MenuPages page) {
    return *game.runtime.FindObjectOfType<S::MenuUI>()->_bottomBarItems[S::PageIndex(page)]->_button;
}

// The store sheet's Buy, once the sheet is up; waits until the purchase has settled.
inline void ConfirmOnTheStoreSheet(GameDriver& game, const std::string& road) {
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

// The first gold pack the shop shows that a tap reaches, the list pushed up until one does; bought on
// the store sheet, and its gold flown into the bar.
inline void BuyAGoldPack(GameDriver& game, S::ShopContentUI& content, const std::string& road) {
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
    ASSERT_NE(pack, nullptr) << "no gold pack can be reached in the shop";
    game.Tap(*pack);
    ASSERT_NO_FATAL_FAILURE(ConfirmOnTheStoreSheet(game, road));
    ASSERT_TRUE(game.RunUntil([&] { return !content.IsPreloaderShown(); }));
    game.Run(2.0); // the gold flies into the bar
}

// The menu's shop page from the bottom bar, a gold pack bought there, and the main page again.
inline void BuyGoldOnTheShopPage(GameDriver& game, Player& player) {
    ASSERT_TRUE(player.MenuTakesInput());
    game.Tap(BottomBarButton(game, S::MenuPages::ShopMenu));
    game.Run(1.0);
    S::ShopMenuPage* page = game.runtime.FindObjectOfType<S::ShopMenuPage>();
    ASSERT_NE(page, nullptr);
    game.Screenshot("e2e/" + player.road + "/shop-page");
    ASSERT_NO_FATAL_FAILURE(BuyAGoldPack(game, *page->_content, player.road));
    game.Screenshot("e2e/" + player.road + "/after-the-purchase");
    game.Tap(BottomBarButton(game, S::MenuPages::MainMenu));
    ASSERT_TRUE(player.ReachMenu());
}

// The day's challenge from the daily page's Play, played to its end; the result page's Next leads back
// to the daily page. `today` is the day of the month played.
inline void PlayTheDaysChallenge(GameDriver& game, Player& player, int& today) {
    ASSERT_TRUE(player.MenuTakesInput());
    today = player.Registry().DailyChallengeController->GetTodayDayOfMonth();
    game.Tap(BottomBarButton(game, S::MenuPages::DailyChallengeMenu));
    S::DailyChallengeMenuPage* page = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        page = game.runtime.FindObjectOfType<S::DailyChallengeMenuPage>();
        const S::MenuUI* pager = game.runtime.FindObjectOfType<S::MenuUI>();
        return page != nullptr && pager->IsButtonClickable() &&
               pager->CurrentMenuPage() == S::MenuPages::DailyChallengeMenu;
    }));
    game.Run(1.0);
    game.Screenshot("e2e/" + player.road + "/daily-page");
    ASSERT_EQ(page->State(), S::DailyChallengePageState::Play);
    game.Tap(*page->_playButton);
    ASSERT_TRUE(game.RunUntil([&] { return player.BoardReady(); }));
    ASSERT_EQ(player.Scene()->GetGameMode(), S::SessionDataController::GameModes::DailyChallenge);
    game.Screenshot("e2e/" + player.road + "/daily-game");

    for (int chains = 0; chains < 200 && !player.Scene()->IsGameFinished(); ++chains)
        ASSERT_TRUE(player.PlayOneChain());
    DailyChallengeGameResultPage* result = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        result = game.runtime.FindObjectOfType<DailyChallengeGameResultPage>();
        return result != nullptr && !result->IsSequenceRunning();
    }));
    game.Screenshot("e2e/" + player.road + "/daily-result-page");
    game.Tap(*result->_nextButton);
    ASSERT_TRUE(player.ReachMenu());
}

// A standard game from Play (the first-play tutorial first when it is due) to game over with too
// little gold for the revive: the revive button opens
// the shop, a gold pack is bought, the shop's close brings the offer back, and its revive pays with the
// gold bought. Then play on to the next offer, declined, the result page and the menu.
struct ShopRevive {
    int bought = 0; // gold the pack brought
    int price = 0;  // gold the revive took
};
inline void PlayReviveWithGoldBoughtInTheShop(GameDriver& game, Player& player, ShopRevive& paid) {
    const std::string& road = player.road;
    ASSERT_TRUE(player.MenuTakesInput());
    game.TapButton("Play");
    ASSERT_TRUE(game.RunUntil([&] { return player.TouchesReachTheBoard(); }));
    if (player.Scene()->GetTutorial() != nullptr && player.Scene()->GetTutorial()->IsTutorialActive()) {
        ASSERT_TRUE(player.PlayTutorial());
    }
    ASSERT_TRUE(player.PlayToTheReviveOffer());
    RevivePopup* offer = player.Revive();
    const int price = paid.price = offer->GetReviveGoldPriceByTier();
    ASSERT_LT(player.User().GetGold(), price) << "the road needs a player short of gold at game over";
    game.Screenshot("e2e/" + road + "/revive-offer");

    game.Tap(*offer->_reviveButton.button);
    S::ShopPage* shop = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        shop = player.Page<S::ShopPage>();
        return Player::Settled(shop);
    })) << "the revive short of gold opens the shop";
    game.Run(0.5);
    game.Screenshot("e2e/" + road + "/shop-from-the-revive");
    const int before = player.User().GetGold();
    ASSERT_NO_FATAL_FAILURE(BuyAGoldPack(game, *shop->_content, road));
    paid.bought = player.User().GetGold() - before;
    ASSERT_GE(player.User().GetGold(), price) << "a pack pays for the revive";
    engine::Button* close = GameDriver::FindIconButton(*shop, engine::IconShape::Cross);
    ASSERT_NE(close, nullptr);
    game.Tap(*close);
    ASSERT_TRUE(game.RunUntil([&] { return player.Revive() != nullptr; })) << "the offer comes back";
    game.Screenshot("e2e/" + road + "/revive-offer-again");

    game.Tap(*player.Revive()->_reviveButton.button);
    ASSERT_TRUE(game.RunUntil([&] {
        player.AnswerGamePopups();
        return player.BoardReady() && !player.Scene()->IsGameFinished();
    })) << "the game goes on after the revive";
    game.Screenshot("e2e/" + road + "/revived");

    ASSERT_TRUE(player.PlayToTheReviveOffer());
    ASSERT_TRUE(player.DeclineTheRevive());
    game.Tap(*player.ResultPage()->_nextButton);
    ASSERT_TRUE(player.ReachMenu());
}

} // namespace e2e
