// Roads of the shop and of a returning player, by touch from the menu: the returning road starts on a
// data folder that a first whole game left behind, with the game quit in between.

#include <gtest/gtest.h>

#include "PlayerRoads.h"

namespace {

using namespace e2e;

// A data folder after a new player's first whole game (the tutorial, game over, the offer declined, the
// result page), the game quit.
void PlayTheFirstGame(const std::filesystem::path& data, const std::filesystem::path& config) {
    GameDriver game({data, config});
    Player player(game, "first-game-of-" + data.parent_path().filename().string());
    ASSERT_TRUE(player.ReachMenu());
    ASSERT_TRUE(player.PlayAGameAndGoHome());
}

// A new player buys gold on the menu's shop page; the pack is granted once and the gold is there at the
// next start.
TEST(Shop, ANewPlayerBuysAGoldPackOnTheShopPage) {
    const std::filesystem::path data = DataFolder("shop");
    const std::filesystem::path config = OnlineConfig(data);
    int gold = 0;
    int bought = 0;
    {
        GameDriver game({data, config});
        Player player(game, "shop");
        ASSERT_TRUE(player.ReachMenu());
        const int before = player.User().GetGold();
        ASSERT_NO_FATAL_FAILURE(BuyGoldOnTheShopPage(game, player));
        gold = player.User().GetGold();
        bought = gold - before;
        game.SaveTranscript("e2e/shop/input-script.txt");
    }
    EXPECT_GT(bought, 0);
    const StoredRecords stored = ReadStoredRecords(data);
    ASSERT_TRUE(stored.userRead);
    EXPECT_EQ(stored.user.GrantedPurchaseTransactionIds.size(), 1u) << "the pack, granted once";
    EXPECT_EQ(stored.user.GoldAmount, gold);

    GameDriver again({data, config});
    Player player(again, "shop");
    ASSERT_TRUE(player.ReachMenu());
    EXPECT_EQ(player.User().GetGold(), gold);
}

// A new player's first game ends with too little gold for the revive, which goes through the shop: the
// gold bought there pays for it and the game goes on.
TEST(Shop, ARevivePaidWithGoldBoughtInTheShopTheOfferOpens) {
    const std::filesystem::path data = DataFolder("shop-and-revive");
    const std::filesystem::path config = OnlineConfig(data);
    ShopRevive paid;
    int gold = 0;
    {
        GameDriver game({data, config});
        Player player(game, "shop-and-revive");
        ASSERT_TRUE(player.ReachMenu());
        ASSERT_NO_FATAL_FAILURE(PlayReviveWithGoldBoughtInTheShop(game, player, paid));
        gold = player.User().GetGold();
        game.SaveTranscript("e2e/shop-and-revive/input-script.txt");
    }
    const StoredRecords stored = ReadStoredRecords(data);
    ASSERT_TRUE(stored.userRead);
    EXPECT_EQ(stored.user.GrantedPurchaseTransactionIds.size(), 1u) << "the pack, granted once";
    EXPECT_EQ(stored.user.MinigameTotalPlayCount, 1);
    EXPECT_EQ(stored.user.GoldAmount, gold);
    EXPECT_FALSE(stored.gameSaved);
    EXPECT_GT(paid.bought, 0);
    int spent = 0;
    for (const S::GoldTransactionServerSyncItem& item : stored.user.GoldTransactionServerSyncItems)
        if (item.GoldTransactionType == S::CoinTransactionTypes::Consume)
            spent += item.GoldAmount;
    EXPECT_EQ(spent, paid.price) << "the revive's spend, once, waits in the sync queue";
}

// The daily challenge switched on by the remote values a player can set on the desktop; its unlock score
// below the first game's, the score multiplier high enough that a few chains reach the day's target.
TEST(ReturningPlayer, WinsTheDaysChallengeFromTheDailyPage) {
    const std::filesystem::path data = DataFolder("daily");
    std::ofstream(data / "remote_config.json")
        << R"({"daily_challenge_v2_ab": 1, "daily_challenge_unlock_score": 50, "score_multiplier": 60})";
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstGame(data, {}));
    int today = 0;
    {
        GameDriver game({data});
        // Every frame of the road is also drawn afresh and compared with the one copied from the last.
        game.stage.SetCheckKeptFrames(true);
        Player player(game, "daily");
        ASSERT_TRUE(player.ReachMenu());
        ASSERT_NO_FATAL_FAILURE(PlayTheDaysChallenge(game, player, today));
        EXPECT_EQ(player.Registry().DailyChallengeController->GetCurrentDailyChallengeDayStatus(today),
                  S::DailyChallengeDayStatusTypes::Completed);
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
