/*
 * Takes the piggy bank and welcome offer popups from a press of the buy button to the purchase's
 * outcome. Start brings up purchases, signed in or not, and then creates and registers both
 * controllers. A test then shows a popup, fetches it as the active one, presses its button and
 * lets store frames pass. The outcome is read from the preloader, the toast, the user's data and
 * the gold bar; signed-out runs cover the refusal and signed-in runs the success.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../services/PurchaseFixture.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "live/EconomyViews.h"
#include "live/PiggyBankQuestController.h"
#include "live/PiggyBankQuestViews.h"
#include "live/WelcomeOfferController.h"
#include "live/WelcomeOfferViews.h"
#include "player/LedgerGoldBarUI.h"
#include "services/GameViewControllers.h"

using namespace Assets::Scripts;
using namespace purchasetest;

namespace {

// The offer popups over the real purchase flow and its scriptable store.
class OfferPurchaseTest : public PurchaseFixture {
protected:
    // Builds what does not depend on signing in. The rest waits for Start, which a test calls
    // itself because the sign-in choice differs.
    OfferPurchaseTest() {
        ViewControllers views = AttachViewControllers(nullptr, &registry);
        popups = views.popups;
        registry.InformationTextController = BuildInformationTextController(registry.GetGameObject());
        auto canvas = Ui::MakeScreenCanvas("MenuCanvas", 0);
        goldBar = &BuildGoldBar<GoldBarUI>(canvas.safeArea->GetGameObject());
    }
    // Purchases come up before the offer controllers start, as in the game (the purchase service binds
    // itself into each registry as the registry comes to life).
    void Start(bool signedIn) {
        if (signedIn) {
            SignInAndStart();
        } else {
            StartPurchases();
        }
        piggy =
            &engine::GameObject::Create("PiggyBankQuestController").AddComponent<PiggyBankQuestController>();
        registry.PiggyBankQuestController = piggy;
        welcome =
            &engine::GameObject::Create("WelcomeOfferController").AddComponent<WelcomeOfferController>();
        registry.WelcomeOfferController = welcome;
        // The view templates go in before a test shows its first popup.
        EconomyViewTemplates::Install();
        Frame();
    }
    // Returns an empty string when no toast is showing, so a match with a message also proves that
    // the toast is up. The front entry is read only after that check.
    std::string Toast() {
        InformationTextController& toast = *registry.InformationTextController;
        return toast.IsShowing() ? toast._informationTexts.front()->Text() : "";
    }

    // The constructor sets popups and goldBar; piggy and welcome stay null until Start has run.
    PopupController* popups = nullptr;
    PiggyBankQuestController* piggy = nullptr;
    WelcomeOfferController* welcome = nullptr;
    GoldBarUI* goldBar = nullptr;
};

TEST_F(OfferPurchaseTest, APurchaseRefusedBeforeTheStoreStartsClearsThePreloader) {
    Start(false); // the store is up, but nobody is signed in: every buy is refused before it starts
    // A full bank, 3000 of 3000, lets the last check show that a refused purchase takes nothing
    // out of it.
    user->SetPiggyBankQuestData({3000, 3000});
    piggy->ShowPiggyBankQuestInfoPopup();
    Frame();
    auto* popup = dynamic_cast<PiggyBankQuestInfoPopup*>(popups->GetCurrentActivePopup());
    // The cast gives null when no popup is active or another type is, and the assertion stops the
    // test before the pointer is used.
    ASSERT_NE(popup, nullptr);
    popup->OnPurchaseOfferButtonClicked();
    StoreFrames(2);
    // One refusal raises two events, the failed start first and the general failure after it.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"start failed 0", "failed 0"}));
    EXPECT_FALSE(popup->IsPurchasePending());
    EXPECT_FALSE(popup->_preloader->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->_purchaseButton->Interactable()) << "the player can try again";
    EXPECT_EQ(Toast(), "Please try again later!");
    EXPECT_TRUE(piggy->IsPiggyBankQuestFinished());
}

TEST_F(OfferPurchaseTest, AWelcomeOfferRefusedBeforeTheStoreStartsUnfreezesTheGoldBar) {
    Start(false);
    welcome->ShowWelcomeOfferPopup(goldBar, {});
    Frame();
    auto* popup = dynamic_cast<WelcomeOfferPopup*>(popups->GetCurrentActivePopup());
    ASSERT_NE(popup, nullptr);
    goldBar->SetGoldBarFreezeStatus(true); // as the menu does for an offer's purchase
    popup->OnPurchaseButtonClicked();
    StoreFrames(2);
    EXPECT_FALSE(popup->IsPurchasePending());
    EXPECT_FALSE(popup->_preloader->GetGameObject().ActiveSelf());
    // The test froze the bar before the click, so finding it free shows that the refusal path
    // released it. Without that release the bar would stay frozen after a purchase that never
    // began.
    EXPECT_FALSE(goldBar->IsGoldBarFreezed());
    EXPECT_EQ(Toast(), "Please try again later!");
}

TEST_F(OfferPurchaseTest, BuyingTheFullBankEmptiesItAndClosesThePopup) {
    Start(true);
    user->SetPiggyBankQuestData({3000, 3000});
    std::vector<std::string> heard;
    // Both listeners are in place before the popup is shown, so no event is missed; each must be
    // heard once, in this order.
    auto started =
        piggy->OnPiggyBankQuestInfoPopupOpen.Subscribe([&] { heard.push_back("purchase started"); });
    auto bought =
        piggy->OnPiggyBankQuestInfoPopupClose.Subscribe([&] { heard.push_back("purchase succeeded"); });
    piggy->ShowPiggyBankQuestInfoPopup();
    Frame();
    auto* popup = dynamic_cast<PiggyBankQuestInfoPopup*>(popups->GetCurrentActivePopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->_offerPriceText->Text().empty());
    // Read before the click, so that the grant shows up as a difference of 3000.
    const int gold = user->GetGold();
    popup->OnPurchaseOfferButtonClicked();
    // Checked before any store frame has run: the preloader has to appear with the click itself,
    // not with the store's answer.
    EXPECT_TRUE(popup->_preloader->GetGameObject().ActiveSelf());
    StoreFrames(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"purchase started", "purchase succeeded"}));
    // The purchase resets the amount and keeps the size, so the bank can be filled again.
    EXPECT_EQ(user->GetPiggyBankQuestData(), (PiggyBankQuestData{0, 3000}));
    EXPECT_EQ(user->GetGold(), gold + 3000) << "the purchase flow grants the bank's gold";
    // The popup gets one more frame to close before the check.
    Frame();
    EXPECT_FALSE(popups->IsPopupActive());
}

TEST_F(OfferPurchaseTest, BuyingTheWelcomeOfferClosesItForGood) {
    Start(true);
    int closed = 0;
    welcome->ShowWelcomeOfferPopup(goldBar, [&] { ++closed; });
    Frame();
    auto* popup = dynamic_cast<WelcomeOfferPopup*>(popups->GetCurrentActivePopup());
    ASSERT_NE(popup, nullptr);
    popup->OnPurchaseButtonClicked();
    StoreFrames(4);
    Frame();
    // The close callback must run exactly once even though the purchase, not a close call from the
    // test, ends the popup.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(user->GetIsWelcomeOfferPurchased());
    EXPECT_FALSE(welcome->IsWelcomeOfferAvailable());
    EXPECT_TRUE(goldBar->_goldAddParentRectTransform->GetGameObject().ActiveSelf()) << "the bar's + is back";
}

} // namespace
