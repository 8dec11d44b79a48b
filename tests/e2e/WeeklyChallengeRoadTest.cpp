// The weekly challenge against a loopback game server: a new player's first game passes the unlock
// score, the week's objective blocks come on the board and are merged, and back in the menu each filled
// objective's reward page is claimed by touch; the next start finds the claims.

#include <gtest/gtest.h>

#include "WeeklyRoad.h"

namespace {

using namespace e2e;

TEST(WeeklyChallengeRoad, AnObjectiveCollectedInAGameIsClaimedFromTheMenu) {
    GameServerPeer peer;
    const std::filesystem::path data = DataFolder("weekly");
    const std::filesystem::path config = ServerConfig(data, peer);
    // Points enough to unlock the challenge early in the game.
    std::ofstream(data / "remote_config.json") << R"({"score_multiplier": 30})";
    int claimed = 0; // objectives claimed
    int gold = 0;
    {
        GameDriver game({data, config});
        // Every frame of the road is also drawn afresh and compared with the one copied from the last.
        game.stage.SetCheckKeptFrames(true);
        KnowTheAccounts(game, peer);
        Player player(game, "weekly");
        ASSERT_TRUE(ReachTheMenuOnTheServersTime(game, player));
        game.Screenshot("e2e/weekly/menu");
        ASSERT_NO_FATAL_FAILURE(PlayAGameForTheWeeksObjective(game, player));
        S::WeeklyChallengeController& weekly = *player.Registry().WeeklyChallengeController;
        EXPECT_TRUE(weekly.IsWeeklyChallengeOnline());
        claimed = weekly.GetWeeklyChallengeCurrentObjectiveIndex();
        EXPECT_GE(claimed, 1);
        EXPECT_EQ(player.weeklyClaims, claimed) << "a Claim tap for each objective filled";
        gold = player.User().GetGold();
        game.Screenshot("e2e/weekly/menu-after-the-claim");
        game.SaveTranscript("e2e/weekly/input-script.txt");
    }
    const StoredRecords stored = ReadStoredRecords(data);
    ASSERT_TRUE(stored.userRead);
    EXPECT_EQ(stored.user.GoldAmount, gold);
    const auto& objectives = stored.user.WeeklyChallengeData.WeeklyChallengeObjectives;
    ASSERT_GT(static_cast<int>(objectives.size()), claimed);
    for (int i = 0; i <= claimed; ++i) {
        EXPECT_EQ(objectives[i].IsRewardClaimed, i < claimed) << "objective " << i;
        EXPECT_EQ(objectives[i].CollectAmount >= objectives[i].RequiredCollectAmount, i < claimed)
            << "objective " << i;
    }

    // The next start shows no reward page again: the claims hold.
    GameDriver again({data, config});
    KnowTheAccounts(again, peer);
    Player player(again, "weekly");
    ASSERT_TRUE(ReachTheMenuOnTheServersTime(again, player));
    EXPECT_EQ(player.weeklyClaims, 0);
    EXPECT_EQ(player.Registry().WeeklyChallengeController->GetWeeklyChallengeCurrentObjectiveIndex(),
              claimed);
}

} // namespace
