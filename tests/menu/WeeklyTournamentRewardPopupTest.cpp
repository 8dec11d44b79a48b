/*
 * Checks the popup that hands out a weekly tournament prize: its amount, the first three places
 * and the single claim. A test puts a winning board into the tournament controller, or leaves it
 * out to see the loading state, and then opens the popup with a reward. The rows come from that
 * cached board, while the reward supplies the prize and the place to mark as long as no board is
 * there. Claims come back through a callback that notes the reward's id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultViewStage.h"
#include "menu/WeeklyTournamentRewardPopup.h"
#include "player/WeeklyTournamentRewardArgs.h"

using namespace Assets::Scripts;
using namespace resultviewtest;

namespace {

using Reward = WeeklyMinigameTournamentRewardPopup::RewardDTO;

class TournamentRewardPopupTest : public ::testing::Test {
protected:
    TournamentRewardPopupTest() { stage.user->SetNickname("Merger"); }

    Reward MakeReward(int rank, int amount) const {
        Reward reward;
        reward.gameId = "Durnwick";
        reward.rewardId = "reward-1";
        reward.rank = rank;
        reward.reward.coinAmount = amount;
        return reward;
    }
    // Fills the tournament controller's cache of winning boards, which is separate from the weekly
    // boards the leaderboard controller keeps.
    void Board(std::vector<WeeklyRow> rows) {
        WeeklyBoard board;
        board.gameId = "Durnwick";
        board.weeklyMinigameLeaderboardDataArr = std::move(rows);
        stage.tournament->AddToWeeklyMinigameWinningLeaderboardDict(board);
    }
    // Runs 0.3 seconds so the popup has opened before it is read. The claim callback writes into
    // the fixture, where a second claim would show up as a second entry.
    WeeklyMinigameTournamentRewardPopup* Open(const Reward& reward) {
        stage.popups->ShowWeeklyMinigameTournamentRewardPopup(
            std::make_shared<WeeklyMinigameTournamentRewardPopupArgs>(
                reward, [this](Reward claimed) { claims.push_back(claimed.rewardId); }));
        stage.Run(0.3);
        return stage.ActivePopup<WeeklyMinigameTournamentRewardPopup>();
    }
    static std::string Nick(const LeaderboardTopRankItemUI& row) { return row._nicknameText->Text(); }

    ResultViewStage stage;
    std::vector<std::string> claims;
};

TEST_F(TournamentRewardPopupTest, ShowsThePrizeAndTheFirstPlacesInRankOrderWithThePlayersOwnNickname) {
    WeeklyRow empty;
    empty.userId = "quiet";
    empty.rank = 3;
    empty.score = 400;
    auto rows = WeeklyRows({{"fourth", 4, 100}, {stage.Me(), 2, 700}, {"first", 1, 900}});
    // Inserted at index 1, so the order becomes fourth, quiet, player, first. The player is
    // therefore at index 2 in the next line, and the popup has to sort by rank itself.
    rows.insert(rows.begin() + 1, empty);
    rows[2].nickname = "stale server name";
    Board(rows);

    auto* popup = Open(MakeReward(2, 50000));
    ASSERT_NE(popup, nullptr);
    // 50000 is shortened to 50 thousand, with the K set in another size by markup inside the text.
    for (const auto& label : popup->_prizeAmountTexts) {
        EXPECT_EQ(label->Text(), "50<size=\"%42\">K");
    }
    EXPECT_EQ(popup->_earnedRewardImage->ImageSprite()->name, popup->_prize50Sprite.name);

    ASSERT_EQ(popup->_leaderboardTopRankItems.size(), 3u);
    const auto& items = popup->_leaderboardTopRankItems;
    EXPECT_EQ(Nick(*items[0]), "first-nick");
    EXPECT_EQ(Nick(*items[1]), "Merger") << "the player's row shows the player's own nickname";
    EXPECT_EQ(Nick(*items[2]), "") << "an empty nickname stays empty";
    EXPECT_EQ(items[1]->_highscoreText->Text(), "700");
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_FALSE(items[i]->IsLoading()) << i;
        EXPECT_TRUE(items[i]->IsPlayerDataShown()) << i;
        // Holds for index 1 alone, the player's second place; the other two must be unmarked.
        EXPECT_EQ(items[i]->IsYouShown(), i == 1) << i;
    }
    EXPECT_TRUE(stage.tournament->IsWeeklyMinigameWinningLeaderboardExist("Durnwick"));
    stage.Shoot("weekly-tournament-reward-popup");
}

TEST_F(TournamentRewardPopupTest, MarksThePlayersPlaceWhileTheBoardIsOnItsWayAndFillsItWhenItArrives) {
    auto* popup = Open(MakeReward(2, 30000));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_prizeAmountTexts[0]->Text(), "0") << "30000 keeps the template's text";
    const auto& items = popup->_leaderboardTopRankItems;
    // No board is cached, so the places wait with a spinner. The mark on the second one can only
    // come from the reward's rank.
    EXPECT_TRUE(items[0]->IsLoading());
    EXPECT_FALSE(items[0]->IsYouShown());
    EXPECT_TRUE(items[1]->IsLoading());
    EXPECT_TRUE(items[1]->IsYouShown()) << "the own place shows with its spinner";

    Board(WeeklyRows({{"first", 1, 900}, {stage.Me(), 2, 700}}));
    // Filling the cache is followed by raising the event by hand, as the popup is already open and
    // has to be told that the board is there.
    stage.tournament->OnGetMinigameLeaderboards.Invoke();
    EXPECT_TRUE(items[0]->IsPlayerDataShown());
    EXPECT_TRUE(items[1]->IsYouShown());
    // The board has only two rows, so the third place has to stop waiting although nothing came
    // for it.
    EXPECT_FALSE(items[2]->IsLoading());
    EXPECT_FALSE(items[2]->IsPlayerDataShown()) << "no third row received";
}

TEST_F(TournamentRewardPopupTest, ABoardWithoutThePlayerIsShownUnmarkedAndDroppedForTheNextOpening) {
    // The reward says rank 2, but the board has someone else there. Once a board is present its
    // user ids decide, so no place is marked.
    Board(WeeklyRows({{"first", 1, 900}, {"second", 2, 700}, {"third", 3, 500}, {"fourth", 4, 300}}));
    auto* popup = Open(MakeReward(2, 25000));
    ASSERT_NE(popup, nullptr);
    for (const auto& item : popup->_leaderboardTopRankItems) {
        EXPECT_FALSE(item->IsYouShown());
        EXPECT_TRUE(item->IsPlayerDataShown());
    }
    EXPECT_EQ(Nick(*popup->_leaderboardTopRankItems[2]), "third-nick") << "the fourth row is not drawn";
    // A board that lacks the player is removed from the cache, whereas the first test finds its
    // board still there after opening.
    EXPECT_FALSE(stage.tournament->IsWeeklyMinigameWinningLeaderboardExist("Durnwick"));
}

TEST_F(TournamentRewardPopupTest, APrizeIsClaimedOnceAndTheBackKeyDoesNotLeave) {
    Board(WeeklyRows({{stage.Me(), 1, 900}}));
    auto* popup = Open(MakeReward(1, 100000));
    ASSERT_NE(popup, nullptr);
    popup->OnCloseButtonClicked();
    // Time for a closing animation to finish, had one begun; the same popup must still be active.
    stage.Run(0.3);
    EXPECT_EQ(stage.ActivePopup<WeeklyMinigameTournamentRewardPopup>(), popup);

    popup->OnGetRewardButtonClicked();
    // A second press before any frame has run, so the guard has to take effect within the first
    // click.
    popup->OnGetRewardButtonClicked();
    EXPECT_EQ(claims, (std::vector<std::string>{"reward-1"}));
    EXPECT_FALSE(popup->_getRewardButton->Interactable());
    stage.Run(0.5);
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

} // namespace
