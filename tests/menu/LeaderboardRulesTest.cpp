/*
 * Checks the leaderboard rules as plain calls on values and rows built in the test, with no scene
 * and no state carried from one test to the next. Row lists come from WeeklyRows as id, rank and
 * score, and Ids reduces a result to its ids so that one comparison covers both membership and
 * order. The rules build on each other: a merged board is produced only for a move that also
 * counts as a climb.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultViewStage.h"
#include "menu/LeaderboardRules.h"

using namespace Assets::Scripts;
using namespace resultviewtest;
namespace Rules = Assets::Scripts::LeaderboardRules;

namespace {
std::vector<std::string> Ids(const std::vector<WeeklyRow>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(row.userId);
    }
    return ids;
}
} // namespace

TEST(LeaderboardRules, SortsByRankKeepingEqualRanksInTheirReceivedOrder) {
    const auto rows =
        WeeklyRows({{"c", 3, 10}, {"a1", 1, 90}, {"b1", 2, 50}, {"a2", 1, 80}, {"b2", 2, 60}, {"k", 10, 1}});
    // Input order matters here: a1 precedes a2 and b1 precedes b2, so an unstable sort could fail.
    EXPECT_EQ(Ids(Rules::SortByRank(rows)), (std::vector<std::string>{"a1", "a2", "b1", "b2", "c", "k"}))
        << "ranks compare as numbers, 10 after 3";
    // By score b2 with 60 passes b1 with 50, although both hold rank 2.
    EXPECT_EQ(Ids(Rules::SortByScore(rows)), (std::vector<std::string>{"a1", "a2", "b2", "b1", "c", "k"}));
}

TEST(LeaderboardRules, TheOwnRowIsTheOneWithExactlyThePlayersId) {
    const auto rows = WeeklyRows({{"", 1, 9}, {"user-7", 2, 8}, {"user-77", 3, 7}, {"User-77", 4, 6}});
    // The result is a zero-based index into the rows, not a rank: index 2 holds rank 3.
    EXPECT_EQ(Rules::FindOwnRow(rows, "user-77"), std::optional<size_t>(2));
    EXPECT_EQ(Rules::FindOwnRow(rows, "user"), std::nullopt) << "no prefix match";
    // The first row has an empty id itself, so a bare equality test would wrongly match it.
    EXPECT_EQ(Rules::FindOwnRow(rows, ""), std::nullopt) << "without an id no row is the player's";
    EXPECT_TRUE(Rules::IsInTopThree(rows, "user-77"));
    EXPECT_FALSE(Rules::IsInTopThree(rows, "User-77"));
    EXPECT_TRUE(Rules::IsInTopThree(WeeklyRows({{"x", 1, 1}, {"me", 2, 1}}), "me")) << "two rows only";
}

TEST(LeaderboardRules, AClimbNeedsTenPlacesBelowThePodiumAndRoomUnderThePreviousPlace) {
    struct Case {
        int previous, current;
        std::optional<int> last;
        bool climb;
    };
    // With 40 as last place, 38 to 12 counts but 39 to 12 does not, so the old place must be at
    // least two above the last. 12 to 2 gains ten places yet ends on the podium, while 13 to 3
    // still counts. An unknown last place or a previous place of -1 gives no climb.
    for (const Case& c :
         {Case{25, 12, 40, true}, Case{13, 3, 40, true}, Case{20, 11, 40, false}, Case{12, 2, 40, false},
          Case{2, 1, 40, false}, Case{39, 12, 40, false}, Case{38, 12, 40, true},
          Case{25, 12, std::nullopt, false}, Case{-1, 5, 40, false}}) {
        EXPECT_EQ(Rules::IsClimb(c.previous, c.current, c.last), c.climb)
            << c.previous << " -> " << c.current << " last " << c.last.value_or(0);
    }
}

TEST(LeaderboardRules, TheMergedBoardContinuesTheCurrentRowsWithThePreviousRowsBelowThem) {
    const auto previous = WeeklyRows(
        {{"a", 1, 900}, {"b", 2, 800}, {"x", 20, 300}, {"me", 25, 250}, {"y", 30, 200}, {"z", 40, 100}});
    const auto current = WeeklyRows({{"a", 1, 950}, {"me", 12, 500}, {"x", 21, 290}});
    const auto merged = Rules::MergeAfterClimb(previous, current, "me");
    ASSERT_TRUE(merged.has_value());
    // The current rows end at rank 21, so only y (30) and z (40) follow. The player's old row at
    // 25 is dropped because the id is already listed, and b at 2 lies above the join.
    EXPECT_EQ(Ids(*merged), (std::vector<std::string>{"a", "me", "x", "y", "z"}));

    EXPECT_FALSE(Rules::MergeAfterClimb(previous, WeeklyRows({{"me", 16, 400}}), "me")) << "a gain of 9";
    EXPECT_FALSE(Rules::MergeAfterClimb(std::vector<WeeklyRow>{}, current, "me")) << "no previous rows";
    EXPECT_FALSE(Rules::MergeAfterClimb(previous, current, "other")) << "the player in neither";
}

TEST(LeaderboardRules, OnlyThePrizesWithAPictureChangeThePopup) {
    struct Case {
        int amount;
        std::optional<Rules::PrizePicture> picture;
        std::string text;
    };
    for (const Case& c : {Case{25000, Rules::PrizePicture::Prize25, "25<size=\"%42\">K"},
                          Case{50000, Rules::PrizePicture::Prize50, "50<size=\"%42\">K"},
                          Case{100000, Rules::PrizePicture::Prize100, "100<size=\"%42\">K"},
                          Case{30000, std::nullopt, ""}, Case{0, std::nullopt, ""}}) {
        const auto prize = Rules::PrizeFor(c.amount);
        // Stops the test on a mismatch, so the expected picture is dereferenced only when there is
        // one.
        ASSERT_EQ(prize.has_value(), c.picture.has_value()) << c.amount;
        if (prize) {
            EXPECT_EQ(prize->picture, *c.picture);
            EXPECT_EQ(prize->text, c.text);
        }
    }
}

TEST(LeaderboardRules, OnlyScreensWiderThanTheTargetShrinkThePopup) {
    EXPECT_FALSE(Rules::IsWideScreen(0.565f, 0.565f)) << "exactly the target";
    EXPECT_FALSE(Rules::IsWideScreen(1170.0f / 2532.0f, 0.565f)) << "a tall phone";
    EXPECT_FALSE(Rules::IsWideScreen(9.0f / 16.0f, 0.565f)) << "0.5625, a 9:16 phone";
    EXPECT_TRUE(Rules::IsWideScreen(0.566f, 0.565f));
    EXPECT_TRUE(Rules::IsWideScreen(3.0f / 4.0f, 0.565f));
}

TEST(LeaderboardRules, DoubledGoldIsTwiceTheEarnedAmount) {
    EXPECT_EQ(Rules::DoubleGold(150).total, 300);
    EXPECT_EQ(Rules::DoubleGold(150).extra, 150);
    EXPECT_EQ(Rules::DoubleGold(0).total, 0);
    EXPECT_EQ(Rules::DoubleGold(0).extra, 0);
}
