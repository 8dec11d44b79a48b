// A new player's first game, by touch from start-up to the menu again: the first-play tutorial, the
// power-up tutorials of the checkpoints passed, play to game over, the revive offer declined, the result
// page and back to the menu. The next start of the same data folder finds everything the game committed.

#include <gtest/gtest.h>

#include "Roads.h"

namespace {

using namespace e2e;

TEST(FirstGame, ANewPlayerPlaysToGameOverAndComesBackToTheMenu) {
    const std::filesystem::path data = DataFolder("first-game");
    int score = 0;
    {
        GameDriver game({data});
        // Every frame of the road is also drawn afresh and compared with the one copied from the last.
        game.stage.SetCheckKeptFrames(true);
        Player player(game, "first-game");
        ASSERT_TRUE(player.ReachMenu());
        EXPECT_EQ(player.User().GetMinigameTotalPlayCount(), 0);
        game.Screenshot("e2e/first-game/menu");

        game.TapButton("Play");
        ASSERT_TRUE(player.PlayTutorial());
        EXPECT_TRUE(player.User().GetIsTutorialCompleted());
        game.Screenshot("e2e/first-game/board");

        ASSERT_TRUE(player.PlayToTheReviveOffer());
        game.Screenshot("e2e/first-game/revive-offer");
        EXPECT_EQ(player.refusedChains, 0) << "every legal chain the player drew was taken";
        ASSERT_TRUE(player.DeclineTheRevive());
        game.Run(1.0);
        game.Screenshot("e2e/first-game/result-page");
        score = player.Scene()->GetAllTimeScore();
        game.Tap(*player.ResultPage()->_nextButton);
        ASSERT_TRUE(player.ReachMenu());
        game.Screenshot("e2e/first-game/menu-after-the-game");
        EXPECT_FALSE(player.SavedGame()) << "a finished game leaves no save";
        game.SaveTranscript("e2e/first-game/input-script.txt");
    }

    // What the next start reads.
    const StoredRecords stored = ReadStoredRecords(data);
    ASSERT_TRUE(stored.opened);
    EXPECT_TRUE(stored.damage.empty());
    ASSERT_TRUE(stored.userRead);
    EXPECT_TRUE(stored.user.IsTutorialCompleted);
    EXPECT_EQ(stored.user.MinigameTotalPlayCount, 1);
    EXPECT_EQ(stored.user.MinigameHighScores.HighScore, score);
    EXPECT_FALSE(stored.gameSaved);

    // A returning player: the same folder starts on the menu with the same record.
    GameDriver again({data});
    Player player(again, "first-game");
    ASSERT_TRUE(player.ReachMenu());
    EXPECT_EQ(player.User().GetGold(), stored.user.GoldAmount);
    EXPECT_EQ(player.User().GetAllTimeMinigameLeaderboardHighScore(), score);
    EXPECT_FALSE(player.User().IsFirstOpening());
    again.Screenshot("e2e/first-game/menu-on-return");
}

} // namespace

namespace {

// Checkpoint gold fills the star chest (a star for each coin); a first game with a high score multiplier
// (a remote value a desktop player can set) passes checkpoints enough to fill one, and the menu opens it.
TEST(StarChest, AChestFilledInAGameIsOpenedOnTheMenu) {
    const std::filesystem::path data = DataFolder("star-chest");
    std::ofstream(data / "remote_config.json") << R"({"score_multiplier": 30})";
    int gold = 0;
    {
        GameDriver game({data});
        Player player(game, "star-chest");
        ASSERT_TRUE(player.ReachMenu());
        ASSERT_TRUE(player.PlayAGameAndGoHome());
        EXPECT_GE(player.chestTaps, 2) << "a full chest's page: one tap opens it, the next closes it";
        EXPECT_EQ(player.chestTaps % 2, 0);
        gold = player.User().GetGold();
        game.Screenshot("e2e/star-chest/menu-after-the-chest");
    }
    const StoredRecords stored = ReadStoredRecords(data);
    ASSERT_TRUE(stored.userRead);
    EXPECT_EQ(stored.user.GoldAmount, gold);
    EXPECT_GT(stored.user.HighestStarChestQuestTier, 1) << "each opened chest raises the tier";
    EXPECT_LT(stored.user.StarChestQuestData.CurrentStarCollectAmount,
              stored.user.StarChestQuestData.RequiredStarCollectAmount);
}

} // namespace
