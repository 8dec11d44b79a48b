/*
 * Checks the once-a-day allowances: gifts, a revive with an ad, a play limit and lives. The gift
 * and revive tests move a test clock up to the server-local midnight and ask a controller whether
 * the day has finished. Asking is not passive: a true answer also raises the event and stores the
 * next reset time, so the order of calls matters. The gift rules are tested apart, as plain
 * functions of the day's counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"

using namespace Assets::Scripts;
using namespace economytest;
using Assets::Scripts::Model::DTO::Reward::DailyGiftDataDTO;

namespace {

// 2027-03-10 20:30:00 UTC: 23:30 in a zone three hours ahead, half an hour before its midnight.
constexpr int64_t kEvening = 1'804'710'600;
// Reset times are on the zone-shifted scale, UTC seconds plus the offset: 1804710600 + 10800 +
// 1800 = 1804723200, an exact multiple of 86400.
constexpr int64_t kLocalMidnight = kEvening + 3 * 3600 + 1800; // server-local seconds of 2027-03-11 00:00

class DailyAllowancesTest : public EconomyTest {
protected:
    // The second argument is the zone in hours. A test for another zone must set the clock again
    // before its first gift or revive call, because that call fixes the reset time.
    DailyAllowancesTest() { SetClock(kEvening, 3); }
};

TEST_F(DailyAllowancesTest, TheFirstGiftTestAfterInstallationStartsTheDayOnceAndSavesItsEnd) {
    int finished = 0;
    auto finish = gift->OnDailyGiftFinish.Subscribe([&] { ++finished; });
    ASSERT_EQ(user->GetClaimDailyGiftNextResetTimestamp(), 0);

    EXPECT_TRUE(gift->IsDailyGiftFinished());
    EXPECT_FALSE(gift->IsDailyGiftFinished()) << "a second test in the same second measures the new day";
    EXPECT_EQ(finished, 1);
    // The reset time is in the stored record, not only in memory.
    EXPECT_EQ(Stored().DailyGiftData, (DailyGiftDataDTO{0, 0, 0, kLocalMidnight}));
    EXPECT_EQ(gift->GetRemainingTimestampToDailyGiftFinish(), 1800);
    EXPECT_TRUE(gift->IsDailyGiftAvailable());
}

TEST_F(DailyAllowancesTest, TheGiftDayRollsOverAtLocalMidnight) {
    gift->IsDailyGiftFinished();
    // The server's counts after the day's claims.
    user->AssignDailyGiftDataToLocalUserData({1, 3, 1, kLocalMidnight});
    EXPECT_FALSE(gift->IsAnyDailyGiftAvailable());

    // One second short of midnight is still the old day; the reset second itself, 1800 s after
    // kEvening, already belongs to the new one.
    clock->Advance(1799);
    EXPECT_FALSE(gift->IsDailyGiftFinished());
    clock->Advance(1);
    int finished = 0;
    auto finish = gift->OnDailyGiftFinish.Subscribe([&] { ++finished; });
    EXPECT_TRUE(gift->IsDailyGiftFinished());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Stored().DailyGiftData, (DailyGiftDataDTO{0, 0, 0, kLocalMidnight + 86400}));
    EXPECT_TRUE(gift->IsOneTimeFreeDailyGiftAvailable());
    EXPECT_EQ(gift->GetThreeTimeWithAdDailyGiftRemainingUsageCount(), 3);
}

TEST_F(DailyAllowancesTest, TheSameInstantIsADifferentGiftDayInAnotherZone) {
    // At UTC+3 the day ends in half an hour; at UTC-5 the same instant is 15:30, 8.5 hours before.
    SetClock(kEvening, -5);
    gift->IsDailyGiftFinished();
    EXPECT_EQ(gift->GetRemainingTimestampToDailyGiftFinish(), 8 * 3600 + 1800);
}

TEST(DailyGiftRulesTest, WhichGiftIsOpenForTheDaysCounts) {
    struct Case {
        DailyGiftDataDTO counts;
        bool oneTimeFree;
        bool threeTimes;
        bool oneTimeWithAd;
        int threeTimesLeft;
    };
    // A gift is open while its count is not negative and below its limit of 1, 3 or 1. With {1, 2,
    // 0} the free gift is used up and 3 - 2 = 1 of the three-time gifts is left. A count of -1
    // closes the gift, yet the remaining count reads 3, not 4.
    for (const Case c : {
             Case{{0, 0, 0, 0}, true, true, true, 3}, Case{{1, 2, 0, 0}, false, true, true, 1},
             Case{{0, 3, 1, 0}, true, false, false, 0},
             Case{{-1, -1, -1, 0}, false, false, false, 3}, // a missing record's counts: none used, none open
         }) {
        const std::string name = std::to_string(c.counts.oneTimeFreeUsageCount) + "," +
                                 std::to_string(c.counts.threeTimeWithAdUsageCount) + "," +
                                 std::to_string(c.counts.oneTimeWithAdUsageCount);
        EXPECT_EQ(DailyGiftRules::IsAvailable(DailyGiftTypes::OneTimeFree, c.counts), c.oneTimeFree) << name;
        EXPECT_EQ(DailyGiftRules::IsAvailable(DailyGiftTypes::ThreeTimeWithAd, c.counts), c.threeTimes)
            << name;
        EXPECT_EQ(DailyGiftRules::IsAvailable(DailyGiftTypes::OneTimeWithAd, c.counts), c.oneTimeWithAd)
            << name;
        EXPECT_EQ(DailyGiftRules::ThreeTimeWithAdRemainingUsageCount(c.counts), c.threeTimesLeft) << name;
    }
    EXPECT_FALSE(DailyGiftRules::IsAvailable(static_cast<DailyGiftTypes>(40), {}));
}

TEST_F(DailyAllowancesTest, OneReviveWithAnAdADayResetAtTheFirstOfferOfTheNext) {
    int finished = 0;
    auto finish = revive->OnDailyReviveWithAdFinish.Subscribe([&] { ++finished; });
    EXPECT_TRUE(revive->IsDailyReviveWithAdFinished()) << "no reset yet after installation";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Stored().ClaimDailyReviveWithAdNextResetTimestamp, kLocalMidnight);
    EXPECT_EQ(revive->GetDailyReviveWithAdRemainingUsageCount(), 1);

    user->IncreaseDailyReviveWithAdUsageCount();
    EXPECT_EQ(revive->GetDailyReviveWithAdRemainingUsageCount(), 0);
    // A use beyond the limit must not take the remaining count to -1.
    user->IncreaseDailyReviveWithAdUsageCount();
    EXPECT_EQ(revive->GetDailyReviveWithAdRemainingUsageCount(), 0);
    EXPECT_FALSE(revive->IsDailyReviveWithAdFinished());

    clock->Advance(1800);
    EXPECT_TRUE(revive->IsDailyReviveWithAdFinished());
    EXPECT_FALSE(revive->IsDailyReviveWithAdFinished());
    // The counter runs from the start of the test: one reset after installation, one at midnight.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(revive->GetDailyReviveWithAdRemainingUsageCount(), 1);
    EXPECT_EQ(Stored().ClaimDailyReviveWithAdNextResetTimestamp, kLocalMidnight + 86400);
}

TEST_F(DailyAllowancesTest, TheDailyLimitAndTheLivesAreSwitchedOff) {
    int limitFinished = 0;
    auto finish = limit->OnDailyLimitFinish.Subscribe([&] { ++limitFinished; });
    // Each later pass starts after another midnight, where a working daily reset would have raised
    // its event.
    for (int day = 0; day < 3; ++day) {
        EXPECT_TRUE(limit->IsDailyLimitAvailable());
        EXPECT_FALSE(limit->IsDailyLimitPassed());
        EXPECT_FALSE(limit->IsDailyLimitFinished());
        clock->Advance(86400);
    }
    EXPECT_EQ(limitFinished, 0);
    EXPECT_EQ(limit->GetDailyLimit(), 100000000);

    EXPECT_EQ(life->TimestampUnitFill, 1800);
    life->LooseLife(2);
    life->EarnLife(3);
    life->InfiniteLifeWithoutFullLife(30);
    EXPECT_EQ(life->GetCurrentLife(), 5);
    EXPECT_TRUE(life->IsLifeFull());
    EXPECT_EQ(life->CalculateTimestampToNextLife(), 0);
    // The result is the part of a change that fits when starting from five lives: +3 finds no room
    // and gives 0, -9 is cut to -5.
    EXPECT_EQ(LifeController::CalculateAppropriateLifeChangeAmount(3), 0);
    EXPECT_EQ(LifeController::CalculateAppropriateLifeChangeAmount(-3), -3);
    EXPECT_EQ(LifeController::CalculateAppropriateLifeChangeAmount(-9), -5);
}

} // namespace
