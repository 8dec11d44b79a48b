/*
 * Checks the star chest's rules on plain records, then follows the star chest and piggy bank
 * controllers through to the stored record, the gold and the events. Stars add up in a record, the
 * full chests in it are counted, a page is queued for each, and opening a chest takes its stars
 * out and pays the reward. The piggy bank collects gold up to its size and is emptied by a
 * purchase; its page then reports the reward without paying it. Many checks read Stored() rather
 * than the user, to prove that a change was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"

using namespace Assets::Scripts;
using namespace economytest;
using Assets::VornGames::Common::Scripts::ChestQuestReward;
using Assets::VornGames::Common::Scripts::PowerUpReward;
using Assets::VornGames::Common::Scripts::PowerUpTypes;

namespace {

using QuestTest = EconomyTest;

TEST(StarChestQuestRulesTest, FullChestsAndLeftoverStars) {
    struct Case {
        StarChestQuestData record;
        bool finished;
        int full;
        int left;
    };
    for (const Case c : {
             Case{{250, 100}, true, 2, 50}, Case{{100, 100}, true, 1, 0}, Case{{99, 100}, false, 0, 99},
             Case{{-1, -1}, true, 0, 0},  // a new player's record restarts empty
             Case{{40, -1}, true, 0, 40}, // stars given to a chest without a size are kept
             Case{{40, 0}, true, 0, 40},  // and a size of 0 divides nothing
         }) {
        const std::string name = std::to_string(c.record.CurrentStarCollectAmount) + "/" +
                                 std::to_string(c.record.RequiredStarCollectAmount);
        // A size of 0 or less counts as finished but holds no full chest, so being finished does
        // not by itself mean that a reward is due. With a real size, 250 of 100 gives two full
        // chests and 50 left over, and exactly 100 is already finished while 99 is not.
        EXPECT_EQ(StarChestQuestRules::IsFinished(c.record), c.finished) << name;
        EXPECT_EQ(StarChestQuestRules::FillAmount(c.record), c.full) << name;
        // An amount of -1 must come out as 0 stars left, or the new record would start in debt.
        EXPECT_EQ(StarChestQuestRules::RemainingCount(c.record), c.left) << name;
    }
}

TEST(StarChestQuestRulesTest, TheTierDecidesTheChest) {
    EXPECT_EQ(StarChestQuestRules::RewardOfTier(1, 0.2f), (ChestQuestReward{100, {}}));
    EXPECT_EQ(StarChestQuestRules::RewardOfTier(2, 0.9f), (ChestQuestReward{200, {}}));
    // From here the second argument decides the power-up: 0.5 still gives Type1 and 0.51 gives
    // Type2. Tier 40 pays like tier 3, so high tiers need no entry of their own.
    EXPECT_EQ(StarChestQuestRules::RewardOfTier(3, 0.5f), (ChestQuestReward{100, {PowerUpTypes::Type1, 1}}));
    EXPECT_EQ(StarChestQuestRules::RewardOfTier(3, 0.51f), (ChestQuestReward{100, {PowerUpTypes::Type2, 1}}));
    EXPECT_EQ(StarChestQuestRules::RewardOfTier(40, 1.0f), (ChestQuestReward{100, {PowerUpTypes::Type2, 1}}));
}

TEST_F(QuestTest, TheChestIsSetUpAtLoadSoStarsWonBeforeTheMenuAreKept) {
    // No set-up call comes first in this test: the size of 100 is already there after loading.
    EXPECT_EQ(user->GetStarChestQuestData(), (StarChestQuestData{0, 100}));
    EXPECT_TRUE(chest->ShouldShowStarChestQuestBarUI());

    chest->IncreaseStarChestQuestStarCollectAmount(30);
    chest->IncreaseStarChestQuestStarCollectAmount(45);
    chest->ResetStarChestQuestIfNecessary(); // the menu's set-up finds nothing to do

    EXPECT_EQ(Stored().StarChestQuestData, (StarChestQuestData{75, 100}));
    // The two session counters are separate. Reading the first returns 30 + 45 = 75 and clears it,
    // while the text counter still holds its own 75.
    EXPECT_EQ(session->LastStarChestQuestStarCollectAmount(), 75);
    EXPECT_EQ(session->LastStarChestQuestStarCollectTextAmount(), 75);
    EXPECT_EQ(session->LastStarChestQuestStarCollectAmount(), 0) << "read and reset";
}

TEST_F(QuestTest, EveryPageOfABatchPaysTheTierCurrentWhenTheBatchWasQueued) {
    chest->IncreaseStarChestQuestStarCollectAmount(250);
    const int gold = user->GetGold();
    std::vector<int> closed;
    // The menu queues one page per full chest in one go.
    const int full = chest->GetStarChestQuestFillAmount();
    // An assertion, because the loops below queue and index pages by this number.
    ASSERT_EQ(full, 2);
    for (int i = 0; i < full; ++i) {
        // The index is captured by value, since the callback runs long after this loop has moved
        // on.
        chest->ShowStarChestQuestRewardPage([&closed, i] { closed.push_back(i); });
    }
    runtime.Tick(1.0 / 60.0);
    for (int i = 0; i < full; ++i) {
        // Pages open one at a time: the second is absent from the list until the first has closed
        // and a frame has passed.
        ASSERT_EQ(ChestPage::opened.size(), static_cast<size_t>(i + 1));
        const auto& args = ChestPage::opened[i];
        // Both pages pay 100 gold, the reward of tier 1. Opening the first chest raises the tier,
        // so a page that looked the tier up when it opened would pay 200 the second time.
        EXPECT_EQ(args->ChestQuestReward, (ChestQuestReward{100, {}})) << "page " << i;
        // Opening takes 100 stars out at once, before the page closes: 250 becomes 150, then 50.
        args->OnRewardChestOpen(args->ChestQuestReward);
        // The chests whose pages have not opened them yet are still in the stored record: a restart
        // here shows their pages again.
        EXPECT_EQ(Stored().StarChestQuestData, (StarChestQuestData{150 - 100 * i, 100})) << "page " << i;
        pages->CloseActivePage(true, {});
        runtime.Tick(1.0 / 60.0);
    }

    EXPECT_EQ(closed, (std::vector<int>{0, 1}));
    // Two opened chests raise the tier by two, even though both were paid at the tier they were
    // queued with.
    EXPECT_EQ(user->GetHighestStarChestQuestTier(), 3);
    EXPECT_EQ(Stored().StarChestQuestData, (StarChestQuestData{50, 100}));
    EXPECT_EQ(user->GetGold(), gold + 200);
}

TEST_F(QuestTest, OpeningAChestRestartsItBeforeTheBarHearsAndGrantsAfter) {
    user->SetHighestStarChestQuestTier(3);
    chest->IncreaseStarChestQuestStarCollectAmount(130);
    const int gold = user->GetGold();
    // Power-ups and gold are read beforehand, so the checks below measure what this one chest
    // added.
    const int hammers = powerUps->GetAppropriatePowerUpDataFromType(PowerUpTypes::Type1).PowerUpAmount;
    std::vector<std::string> seen;
    auto opened = chest->OnStarChestQuestRewardChestOpen.Subscribe([&](const ChestQuestReward&) {
        // Records what a listener finds at the moment of the event: the user's stars and the gold
        // gained so far.
        seen.push_back("record " + std::to_string(user->GetStarChestQuestData().CurrentStarCollectAmount) +
                       " gold +" + std::to_string(user->GetGold() - gold));
    });

    // The reward is passed in just as a page hands it back. The controller must pay this one and
    // not draw again, as tier 3 can give either power-up.
    const ChestQuestReward reward{100, PowerUpReward{PowerUpTypes::Type1, 1}};
    chest->OnStarChestQuestPageChestOpenCallback(reward);

    // 130 stars less one chest leaves 30, already in place, while the gold is still the old total.
    // A listener that wants the new total has to add the reward it is handed.
    EXPECT_EQ(seen, (std::vector<std::string>{"record 30 gold +0"}));
    EXPECT_EQ(user->GetGold(), gold + 100);
    EXPECT_EQ(user->GetHighestStarChestQuestTier(), 4);
    EXPECT_EQ(powerUps->GetAppropriatePowerUpDataFromType(PowerUpTypes::Type1).PowerUpAmount, hammers + 1);
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"chest calvix Type1"})); // the power-up ledger's event
}

TEST_F(QuestTest, ThePiggyBankTakesUpToItsSizeAndTellsOnceWhenFull) {
    struct Case {
        int before;
        int offered;
        int after;
        int textCounter;
        int animationCounter;
        bool fullEvent;
    };
    for (const Case c : {
             Case{1200, 1200, 2400, 1200, 1200, false}, Case{2990, 3000, 3000, 3000, 10, true},
             Case{3000, 300, 3000, 0, 0, false}, // a full bank takes nothing, not even the counters
         }) {
        // Setting the record directly starts a case from a known amount, whatever the case before
        // left behind.
        user->SetPiggyBankQuestData({c.before, 3000});
        // The list keeps growing across cases, so without this the second case's event would show
        // up again in the third.
        economyAnalytics->events.clear();
        piggy->IncreasePiggyBankQuestGoldCollectAmount(c.offered);
        EXPECT_EQ(Stored().PiggyBankQuestData, (PiggyBankQuestData{c.after, 3000})) << c.before;
        // The text counter holds the gold offered, the other one the gold taken. With 2990 in the
        // bank and 3000 offered, the text counter gets 3000, while the bank has room for 10.
        EXPECT_EQ(session->LastPiggyBankQuestGoldCollectTextAmount(), c.textCounter) << c.before;
        EXPECT_EQ(session->LastPiggyBankQuestGoldCollectAmount(), c.animationCounter) << c.before;
        // The event marks the step from not full to full; a bank that was full before the call
        // does not raise it again.
        EXPECT_EQ(economyAnalytics->events,
                  c.fullEvent ? std::vector<std::string>{"piggy_bank_full"} : std::vector<std::string>{})
            << c.before;
    }
}

TEST_F(QuestTest, BuyingTheBankEmptiesItAndItsPageGrantsNothingMore) {
    user->SetPiggyBankQuestData({3000, 3000});
    piggy->OnPurchaseItemSucceed(ProductTypes::RemoveAds);
    EXPECT_TRUE(piggy->IsPiggyBankQuestFinished()) << "another product leaves the bank alone";

    piggy->OnPurchaseItemSucceed(ProductTypes::PiggyBank);
    EXPECT_EQ(Stored().PiggyBankQuestData, (PiggyBankQuestData{0, 3000}));

    // Read after the purchase was handled, so that any later difference would come from the page.
    const int gold = user->GetGold();
    std::vector<int> broken;
    auto open = piggy->OnPiggyBankQuestRewardPiggyBankOpen.Subscribe(
        [&](const Assets::VornGames::Common::Scripts::PiggyBankQuestReward& r) {
            broken.push_back(r.GoldRewardAmount);
        });
    int pageClosed = 0;
    auto close = piggy->OnPiggyBankQuestRewardPageClose.Subscribe([&] { ++pageClosed; });
    piggy->ShowPiggyBankQuestRewardPage();
    // The page is queued by the call above and opens in this frame.
    runtime.Tick(1.0 / 60.0);
    ASSERT_EQ(PiggyPage::opened.size(), 1u);
    const auto& args = PiggyPage::opened[0];
    args->OnRewardPiggyBankOpen(args->PiggyBankQuestReward);
    pages->CloseActivePage(true, {});
    runtime.Tick(1.0 / 60.0);

    // The page reports 3000 although the record already stands at 0, so its reward cannot be taken
    // from the current amount.
    EXPECT_EQ(broken, (std::vector<int>{3000}));
    EXPECT_EQ(pageClosed, 1);
    // Breaking the bank on the page leaves the gold alone. The purchase flow grants the bank's
    // gold, and paying here as well would give it twice.
    EXPECT_EQ(user->GetGold(), gold);
}

} // namespace
