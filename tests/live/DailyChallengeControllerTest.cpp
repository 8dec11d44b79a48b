/*
 * Tests the daily challenge below its views: first the pure rules for calendar, chests, win bar
 * and target score, then the controller that applies them to the player's stored months.
 * Controller tests set a clock and zone, call UpdateDailyChallengeData to fail past days or roll
 * the month, mark days as won, and read the result from the user data. The win count is derived
 * from the completed days, and a chest depends on that count, the claimed flags and the remote
 * switch. A clock change has no effect on the stored months until an update or a completed day.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ChallengeFixture.h"
#include "live/ChallengeGameplay.h"
#include "live/DailyChallengeRules.h"
#include "services/AnalyticsController.h"

using namespace Assets::Scripts;
using namespace challengetest;
namespace Rules = Assets::Scripts::DailyChallengeRules;
using Status = DailyChallengeDayStatusTypes;
using Reward = Assets::VornGames::Common::Scripts::DailyChallengeReward;
using PowerUpReward = Assets::VornGames::Common::Scripts::PowerUpReward;

namespace {

// Weeks start on Monday, so the offset is the number of empty cells before the 1st: 0 for April
// 2024, a Monday, and 6 for February 2026, a Sunday. The rows cover 28, 29, 30 and 31 days.
TEST(DailyChallengeRules, EachMonthIsLaidOutFromItsFirstWeekday) {
    using namespace std::chrono;
    struct Case {
        year_month month;
        int days;
        int offset;
    };
    for (const Case& c :
         {Case{2026y / February, 28, 6}, Case{2024y / February, 29, 3}, Case{2024y / April, 30, 0},
          Case{2024y / December, 31, 6}, Case{2027y / January, 31, 4}}) {
        SCOPED_TRACE(static_cast<unsigned>(c.month.month()));
        EXPECT_EQ(Rules::DaysInMonth(c.month), c.days);
        EXPECT_EQ(Rules::CalendarOffset(c.month), c.offset);
        const auto cells = Rules::CalendarDays(c.month);
        for (int i = 0; i < Rules::kCalendarCellCount; ++i) {
            // Cells outside the month hold 0, which no real day uses. With offset 3, cell 3 holds
            // day 1 and cell 31 holds day 29.
            const bool inMonth = i >= c.offset && i < c.offset + c.days;
            EXPECT_EQ(cells[static_cast<std::size_t>(i)], inMonth ? i - c.offset + 1 : 0) << "cell " << i;
        }
    }
    // The latest position a day can reach: 6 + 31 - 1 = 36, so the grid needs at least 37 cells.
    EXPECT_EQ(Rules::CalendarDays(2024y / December)[36], 31) << "a Sunday start puts the 31st in cell 36";
}

TEST(DailyChallengeRules, ChestsOpenAtExactlyOneThreeTenAndTwentyFourWins) {
    using T = DailyChallengeRewardTypes;
    // The match is exact, not "at least": two wins give None although one win gave a chest. The
    // loop covers every count a month can reach.
    for (int wins = 0; wins <= 31; ++wins) {
        const T expected = wins == 1    ? T::FirstReward
                           : wins == 3  ? T::SecondReward
                           : wins == 10 ? T::ThirdReward
                           : wins == 24 ? T::FourthReward
                                        : T::None;
        EXPECT_EQ(Rules::RewardTypeForWinCount(wins), expected) << wins << " wins";
    }
    const PowerUpReward hammer{PowerUpTypes::Type1, 1}, swap{PowerUpTypes::Type2, 1};
    EXPECT_EQ(Rules::RewardOf(T::FirstReward), (Reward{T::FirstReward, 50, {hammer}}));
    EXPECT_EQ(Rules::RewardOf(T::SecondReward), (Reward{T::SecondReward, 200, {hammer, swap}}));
    EXPECT_EQ(Rules::RewardOf(T::ThirdReward),
              (Reward{T::ThirdReward, 400, {{PowerUpTypes::Type1, 2}, {PowerUpTypes::Type2, 2}}}));
    EXPECT_EQ(Rules::RewardOf(T::FourthReward),
              (Reward{T::FourthReward, 1000, {{PowerUpTypes::Type1, 3}, {PowerUpTypes::Type2, 3}}}));
}

TEST(DailyChallengeRules, TheWinBarFillsBoxByBox) {
    // The fill is linear only between milestones. From 3 to 9 wins it rises by about 0.0151 a win
    // and from 10 to 23 by about 0.0062; the milestone win itself jumps 0.2, as from 0.52 at 9 to
    // 0.72 at 10. Beyond 24 it stays full.
    const std::vector<std::pair<int, float>> fills = {
        {0, 0.0f},     {1, 0.15f},   {2, 0.25f}, {3, 0.4295f}, {4, 0.4446f},  {5, 0.4597f},  {6, 0.4748f},
        {7, 0.4898f},  {8, 0.5049f}, {9, 0.52f}, {10, 0.72f},  {11, 0.7262f}, {12, 0.7323f}, {16, 0.7569f},
        {20, 0.7815f}, {23, 0.8f},   {24, 1.0f}, {25, 1.0f},   {31, 1.0f},
    };
    for (const auto& [wins, fill] : fills)
        EXPECT_NEAR(Rules::ProgressFill(wins), fill, 0.0001f) << wins << " wins";
}

TEST(DailyChallengeRules, ADaysTargetIsDrawnFromItsDayNumber) {
    // Drawn 1659, 1014 and 1926: rounded to the hundred, halves to even.
    EXPECT_EQ(Rules::TargetScoreOfDay(0), 1700);
    // Exact values are pinned because the target must be the same each time a day is asked for; a
    // change to the draw would change the targets of existing days.
    EXPECT_EQ(Rules::TargetScoreOfDay(1), 1000);
    EXPECT_EQ(Rules::TargetScoreOfDay(20815), 1900);
    for (int64_t day = 20000; day < 20400; ++day) {
        const int target = Rules::TargetScoreOfDay(day);
        ASSERT_TRUE(target >= 1000 && target <= 2000 && target % 100 == 0) << day << ": " << target;
    }
}

class DailyChallengeControllerTest : public ChallengeTest {
protected:
    // The second argument of SetClock is in seconds in these tests, and the switch is off until a
    // test calls this.
    void SwitchOn() { SetRemote(DailyChallengeController::kSwitchKey, 1); }
    std::vector<Status> Days() const { return user->GetCurrentDailyChallengeData().DayStatusArray; }
    // Takes the day of the month counted from 1, while DayStatusArray counts from 0, so Win(3)
    // sets entry 2. It works for past and future days alike and does not look at the clock.
    void Win(int day) { daily->SetCurrentDailyChallengeDayStatus(day, Status::Completed); }
};

// The analytics senders the daily win calls, recorded.
class RecordedWins : public AnalyticsController {
public:
    std::vector<std::string> events;
    void SendDailyChallengeWin1Event() override { events.push_back("daily_win_1"); }
    void SendDailyChallengeWin3Event() override { events.push_back("daily_win_3"); }
    void SendDailyChallengeWin10Event() override { events.push_back("daily_win_10"); }
    void SendDailyChallengeWin24Event() override { events.push_back("daily_win_24"); }
};

TEST_F(DailyChallengeControllerTest, AWonDayReportsTheMonthsFirstThirdTenthAndTwentyFourthWin) {
    auto& analytics = engine::GameObject::Create("AnalyticsController").AddComponent<RecordedWins>();
    // The recorder has to be in the registry before the first win, since the code under test finds
    // its analytics there.
    registry->AnalyticsController = analytics;
    const int today = daily->GetTodayDayOfMonth(); // the 23rd
    struct Case {
        // The expected events are those of the next win, so 2 wins before means the third win is
        // reported.
        int winsBefore;
        std::vector<std::string> events;
    };
    for (const Case& c : std::vector<Case>{{0, {"daily_win_1"}},
                                           {1, {}},
                                           {2, {"daily_win_3"}},
                                           {9, {"daily_win_10"}},
                                           {23, {"daily_win_24"}}}) {
        user->SetCurrentDailyChallengeData(
            DailyChallengeData(std::chrono::year{2026} / std::chrono::December));
        // Fills the earliest days but leaves today open for the win under test. For 23 wins
        // before, that is days 1 to 22 and the 24th, as today is the 23rd.
        for (int day = 1, won = 0; won < c.winsBefore; ++day)
            if (day != today) {
                Win(day);
                ++won;
            }
        // Drops whatever the setup may have recorded, so only today's win is compared. The refused
        // second call is inside the comparison too and must add no event.
        analytics.events.clear();
        EXPECT_TRUE(ChallengeGameplay::HandBackDailyWin());
        EXPECT_FALSE(ChallengeGameplay::HandBackDailyWin()) << "today is already won";
        EXPECT_EQ(analytics.events, c.events) << c.winsBefore << " wins before";
    }
}

TEST_F(DailyChallengeControllerTest, OnTheFirstOfAMonthTheOldMonthBecomesThePreviousOne) {
    // 2024-02-29 23:30 UTC is already 1 March 00:30 in UTC+1.
    SetClock(Utc(2024, 2, 20, 12), 3600);
    user->SetCurrentDailyChallengeData(DailyChallengeData(std::chrono::year{2024} / std::chrono::February));
    Win(3);
    // This visit on the 20th fails the unplayed days up to the 19th, entry 18, and leaves the 3rd
    // completed. The roll into March then archives the month without failing the 20th and later.
    daily->UpdateDailyChallengeData();
    SetClock(Utc(2024, 2, 29, 23, 30), 3600);
    daily->UpdateDailyChallengeData();

    const DailyChallengeData& previous = user->GetPreviousDailyChallengeData();
    EXPECT_EQ(previous.Month, 2);
    ASSERT_EQ(previous.DayStatusArray.size(), 29u);
    EXPECT_EQ(previous.DayStatusArray[2], Status::Completed);
    EXPECT_EQ(previous.DayStatusArray[18], Status::Failed);
    EXPECT_EQ(previous.DayStatusArray[19], Status::Available)
        << "days after the last visit stay as they were";
    const DailyChallengeData& current = user->GetCurrentDailyChallengeData();
    EXPECT_EQ(current.Month, 3);
    EXPECT_EQ(current.Year, 2024);
    // The new month starts with a full row of open days and inherits no wins from February.
    EXPECT_EQ(Days(), std::vector<Status>(31, Status::Available));
    EXPECT_EQ(daily->GetDailyChallengeWinCount(), 0);
}

TEST_F(DailyChallengeControllerTest, PastDaysFailAndTodayAndLaterStayOpen) {
    SetClock(Utc(2026, 12, 14, 22), 3 * 3600); // 15 December 01:00 local
    daily->UpdateDailyChallengeData();
    Win(15);
    // Writes through the returned reference to make the 5th a win after the first update had
    // failed it. The second update must then leave a completed past day alone.
    user->GetCurrentDailyChallengeData().DayStatusArray[4] = Status::Completed;
    daily->UpdateDailyChallengeData();
    std::vector<Status> expected(31, Status::Available);
    // Entries 0 to 13 are the 1st to the 14th; the 15th is today and is not failed by the update.
    for (int i = 0; i < 14; ++i)
        expected[static_cast<std::size_t>(i)] = Status::Failed;
    expected[4] = Status::Completed;
    expected[14] = Status::Completed;
    EXPECT_EQ(Days(), expected);
}

TEST_F(DailyChallengeControllerTest, AClockMovedBackAMonthKeepsBothMonthsAndTheirChests) {
    SwitchOn();
    SetClock(Utc(2027, 1, 10, 12), 3 * 3600);
    daily->UpdateDailyChallengeData();
    Win(10);
    ASSERT_TRUE(daily->IsDailyChallengeRewardClaimable());
    ASSERT_TRUE(daily->ClaimDailyChallengeReward(*daily->GetAppropriateDailyChallengeReward()));
    // These are copies, so the comparisons after the clock moves see any change made to the stored
    // months.
    const DailyChallengeData january = user->GetCurrentDailyChallengeData();
    const DailyChallengeData december = user->GetPreviousDailyChallengeData();
    ASSERT_EQ(december.Month, 12);

    SetClock(Utc(2026, 12, 20, 12), 3 * 3600);
    daily->UpdateDailyChallengeData();
    // Rolling back here would replace January and lose its win and claimed chest. Both months
    // stay, and until the clock returns to January there is no day to play or complete.
    EXPECT_EQ(user->GetCurrentDailyChallengeData(), january);
    EXPECT_EQ(user->GetPreviousDailyChallengeData(), december);
    EXPECT_FALSE(daily->IsDailyChallengeRewardClaimable());
    EXPECT_EQ(daily->GetTodayDailyChallengeDayStatus(), Status::Failed) << "no day of January to play";
    EXPECT_FALSE(daily->CompleteToday());

    SetClock(Utc(2027, 1, 11, 12), 3 * 3600);
    daily->UpdateDailyChallengeData();
    EXPECT_EQ(user->GetCurrentDailyChallengeData().DayStatusArray[9], Status::Completed);
    EXPECT_TRUE(user->GetCurrentDailyChallengeData().IsFirstRewardClaimed);
    EXPECT_EQ(daily->GetTodayDailyChallengeDayStatus(), Status::Available);
}

TEST_F(DailyChallengeControllerTest, AMonthRolledWhileTheGameRunsStartsTheNewMonthAtTheNextUpdate) {
    SetClock(Utc(2026, 12, 31, 20, 50), 3 * 3600); // 23:50 on the 31st, local
    daily->UpdateDailyChallengeData();
    EXPECT_EQ(daily->GetTodayDayOfMonth(), 31);
    RunFor(1.0);
    SetClock(Utc(2026, 12, 31, 21, 5), 3 * 3600); // 00:05 on 1 January
    EXPECT_EQ(user->GetCurrentDailyChallengeData().Month, 12) << "nothing runs on a timer";
    // CompleteToday has to roll the month before it marks the day; otherwise this win on 1 January
    // would land in December's record.
    EXPECT_TRUE(daily->CompleteToday());
    EXPECT_EQ(user->GetCurrentDailyChallengeData().Month, 1);
    EXPECT_EQ(user->GetCurrentDailyChallengeData().Year, 2027);
    EXPECT_EQ(daily->GetCurrentDailyChallengeDayStatus(1), Status::Completed);
    EXPECT_EQ(user->GetPreviousDailyChallengeData().Month, 12);
    EXPECT_FALSE(daily->CompleteToday()) << "a second win the same day counts nothing";
    EXPECT_EQ(daily->GetDailyChallengeWinCount(), 1);
}

TEST_F(DailyChallengeControllerTest, TheSwitchAndTheUnlockScoreGateTheFeature) {
    SetRemote(DailyChallengeController::kUnlockScoreKey, 5000);
    SetBestScore(19999);
    EXPECT_FALSE(daily->IsDailyChallengeV2ABActive());
    EXPECT_EQ(daily->GetDailyChallengeUnlockScore(), 20000) << "switched off, the remote value is not read";
    // The limit is inclusive: 19999 falls short and 20000 passes. Passing the score alone does not
    // unlock the feature while the switch is off.
    SetBestScore(20000);
    EXPECT_TRUE(daily->IsDailyChallengeUnlockScorePassed());
    EXPECT_FALSE(daily->IsDailyChallengeUnlocked());
    SwitchOn();
    EXPECT_EQ(daily->GetDailyChallengeUnlockScore(), 5000);
    EXPECT_TRUE(daily->IsDailyChallengeUnlocked());
    Win(1);
    EXPECT_TRUE(daily->IsDailyChallengeRewardClaimable());
    // The win stays stored, but turning the switch off withholds the chest.
    SetRemote(DailyChallengeController::kSwitchKey, 0);
    EXPECT_FALSE(daily->IsDailyChallengeRewardClaimable());
}

TEST_F(DailyChallengeControllerTest, WithoutADefaultForTheUnlockScoreTheRemoteValueIsIgnored) {
    // The default table now lacks the unlock score key, so the lookup falls back to 20000 even
    // with the switch on and a remote value set.
    UseIntDefaults({{"daily_challenge_v2_ab", 0}});
    SwitchOn();
    SetRemote(DailyChallengeController::kUnlockScoreKey, 5000);
    EXPECT_EQ(daily->GetDailyChallengeUnlockScore(), 20000);
}

TEST_F(DailyChallengeControllerTest, AMilestoneNotClaimedBeforeTheNextWinIsGone) {
    SwitchOn();
    SetClock(Utc(2026, 12, 1, 12), 3 * 3600);
    daily->UpdateDailyChallengeData();
    Win(1);
    EXPECT_EQ(daily->GetDailyChallengeRewardTypeFromWinCount(), DailyChallengeRewardTypes::FirstReward);
    EXPECT_TRUE(daily->ShouldShowDailyChallengeRewardPage());
    // The count moves from 1 to 2, which has no chest, so the unclaimed first chest is lost.
    Win(2);
    EXPECT_FALSE(daily->IsDailyChallengeRewardClaimable());
    EXPECT_FALSE(daily->GetAppropriateDailyChallengeReward().has_value());
    Win(3);
    // The reward lookup goes by win count and ignores the claimed flag. Callers must ask
    // IsDailyChallengeRewardClaimable before they hand out what it returns.
    daily->SetIsRewardClaimed(DailyChallengeRewardTypes::SecondReward, true);
    EXPECT_FALSE(daily->IsDailyChallengeRewardClaimable());
    EXPECT_EQ(daily->GetAppropriateDailyChallengeReward()->GoldRewardAmount, 200) << "still the 3-win chest";
    for (int day = 4; day <= 24; ++day)
        Win(day);
    EXPECT_EQ(daily->GetDailyChallengeRewardTypeFromWinCount(), DailyChallengeRewardTypes::FourthReward);
    EXPECT_TRUE(daily->IsDailyChallengeRewardClaimable());
    Win(25);
    EXPECT_FALSE(daily->IsDailyChallengeRewardClaimable());
}

TEST_F(DailyChallengeControllerTest, AChestCreditsItsGoldAndPowerUpsOnce) {
    SwitchOn();
    Win(1);
    Win(2);
    Win(3);
    const int gold = user->GetGold();
    const int hammers = PowerUpStock(PowerUpTypes::Type1);
    const int swaps = PowerUpStock(PowerUpTypes::Type2);
    // Kept by value so that the same chest can be offered twice; the claimed flag makes the second
    // claim fail before anything is credited again.
    const Reward chest = *daily->GetAppropriateDailyChallengeReward();
    EXPECT_TRUE(daily->ClaimDailyChallengeReward(chest));
    EXPECT_FALSE(daily->ClaimDailyChallengeReward(chest));
    EXPECT_EQ(user->GetGold(), gold + 200);
    EXPECT_EQ(PowerUpStock(PowerUpTypes::Type1), hammers + 1);
    EXPECT_EQ(PowerUpStock(PowerUpTypes::Type2), swaps + 1);
    EXPECT_TRUE(user->GetCurrentDailyChallengeData().IsSecondRewardClaimed);
    EXPECT_FALSE(daily->IsDailyChallengeRewardClaimable());
}

} // namespace
