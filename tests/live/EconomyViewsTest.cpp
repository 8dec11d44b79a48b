/*
 * Drives the economy's popups, pages and menu bars through taps and clicks on the manual clock,
 * and compares texts, fills, gold and callbacks with the player record behind them. A test usually
 * sets the record or session values first, then opens or builds the view, runs time for its
 * animation and reads the result; the order matters where a view takes its starting state from
 * those values. Video ads are scripted, so a test decides when one is loaded and whether it was
 * watched. Many tests also save a picture at the moment being checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/ScriptedRewardedAds.h"
#include "EconomyViewStage.h"
#include "live/CrystalArgs.h"
#include "live/CrystalPopup.h"
#include "live/CrystalReward.h"
#include "live/DailyGiftOfferUI.h"
#include "live/EarnPowerUpArgs.h"
#include "live/EarnPowerUpViews.h"
#include "live/MenuQuestBars.h"
#include "live/PiggyBankQuestViews.h"
#include "live/SpecialOfferBarUI.h"
#include "live/StarChestQuestViews.h"
#include "live/WelcomeOfferViews.h"
#include "player/model/sync/ServerSyncTypes.h"
#include "services/AdvertisementController.h"
#include "services/ShopPageArgs.h"

using namespace Assets::Scripts;
using namespace economyviewtest;
using Assets::VornGames::Common::Scripts::ChestQuestReward;
using Assets::VornGames::Common::Scripts::PowerUpReward;
using Assets::VornGames::Common::Scripts::PowerUpTypes;

namespace {

using ScriptedAds = testing_support::ScriptedRewardedAds;

// The shop, as far as the economy's popups need it: the record it was opened with.
class ShopPage : public Page {
public:
    // Static because the page queue creates the page itself; the fixture's constructor clears it
    // before the next test.
    static inline std::vector<std::shared_ptr<PageArgs::ShopPageArgs>> opened;
    void ArrangePage(const std::shared_ptr<PageArgs>& args) override {
        opened.push_back(std::dynamic_pointer_cast<PageArgs::ShopPageArgs>(args));
    }
};

class EconomyViewsTest : public ::testing::Test {
protected:
    EconomyViewsTest() {
        ShopPage::opened.clear();
        stage.pages->_shopPage = {"ShopPage", [](engine::GameObject& root) { MakeViewRoot<ShopPage>(root); }};
        // With this in the registry, a test makes a video available by setting loaded and ends it
        // with Close(true) for watched or Close(false) for failed.
        ads = &stage.Make<ScriptedAds>();
        stage.registry->AdvertisementController = ads;
        stage.Tick();
    }
    EconomyViewStage stage;
    ScriptedAds* ads = nullptr;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using EconomyViewScreenshots = EconomyViewsTest;

TEST_F(EconomyViewScreenshots, TheStarChestInfoPopupShowsTheChestAsTheRecordHasIt) {
    struct Case {
        StarChestQuestData record;
        std::string text;
        float fill;
    };
    // The fill is held between 0 and 1, but the text is held only at the bottom: 130 of 100 stays
    // "130/100" with a full bar, while -5 is shown as 0 in both.
    for (const Case& c : {Case{{130, 100}, "130/100", 1.0f}, Case{{45, 100}, "45/100", 0.45f},
                          Case{{-5, 100}, "0/100", 0.0f}}) {
        stage.user->SetStarChestQuestData(c.record);
        stage.chest->ShowStarChestQuestInfoPopup();
        stage.Run(0.3);
        auto* popup = stage.ActivePopup<StarChestQuestInfoPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->_progressText->Text(), c.text);
        EXPECT_FLOAT_EQ(popup->_progressImage->FillAmount(), c.fill);
        if (c.record.CurrentStarCollectAmount == 45) {
            stage.Shoot("star-chest-info-popup");
        }
        int continued = 0;
        // Subscribed afresh with its own counter in each round, so one tap has to give exactly one
        // event for each popup.
        auto continuing = stage.chest->OnStarChestQuestInfoContinue.Subscribe([&] { ++continued; });
        stage.Tap(EconomyViewStage::Centre(*popup->_continueButton));
        stage.Run(0.1);
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(stage.popups->IsPopupActive());
    }
}

TEST_F(EconomyViewScreenshots, TheChestPagePaysAtTheFirstTapAndClosesAtTheSecond) {
    // The chest is 30 stars over its goal, so the payout has a remainder to carry over.
    stage.user->SetStarChestQuestData({130, 100});
    stage.user->SetHighestStarChestQuestTier(3);
    const int gold = stage.user->GetGold();
    int closed = 0;
    // The callback counts closings, which lets the test tell the payout at the first tap from the
    // close at the second.
    stage.chest->ShowStarChestQuestRewardPage([&] { ++closed; });
    stage.Tick();
    auto* page = dynamic_cast<const StarChestQuestRewardPage*>(stage.pages->ActiveView());
    ASSERT_NE(page, nullptr);
    // Worked out once, so all three taps land on the same point and only the page's state decides
    // what they do.
    const engine::Vector2 anywhere = EconomyViewStage::Centre(*page->_nextButton);

    stage.Tap(anywhere); // during the show sequence the tap does nothing
    EXPECT_FALSE(page->IsChestOpened());
    // Half a second takes the page past its show sequence, after which a tap counts.
    stage.Run(0.5);
    stage.Shoot("star-chest-reward-page-closed");
    stage.Tap(anywhere);
    EXPECT_TRUE(page->IsChestOpened());
    EXPECT_EQ(stage.user->GetGold(), gold + 100) << "granted at the tap, before the page closes";
    // The chest's goal of 100 is taken off and the rest is kept: 130 - 100 leaves 30 towards the
    // next chest.
    EXPECT_EQ(stage.user->GetStarChestQuestData(), (StarChestQuestData{30, 100}));
    EXPECT_EQ(stage.user->GetHighestStarChestQuestTier(), 4);
    // Lets the opening sequence run far enough for the reward texts read below.
    stage.Run(1.1);
    stage.Shoot("star-chest-reward-page-opened");
    EXPECT_EQ(page->_goldAmountText->Text(), "+100");
    EXPECT_EQ(page->_powerUpAmountText->Text(), "+1");
    stage.Tap(anywhere);
    stage.Run(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(stage.pages->ActiveView(), nullptr);
}

TEST_F(EconomyViewScreenshots, TheStarBarFillsOnceToTheTopForEveryChestTheGameFilled) {
    // 150 stars went into a chest holding 70.
    stage.user->SetStarChestQuestData({220, 100});
    // Set before the bar is built, because the bar works out its starting fill from the record
    // less this amount.
    stage.session->SetLastStarChestQuestStarCollectAmount(150);
    stage.session->SetLastStarChestQuestStarCollectTextAmount(150);
    auto& bar = BuildMenuStarChestQuestBar(stage.Area(), Ui::Place::Center({210, 210}, {-300, 300}),
                                           stage.goldBar, {});
    stage.Tick();
    // The start is 220 - 150 = 70 stars of 100. The bar maps progress onto 0.06 to 0.94 of the
    // image, so 70% is shown as 0.06 + 0.88 * 0.70 = 0.676.
    EXPECT_NEAR(bar.ShownFill(), 0.06f + 0.88f * 0.70f, 1e-5);

    std::vector<float> tops;
    // Optional, so that a callback that did not run can be told from one that reported false.
    std::optional<bool> played;
    auto sequence = bar.PlayStarAnimations([&](bool b) { played = b; });
    ASSERT_TRUE(sequence.has_value());
    float highest = 0.0f;
    // Samples three seconds frame by frame, because the tops are passed through and can't be read
    // from the final state.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        stage.Tick();
        // Only a drop of more than half the image counts as a new chest; smaller dips are ignored.
        if (bar.ShownFill() < highest - 0.5f) {
            tops.push_back(highest); // the reset to 0 between two chests
        }
        // Follows the current fill's peak. After a reset, say from 1.0 to 0.02, it starts again
        // from 0.02; otherwise it keeps the larger value.
        highest = bar.ShownFill() < highest - 0.5f ? bar.ShownFill() : std::max(highest, bar.ShownFill());
    }
    // No reset follows the last fill, so its top is added by hand.
    tops.push_back(highest);
    // From 70 to 100 is the first fill and from 100 to 200 the second. The 20 stars left over do
    // not start a third.
    ASSERT_EQ(tops.size(), 2u) << "two fills with a reset between them";
    for (float top : tops) {
        EXPECT_NEAR(top, 1.0f, 1e-3) << "each fill reaches the image's top";
    }
    EXPECT_EQ(played, true);
    EXPECT_TRUE(bar.IsGreen());
    EXPECT_FALSE(bar._button->Interactable()) << "a full chest locks the bar";
    stage.Shoot("menu-star-chest-bar-full");

    EXPECT_FALSE(bar.PlayStarAnimations({}).has_value()) << "the stars were played once";
}

TEST_F(EconomyViewScreenshots, AfterAChestPageTheGoldFliesInThenThePowerUpOntoPlay) {
    stage.user->SetStarChestQuestData({100, 100});
    stage.user->SetHighestStarChestQuestTier(5);
    // The Play button is here as the target: its rectangle is given to the bar, which sends the
    // power-up there.
    auto& play = Ui::TextButton(stage.Area(), Ui::Place::Bottom({500, 180}, 200), "Play",
                                Ui::ButtonStyle::Primary, {});
    auto& bar = BuildMenuStarChestQuestBar(stage.Area(), Ui::Place::Center({210, 210}, {-300, 300}),
                                           stage.goldBar, play.GetComponent<engine::RectTransform>());
    stage.Tick();
    const int shownBefore = stage.goldBar->ShownGold();
    // The chest's opening and the page's close are raised by hand, in the order a real page would
    // cause them, so the menu bar is tested without one.
    stage.chest->OnStarChestQuestPageChestOpenCallback({100, PowerUpReward{PowerUpTypes::Type2, 1}});
    EXPECT_TRUE(stage.goldBar->IsGoldBarFreezed());
    EXPECT_EQ(stage.goldBar->ShownGold(), shownBefore) << "the number waits for the coins";
    stage.chest->OnStarChestQuestRewardPageClose.Invoke();
    stage.Run(0.4);
    stage.Shoot("menu-star-chest-bar-collect");
    EXPECT_EQ(bar.CollectingPowerUps(), 0) << "the coins come first";
    // Waits for the coins but gives up after 180 frames, so a bar that stays frozen fails the next
    // check and does not hang the test.
    for (int frame = 0; frame < 180 && stage.goldBar->IsGoldBarFreezed(); ++frame) {
        stage.Tick();
    }
    EXPECT_FALSE(stage.goldBar->IsGoldBarFreezed());
    EXPECT_EQ(stage.goldBar->ShownGold(), shownBefore + 100);
    // Longer than the 0.2 s pause between coins and power-up, yet short enough to catch the
    // power-up in flight.
    stage.Run(0.3);
    EXPECT_EQ(bar.CollectingPowerUps(), 1) << "then the power-up, 0.2 s later";
    // Enough for the flight to end, after which the bar must have no collecting power-up left.
    stage.Run(1.5);
    EXPECT_EQ(bar.CollectingPowerUps(), 0);
}

TEST_F(EconomyViewScreenshots, ThePiggyBarPlaysTheGoldOfTheLastGameAndShowsAFullBankGreen) {
    struct Case {
        int before;
        int after;
        bool full;
    };
    // One bank stays short of 3000 and one reaches it exactly, so both looks of the bar are
    // covered.
    for (const Case& c : {Case{1200, 2400, false}, Case{2600, 3000, true}}) {
        stage.user->SetPiggyBankQuestData({c.after, 3000});
        // The difference is what the bar plays: with 2400 in the record and 1200 collected, it has
        // to start at 1200.
        stage.session->SetLastPiggyBankQuestGoldCollectAmount(c.after - c.before);
        stage.session->SetLastPiggyBankQuestGoldCollectTextAmount(c.after - c.before);
        auto& bar = BuildMenuPiggyBankQuestBar(stage.Area(), Ui::Place::Center({210, 210}, {300, 300}),
                                               stage.goldBar);
        stage.Tick();
        // For the first case this is 0.06 + 0.88 * 0.4 = 0.412, and after the animation 0.06 +
        // 0.88 * 0.8 = 0.764.
        EXPECT_NEAR(bar.ShownFill(), 0.06f + 0.88f * c.before / 3000.0f, 1e-5) << c.after;
        EXPECT_FALSE(bar.IsGreen()) << "yellow until the gold has arrived";
        ASSERT_TRUE(bar.PlayGoldAnimations({}).has_value());
        stage.Run(2.0);
        EXPECT_NEAR(bar.ShownFill(), 0.06f + 0.88f * c.after / 3000.0f, 1e-5) << c.after;
        EXPECT_EQ(bar.IsGreen(), c.full) << c.after;
        // The claim button and the progress text swap places: exactly one of them is shown,
        // depending on whether the bank is full.
        EXPECT_EQ(bar._claimButtonRectTransform->GetGameObject().ActiveSelf(), c.full) << c.after;
        EXPECT_EQ(bar._piggyBankTextRectTransform->GetGameObject().ActiveSelf(), !c.full) << c.after;
        stage.Shoot(c.full ? "menu-piggy-bank-bar-full" : "menu-piggy-bank-bar-filling");
        // The bar is removed and a tick run before the next case, so two bars don't share the same
        // spot and gold bar.
        engine::Destroy(bar.GetGameObject());
        stage.Tick();
    }
}

TEST_F(EconomyViewScreenshots, ThreeUsesOfAPowerUpCostItsPriceOrOpenTheShop) {
    // With 1899 gold the hammer opens the shop for 1900; the shop's close brings the popup back.
    stage.user->SetGold(1899);
    int closes = 0;
    // The last callback counts closings of the popup; the three empty actions before it are not of
    // interest here.
    stage.popups->ShowEarnPowerUpPopup(std::make_shared<EarnPowerUpPopupArgs>(
        PowerUpTypes::Type1, stage.goldBar, Action{}, Action{}, Action{}, [&] { ++closes; }));
    stage.Run(0.3);
    auto* popup = stage.ActivePopup<EarnPowerUpPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_goldPriceText->Text(), "1900");
    EXPECT_EQ(popup->_powerUpAmountText->Text(), "+3");
    stage.Shoot("earn-power-up-popup");
    stage.Tap(EconomyViewStage::Centre(*popup->_earnWithGoldButton));
    stage.Run(0.1);
    ASSERT_EQ(ShopPage::opened.size(), 1u);
    // The shop is told the whole price, 1900, and not the one gold that is missing.
    EXPECT_EQ(ShopPage::opened[0]->NeededGoldAmount, 1900);
    EXPECT_EQ(ShopPage::opened[0]->GoldBarUI.Get(), stage.goldBar);
    // The popup is hidden and waiting, not closed, which is why its pointer can still be used
    // after the shop.
    EXPECT_TRUE(popup->IsWaitingForShop());
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf()) << "out of sight under the shop";
    EXPECT_EQ(closes, 0) << "the game stays paused while the shop is open";
    EXPECT_EQ(stage.user->GetGold(), 1899);

    stage.pages->CloseActivePage(true, {});
    stage.Run(0.4);
    ASSERT_EQ(stage.ActivePopup<EarnPowerUpPopup>(), popup) << "the shop's close brings the popup back";
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());

    // Exactly the price: 1899 was refused above, 1900 is accepted and leaves 0.
    stage.user->SetGold(1900);
    // Read before the purchase, so the check does not depend on how many the player starts with.
    const int hammers = stage.powerUps->GetAppropriatePowerUpDataFromType(PowerUpTypes::Type1).PowerUpAmount;
    stage.Tap(EconomyViewStage::Centre(*popup->_earnWithGoldButton));
    stage.Run(0.1);
    EXPECT_EQ(stage.user->GetGold(), 0);
    EXPECT_EQ(stage.powerUps->GetAppropriatePowerUpDataFromType(PowerUpTypes::Type1).PowerUpAmount,
              hammers + 3);
    EXPECT_EQ(closes, 1);
    // Only the purchase that went through is queued for the server; the try that led to the shop
    // left no entry.
    const auto queued = stage.user->GetGoldTransactionServerSyncItems();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].GoldTransactionType, CoinTransactionTypes::Consume);
    EXPECT_EQ(queued[0].GoldAmount, 1900);
    EXPECT_FALSE(stage.goldBar->GetGameObject().ActiveSelf()) << "the HUD bar goes with the popup";
}

TEST_F(EconomyViewScreenshots, TheCrystalPopupMultipliesByTheZoneUnderTheIndicatorForAWatchedVideo) {
    std::vector<std::string> claims;
    // The second number, 10, is the count of crystals to multiply. One callback takes the plain
    // claim, the other the multiplier, the new total and the extra on top.
    stage.popups->ShowCrystalPopup(std::make_shared<CrystalPopupArgs>(
        5400, 10, [&](int n) { claims.push_back("x1 " + std::to_string(n)); },
        [&](float m, int total, int extra) {
            claims.push_back("x " + CrystalReward::MultiplierText(m) + " " + std::to_string(total) + " " +
                             std::to_string(extra));
        }));
    auto* popup = stage.ActivePopup<CrystalPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_multiplierText->Text(), "2.0")
        << "2.0 until the first step, though the indicator starts at 1.4";
    stage.Tick();
    EXPECT_EQ(popup->_multiplierText->Text(), "1.4");
    stage.Run(0.4); // half a leg: the indicator is near the middle
    stage.Shoot("crystal-popup");
    const float chosen = popup->CurrentMultiplier();
    // The multiplier must agree with the indicator's actual position, so that the player gets the
    // zone they see.
    EXPECT_EQ(chosen, CrystalReward::MultiplierAt(popup->_indicator->AnchoredPosition().x));

    // No video yet: the ad button waits, dimmed, and comes back when one has loaded.
    stage.Tap(EconomyViewStage::Centre(*popup->_adButton));
    EXPECT_FALSE(popup->_adButton->Interactable());
    ads->loaded = true;
    // The waiting button looks for a loaded video by itself, but it only becomes usable again; the
    // player has to tap once more.
    stage.Run(1.1);
    EXPECT_TRUE(popup->_adButton->Interactable());
    EXPECT_EQ(popup->CurrentMultiplier(), chosen) << "the indicator stays where it stopped";

    // A failed video gives the buttons back whole and the indicator sweeps again.
    stage.Tap(EconomyViewStage::Centre(*popup->_adButton));
    // One placement after two taps: the first found no video and merely started the wait.
    ASSERT_EQ(ads->placements, (std::vector<std::string>{"CrystalOffer"}));
    ads->Close(false);
    // After a failure the button, its icon and the preloader must all be back as they were, or the
    // player could not try again.
    EXPECT_TRUE(popup->_adButton->Interactable());
    EXPECT_FLOAT_EQ(popup->_adIcon->GetColor().a, 1.0f);
    EXPECT_FALSE(popup->_preloader->GetGameObject().ActiveSelf());

    stage.Run(0.4);
    // Read again because the indicator has moved on since the failed video; the reward must use
    // this value and not the first one.
    const float second = popup->CurrentMultiplier();
    stage.Tap(EconomyViewStage::Centre(*popup->_adButton));
    ads->Close(true);
    // The total includes the original ten, so the extra is total - 10: a total of 20 is reported
    // with 10 extra.
    const int total = CrystalReward::MultipliedCount(second, 10);
    // A single entry also shows that the failed video paid nothing and that the plain claim did
    // not run.
    EXPECT_EQ(claims, (std::vector<std::string>{"x " + CrystalReward::MultiplierText(second) + " " +
                                                std::to_string(total) + " " + std::to_string(total - 10)}));
    stage.Run(2.0);
    // Compares addresses only. The popup may be destroyed by now, so it must not be dereferenced.
    EXPECT_EQ(popup == stage.ActivePopup<CrystalPopup>(), false) << "closed after the crystals flew in";
}

TEST_F(EconomyViewsTest, NoCrystalsToMultiplyNeedNoVideo) {
    std::vector<std::string> claims;
    // With zero crystals a multiplier changes nothing, so the ad button claims at once with a
    // total and an extra of 0.
    stage.popups->ShowCrystalPopup(std::make_shared<CrystalPopupArgs>(
        100, 0, [&](int) { claims.push_back("x1"); },
        [&](float, int total, int extra) {
            claims.push_back(std::to_string(total) + " " + std::to_string(extra));
        }));
    stage.Run(0.3);
    auto* popup = stage.ActivePopup<CrystalPopup>();
    ASSERT_NE(popup, nullptr);
    stage.Tap(EconomyViewStage::Centre(*popup->_adButton));
    stage.Run(0.5);
    EXPECT_EQ(claims, (std::vector<std::string>{"0 0"}));
    // No video was asked for, although the claim went through the ad button.
    EXPECT_TRUE(ads->placements.empty());
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

TEST_F(EconomyViewScreenshots, TheGiftWidgetShowsItsPriceOrTheTimeToTheNextDay) {
    // 2027-03-10 23:30 in a zone three hours ahead of UTC.
    stage.clock->SetUtcMilliseconds(1'804'710'600'000);
    stage.clock->SetUtcOffsetSeconds(3 * 3600);
    stage.gift->IsDailyGiftFinished();
    // The counts cover three states: the free gift unused, two of three video gifts used, the
    // single video gift used up. The last value is now plus the time remaining, the coming local
    // midnight, 1800 s away.
    stage.user->AssignDailyGiftDataToLocalUserData(
        {0, 2, 1,
         stage.gift->GetRemainingTimestampToDailyGiftFinish() +
             stage.registry->TimeController->GetServerLocalTimestampInSeconds()});
    auto& free = BuildDailyGiftOffer(stage.Area(), Ui::Place::Center({860, 200}, {0, 300}),
                                     DailyGiftTypes::OneTimeFree, "Free gift", "FREE");
    auto& three = BuildDailyGiftOffer(stage.Area(), Ui::Place::Center({860, 200}, {0, 60}),
                                      DailyGiftTypes::ThreeTimeWithAd, "Watch & win", "WATCH");
    auto& once = BuildDailyGiftOffer(stage.Area(), Ui::Place::Center({860, 200}, {0, -180}),
                                     DailyGiftTypes::OneTimeWithAd, "Bonus gift", "WATCH");
    stage.Tick();
    EXPECT_TRUE(free._priceText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(free._remainingUsagesUIRectTransform->GetGameObject().ActiveSelf());
    // Three uses a day less the two in the record leave one.
    EXPECT_EQ(three._remainingUsagesCountText->Text(), "1");
    EXPECT_TRUE(once._timerText->GetGameObject().ActiveSelf());
    // 23:30 to midnight is thirty minutes. A used-up gift shows this time in place of its price.
    EXPECT_EQ(once._timerText->Text(), "30:00");
    stage.Shoot("daily-gift-offers");

    // The countdown ticks on whole seconds of real time, so it may lag the clock by up to one second.
    stage.Run(2.5);
    const int64_t left = stage.gift->GetRemainingTimestampToDailyGiftFinish();
    // Both the current second and the one before are accepted, since the text may not have ticked
    // yet.
    EXPECT_TRUE(once._timerText->Text() == TimeController::GetPrettyTimeTextAlternate(left, true) ||
                once._timerText->Text() == TimeController::GetPrettyTimeTextAlternate(left + 1, true))
        << once._timerText->Text() << " with " << left << " s left";
    // After more than 2.5 s less than 1799 s must be left, which shows that the time really moved.
    EXPECT_LT(left, 1800 - 1);
    // Added to the seconds already run, this lands just after local midnight, when the recorded
    // counts expire.
    stage.clock->Advance(1800);
    // Longer than one second, so the countdown gets a tick in which it can notice the new day.
    stage.Run(1.1);
    EXPECT_TRUE(once._priceText->GetGameObject().ActiveSelf()) << "a new day opens the gift again";
    EXPECT_FALSE(once.IsCountdownRunning());
}

TEST_F(EconomyViewsTest, TheSpecialOfferBarHidesItselfAtStart) {
    auto& bar = BuildSpecialOfferBar(stage.Area(), Ui::Place::Center({180, 180}, {300, 600}), stage.goldBar);
    // Checked before the first tick, so the change below comes from the bar's own start and not
    // from how it was built.
    EXPECT_TRUE(bar.GetGameObject().ActiveSelf());
    stage.Tick();
    EXPECT_FALSE(bar.GetGameObject().ActiveSelf());
}

TEST_F(EconomyViewScreenshots, TheEarnGoldPanelTellsHowTheVideoWent) {
    auto& panel = BuildEarnGoldWithAdPanel(stage.Area(), Ui::Place::Center({760, 180}, {0, 0}));
    stage.Tick();
    stage.Shoot("earn-gold-with-ad-panel");
    std::vector<std::string> heard;
    // The subscriptions are held in named variables, so they last to the end of the test.
    auto started = panel.OnEarnGoldWithAdStarted.Subscribe([&] { heard.push_back("started"); });
    auto completed =
        panel.OnEarnGoldWithAdCompleted.Subscribe([&](bool ok) { heard.push_back(ok ? "watched" : "not"); });

    panel.OnEarnGoldWithAdButtonClicked(); // nothing loaded: wait for one
    EXPECT_FALSE(panel._adButton->Interactable());
    ads->loaded = true;
    stage.Run(1.1);
    EXPECT_TRUE(panel._adButton->Interactable()) << "the player taps again";
    panel.OnEarnGoldWithAdButtonClicked();
    ads->Close(false);
    // The video is still loaded after the failure, so this click starts again without a new wait.
    panel.OnEarnGoldWithAdButtonClicked();
    ads->Close(true);
    // The first click is missing here: waiting for a video raises no event, and "started" comes
    // when one is actually shown.
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "not", "started", "watched"}));
    EXPECT_EQ(ads->placements, (std::vector<std::string>{"EarnGoldWithAd", "EarnGoldWithAd"}));
}

} // namespace

namespace {

TEST_F(EconomyViewScreenshots, ThePiggyBankPopupOffersThePurchaseOnlyWhenTheBankIsFull) {
    struct Case {
        int gold;
        std::string text;
        std::string description;
        bool purchaseShown;
    };
    // The description counts down what is missing: 3000 - 1200 = 1800. At 3000 it switches to the
    // offer.
    for (const Case& c :
         {Case{1200, "1200/3000", "Collect 1800 more coins in levels to\nopen the Piggy Bank!", false},
          Case{3000, "3000/3000", "Piggy Bank is full\nBreak it now for best deal!", true}}) {
        stage.user->SetPiggyBankQuestData({c.gold, 3000});
        stage.piggy->ShowPiggyBankQuestInfoPopup();
        stage.Run(0.3);
        auto* popup = stage.ActivePopup<PiggyBankQuestInfoPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->_progressText->Text(), c.text);
        // The popup's fill is the plain share, 1200 / 3000 = 0.4, without the margins of the menu
        // bar.
        EXPECT_FLOAT_EQ(popup->_progressImage->FillAmount(), c.gold / 3000.0f);
        EXPECT_EQ(popup->_descriptionText->Text(), c.description);
        // Purchase and continue exclude each other, so a bank that is still filling shows no way
        // to buy.
        EXPECT_EQ(popup->_purchaseButton->GetGameObject().ActiveSelf(), c.purchaseShown);
        EXPECT_EQ(popup->_continueButton->GetGameObject().ActiveSelf(), !c.purchaseShown);
        stage.Shoot(c.purchaseShown ? "piggy-bank-info-popup-full" : "piggy-bank-info-popup-filling");
        // Closed through its handler, which works in both cases; the continue button is hidden
        // when the bank is full.
        popup->OnCloseButtonClicked();
        stage.Run(0.1);
    }
    // A bank that is not full sells nothing, whatever reaches the button.
    stage.user->SetPiggyBankQuestData({1200, 3000});
    stage.piggy->ShowPiggyBankQuestInfoPopup();
    stage.Run(0.3);
    auto* popup = stage.ActivePopup<PiggyBankQuestInfoPopup>();
    ASSERT_NE(popup, nullptr);
    // Called directly because the button is hidden in this state and a tap could not reach it. The
    // popup has to refuse by itself.
    popup->OnPurchaseOfferButtonClicked();
    EXPECT_FALSE(popup->IsPurchasePending());
    InformationTextController& toast = *stage.registry->InformationTextController;
    // The refusal is told to the player with a toast, so the click does not pass in silence.
    EXPECT_TRUE(toast.IsShowing());
    EXPECT_EQ(toast._informationTexts.front()->Text(), "Not Available");
}

TEST_F(EconomyViewScreenshots, TheWelcomeOfferPopupPutsTheGoldBarsPlusAwayWhileItIsOpen) {
    int closed = 0;
    stage.welcome->ShowWelcomeOfferPopup(stage.goldBar, [&] { ++closed; });
    stage.Run(0.3);
    auto* popup = stage.ActivePopup<WelcomeOfferPopup>();
    ASSERT_NE(popup, nullptr);
    // The gold bar is the menu's own, so the popup must switch its plus off while open and back on
    // when it closes.
    EXPECT_FALSE(stage.goldBar->_goldAddParentRectTransform->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->_preloader->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->_countdownTimerParent->GetGameObject().ActiveSelf());
    stage.Shoot("welcome-offer-popup");
    stage.stage.GetInput().KeyDown(engine::KeyCode::Escape); // the back key closes it like the cross
    // The key press is handled in this tick; the short run after it leaves time for the close.
    stage.Tick();
    stage.Run(0.1);
    EXPECT_EQ(closed, 1);
    // Checked after a close by the back key, which must clean up just as the cross does.
    EXPECT_TRUE(stage.goldBar->_goldAddParentRectTransform->GetGameObject().ActiveSelf());
}

} // namespace

namespace {

TEST_F(EconomyViewScreenshots, TheBankPageBreaksTheBankAtTheFirstTapAndGrantsNothingItself) {
    const int gold = stage.user->GetGold();
    std::vector<int> broken;
    // Collects the event's amounts, so the test sees both how often the bank was broken and for
    // how much.
    auto open = stage.piggy->OnPiggyBankQuestRewardPiggyBankOpen.Subscribe(
        [&](const Assets::VornGames::Common::Scripts::PiggyBankQuestReward& r) {
            broken.push_back(r.GoldRewardAmount);
        });
    stage.piggy->ShowPiggyBankQuestRewardPage();
    stage.Tick();
    auto* page = dynamic_cast<const PiggyBankQuestRewardPage*>(stage.pages->ActiveView());
    ASSERT_NE(page, nullptr);
    const engine::Vector2 anywhere = EconomyViewStage::Centre(*page->_nextButton);
    // Waits for the show sequence to end, so that the next tap breaks the bank.
    stage.Run(0.5);
    EXPECT_EQ(page->_descriptionText->Text(), "Tap to break");
    stage.Shoot("piggy-bank-reward-page-closed");
    stage.Tap(anywhere);
    // The event comes at the tap itself, with no time run in between, and carries the bank's 3000
    // gold.
    EXPECT_EQ(broken, (std::vector<int>{3000}));
    stage.Tap(anywhere); // the open sequence is still running: nothing happens
    EXPECT_TRUE(page->IsPiggyBankOpened());
    // Lets the opening sequence finish. The amount is then complete, and a further tap closes the
    // page where the earlier one was ignored.
    stage.Run(1.8);
    EXPECT_EQ(page->_goldAmountText->Text(), "3000");
    stage.Shoot("piggy-bank-reward-page-opened");
    // The page only displays the amount. If it also paid out, the player would get the gold twice.
    EXPECT_EQ(stage.user->GetGold(), gold) << "the purchase granted the gold";
    stage.Tap(anywhere);
    stage.Run(0.1);
    EXPECT_EQ(stage.pages->ActiveView(), nullptr);
}

} // namespace
