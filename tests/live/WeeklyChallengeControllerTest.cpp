/*
 * Tests the weekly challenge at two levels: the pure rules, fed with fixed times and amounts, and
 * the controller, run on live objects under a settable clock. The rules give a week's end, its
 * theme and its ladder of objectives; the controller keeps these in the user's record, fills them
 * as items are collected and pays them one at a time. Most controller tests first learn the server
 * time and then reset, since no week is made before both. The record is handed out by reference,
 * so a test can also write an edge state straight into it.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ChallengeFixture.h"
#include "live/WeeklyChallengeRules.h"

using namespace Assets::Scripts;
using namespace challengetest;
namespace Rules = Assets::Scripts::WeeklyChallengeRules;
using RT = WeeklyChallengeRewardTypes;
using WT = WeeklyChallengeTypes;

namespace {

// The end is exclusive: 10:59:59 on Friday 2024-01-05 still belongs to the week ending that day,
// while 11:00:00 opens the one ending on 2024-01-12. The theme follows the finish time and repeats
// every ten weeks. The weeks ending 1970-01-02 and 1970-03-13 are 70 days apart and both give
// EggChallenge.
TEST(WeeklyChallengeRules, AWeekEndsOnTheNextFridayAtElevenAndTheThemeTurnsWithIt) {
    struct Case {
        int64_t now;
        int64_t finish;
        WT theme;
    };
    const Case cases[] = {
        {Utc(2024, 1, 5, 10, 59, 59), Utc(2024, 1, 5, 11), WT::DuckChallenge},
        {Utc(2024, 1, 5, 11), Utc(2024, 1, 12, 11), WT::UfoChallenge},
        {Utc(2024, 1, 5, 23, 59, 59), Utc(2024, 1, 12, 11), WT::UfoChallenge},
        {Utc(2024, 1, 6), Utc(2024, 1, 12, 11), WT::UfoChallenge},
        {Utc(2025, 6, 4, 8), Utc(2025, 6, 6, 11), WT::DiamondChallenge},
        {Utc(2024, 1, 12, 11), Utc(2024, 1, 19, 11), WT::EggChallenge},
        {Utc(2024, 1, 19, 11), Utc(2024, 1, 26, 11), WT::DonutChallenge},
        // Before the first theme's week, and far before: still one of the ten, in the same turn.
        {Utc(1970, 3, 13, 10, 59, 59), Utc(1970, 3, 13, 11), WT::EggChallenge},
        {Utc(1970, 3, 13, 11), Utc(1970, 3, 20, 11), WT::DonutChallenge},
        {Utc(1969, 12, 31), Utc(1970, 1, 2, 11), WT::EggChallenge},
        {Utc(1960, 1, 1), Utc(1960, 1, 1, 11), WT::DuckChallenge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(Rules::WeekFinishTimestamp(c.now), c.finish);
        EXPECT_EQ(Rules::ThemeAt(c.now), c.theme);
    }
}

// Sunday is 0 and the result lies zero to six days ahead. From a Wednesday (3), asking for 2 goes
// six days on, not one day back.
TEST(WeeklyChallengeRules, TheNextWeekdayCountsFromTheStartDayItself) {
    using namespace std::chrono;
    const sys_days wednesday{2026y / December / 23};
    EXPECT_EQ(Rules::GetNextWeekday(wednesday, 3), wednesday);
    EXPECT_EQ(Rules::GetNextWeekday(wednesday, 5), wednesday + days{2});
    EXPECT_EQ(Rules::GetNextWeekday(wednesday, 0), wednesday + days{4});
    EXPECT_EQ(Rules::GetNextWeekday(wednesday, 2), wednesday + days{6});
}

// The sums guard all thirty rows without repeating them, as a change to one amount shifts a total.
// A deliberate change to the ladder also touches the other tests that count on 15373 items, the
// final 4000 or the first rewards of 100 and 200.
TEST(WeeklyChallengeRules, TheLadderHoldsThirtyObjectivesAndItsTotals) {
    const auto& ladder = Rules::ObjectiveLadder();
    ASSERT_EQ(ladder.size(), 30u);
    EXPECT_EQ(ladder.front().RequiredCollectAmount, 3);
    EXPECT_EQ(ladder.front().Reward, (WeeklyChallengeController::WeeklyChallengeReward{RT::Gold, 100, 0}));
    EXPECT_EQ(ladder.back().RequiredCollectAmount, 4000);
    EXPECT_EQ(ladder.back().Reward, (WeeklyChallengeController::WeeklyChallengeReward{RT::Gold, 10000, 0}));
    int items = 0, gold = 0, hammers = 0, swaps = 0, minutes = 0, bonuses = 0;
    for (const WeeklyChallengeObjective& o : ladder) {
        EXPECT_EQ(o.CollectAmount, 0);
        EXPECT_FALSE(o.IsRewardClaimed);
        items += o.RequiredCollectAmount;
        switch (o.Reward.RewardType) {
        case RT::Gold:
            gold += o.Reward.RewardAmount;
            break;
        case RT::PowerUp1:
            hammers += o.Reward.RewardAmount;
            EXPECT_EQ(o.Reward.RewardInfiniteMinutes, 0);
            break;
        case RT::PowerUp2:
            swaps += o.Reward.RewardAmount;
            EXPECT_EQ(o.Reward.RewardInfiniteMinutes, 0);
            break;
        case RT::ObjectiveX2:
            minutes += o.Reward.RewardInfiniteMinutes;
            ++bonuses;
            break;
        default:
            ADD_FAILURE() << "no objective pays " << static_cast<int>(o.Reward.RewardType);
        }
    }
    EXPECT_EQ(items, 15373);
    EXPECT_EQ(gold, 31000);
    EXPECT_EQ(hammers, 13);
    EXPECT_EQ(swaps, 13);
    EXPECT_EQ(minutes, 120);
    EXPECT_EQ(bonuses, 5);
}

// Filling runs front to back and caps each objective at its requirement. With 3, 10 and 30
// required, 15 items give 3 + 10 + 2, while 1000 items fill 43 and the other 957 are lost. Zero
// and negative amounts leave the list alone and return false.
TEST(WeeklyChallengeRules, CollectedItemsFillTheObjectivesInOrderAndTheRestIsDropped) {
    auto three = [] { return std::vector<WeeklyChallengeObjective>{{3, {}}, {10, {}}, {30, {}}}; };
    auto amounts = [](const std::vector<WeeklyChallengeObjective>& list) {
        std::vector<int> out;
        for (const auto& o : list)
            out.push_back(o.CollectAmount);
        return out;
    };
    struct Case {
        int amount;
        std::vector<int> after;
        bool changed;
    };
    for (const Case& c : {Case{15, {3, 10, 2}, true}, Case{1000, {3, 10, 30}, true}, Case{2, {2, 0, 0}, true},
                          Case{0, {0, 0, 0}, false}, Case{-5, {0, 0, 0}, false}}) {
        SCOPED_TRACE(c.amount);
        auto list = three();
        EXPECT_EQ(Rules::FillObjectives(list, c.amount), c.changed);
        EXPECT_EQ(amounts(list), c.after);
    }
    // A claimed, full objective takes nothing; one already over its requirement gives nothing back.
    std::vector<WeeklyChallengeObjective> list{{3, {}}, {10, {}}};
    list[0].CollectAmount = 3;
    list[0].IsRewardClaimed = true;
    list[1].CollectAmount = 12;
    // Objective 0 has no room (3 of 3) and objective 1 is past its requirement (12 of 10), so all
    // 4 items are dropped. The 12 is not cut back to 10 either.
    Rules::FillObjectives(list, 4);
    EXPECT_EQ(amounts(list), (std::vector<int>{3, 12}));
}

class WeeklyChallengeControllerTest : public ChallengeTest {
protected:
    // A new week, started with the server time known.
    void StartWeek() {
        // The order matters: a reset before the server time is known makes no week. The assertion
        // at the end leaves only this helper, not the test that called it.
        LearnServerTime();
        weekly->ResetWeeklyChallengeDataIfNecessary();
        ASSERT_TRUE(weekly->IsWeeklyChallengeAvailable());
    }
    void Collect(int amount) { weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(amount); }
    // The current objective is null once the whole ladder is claimed, so this must not be called
    // after the thirtieth claim.
    bool ClaimCurrent() {
        return weekly->ClaimWeeklyChallengeReward(*weekly->GetWeeklyChallengeCurrentObjective());
    }
};

// The clocks stand ten days apart so that each result shows which one it came from. Server time
// 2026-12-23 gives an end on 2026-12-25, while the device's 2027-01-02 gives the theme of the week
// ending 2027-01-08, two steps further in the cycle.
TEST_F(WeeklyChallengeControllerTest, ANewWeekStartsOnlyOnceTheServerTimeIsKnown) {
    VornLog::VornLogController::IsLoggingEnabled = true;
    // The device clock runs ten days ahead of the server; no answer has come yet.
    SetClock(Utc(2027, 1, 2, 12), 3 * 3600);
    ASSERT_EQ(weekly->GetWeeklyChallengeType(), WT::None);
    // An empty record counts as finished. The type is checked again afterwards because this call
    // can itself start a new week once the server time is known.
    EXPECT_TRUE(weekly->IsWeeklyChallengeFinished());
    EXPECT_EQ(weekly->GetWeeklyChallengeType(), WT::None) << "no week is made from the device clock alone";

    LearnServerTime(-10 * 86400); // the server says Wednesday 2026-12-23 12:00 UTC
    weekly->ResetWeeklyChallengeDataIfNecessary();
    EXPECT_EQ(weekly->GetWeeklyChallengeFinishTimestamp(), Utc(2026, 12, 25, 11)) << "the end by server time";
    EXPECT_EQ(weekly->GetWeeklyChallengeType(), Rules::ThemeAt(Utc(2027, 1, 2, 12)))
        << "the theme by the device clock";
    EXPECT_NE(Rules::ThemeAt(Utc(2027, 1, 2, 12)), Rules::ThemeAt(Utc(2026, 12, 23, 12)));
    ASSERT_NE(weekly->GetWeeklyChallengeObjectives(), nullptr);
    EXPECT_EQ(*weekly->GetWeeklyChallengeObjectives(), Rules::ObjectiveLadder());
    EXPECT_TRUE(Warned("-- Resetting current weekly challenge on local!"));
}

TEST_F(WeeklyChallengeControllerTest, ADeviceClockAWeekOffCannotWipeTheWeekBeforeTheServerAnswers) {
    StartWeek();
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(7);
    const WeeklyChallengeData before = user->GetWeeklyChallengeData();

    // Next run of the game: the server time is not known yet and the device clock is a week ahead.
    engine::Destroy(time->GetGameObject());
    Frame();
    // A new TimeController has had no server answer, which imitates a restart while the user's
    // record survives. The registry is pointed at it before TakeControllers, so that weekly picks
    // up this one and not the destroyed one.
    time = &engine::GameObject::Create("TimeController").AddComponent<TimeController>();
    registry->TimeController = time;
    weekly->TakeControllers();
    SetClock(Utc(2026, 12, 30, 12), 3 * 3600);
    EXPECT_TRUE(weekly->IsWeeklyChallengeFinished());
    weekly->ResetWeeklyChallengeDataIfNecessary();
    EXPECT_EQ(user->GetWeeklyChallengeData(), before);

    LearnServerTime(-7 * 86400);
    EXPECT_FALSE(weekly->IsWeeklyChallengeFinished());
    EXPECT_EQ(user->GetWeeklyChallengeData(), before);
}

// Available means that finish - now is above 0 and at most 604800, seven days in seconds. One
// second more is refused, since no week ends that far off. The remaining time stops at zero but
// has no upper cap: 604801 is reported as it is.
TEST_F(WeeklyChallengeControllerTest, AWeekRunsWhileItEndsWithinSevenDays) {
    StartWeek();
    const int64_t now = time->GetServerUTCTimestampInSeconds();
    struct Case {
        int64_t finish;
        bool available;
    };
    for (const Case& c : {Case{now + 604800, true}, Case{now + 604801, false}, Case{now + 1, true},
                          Case{now, false}, Case{now - 50, false}}) {
        SCOPED_TRACE(c.finish - now);
        user->GetWeeklyChallengeData().WeeklyChallengeFinishTimestamp = c.finish;
        EXPECT_EQ(weekly->GetRemainingTimestampToWeeklyChallengeFinish(),
                  std::max<int64_t>(0, c.finish - now));
        EXPECT_EQ(weekly->IsWeeklyChallengeAvailable(), c.available);
    }
}

// Starts ten seconds before the Friday end, so the week rolls during the run.
// IsWeeklyChallengeFinished does more than answer: the first call after the end returns true,
// raises the finish event and puts a new week in the record, so the next call returns false.
TEST_F(WeeklyChallengeControllerTest, AWeekRolledWhileTheGameRunsIsAnnouncedOnceAndReplaced) {
    SetClock(Utc(2026, 12, 25, 10, 59, 50), 3 * 3600);
    StartWeek();
    const WT firstTheme = weekly->GetWeeklyChallengeType();
    Collect(20);
    ASSERT_TRUE(ClaimCurrent());
    int finishes = 0;
    auto counted = weekly->OnWeeklyChallengeFinish.Subscribe([&] { ++finishes; });

    RunFor(5.0);
    EXPECT_FALSE(weekly->IsWeeklyChallengeFinished());
    EXPECT_EQ(weekly->GetRemainingTimestampToWeeklyChallengeFinish(), 5);
    RunFor(5.0); // Friday 11:00:00
    EXPECT_TRUE(weekly->IsWeeklyChallengeFinished());
    EXPECT_EQ(finishes, 1);
    EXPECT_NE(weekly->GetWeeklyChallengeType(), firstTheme);
    EXPECT_EQ(weekly->GetWeeklyChallengeFinishTimestamp(), Utc(2027, 1, 1, 11));
    EXPECT_EQ(weekly->GetWeeklyChallengeCurrentObjectiveIndex(), 0);
    EXPECT_EQ(weekly->GetWeeklyChallengeTotalObjectiveCollectAmount(), 0);
    EXPECT_FALSE(weekly->IsWeeklyChallengeFinished());
    EXPECT_EQ(finishes, 1);
}

// The variables first and filled are copies of one objective, taken at 0 of 3 and at 3 of 3. Once
// filled has paid its 100 gold, objective 1 is current and neither copy can pay again.
TEST_F(WeeklyChallengeControllerTest, OnlyTheCollectedCurrentObjectiveIsClaimedAndOnlyOnce) {
    StartWeek();
    const int gold = user->GetGold();
    const WeeklyChallengeObjective first = *weekly->GetWeeklyChallengeCurrentObjective();
    EXPECT_FALSE(ClaimCurrent()) << "not collected yet";
    Collect(2);
    EXPECT_FALSE(ClaimCurrent()) << "2 of 3";
    EXPECT_EQ(user->GetGold(), gold);

    Collect(1);
    const WeeklyChallengeObjective filled = *weekly->GetWeeklyChallengeCurrentObjective();
    EXPECT_TRUE(weekly->ClaimWeeklyChallengeReward(filled));
    EXPECT_EQ(user->GetGold(), gold + 100);
    EXPECT_FALSE(weekly->ClaimWeeklyChallengeReward(filled)) << "a second press or a second page";
    EXPECT_FALSE(weekly->ClaimWeeklyChallengeReward(first));
    EXPECT_EQ(user->GetGold(), gold + 100);
    EXPECT_EQ(weekly->GetWeeklyChallengeCurrentObjectiveIndex(), 1);
    EXPECT_TRUE(user->GetWeeklyChallengeData().WeeklyChallengeObjectives[0].IsRewardClaimed);
}

TEST_F(WeeklyChallengeControllerTest, RewardsGrantGoldPowerUpCountsAndAnExtendingDoubleBonus) {
    StartWeek();
    // Claims until the zero-based current index reaches the given one. Collecting the full
    // requirement is enough whatever is already there, as a surplus spills into later objectives.
    // The assertion also ends the loop, because a refused claim would leave the index unchanged
    // for ever.
    auto claimUpTo = [&](int index) {
        while (weekly->GetWeeklyChallengeCurrentObjectiveIndex() < index) {
            Collect(weekly->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount());
            ASSERT_TRUE(ClaimCurrent());
        }
    };
    const int gold = user->GetGold();
    const int hammers = PowerUpStock(PowerUpTypes::Type1);
    const int swaps = PowerUpStock(PowerUpTypes::Type2);
    claimUpTo(4); // 100 + 200 gold, a hammer, a swap
    EXPECT_EQ(user->GetGold(), gold + 300);
    EXPECT_EQ(PowerUpStock(PowerUpTypes::Type1), hammers + 1);
    EXPECT_EQ(PowerUpStock(PowerUpTypes::Type2), swaps + 1);
    EXPECT_FALSE(weekly->IsWeeklyChallengeObjectiveX2Available());

    const int64_t claimedAt = time->GetServerUTCTimestampInSeconds();
    claimUpTo(5); // 15 minutes of double bonus
    EXPECT_EQ(weekly->GetWeeklyChallengeObjectiveX2FinishTimestamp(), claimedAt + 15 * 60);
    // Two seconds pass so that the two ways of counting differ: adding to the running end gives
    // claimedAt + 1800, while counting from now would give claimedAt + 902.
    RunFor(2.0);
    weekly->EarnWeeklyChallengeObjectiveX2(15); // while it runs: added to its end
    EXPECT_EQ(weekly->GetWeeklyChallengeObjectiveX2FinishTimestamp(), claimedAt + 30 * 60);
    EXPECT_TRUE(weekly->IsWeeklyChallengeObjectiveX2Available());

    // A bonus that ran out restarts from now. Adding thirty minutes to this old end would reach
    // only claimedAt + 1740.
    user->GetWeeklyChallengeData().WeeklyChallengeObjectiveX2FinishTimestamp = claimedAt - 60; // ran out
    weekly->EarnWeeklyChallengeObjectiveX2(30);
    EXPECT_EQ(weekly->GetWeeklyChallengeObjectiveX2FinishTimestamp(),
              time->GetServerUTCTimestampInSeconds() + 30 * 60);
    weekly->EarnWeeklyChallengeObjectiveX2(0);
    EXPECT_EQ(weekly->GetWeeklyChallengeObjectiveX2FinishTimestamp(),
              time->GetServerUTCTimestampInSeconds() + 30 * 60);

    claimUpTo(16); // objective 17: two hammers as a count, not unlimited use
    const int before = PowerUpStock(PowerUpTypes::Type1);
    claimUpTo(17);
    EXPECT_EQ(PowerUpStock(PowerUpTypes::Type1), before + 2);
}

// 15373 is the sum of all requirements, so one call fills the ladder exactly. Filled is not yet
// completed: the bar stays until the thirtieth claim. After that the current and next objectives
// are null and the required amount is 0.
TEST_F(WeeklyChallengeControllerTest, AClaimedLadderCompletesTheWeekUntilTheNext) {
    StartWeek();
    SetBestScore(1000);
    EXPECT_TRUE(weekly->IsWeeklyChallengeCollectObjectiveAvailable());
    Collect(15373);
    EXPECT_TRUE(weekly->ShouldShowWeeklyChallengeBarUI()) << "filled but not claimed";
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(ClaimCurrent()) << i;
    EXPECT_TRUE(weekly->AreWeeklyChallengeObjectivesCompleted());
    EXPECT_FALSE(weekly->ShouldShowWeeklyChallengeBarUI());
    EXPECT_FALSE(weekly->IsWeeklyChallengeCollectObjectiveAvailable());
    EXPECT_EQ(weekly->GetWeeklyChallengeCurrentObjective(), nullptr);
    EXPECT_EQ(weekly->GetWeeklyChallengeNextObjective(), nullptr);
    EXPECT_EQ(weekly->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount(), 0);
    EXPECT_FALSE(weekly->ShouldShowWeeklyChallengeRewardPage());
}

// The limit is inclusive: 999 is locked, 1000 is not. The automatic explanation needs the unlock,
// a week in the record and not having been shown before. Asking does not use it up, showing it
// does.
TEST_F(WeeklyChallengeControllerTest, TheChallengeUnlocksAtABestOfAThousand) {
    StartWeek();
    SetBestScore(999);
    EXPECT_FALSE(weekly->IsWeeklyChallengeUnlocked());
    EXPECT_FALSE(weekly->ShouldShowWeeklyChallengeInfoPopupAutomatic());
    SetBestScore(1000);
    EXPECT_TRUE(weekly->IsWeeklyChallengeUnlocked());

    // Offline the server time never comes, so a new player's record never holds a week: the explanation
    // waits for one, and is not used up meanwhile.
    const WeeklyChallengeData week = user->GetWeeklyChallengeData();
    user->GetWeeklyChallengeData() = {};
    EXPECT_FALSE(weekly->ShouldShowWeeklyChallengeInfoPopupAutomatic()) << "no week yet";
    user->GetWeeklyChallengeData() = week;
    EXPECT_TRUE(weekly->ShouldShowWeeklyChallengeInfoPopupAutomatic());
    weekly->ShowWeeklyChallengeInfoPopupAutomatic({});
    EXPECT_FALSE(weekly->ShouldShowWeeklyChallengeInfoPopupAutomatic()) << "once, for good";
}

// The event carries the combined state: connecting alone raises false, the server answer raises
// true and losing the connection raises false. The subscription has to come before GoOnline, or
// the first false would be missed.
TEST_F(WeeklyChallengeControllerTest, OnlineNeedsTheConnectionAndAServerTimeOfThisRun) {
    std::vector<bool> raised;
    auto listened =
        weekly->OnWeeklyChallengeOnlineStatusUpdated.Subscribe([&](bool on) { raised.push_back(on); });
    GoOnline();
    EXPECT_FALSE(weekly->IsWeeklyChallengeOnline()) << "connected, but no server answer yet";
    LearnServerTime();
    EXPECT_TRUE(weekly->IsWeeklyChallengeOnline());
    GoOffline();
    EXPECT_FALSE(weekly->IsWeeklyChallengeOnline());
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
}

} // namespace
