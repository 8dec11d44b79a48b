#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupStage.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "gameplay_popups/RevivePopup.h"

namespace {

using namespace popuptest;
using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;

// What the scene heard from one offer.
struct Heard {
    std::vector<std::string> steps;
    int revivedAt = -1;
    bool closedUsed = false;
    int closedTier = -1;
};

class RevivePopupTest : public ::testing::Test {
protected:
    RevivePopupTest() {
        stage.popups->_revivePopup = RevivePopupTemplate();
        session =
            &engine::GameObject::Create("SessionDataController").AddComponent<S::SessionDataController>();
        stage.registry->SessionDataController = session;
        auto screen = S::Ui::MakeScreenCanvas("GoldBarCanvas", 150);
        goldBar = &S::BuildGoldBar<S::GameplayGoldBarUI>(screen.safeArea->GetGameObject());
        revive =
            &engine::GameObject::Create("ReviveGameplayController").AddComponent<ReviveGameplayController>();
        stage.view.Tick();
    }
    void SetGold(int gold) {
        stage.currency->EarnGoldFromGameplay(gold - stage.user->GetGold());
        ASSERT_EQ(stage.user->GetGold(), gold);
    }
    void Offer(int tier, ScoreRewardProgressReward lose = {7, 7, {}}, int objectives = 0,
               bool stageAB = false, bool reviveUsed = false) {
        revive->ShowRevive(
            reviveUsed, false, stageAB, tier, objectives, 4, lose, goldBar,
            [this](int t) {
                heard.steps.push_back("revive");
                heard.revivedAt = t;
            },
            [this] { heard.steps.push_back("store"); }, [this] { heard.steps.push_back("open"); },
            [this](bool used, bool, bool, int t) {
                heard.steps.push_back("close");
                heard.closedUsed = used;
                heard.closedTier = t;
            });
        stage.Run(0.3);
    }
    RevivePopup* Popup() const { return dynamic_cast<RevivePopup*>(stage.popups->GetCurrentActivePopup()); }
    void PressClose() {
        Popup()->OnCloseButtonClicked();
        stage.Run(0.7);
    }

    PopupStage stage;
    S::SessionDataController* session = nullptr;
    S::GameplayGoldBarUI* goldBar = nullptr;
    ReviveGameplayController* revive = nullptr;
    Heard heard;
};

TEST(RevivePrice, GrowsByNineHundredPerTier) {
    const std::pair<int, int> cases[] = {{-1, 900}, {0, 900}, {1, 900}, {2, 1800}, {3, 2700}, {10, 9000}};
    for (auto [tier, price] : cases)
        EXPECT_EQ(GetReviveGoldPriceByTier(tier), price) << "tier " << tier;
}

// A new game's first offer costs 900; gold equal to the price revives and leaves 0, the spend is queued
// for the server, and the next offer of the game costs 1800.
TEST_F(RevivePopupTest, GoldEqualToThePriceRevivesAndTheNextOfferCostsMore) {
    SetGold(900);
    Offer(0);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->_revivePriceText->Text(), "900");
    EXPECT_TRUE(Popup()->_goldContent->ActiveSelf());
    stage.Shot("revive-popup-gold");

    stage.Tap(*Popup()->_reviveButton.button);
    EXPECT_EQ(stage.user->GetGold(), 0);
    const auto& queued = stage.user->GetGoldTransactionServerSyncItems();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].GoldTransactionType, S::CoinTransactionTypes::Consume);
    EXPECT_EQ(queued[0].GoldAmount, 900);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "revive", "close"}));
    EXPECT_EQ(heard.revivedAt, 2);
    EXPECT_TRUE(heard.closedUsed);
    EXPECT_FALSE(stage.popups->IsPopupActive());

    heard = {};
    SetGold(5000);
    Offer(heard.closedTier < 0 ? 2 : heard.closedTier);
    EXPECT_EQ(Popup()->_revivePriceText->Text(), "1800");
    stage.Tap(*Popup()->_reviveButton.button);
    EXPECT_EQ(stage.user->GetGold(), 3200);
    EXPECT_EQ(heard.revivedAt, 3);
}

// Short of gold: the shop opens for the whole price and the offer comes back in the same step; the
// scene hears of the detour but not of a close.
TEST_F(RevivePopupTest, ShortOfGoldTheShopOpensAndTheOfferComesBackInItsStep) {
    SetGold(100);
    Offer(1);
    PressClose(); // to the rewards step
    ASSERT_EQ(Popup()->CurrentStep(), 1);
    Popup()->OnReviveButtonClicked();
    stage.Run(0.3);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "store"}));
    // The offer comes back once the player leaves the shop.
    ASSERT_NE(stage.pages->GetCurrentActivePage(), nullptr);
    stage.pages->GetCurrentActivePage()->OnCloseButtonClicked();
    stage.Run(0.3);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "store", "open"}));
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->CurrentStep(), 1);
    EXPECT_EQ(stage.user->GetGold(), 100);
    EXPECT_TRUE(stage.user->GetGoldTransactionServerSyncItems().empty());
}

// Giving up takes one press in a daily game, and in a standard game one press more for each "are you
// sure" step that applies: the rewards, the weekly objectives collected, the stage progress.
TEST_F(RevivePopupTest, GivingUpPassesTheStepsThatApply) {
    struct Case {
        GameModes mode;
        int objectives;
        bool stageAB;
        int presses;
    };
    const Case cases[] = {
        {GameModes::DailyChallenge, 3, true, 1}, {GameModes::Standard, 0, false, 2},
        {GameModes::Standard, 3, false, 3},      {GameModes::Standard, 0, true, 3},
        {GameModes::Standard, 3, true, 4},
    };
    for (const Case& c : cases) {
        session->SetLastSelectedGameMode(c.mode);
        heard = {};
        Offer(2, {5, 5, {}}, c.objectives, c.stageAB);
        int presses = 0;
        while (Popup() != nullptr && presses < 6) {
            if (presses == 3 && c.presses == 4)
                stage.Shot("revive-popup-stage-progress");
            PressClose();
            ++presses;
        }
        EXPECT_EQ(presses, c.presses) << "objectives " << c.objectives << ", stage " << c.stageAB;
        EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "close"}));
        EXPECT_FALSE(heard.closedUsed);
        EXPECT_EQ(heard.closedTier, 2);
    }
}

TEST_F(RevivePopupTest, TheRewardsStepShowsWhatGivingUpLoses) {
    Offer(1, {12, 12, {}});
    PressClose();
    EXPECT_EQ(Popup()->_goldRewardAmountText->Text(), "12");
    EXPECT_TRUE(Popup()->_rewardSeparator->ActiveSelf());
    stage.Shot("revive-popup-rewards-lost");
}

// Light mode: the first offer stays at tier 0 and revives with a rewarded video, which the button waits
// for; once the game's revive is used there is no second offer.
TEST_F(RevivePopupTest, LightModeRevivesOnceWithAVideo) {
    stage.user->SetIsLightModeActive(true);
    Offer(0);
    RevivePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_videoIcon->ActiveSelf());
    EXPECT_FALSE(popup->_goldContent->ActiveSelf());
    stage.Shot("revive-popup-video");

    popup->OnReviveButtonClicked();
    EXPECT_FALSE(popup->_reviveButton.IsInteractable());
    stage.ads->loaded = true;
    stage.Run(1.1);
    EXPECT_TRUE(popup->_reviveButton.IsInteractable());
    EXPECT_TRUE(stage.ads->shown.empty());

    popup->OnReviveButtonClicked();
    EXPECT_EQ(stage.ads->shown, (std::vector<std::string>{"ReviveOffer"}));
    stage.ads->EndVideo(false); // skipped: the popup is back as it was
    EXPECT_TRUE(popup->_reviveButton.IsInteractable());
    popup->OnReviveButtonClicked();
    stage.ads->EndVideo(true);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "revive", "close"}));
    EXPECT_EQ(heard.closedTier, 1);

    heard = {};
    EXPECT_FALSE(revive->ShouldShowRevive(true, 1));
    Offer(1, {}, 0, false, true);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "close"}));
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

TEST_F(RevivePopupTest, TheStageBarNamesTheCheckpointBehindAndTheStageAhead) {
    auto& bar = engine::GameObject::Create("Bar").AddComponent<ReviveStageRewardProgressBarUI>();
    auto& checkpoint = engine::GameObject::Create("Checkpoint").AddComponent<engine::Label>();
    auto& next = engine::GameObject::Create("Next").AddComponent<engine::Label>();
    auto& crown = engine::GameObject::Create("Crown");
    bar._checkpointStageIndicatorStageIdText = &checkpoint;
    bar._nextStageIndicatorStageIdText = &next;
    bar._nextStageIndicatorCrown = &crown;
    struct Case {
        int tier;
        const char* checkpoint;
        const char* next;
        bool crown;
    };
    const Case cases[] = {{0, "1", "2", false}, {3, "1", "4", false}, {4, "1", "5", true},
                          {5, "5", "6", false}, {9, "5", "10", true}, {12, "10", "13", false}};
    for (const Case& c : cases) {
        bar.PrepareStageRewardProgressBarUI(c.tier);
        EXPECT_EQ(checkpoint.Text(), c.checkpoint) << "stage " << c.tier;
        EXPECT_EQ(next.Text(), c.next) << "stage " << c.tier;
        EXPECT_EQ(crown.ActiveSelf(), c.crown) << "stage " << c.tier;
    }
    // The drain runs again and again from full.
    bar.StartDrainProgressBarSequence();
    stage.Run(3.0);
    EXPECT_LT(bar.FillAmount(), ReviveStageRewardProgressBarUI::kFullFill);
    stage.Run(3.5);
    EXPECT_TRUE(bar.IsDraining());
}

} // namespace
