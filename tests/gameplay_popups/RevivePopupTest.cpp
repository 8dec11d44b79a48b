#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupStage.h"
#include "framework/config/ConfigController.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/ViewControllers.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "gameplay_popups/RevivePopup.h"
#include "player/LedgerGoldBarUI.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

namespace {

using namespace popuptest;
using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;

// What the scene heard from one offer.
struct Heard {
    std::vector<std::string> steps;
    int revivedAt = -1;
    bool closedUsed = false;
    bool closedWithOffer = false;
    int closedTier = -1;
};

class RevivePopupTest : public ::testing::Test {
protected:
    RevivePopupTest() {
        stage.popups->_revivePopup = RevivePopupTemplate();
        session =
            &engine::GameObject::Create("SessionDataController").AddComponent<S::SessionDataController>();
        stage.registry->SessionDataController = session;
        // The bar lies with the HUD, under the popups' overlay, as in a game.
        auto screen = S::Ui::MakeScreenCanvas("GoldBarCanvas", 10);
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
               bool stageAB = false, bool reviveUsed = false, bool offerUsed = false) {
        revive->ShowRevive(
            reviveUsed, offerUsed, stageAB, tier, objectives, 4, lose, goldBar,
            [this](int t) {
                heard.steps.push_back("revive");
                heard.revivedAt = t;
            },
            [this] { heard.steps.push_back("store"); }, [this] { heard.steps.push_back("open"); },
            [this](bool used, bool, bool withOffer, int t) {
                heard.steps.push_back("close");
                heard.closedUsed = used;
                heard.closedWithOffer = withOffer;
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

// Counts the revives paid with gold that analytics hear of.
struct GoldRevives : S::AnalyticsController {
    int count = 0;
    void RevivePopupReviveWithGoldClickedEvent() override { ++count; }
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using RevivePopupScreenshots = RevivePopupTest;

// A new game's first offer costs 900; gold equal to the price revives and leaves 0, the spend is queued
// for the server and reported, and the next offer of the game costs 1800.
TEST_F(RevivePopupScreenshots, GoldEqualToThePriceRevivesAndTheNextOfferCostsMore) {
    auto& analytics = engine::GameObject::Create("AnalyticsController").AddComponent<GoldRevives>();
    stage.registry->AnalyticsController = analytics;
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
    EXPECT_EQ(analytics.count, 1);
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
// scene hears of the detour but not of a close, and the close of the offer that came back.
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
    // The offer that came back still ends for the scene.
    PressClose();
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "store", "open", "close"}));
}

// Giving up takes one press in a daily game, and in a standard game one press more for each "are you
// sure" step that applies: the rewards, the weekly objectives collected, the stage progress.
TEST_F(RevivePopupScreenshots, GivingUpPassesTheStepsThatApply) {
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

TEST_F(RevivePopupScreenshots, TheRewardsStepShowsWhatGivingUpLoses) {
    Offer(1, {12, 12, {}});
    PressClose();
    EXPECT_EQ(Popup()->_goldRewardAmountText->Text(), "12");
    EXPECT_TRUE(Popup()->_rewardSeparator->ActiveSelf());
    stage.Shot("revive-popup-rewards-lost");
}

// Light mode: the first offer stays at tier 0 and revives with a rewarded video, which the button waits
// for; once the game's revive is used there is no second offer.
TEST_F(RevivePopupScreenshots, LightModeRevivesOnceWithAVideo) {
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

// While a popup shows the gold bar the bar is drawn above the popups' overlay, and its plus button
// answers; once the popup is gone the bar lies with its screen again.
TEST_F(RevivePopupTest, TheGoldBarIsDrawnAboveTheOverlayWhileThePopupShowsIt) {
    SetGold(100);
    Offer(1);
    engine::GameObject& barNode = goldBar->_goldBarCanvasRectTransform->GetGameObject();
    const engine::Canvas* lifted = barNode.GetComponent<engine::Canvas>();
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->OverrideSorting());
    EXPECT_GT(lifted->SortingOrder(), S::kPopupCanvasOrder);
    goldBar->OnAddGoldButtonClicked();
    stage.Run(0.3);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "store"}));
    ASSERT_NE(stage.pages->GetCurrentActivePage(), nullptr);
    stage.pages->GetCurrentActivePage()->OnCloseButtonClicked();
    stage.Run(0.3);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(barNode.GetComponent<engine::Canvas>()->OverrideSorting()) << "back over the overlay";
    PressClose();
    PressClose();
    EXPECT_EQ(heard.steps.back(), "close");
    EXPECT_FALSE(barNode.GetComponent<engine::Canvas>()->OverrideSorting());
}

// The end-game offer, an in-app product sold in the popup when the remote test has it on.
class EndGameOfferTest : public RevivePopupTest {
protected:
    EndGameOfferTest() {
        config = &engine::GameObject::Create("ConfigController").AddComponent<S::ConfigController>();
        stage.registry->ConfigController = config;
        config->SetIntConfig(RevivePopup::kEndGameOfferABKey, 1);
        purchases = &engine::GameObject::Create("PurchaseController").AddComponent<S::PurchaseController>();
        stage.registry->PurchaseController = purchases;
        toast = &S::BuildInformationTextController(engine::GameObject::Create("Toast"));
        stage.registry->InformationTextController = toast;
        stage.view.Tick();
    }
    // The store's side of a purchase that began: the product's gold is credited before the success.
    void StoreGrants(int gold) {
        purchases->OnPurchaseItemStarted.Invoke(S::ProductTypes::EndGameOffer);
        stage.currency->EarnGoldFromGameplay(gold);
        purchases->OnPurchaseItemSucceed.Invoke(S::ProductTypes::EndGameOffer, "", "", "", "", 0.0, 0.0f,
                                                false);
    }

    S::ConfigController* config = nullptr;
    S::PurchaseController* purchases = nullptr;
    S::InformationTextController* toast = nullptr;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using EndGameOfferScreenshots = EndGameOfferTest;

TEST_F(EndGameOfferScreenshots, TheOfferShowsOnlyWhenSwitchedOnAndNotYetUsed) {
    struct Case {
        int ab;
        bool used;
        bool shown;
    };
    for (const Case& c :
         {Case{1, false, true}, Case{0, false, false}, Case{2, false, false}, Case{1, true, false}}) {
        config->SetIntConfig(RevivePopup::kEndGameOfferABKey, c.ab);
        heard = {};
        Offer(1, {}, 0, false, false, c.used);
        RevivePopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsEndGameOfferShown(), c.shown) << "ab " << c.ab << ", used " << c.used;
        if (c.shown) {
            // The frame moves up to make room for the offer under it.
            const auto* offer = popup->_endGameOfferItem->GetComponent<engine::RectTransform>();
            EXPECT_GT(popup->_popupBorder->AnchoredPosition().y, 0.0f);
            EXPECT_GE(popup->_popupBorder->WorldBounds().yMin(), offer->WorldBounds().yMax());
        } else {
            EXPECT_EQ(popup->_popupBorder->AnchoredPosition().y, 0.0f);
        }
        if (c.shown && !c.used)
            stage.Shot("revive-popup-end-game-offer");
        popup->OnCloseButtonClicked();
        stage.Run(0.7);
        popup->OnCloseButtonClicked();
        stage.Run(0.3);
    }
}

// Buying the offer revives without raising the tier: the product's gold flies into the frozen bar and
// the popup closes, reporting the offer as used.
TEST_F(EndGameOfferTest, ABoughtOfferRevivesAtTheSameTier) {
    SetGold(200);
    Offer(2);
    RevivePopup* popup = Popup();
    popup->OnEndGameOfferButtonClicked();
    // No store on this desk: the purchase cannot start, the toast says so and the offer can be tried again.
    EXPECT_FALSE(popup->IsEndGameOfferPurchaseRunning());
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_TRUE(popup->_endGameOfferButton->Interactable());

    popup->OnEndGameOfferButtonClicked();
    StoreGrants(3000);
    EXPECT_EQ(goldBar->ShownGold(), 200) << "frozen until the coins land";
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "revive"}));
    EXPECT_EQ(heard.revivedAt, 2);
    stage.Run(3.0);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "revive", "close"}));
    EXPECT_TRUE(heard.closedWithOffer);
    EXPECT_EQ(heard.closedTier, 2);
    EXPECT_EQ(goldBar->ShownGold(), 3200);
    EXPECT_EQ(stage.user->GetGold(), 3200) << "no gold taken for the revive";
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

// While the purchase runs the popup takes no other answer: the back key, the close button and the gold
// revive are ignored, so the player neither gives up a revive already paid for nor pays twice; a
// purchase that fails gives the popup back.
TEST_F(EndGameOfferTest, NothingElseIsTakenWhileThePurchaseRuns) {
    SetGold(5000);
    Offer(1);
    RevivePopup* popup = Popup();
    // The store has begun the purchase and answers later.
    purchases->OnPurchaseItemStarted.Invoke(S::ProductTypes::EndGameOffer);
    stage.BackKey();
    popup->OnCloseButtonClicked();
    popup->OnReviveButtonClicked();
    stage.Run(0.7);
    EXPECT_EQ(Popup(), popup);
    EXPECT_EQ(popup->CurrentStep(), 0);
    EXPECT_EQ(stage.user->GetGold(), 5000);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open"}));

    purchases->OnPurchaseItemFailed.Invoke(platform::PurchaseFailureReason::UserCancelled);
    EXPECT_FALSE(goldBar->IsGoldBarFreezed());
    popup->OnReviveButtonClicked();
    EXPECT_EQ(stage.user->GetGold(), 4100);
    EXPECT_EQ(heard.steps, (std::vector<std::string>{"open", "revive", "close"}));
    EXPECT_FALSE(heard.closedWithOffer);
}

} // namespace
