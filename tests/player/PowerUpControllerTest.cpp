/*
 * Drives the power-up controller through uses, grants, unlimited time, configuration lookup and
 * sign-in, and compares what each leaves in the stored record, the raised events, the analytics
 * events and the console. The fixture constructor subscribes to the controller's events and
 * appends one line per event to a shared list, so a test can check both which events came and in
 * what order. Counts reads the stored record back as stock, change and uses. Type1 and Type2 start
 * with a stock of 3, and many expected values build on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LedgerFixture.h"

using namespace Assets::Scripts;
using namespace ledgertest;

namespace {

class PowerUpControllerTest : public LedgerTest {
protected:
    PowerUpControllerTest() {
        powerUps->OnPowerUpPrepare.Add([this](PowerUpTypes t) { raised.push_back("prepare " + Name(t)); });
        powerUps->OnPowerUpUse.Add([this](PowerUpTypes t) { raised.push_back("use " + Name(t)); });
        powerUps->OnPowerUpEarn.Add([this](PowerUpTypes t) { raised.push_back("earn " + Name(t)); });
        powerUps->OnPowerUpButtonClicked.Add(
            [this](PowerUpTypes t) { raised.push_back("button " + Name(t)); });
        powerUps->OnPowerUpAmountChange.Add([this] { raised.push_back("amount change"); });
        // Throws away the support lines gathered during set-up, so that a later TakeSupportLines
        // returns just what the test caused.
        TakeSupportLines();
    }
    static std::string Name(PowerUpTypes t) { return std::string(ToString(t)); }

    // The three counts of a type: stock, change since the last report, uses.
    std::vector<int> Counts(PowerUpTypes t) {
        const User stored = Stored();
        // The field is passed as a member pointer because stock and change hold PowerUpData, while
        // uses hold PowerUpUsageData with a differently named count.
        auto of = [t](const auto& list, auto field) {
            for (const auto& e : list) {
                if (e.PowerUpType == t)
                    return e.*field;
            }
            // Marks a type without an entry. Zero and -1 are real values here, since a use can
            // take the change below zero, so neither could serve as the marker.
            return -999;
        };
        return {of(stored.PowerUps, &PowerUpData::PowerUpAmount),
                of(stored.PowerUpsChangeAmounts, &PowerUpData::PowerUpAmount),
                of(stored.PowerUpsUsageAmounts, &PowerUpUsageData::PowerUpUsageAmount)};
    }

    std::vector<std::string> raised;
};

TEST_F(PowerUpControllerTest, TheMagnetEntryIsCreatedWithThreeOnFirstUse) {
    ASSERT_EQ(Counts(PowerUpTypes::Type3)[0], -999); // a new record has no Type3 entry

    // The lookup itself adds the missing entry with a stock of 3. The second call finds that entry
    // and still reads 3, and the single warning expected below shows that just one of the calls
    // had to create it.
    EXPECT_EQ(powerUps->GetAppropriatePowerUpDataFromType(PowerUpTypes::Type3),
              (PowerUpData{PowerUpTypes::Type3, 3, 0}));
    EXPECT_EQ(powerUps->GetAppropriatePowerUpDataFromType(PowerUpTypes::Type3).PowerUpAmount, 3);
    EXPECT_EQ(Counts(PowerUpTypes::Type3)[0], 3);
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{"[PowerUpController] -> Type3 power up is null for user -> "}));
}

TEST_F(PowerUpControllerTest, AUseTakesOneFromStockAndChangeAndCountsIt) {
    powerUps->PreparePowerUp(PowerUpTypes::Type1);
    powerUps->UsePowerUp(PowerUpTypes::Type1, false);

    // Stock 3 - 1 = 2, change 0 - 1 = -1, uses 0 + 1 = 1. Preparing raised its event but took
    // nothing, otherwise the stock would be 1.
    EXPECT_EQ(Counts(PowerUpTypes::Type1), (std::vector<int>{2, -1, 1}));
    EXPECT_EQ(raised, (std::vector<std::string>{"prepare Type1", "use Type1"}));
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"use calvix Type1"}));
    EXPECT_EQ(TakeSupportLines(),
              (std::vector<std::string>{
                  "INFO [UserController] Power Up Decreased. Type: Type1 - Decrease Amount: 1",
                  "INFO [UserController] Power Up Change Amount Decreased. Type: Type1 - Decrease Amount: 1",
              }));
}

TEST_F(PowerUpControllerTest, TutorialUsesAreFreeButAnEmptyStockStopsEverything) {
    // Setting the amount directly is not recorded as a change: the change count is still 0 below.
    user->SetPowerUpAmount(PowerUpTypes::Type2, 2);
    // With the tutorial flag the event and the analytics entry go out as for a normal use, but
    // stock, change and uses stay as they were.
    powerUps->UsePowerUp(PowerUpTypes::Type2, true);
    EXPECT_EQ(Counts(PowerUpTypes::Type2), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(raised, (std::vector<std::string>{"use Type2"}));
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"use calvix Type2"}));

    user->SetPowerUpAmount(PowerUpTypes::Type2, 0);
    raised.clear();
    analytics->events.clear();
    powerUps->UsePowerUp(PowerUpTypes::Type2, true);
    powerUps->UsePowerUp(PowerUpTypes::Type2, false);
    powerUps->PreparePowerUp(PowerUpTypes::Type2);
    EXPECT_EQ(Counts(PowerUpTypes::Type2), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(analytics->events.empty());
    // One warning for each of the three refused calls, so the tutorial flag does not get past an
    // empty stock either.
    EXPECT_EQ(Warnings(), std::vector<std::string>(3, "[PowerUpController] -> Power Up Not Enough -> Type2"));
}

TEST_F(PowerUpControllerTest, EveryGrantReportsItselfEvenWhenItGivesNothing) {
    struct Grant {
        std::function<void()> call;
        PowerUpTypes type;
        // Expected stock once this row has run; the expected change is this figure less the 3 the
        // type started with.
        int stockAndChange;
        const char* logLine;
        const char* event;
    };
    // The rows run from top to bottom against one record, so the figures accumulate and reordering
    // the rows breaks them. Type1 goes 3 + 1 = 4, + 0 = 4, + 5 = 9. Type2 goes 3 + 3 = 6, + 2 = 8,
    // + 1 = 9. Type3 is created with 3, gets 3 more and then 0, so it stays at 6.
    const Grant grants[] = {
        {[&] { powerUps->EarnPowerUpFromGold(PowerUpTypes::Type3); }, PowerUpTypes::Type3, 3 + 3,
         "Power Up Earned From Gold -> Type: Type3 - Amount: 3", "gold calvix Type3"},
        {[&] { powerUps->EarnPowerUpFromRewardedAd(PowerUpTypes::Type1); }, PowerUpTypes::Type1, 3 + 1,
         "Power Up Earned From Rewarded Ad -> Type: Type1 - Amount: 1", "rewarded_ad calvix Type1"},
        {[&] { powerUps->EarnPowerUpFromRewardedAd(PowerUpTypes::Type3); }, PowerUpTypes::Type3, 6,
         "Power Up Earned From Rewarded Ad -> Type: Type3 - Amount: 0", "rewarded_ad calvix Type3"},
        {[&] { powerUps->EarnPowerUpFromCheckpointRewardedAd(PowerUpTypes::Type2); }, PowerUpTypes::Type2,
         3 + 3, "Power Up Earned From Checkpoint Rewarded Ad -> Type: Type2 - Amount: 3",
         "checkpoint_rewarded_ad calvix Type2"},
        {[&] { powerUps->EarnPowerUpFromInAppPurchase(PowerUpTypes::Type1, 0); }, PowerUpTypes::Type1, 4,
         "Power Up Earned From In App Purchase -> Type: Type1 - Amount: 0", "in_app_purchase calvix Type1"},
        {[&] { powerUps->EarnPowerUpFromChest(PowerUpTypes::Type1, 5); }, PowerUpTypes::Type1, 9,
         "Power Up Earned From Chest -> Type: Type1 - Amount: 5", "chest calvix Type1"},
        {[&] { powerUps->EarnPowerUpFromDailyChallengeChest(PowerUpTypes::Type2, 2); }, PowerUpTypes::Type2,
         8, "Power Up Earned From Daily Challenge Chest -> Type: Type2 - Amount: 2",
         "daily_challenge calvix Type2"},
        {[&] { powerUps->EarnPowerUpFromWeeklyChallenge(PowerUpTypes::Type2, 1); }, PowerUpTypes::Type2, 9,
         "Power Up Earned From Weekly Challenge -> Type: Type2 - Amount: 1", "weekly_challenge calvix Type2"},
    };
    for (const Grant& grant : grants) {
        // The reports are cleared for each row but the record is not, so a row is checked for its
        // own messages on top of the running counts.
        raised.clear();
        analytics->events.clear();
        console.messages.clear();
        grant.call();
        const std::vector<int> counts = Counts(grant.type);
        EXPECT_EQ(counts[0], grant.stockAndChange) << grant.logLine;
        // The 3 that Type3 receives when its entry is created do not count as a change either: 6 -
        // 3 = 3.
        EXPECT_EQ(counts[0] - counts[1], 3) << grant.logLine; // the change holds all that was granted
        EXPECT_EQ(console.Texts(engine::LogType::Log).back(),
                  std::string("[PowerUpController] -> ") + grant.logLine);
        EXPECT_EQ(analytics->events, (std::vector<std::string>{grant.event}));
        EXPECT_EQ(raised, (std::vector<std::string>{"earn " + Name(grant.type)}));
    }
}

TEST_F(PowerUpControllerTest, WeeklyUnlimitedUseExtendsBothListsAndLeavesTheStock) {
    powerUps->InfinitePowerUpFromWeeklyChallenge(PowerUpTypes::Type1, 60);
    powerUps->InfinitePowerUpFromWeeklyChallenge(PowerUpTypes::Type1, 60);

    const User stored = Stored();
    // The amount is in minutes: 60 * 60 = 3600 seconds per call. The second call extends from the
    // end set by the first, not from now, which gives 7200.
    EXPECT_EQ(stored.PowerUps[0], (PowerUpData{PowerUpTypes::Type1, 3, kNow + 7200}));
    EXPECT_EQ(stored.PowerUpsChangeAmounts[0], (PowerUpData{PowerUpTypes::Type1, 0, kNow + 7200}));
    EXPECT_EQ(raised, (std::vector<std::string>{"earn Type1", "earn Type1"}));
    EXPECT_EQ(analytics->events, std::vector<std::string>(2, "infinite_weekly_challenge calvix Type1"));
    EXPECT_EQ(console.Texts(engine::LogType::Log).back(),
              "[PowerUpController] -> Power Up Infinited From Weekly Challenge -> Type: Type1 - Amount: 60");
}

TEST_F(PowerUpControllerTest, TheConfigurationMapTakesTheFirstABEntryOfEachType) {
    ASSERT_NE(powerUps->GetAppropriatePowerUpConfigFromType(PowerUpTypes::Type1), nullptr);
    EXPECT_EQ(powerUps->GetAppropriatePowerUpConfigFromType(PowerUpTypes::Type1)->PowerUpName, "Hammer AB");
    EXPECT_EQ(powerUps->GetAppropriatePowerUpConfigFromType(PowerUpTypes::Type2)->PowerUpName, "Swap AB");
    EXPECT_EQ(powerUps->GetAppropriatePowerUpConfigFromType(PowerUpTypes::Type3),
              nullptr); // only in the other list

    ControllerManager::Instance()->ConfigController->PowerUpConfig.PowerUpsConfigABList = {
        Config(PowerUpTypes::Type3, "Magnet AB")};
    // The lookup works on a map built from the list, so the map is rebuilt after the list was
    // replaced. Type1 is gone afterwards, which shows that old entries are dropped and not merged
    // with the new ones.
    powerUps->ReInitializeConfigDict();
    EXPECT_EQ(powerUps->GetAppropriatePowerUpConfigFromType(PowerUpTypes::Type1), nullptr);
    EXPECT_EQ(powerUps->GetAppropriatePowerUpConfigFromType(PowerUpTypes::Type3)->PowerUpName, "Magnet AB");
}

TEST_F(PowerUpControllerTest, SignInAsksTheViewsToRereadUntilTheControllerIsGone) {
    user->OnUserAuthFlowCompleted.Invoke();
    powerUps->PowerUpButtonClicked(PowerUpTypes::Type3);
    EXPECT_EQ(raised, (std::vector<std::string>{"amount change", "button Type3"}));

    engine::Destroy(powerUps->GetGameObject());
    // Runs a frame after the destroy, before the sign-in event is invoked again.
    runtime.Tick(1.0 / 60.0);
    user->OnUserAuthFlowCompleted.Invoke(); // must not reach the destroyed controller
    // Still the two entries from before the destroy.
    EXPECT_EQ(raised.size(), 2u);
}

} // namespace
