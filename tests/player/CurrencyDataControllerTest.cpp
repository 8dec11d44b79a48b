#include <gtest/gtest.h>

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
        user->OnGoldUpdated.Add([this](int delta, int total) { goldEvents.emplace_back(delta, total); });
    }

    std::vector<std::pair<int, int>> goldEvents;
};

TEST_F(CurrencyDataControllerTest, SpendingTheWholeBalanceWorksAndOneMoreIsRefused) {
    user->SetGold(900);
    TakeSupportLines();
    goldEvents.clear();

    EXPECT_TRUE(currency->ConsumeGoldInMinigame(900));
    EXPECT_EQ(user->GetGold(), 0);
    EXPECT_EQ(Stored().GoldAmount, 0);
    EXPECT_EQ(goldEvents, (std::vector<std::pair<int, int>>{{-900, 0}}));

    user->SetGold(900);
    goldEvents.clear();
    EXPECT_FALSE(currency->ConsumeGoldInMinigame(901));
    EXPECT_FALSE(currency->ConsumeGoldInCommon(0));
    EXPECT_FALSE(currency->ConsumeGoldInCommon(-5));
    EXPECT_EQ(user->GetGold(), 900);
    EXPECT_TRUE(goldEvents.empty());

    // The refused spend still leaves its line; amounts of 0 or less leave none.
    EXPECT_EQ(TakeSupportLines(),
              (std::vector<std::string>{
                  "INFO [CurrencyDataController] Consume Gold In Minigame -> User Gold Amount: 900 - Earn Gold Amount: 900",
                  "INFO [CurrencyDataController] Consume Gold In Minigame -> User Gold Amount: 900 - Earn Gold Amount: 901",
              }));
}

TEST_F(CurrencyDataControllerTest, EachSourceLogsTheBalanceBeforeItsGold) {
    struct Source {
        void (CurrencyDataController::*earn)(int);
        const char* name;
    };
    const Source sources[] = {
        {&CurrencyDataController::EarnGoldFromGameplay, "Gameplay"},
        {&CurrencyDataController::EarnGoldFromInAppPurchase, "In App Purchase"},
        {&CurrencyDataController::EarnGoldFromRewarded, "Rewarded"},
        {&CurrencyDataController::EarnGoldFromChest, "Chest"},
        {&CurrencyDataController::EarnGoldFromAdBreak, "Ad Break"},
        {&CurrencyDataController::EarnGoldFromPiggyBank, "Piggy Bank"},
        {&CurrencyDataController::EarnGoldFromWeeklyChallenge, "Weekly Challenge"},
    };
    TakeSupportLines();
    int balance = user->GetGold();
    for (const Source& source : sources) {
        (currency->*source.earn)(0); // nothing, not even a line
        (currency->*source.earn)(25);
        EXPECT_EQ(TakeSupportLines(), (std::vector<std::string>{"INFO [CurrencyDataController] Earn Gold From " +
                                                                std::string(source.name) + " -> User Gold Amount: " +
                                                                std::to_string(balance) + " - Earn Gold Amount: 25"}))
            << source.name;
        balance += 25;
        EXPECT_EQ(Stored().GoldAmount, balance) << source.name;
    }
    EXPECT_EQ(goldEvents.size(), 7u);
}

} // namespace
