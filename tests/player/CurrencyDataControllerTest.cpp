/*
 * Checks what spending and earning gold does to the user's balance, the stored record, the gold
 * event and the support log. The fixture records gold events from construction on, while support
 * lines are read through TakeSupportLines(), which the tests also call to drop the lines of their
 * own setup. Because the lists are compared exactly, an extra or missing line or event fails a
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LedgerFixture.h"

using namespace Assets::Scripts;
using namespace ledgertest;

namespace {

class CurrencyDataControllerTest : public LedgerTest {
protected:
    CurrencyDataControllerTest() {
        // Keeps the signed change with the total after it, so spending 900 out of 900 is recorded
        // as {-900, 0}.
        user->OnGoldUpdated.Add([this](int delta, int total) { goldEvents.emplace_back(delta, total); });
    }

    std::vector<std::pair<int, int>> goldEvents;
};

TEST_F(CurrencyDataControllerTest, SpendingTheWholeBalanceWorksAndOneMoreIsRefused) {
    user->SetGold(900);
    TakeSupportLines();
    // SetGold changes the balance too, so what it caused is cleared before the exact comparisons
    // below.
    goldEvents.clear();

    EXPECT_TRUE(currency->ConsumeGoldInMinigame(900));
    EXPECT_EQ(user->GetGold(), 0);
    EXPECT_EQ(Stored().GoldAmount, 0);
    EXPECT_EQ(goldEvents, (std::vector<std::pair<int, int>>{{-900, 0}}));

    // The support lines are not taken here, so the list at the end holds both the accepted spend
    // of 900 and the refused one of 901.
    user->SetGold(900);
    goldEvents.clear();
    EXPECT_FALSE(currency->ConsumeGoldInMinigame(901));
    EXPECT_FALSE(currency->ConsumeGoldInCommon(0));
    EXPECT_FALSE(currency->ConsumeGoldInCommon(-5));
    EXPECT_EQ(user->GetGold(), 900);
    EXPECT_TRUE(goldEvents.empty());

    // The refused spend still leaves its line; amounts of 0 or less leave none.
    EXPECT_EQ(TakeSupportLines(), (std::vector<std::string>{
                                      "INFO [CurrencyDataController] Consume Gold In Minigame -> User Gold "
                                      "Amount: 900 - Earn Gold Amount: 900",
                                      "INFO [CurrencyDataController] Consume Gold In Minigame -> User Gold "
                                      "Amount: 900 - Earn Gold Amount: 901",
                                  }));
}

TEST_F(CurrencyDataControllerTest, EachSourceLogsTheBalanceBeforeItsGold) {
    struct Source {
        std::function<void(int)> earn;
        const char* name;
    };
    const Source sources[] = {
        {[&](int gold) { currency->EarnGoldFromGameplay(gold); }, "Gameplay"},
        {[&](int gold) { currency->EarnGoldFromInAppPurchase(gold); }, "In App Purchase"},
        {[&](int gold) { currency->EarnGoldFromRewarded(gold); }, "Rewarded"},
        {[&](int gold) { currency->EarnGoldFromChest(gold); }, "Chest"},
        {[&](int gold) { currency->EarnGoldFromAdBreak(gold); }, "Ad Break"},
        {[&](int gold) { currency->EarnGoldFromPiggyBank(gold); }, "Piggy Bank"},
        {[&](int gold) { currency->EarnGoldFromWeeklyChallenge(gold); }, "Weekly Challenge"},
    };
    TakeSupportLines();
    // Starts from whatever the fixture's user owns and grows by 25 per source, because each line
    // must show the balance before its own gold.
    int balance = user->GetGold();
    for (const Source& source : sources) {
        source.earn(0); // nothing, not even a line
        source.earn(25);
        // Comparing with a one-line list also proves that earn(0) wrote nothing.
        EXPECT_EQ(TakeSupportLines(),
                  (std::vector<std::string>{
                      "INFO [CurrencyDataController] Earn Gold From " + std::string(source.name) +
                      " -> User Gold Amount: " + std::to_string(balance) + " - Earn Gold Amount: 25"}))
            << source.name;
        balance += 25;
        EXPECT_EQ(Stored().GoldAmount, balance) << source.name;
    }
    // Seven sources with two calls each give 7 events and not 14, as earning 0 raises none.
    EXPECT_EQ(goldEvents.size(), 7u);
}

} // namespace
