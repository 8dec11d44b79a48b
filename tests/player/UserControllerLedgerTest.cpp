/*
 * Checks the arithmetic on the player's gold and power-up counts: limits, refused changes,
 * appended entries and timed unlimited use. Each test calls the user object and compares the
 * result with the saved record, with the gold events, or with the support log lines. Amounts that
 * are negative or would overflow are refused whole, leaving the record as it was. Inventory,
 * pending changes and usage are separate lists, and an entry is added to one when its type is
 * first changed there.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "LedgerFixture.h"

using namespace Assets::Scripts;
using namespace ledgertest;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class UserLedgerTest : public LedgerTest {
protected:
    UserLedgerTest() {
        // Reads the saved balance while the event is being raised, which shows whether the save
        // had already happened by then.
        user->OnGoldUpdated.Add([this](int delta, int total) {
            goldEvents.emplace_back(delta, total);
            storedGoldAtEvent = Stored().GoldAmount;
        });
    }

    std::vector<std::pair<int, int>> goldEvents;
    // A negative balance is refused, so -1 can only mean that no event has arrived yet.
    int storedGoldAtEvent = -1;
};

TEST_F(UserLedgerTest, SetGoldRefusesANegativeBalanceAndAcceptsZero) {
    user->SetGold(500);
    // Setting up the balance of 500 raises an event of its own, which must not count below.
    goldEvents.clear();
    // Comparing the whole saved text catches a change to any field, not just to the gold.
    const std::string before = StoredText();

    user->SetGold(-1);
    EXPECT_EQ(user->GetGold(), 500);
    EXPECT_EQ(StoredText(), before);
    EXPECT_TRUE(goldEvents.empty());

    user->SetGold(0);
    EXPECT_EQ(user->GetGold(), 0);
    EXPECT_EQ(goldEvents, (std::vector<std::pair<int, int>>{{-500, 0}}));
    EXPECT_EQ(storedGoldAtEvent, 0); // the listeners hear of it after the save
}

TEST_F(UserLedgerTest, EarnAndConsumeKeepTheBalanceBetweenZeroAndTheIntegerLimit) {
    enum class Op { Earn, Consume };
    struct Case {
        const char* name;
        int start;
        Op op;
        int amount;
        int expected;
    };
    // A change that does not fit is dropped, not cut down to fit. Starting 10 below the limit,
    // earning 10 reaches it exactly, while earning 11 leaves the balance where it was.
    const Case cases[] = {
        {"earn", 100, Op::Earn, 25, 125},
        {"earn nothing", 100, Op::Earn, 0, 100},
        {"earn a negative amount", 100, Op::Earn, -25, 100},
        {"earn up to the limit", kMax - 10, Op::Earn, 10, kMax},
        {"earn past the limit", kMax - 10, Op::Earn, 11, kMax - 10},
        {"earn the limit twice", kMax, Op::Earn, kMax, kMax},
        {"consume all", 900, Op::Consume, 900, 0},
        {"consume more than held", 900, Op::Consume, 901, 900},
        {"consume a negative amount", 900, Op::Consume, -900, 900},
        {"consume the limit from nothing", 0, Op::Consume, kMax, 0},
    };
    for (const Case& c : cases) {
        user->SetGold(c.start);
        goldEvents.clear();
        c.op == Op::Earn ? user->EarnGold(c.amount) : user->ConsumeGold(c.amount);
        EXPECT_EQ(user->GetGold(), c.expected) << c.name;
        EXPECT_EQ(Stored().GoldAmount, c.expected) << c.name;
        // An event carries the change and the new total, so earning 25 on 100 gives 25 and 125. A
        // refused or zero change raises none.
        const auto expectedEvents =
            c.expected == c.start ? std::vector<std::pair<int, int>>{}
                                  : std::vector<std::pair<int, int>>{{c.expected - c.start, c.expected}};
        EXPECT_EQ(goldEvents, expectedEvents) << c.name;
    }
}

TEST_F(UserLedgerTest, ChangesFindTheTypesEntryOrAppendOne) {
    // Drops the lines logged so far, so the comparison at the end sees only this test's changes.
    TakeSupportLines();
    user->IncreasePowerUpAmount(PowerUpTypes::Type3, 2);       // new inventory entries start at 3
    user->DecreasePowerUpChangeAmount(PowerUpTypes::Type3, 1); // new change entries at 0
    user->IncreasePowerUpUsageAmount(PowerUpTypes::Type3, 4);
    user->DecreasePowerUpAmount(PowerUpTypes::Type1, 5);       // no lower bound
    user->IncreasePowerUpChangeAmount(PowerUpTypes::Type1, 0); // nothing for 0 or less
    user->DecreasePowerUpUsageAmount(PowerUpTypes::Type2, -1);

    const User stored = Stored();
    // Type1 goes from 3 to -2. Type3 had no entry, so one is appended at 3 and raised by 2 to 5.
    EXPECT_EQ(stored.PowerUps,
              (std::vector<PowerUpData>{
                  {PowerUpTypes::Type1, -2, 0}, {PowerUpTypes::Type2, 3, 0}, {PowerUpTypes::Type3, 5, 0}}));
    EXPECT_EQ(stored.PowerUpsChangeAmounts,
              (std::vector<PowerUpData>{
                  {PowerUpTypes::Type1, 0, 0}, {PowerUpTypes::Type2, 0, 0}, {PowerUpTypes::Type3, -1, 0}}));
    EXPECT_EQ(stored.PowerUpsUsageAmounts,
              (std::vector<PowerUpUsageData>{
                  {PowerUpTypes::Type1, 0}, {PowerUpTypes::Type2, 0}, {PowerUpTypes::Type3, 4}}));
    EXPECT_EQ(user->GetPowerUpUsageAmount(PowerUpTypes::Type3), 4);
    // Only three of the six calls log a line: usage changes log nothing, and neither do amounts of
    // 0 or less.
    EXPECT_EQ(TakeSupportLines(),
              (std::vector<std::string>{
                  "INFO [UserController] Power Up Increased. Type: Type3 - Increase Amount: 2",
                  "INFO [UserController] Power Up Change Amount Decreased. Type: Type3 - Decrease Amount: 1",
                  "INFO [UserController] Power Up Decreased. Type: Type1 - Decrease Amount: 5",
              }));
}

TEST_F(UserLedgerTest, CountsThatWouldLeaveTheIntegerRangeAreRefused) {
    user->SetPowerUpAmount(PowerUpTypes::Type1, kMax);
    user->SetPowerUpAmount(PowerUpTypes::Type2, kMin);
    user->SetPowerUpsUsageAmounts({{PowerUpTypes::Type1, kMax}});
    TakeSupportLines();
    const std::string before = StoredText();

    user->IncreasePowerUpAmount(PowerUpTypes::Type1, 1);
    user->DecreasePowerUpAmount(PowerUpTypes::Type2, 1);
    // The appended entry would start at 3, and 3 plus the limit overflows. The check has to come
    // before the append, or an entry would be left behind; the size of 2 below confirms there is
    // none.
    user->IncreasePowerUpAmount(PowerUpTypes::Type3, kMax); // a new entry's 3 counts too
    user->IncreasePowerUpUsageAmount(PowerUpTypes::Type1, 1);

    EXPECT_EQ(StoredText(), before);
    EXPECT_EQ(user->GetPowerUps().size(), 2u);
    // A refused change must not be logged as if it had happened.
    EXPECT_TRUE(TakeSupportLines().empty());
}

TEST_F(UserLedgerTest, UnlimitedUseRunsOnFromItsEndOrStartsNow) {
    user->InfinitePowerUpAmount(PowerUpTypes::Type1, 60);
    user->InfinitePowerUpAmount(PowerUpTypes::Type1, 60);
    user->InfinitePowerUpChangeAmount(PowerUpTypes::Type3, 60);
    user->InfinitePowerUpAmount(PowerUpTypes::Type2, 0);
    // The argument is in minutes: 60 adds 3600 seconds, and the second call continues from the end
    // of the first, giving 7200. The count of 3 is not touched.
    EXPECT_EQ(user->GetPowerUps()[0], (PowerUpData{PowerUpTypes::Type1, 3, kNow + 7200}));
    // Zero minutes starts no period, so the finish time stays 0.
    EXPECT_EQ(user->GetPowerUps()[1], (PowerUpData{PowerUpTypes::Type2, 3, 0}));
    EXPECT_EQ(user->GetPowerUpsChangeAmounts().back(), (PowerUpData{PowerUpTypes::Type3, 0, kNow + 3600}));

    clock->Advance(3 * 3600.0); // the period ended an hour ago
    user->InfinitePowerUpAmount(PowerUpTypes::Type1, 1);
    // The old period ended at two hours and it is now three, so the new minute counts from the
    // current time and not from the old end.
    EXPECT_EQ(Stored().PowerUps[0].PowerUpInfiniteFinishTimestamp, kNow + 3 * 3600 + 60);
}

TEST_F(UserLedgerTest, UniqueAppendsAndTheServersStock) {
    // Type1 already has an entry, so no second one is added; Type3 has none and is appended.
    user->AddPowerUpToPowerUps({PowerUpTypes::Type1, 9, 0});
    user->AddPowerUpToPowerUps({PowerUpTypes::Type3, 7, 0});
    // Sets the listed types to the server's counts, zero included. Type3 is not listed and keeps
    // its 7.
    user->AssignPowerUpsToLocalUserData({{PowerUpTypes::Type2, 11}, {PowerUpTypes::Type1, 0}});
    EXPECT_EQ(Stored().PowerUps,
              (std::vector<PowerUpData>{
                  {PowerUpTypes::Type1, 0, 0}, {PowerUpTypes::Type2, 11, 0}, {PowerUpTypes::Type3, 7, 0}}));

    user->IncreasePowerUpChangeAmount(PowerUpTypes::Type3, 2);
    user->ResetPowerUpsChangeAmounts();
    // The reset rebuilds the starting list, so the Type3 entry is gone instead of being left at
    // zero.
    EXPECT_EQ(Stored().PowerUpsChangeAmounts,
              (std::vector<PowerUpData>{{PowerUpTypes::Type1, 0, 0}, {PowerUpTypes::Type2, 0, 0}}));
}

} // namespace
