#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupStage.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/ViewControllers.h"
#include "gameplay_popups/ReviveVariantPopups.h"
#include "gameplay_popups/RewardPopupArgs.h"
#include "live/DailyReviveWithAdController.h"
#include "player/LedgerGoldBarUI.h"

namespace {

using namespace popuptest;

// The two revive popups with a video button and a gold button, opened directly (no flow of the game
// opens them) with their callbacks bound to the revive controller's, as a flow would bind them.
class TwoButtonReviveTest : public ::testing::Test {
protected:
    TwoButtonReviveTest() {
        stage.popups->_revivePopup = RevivePopupTemplate();
        stage.popups->_revivePopupLevelReviveWithAd = RevivePopupLevelReviveWithAdTemplate();
        stage.popups->_revivePopupDailyReviveWithAdAB = RevivePopupDailyReviveWithAdABTemplate();
        time = &engine::GameObject::Create("TimeController").AddComponent<S::TimeController>();
        stage.registry->TimeController = time;
        daily = &engine::GameObject::Create("DailyRevive").AddComponent<S::DailyReviveWithAdController>();
        stage.registry->DailyReviveWithAdController = daily;
        auto screen = S::Ui::MakeScreenCanvas("GoldBarCanvas", 10);
        goldBar = &S::BuildGoldBar<S::GameplayGoldBarUI>(screen.safeArea->GetGameObject());
        revive =
            &engine::GameObject::Create("ReviveGameplayController").AddComponent<ReviveGameplayController>();
        revive->OnRevivePopupRevive.Add(
            [this](int tier) { heard.push_back("revive " + std::to_string(tier)); });
        revive->OnRevivePopupClose.Add([this](bool used, bool, bool, int tier) {
            heard.push_back(std::string(used ? "revived" : "gave up") + " at " + std::to_string(tier));
        });
        stage.view.Tick();
    }
    void SetGold(int gold) { stage.currency->EarnGoldFromGameplay(gold - stage.user->GetGold()); }
    // Starts an offer at `tier` so that the controller's callbacks have a scene to report to, then opens
    // the variant in place of the live popup.
    void Open(bool dailyBadge, int tier) {
        revive->ShowRevive(false, false, false, tier, 0, 1, {7, 7, {}}, goldBar, nullptr, nullptr, nullptr,
                           nullptr);
        stage.Run(0.3);
        // The live popup gives way as it does for the shop, which does not end the offer.
        revive->OnRevivePopupShowStorePageCallback();
        if (auto* live = stage.popups->GetCurrentActivePopup())
            live->ClosePopup(true, {});
        stage.Run(0.3);
        engine::Handle<ReviveGameplayController> c(revive);
        auto relay = [c](void (ReviveGameplayController::*step)()) {
            return [c, step] {
                if (ReviveGameplayController* controller = c.Get())
                    (controller->*step)();
            };
        };
        const int shownTier = revive->GetReviveTier();
        auto args = [&](auto made) {
            made->ReviveTier = shownTier;
            made->GoldBarUI = goldBar;
            made->LoseScoreRewardProgressReward = {7, 7, {}};
            made->OnReviveWithAd = relay(&ReviveGameplayController::OnRevivePopupReviveWithAdCallbackAB);
            made->OnReviveWithGold = relay(&ReviveGameplayController::OnRevivePopupReviveWithGoldCallbackAB);
            made->OnShowStorePage = relay(&ReviveGameplayController::OnRevivePopupShowStorePageCallbackAB);
            made->OnPopupOpen = relay(&ReviveGameplayController::OnRevivePopupOpenCallbackAB);
            made->OnPopupClose = relay(&ReviveGameplayController::OnRevivePopupCloseCallbackAB);
            made->OnOfferClose = made->OnPopupClose;
            return made;
        };
        if (dailyBadge)
            stage.popups->ShowRevivePopupDailyReviveWithAdAB(
                args(std::make_shared<RevivePopupDailyReviveWithAdABArgs>()));
        else
            stage.popups->ShowRevivePopupLevelReviveWithAd(
                args(std::make_shared<RevivePopupLevelReviveWithAdArgs>()));
        stage.Run(0.3);
    }
    RevivePopupLevelReviveWithAd* Popup() const {
        return dynamic_cast<RevivePopupLevelReviveWithAd*>(stage.popups->GetCurrentActivePopup());
    }

    PopupStage stage;
    S::TimeController* time = nullptr;
    S::DailyReviveWithAdController* daily = nullptr;
    S::GameplayGoldBarUI* goldBar = nullptr;
    ReviveGameplayController* revive = nullptr;
    std::vector<std::string> heard;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using TwoButtonReviveScreenshots = TwoButtonReviveTest;

// Both buttons at every tier, the gold price beside the video even at tier 0 (light mode's first offer);
// a video revive keeps the tier and uses up today's video revive, a gold revive raises the tier.
TEST_F(TwoButtonReviveScreenshots, BothWaysToPayAreOfferedAndBookedApart) {
    for (bool dailyBadge : {false, true}) {
        stage.user->SetIsLightModeActive(true);
        stage.user->SetDailyReviveWithAdUsageCount(0);
        heard.clear();
        Open(dailyBadge, 0);
        RevivePopupLevelReviveWithAd* popup = Popup();
        ASSERT_NE(popup, nullptr) << dailyBadge;
        EXPECT_EQ(dailyBadge, dynamic_cast<RevivePopupDailyReviveWithAdAB*>(popup) != nullptr);
        EXPECT_TRUE(popup->_reviveWithAdButton.button->GetGameObject().ActiveSelf());
        EXPECT_TRUE(popup->_reviveWithGoldButton->GetGameObject().ActiveSelf());
        EXPECT_EQ(popup->_reviveGoldPriceText->Text(), "900");
        EXPECT_TRUE(goldBar->GetGameObject().ActiveInHierarchy());
        stage.Shot(dailyBadge ? "revive-popup-daily-video-and-gold" : "revive-popup-video-and-gold");

        stage.ads->loaded = true;
        stage.Tap(*popup->_reviveWithAdButton.button);
        stage.ads->EndVideo(true);
        stage.Run(0.3);
        EXPECT_EQ(heard, (std::vector<std::string>{"revive 0", "revived at 0"}));
        EXPECT_EQ(stage.user->GetDailyReviveWithAdUsageCount(), 1);
        EXPECT_FALSE(stage.popups->IsPopupActive());
    }

    stage.user->SetIsLightModeActive(false);
    heard.clear();
    SetGold(1800);
    Open(false, 2);
    stage.Tap(*Popup()->_reviveWithGoldButton);
    stage.Run(0.3);
    EXPECT_EQ(stage.user->GetGold(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"revive 3", "revived at 3"}));
}

// Short of gold the shop opens, and the popup that comes back is the same variant, in the same step.
TEST_F(TwoButtonReviveTest, TheShopBringsBackTheSameVariant) {
    for (bool dailyBadge : {false, true}) {
        SetGold(0);
        Open(dailyBadge, 1);
        Popup()->OnCloseButtonClicked(); // to the rewards step
        stage.Run(0.7);
        Popup()->OnReviveWithGoldButtonClicked();
        stage.Run(0.3);
        ASSERT_NE(stage.pages->GetCurrentActivePage(), nullptr);
        stage.pages->GetCurrentActivePage()->OnCloseButtonClicked();
        stage.Run(0.3);
        RevivePopupLevelReviveWithAd* back = Popup();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(dailyBadge, dynamic_cast<RevivePopupDailyReviveWithAdAB*>(back) != nullptr);
        EXPECT_EQ(back->CurrentStep(), 1);
        back->OnCloseButtonClicked();
        stage.Run(0.3);
        EXPECT_FALSE(stage.popups->IsPopupActive());
    }
}

// Today's count of video revives is 0 or 1, so its badge never shows, and at 0 the video button still
// works.
TEST_F(TwoButtonReviveTest, TheDailyCountShowsNoBadgeAndBlocksNothing) {
    EXPECT_FALSE(revive->ShouldShowDailyReviveWithAdPopup());
    for (int used : {0, 1}) {
        stage.user->SetDailyReviveWithAdUsageCount(used);
        Open(true, 1);
        auto* popup = dynamic_cast<RevivePopupDailyReviveWithAdAB*>(Popup());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->_reviveWithAdRemainingUsageCountText->Text(), std::to_string(1 - used));
        EXPECT_FALSE(popup->_reviveWithAdRemainingUsageCountBadge->ActiveSelf());
        EXPECT_TRUE(popup->_reviveWithAdButton.IsInteractable());
        popup->ClosePopup(true, {});
        stage.Run(0.3);
    }
}

// The checkpoint popup whose video multiplier a sweeping marker picks.
class SweepingRewardTest : public ::testing::Test {
protected:
    SweepingRewardTest() {
        stage.popups->_scoreRewardPopupGamificationAB = ScoreRewardPopupGamificationABTemplate();
        auto screen = S::Ui::MakeScreenCanvas("GoldBarCanvas", 10);
        goldBar = &S::BuildGoldBar<S::GameplayGoldBarUI>(screen.safeArea->GetGameObject());
        stage.view.Tick();
    }
    ScoreRewardPopupGamificationAB& Open(int gold) {
        stage.popups->ShowScoreRewardPopupGamificationAB(std::make_shared<S::ScoreRewardPopupArgs>(
            engine::Handle<S::GameplayUI>{}, goldBar, ScoreRewardProgressReward{gold, gold, {}},
            [this] { heard.push_back("continue"); },
            [this](float multiplier, int total, int diff) {
                char line[64];
                std::snprintf(line, sizeof line, "x%.1f %d %d", multiplier, total, diff);
                heard.push_back(line);
            },
            nullptr, [this] { heard.push_back("closed"); }));
        stage.view.Tick();
        auto* popup = dynamic_cast<ScoreRewardPopupGamificationAB*>(stage.popups->GetCurrentActivePopup());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    PopupStage stage;
    S::GameplayGoldBarUI* goldBar = nullptr;
    std::vector<std::string> heard;
};

TEST(SweepingMultiplier, TheMarkersPlaceSetsTheMultiplier) {
    const std::pair<float, float> cases[] = {{380, 1.4f},  {301, 1.4f},  {300, 1.6f},  {203, 1.6f},
                                             {202, 1.8f},  {74, 1.8f},   {73, 2.0f},   {0, 2.0f},
                                             {-74, 2.0f},  {-75, 1.8f},  {-201, 1.8f}, {-202, 1.6f},
                                             {-300, 1.6f}, {-301, 1.4f}, {-380, 1.4f}};
    for (auto [x, multiplier] : cases)
        EXPECT_FLOAT_EQ(ClaimMultiplierAt(x), multiplier) << "x " << x;
}

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using SweepingRewardScreenshots = SweepingRewardTest;

// The marker starts at the right end (x1.4), reaches the middle (x2.0) after 0.4 s; a claim there with a
// watched video pays ceil(2 x 7) and flies it in, then the popup closes.
TEST_F(SweepingRewardScreenshots, AClaimInTheMiddlePaysDouble) {
    ScoreRewardPopupGamificationAB& popup = Open(7);
    EXPECT_FALSE(popup._closeButton->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(popup.MultiplyAmount(), 1.4f);
    EXPECT_EQ(popup._multiplyAmountText->Text(), "x1.4");
    stage.Run(0.4);
    EXPECT_FLOAT_EQ(popup.MultiplyAmount(), 2.0f);
    stage.Shot("score-reward-popup-sweeping-multiplier");

    stage.ads->loaded = true;
    const int gold = stage.user->GetGold();
    popup.OnMultiplyGoldWithAdButtonClicked();
    EXPECT_FALSE(popup.IsSweeping());
    EXPECT_EQ(stage.ads->shown, (std::vector<std::string>{"ClaimX2Second"}));
    stage.currency->EarnGoldFromRewarded(14); // what a caller of the claim credits
    stage.ads->EndVideo(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"x2.0 14 7"}));
    popup.OnContinueButtonClicked(); // answered already
    stage.Run(2.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"x2.0 14 7", "closed"}));
    EXPECT_EQ(goldBar->ShownGold(), gold + 14);
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

// One gold at x1.4 is still worth a video (2 gold, one extra); with no gold the claim pays at once and
// the popup closes without a flight; a video that fails starts the sweep again.
TEST_F(SweepingRewardTest, SmallClaimsAndFailedVideos) {
    stage.ads->loaded = true;
    ScoreRewardPopupGamificationAB& one = Open(1);
    one.OnMultiplyGoldWithAdButtonClicked();
    EXPECT_EQ(stage.ads->shown.size(), 1u);
    stage.ads->EndVideo(false);
    EXPECT_TRUE(one.IsSweeping());
    EXPECT_TRUE(one._multiplyGoldWithAd.IsInteractable());
    EXPECT_TRUE(one._continueButton->Interactable());
    one.OnContinueButtonClicked();
    stage.BackKey(); // during the flight
    stage.Run(2.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"continue", "closed"}));

    heard.clear();
    ScoreRewardPopupGamificationAB& none = Open(0);
    none.OnMultiplyGoldWithAdButtonClicked();
    stage.view.Tick();
    EXPECT_EQ(stage.ads->shown.size(), 1u) << "no video for nothing";
    EXPECT_EQ(heard, (std::vector<std::string>{"x1.4 0 0", "closed"}));
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

TEST(TextWidgets, ShowTheirFixedTexts) {
    testing_support::ViewStage view(testing_support::kPhone);
    auto& score = engine::GameObject::Create("ScoreBar").AddComponent<ScoreBarUI>();
    score._scoreText = &engine::GameObject::Create("ScoreText").AddComponent<engine::Label>();
    auto& limit = engine::GameObject::Create("Limit").AddComponent<RewardedVideoLimitUI>();
    limit._remainingRewardedVideoLimitText =
        &engine::GameObject::Create("LimitText").AddComponent<engine::Label>();
    view.Tick();
    EXPECT_EQ(score._scoreText->Text(), "S: 0");
    EXPECT_EQ(limit._remainingRewardedVideoLimitText->Text(), "0");
    score.UpdateScoreText(4096);
    EXPECT_EQ(score._scoreText->Text(), "S: 4096");
    limit._remainingRewardedVideoLimitText->SetText("?");
    limit.OnRewardedVideoRemainingLimitChanged(-1);
    EXPECT_EQ(limit._remainingRewardedVideoLimitText->Text(), "0");
}

} // namespace
