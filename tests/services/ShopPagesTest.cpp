/*
 * Checks which items the shop shows and what a purchase does to the page, the toast and the gold
 * bar. Two table tests call the layout functions directly; the others run a drawn stage on top of
 * the purchase fixture, where the page controller opens the shop, taps travel through pointer
 * input and a sheet confirms or cancels the purchase. While a purchase is open the page shows its
 * preloader and the bar is frozen, and both are released by the outcome. Frames must be stepped
 * between an action and its check, because layout, answers and animations advance with them.
 */
#include "services/ShopPages.h"
#include "../support/LayoutCheck.h"
#include "../support/ScriptedRewardedAds.h"
#include "../support/TestPaths.h"

#include <gtest/gtest.h>

#include "PurchaseFixture.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "player/LedgerGoldBarUI.h"
#include "services/GameViewControllers.h"
#include "services/PurchaseConfirmSheet.h"
#include "services/ShopLayout.h"
#include "services/ShopPageArgs.h"

using namespace purchasetest;

namespace {

using Lines = std::vector<std::string>;

TEST(ShopLayout, TheGoldPackFollowsTheGoldThePlayerNeeds) {
    struct Case {
        int needed;
        int first;
        int second;
    };
    // Each limit is tried from both sides: 999 still gives packs 1 and 2, while 1000 gives 2 and
    // 3. The two packs are always neighbours, and from 25000 upwards the choice stays at 5 and 6,
    // the last pair.
    const Case cases[] = {{0, 1, 2},     {900, 1, 2},   {999, 1, 2},  {1000, 2, 3}, {1900, 2, 3},
                          {3900, 2, 3},  {4999, 2, 3},  {5000, 3, 4}, {9999, 3, 4}, {10000, 4, 5},
                          {24999, 4, 5}, {25000, 5, 6}, {60000, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needed);
        const GoldPackChoice choice = GetAppropriateGoldPacksToShowByNeededGoldAmount(c.needed);
        EXPECT_EQ(choice.first, c.first);
        EXPECT_EQ(choice.second, c.second);
    }
}

// Turns the visibility flags into a list in enum order, so the expected lists in the table below
// have to be written in that order too.
std::vector<ShopItems> Shown(const ShopArrangement& arrangement) {
    std::vector<ShopItems> shown;
    for (int i = 0; i < kShopItemCount; ++i) {
        if (arrangement.visible[i]) {
            shown.push_back(static_cast<ShopItems>(i));
        }
    }
    return shown;
}

TEST(ShopLayout, EachLayoutShowsItsItemsUnderTheStarterRemoveAdsAndWelcomeOfferRules) {
    using I = ShopItems;
    // The state is filled by position: layout, needed gold, starter bought, two flags that are set
    // only in the last row, and the ultra-wide screen. Fields left out keep their defaults.
    struct Case {
        const char* name;
        ShopState state;
        std::vector<ShopItems> shown;
        bool moreOffers;
    };
    // The basic layout shows two bundles and the first pack of the pair chosen for the needed
    // gold; an ultra-wide screen adds the second. Thus 2900 gives pack 2 alone, and 60000 on an
    // ultra-wide screen gives packs 5 and 6. A bought starter bundle is replaced by the super
    // bundle there, which keeps two bundles in view. The advanced layout lists all six packs and
    // simply drops what has been bought.
    const std::vector<Case> cases = {
        {"basic, nothing bought",
         {ShopTypes::Basic, 0},
         {I::StarterBundle, I::MasterBundle, I::GoldPack1},
         true},
        {"basic, ultra-wide",
         {ShopTypes::Basic, 0, false, false, false, true},
         {I::StarterBundle, I::MasterBundle, I::GoldPack1, I::GoldPack2},
         true},
        {"basic, starter bought, 2900 needed",
         {ShopTypes::Basic, 2900, true},
         {I::MasterBundle, I::SuperBundle, I::GoldPack2},
         true},
        {"basic, 60000 needed, ultra-wide",
         {ShopTypes::Basic, 60000, false, false, false, true},
         {I::StarterBundle, I::MasterBundle, I::GoldPack5, I::GoldPack6},
         true},
        {"advanced, nothing bought",
         {ShopTypes::Advanced, 0},
         {I::StarterBundle, I::MasterBundle, I::SuperBundle, I::MegaBundle, I::GiantBundle, I::EpicBundle,
          I::RemoveAds, I::GoldPack1, I::GoldPack2, I::GoldPack3, I::GoldPack4, I::GoldPack5, I::GoldPack6},
         false},
        {"advanced, starter bought, ads removed, welcome offer running",
         {ShopTypes::Advanced, 0, true, true, true},
         {I::WelcomeOffer, I::MasterBundle, I::SuperBundle, I::MegaBundle, I::GiantBundle, I::EpicBundle,
          I::GoldPack1, I::GoldPack2, I::GoldPack3, I::GoldPack4, I::GoldPack5, I::GoldPack6},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShopArrangement arrangement = ArrangeShop(c.state);
        EXPECT_EQ(Shown(arrangement), c.shown);
        EXPECT_EQ(arrangement.moreOffersShown, c.moreOffers);
        EXPECT_EQ(arrangement.verticalScrolling, c.state.layout == ShopTypes::Advanced);
    }
}

// The purchase flow with the page queue, the toast, the desktop store's sheet and a gold bar, drawn.
class ShopPagesTest : public PurchaseFixture {
protected:
    ShopPagesTest() : PurchaseFixture(ShopCatalogue(), AskingStore()), stage(runtime) {
        stage.SetScreenSize(shape.width, shape.height);
        // The font metrics are a global setting, made before any view is built so that text can be
        // measured from the start.
        engine::SetFontMetrics(&fonts);
        views = AttachViewControllers(nullptr, &registry);
        views.pages->_shopPage = ShopPageTemplate();
        registry.InformationTextController = &BuildInformationTextController(registry.GetGameObject());
        // The gold bar lives on a scene canvas of order 0, below the pages, so the shop has to
        // lift it to keep it in sight.
        Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("SceneCanvas", 0);
        bar = &BuildGoldBar<GoldBarUI>(screen.safeArea->GetGameObject());
        sheet = &BuildPurchaseConfirmSheet(registry.GetGameObject());
        // The sheet must be tied to this store, since its buy and cancel handlers are what answer
        // a waiting purchase.
        sheet->UseStore(purchaseStore);
    }
    // The global setting points at a member of this fixture, so it is cleared before the members
    // are destroyed and cannot be left dangling.
    ~ShopPagesTest() override { engine::SetFontMetrics(nullptr); }

    // Every product a shop item sells, at its list price.
    static std::vector<Listed> ShopCatalogue() {
        using K = StoreProductKinds;
        // Shop items and products are numbered differently: the item GoldPack2 sells the product
        // GoldPack11, which is why its price reads $7.99. The piggy bank is listed as well because
        // the menu shop test buys it directly.
        return {{ProductTypes::WelcomeOffer, K::NonConsumable, true, 5.99},
                {ProductTypes::StarterBundle, K::NonConsumable, true, 1.99},
                {ProductTypes::MasterBundle, K::Consumable, false, 9.99},
                {ProductTypes::SuperBundle, K::Consumable, false, 19.99},
                {ProductTypes::MegaBundle, K::Consumable, false, 39.99},
                {ProductTypes::GiantBundle, K::Consumable, false, 79.99},
                {ProductTypes::LegendaryBundle, K::Consumable, false, 99.99},
                {ProductTypes::RemoveAds, K::NonConsumable, true, 5.99},
                {ProductTypes::GoldPack10, K::Consumable, false, 1.99},
                {ProductTypes::GoldPack11, K::Consumable, false, 7.99},
                {ProductTypes::GoldPack12, K::Consumable, false, 14.99},
                {ProductTypes::GoldPack13, K::Consumable, false, 29.99},
                {ProductTypes::GoldPack14, K::Consumable, false, 54.99},
                {ProductTypes::GoldPack15, K::Consumable, false, 99.99},
                {ProductTypes::PiggyBank, K::Consumable, false, 1.99}};
    }

    // With the player asked, an unscripted purchase stays open until the sheet is answered, so a
    // test can look at the blocked page in between. Scripted outcomes need no answer from the
    // sheet.
    static PurchaseStore::Settings AskingStore() {
        PurchaseStore::Settings settings;
        settings.AskPlayer = true;
        return settings;
    }

    // Opens the page through the page controller and runs thirty frames, so that it is the current
    // page and laid out before a test taps on it. The last argument counts closings, which lets a
    // test prove that closing twice reports only once.
    ShopPage& OpenShopPage(int neededGold) {
        views.pages->ShowShopPage(std::make_shared<PageArgs::ShopPageArgs>(
            engine::Handle<BaseGoldBarUI>(bar), neededGold, Action{}, [this] { ++closed; }));
        StoreFrames(30);
        auto* page = dynamic_cast<ShopPage*>(views.pages->GetCurrentActivePage());
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // Gives the middle of a view as a pointer position. It is right only after the view has been
    // laid out, so a newly shown item needs frames first.
    static engine::Vector2 Centre(const engine::Component& c) {
        return c.GetComponent<engine::RectTransform>()->WorldBounds().center();
    }
    // Press and release fall in separate frames at the same point, so the input sees a button held
    // and then let go. The two frames after the release let the click take effect.
    void Tap(engine::Vector2 point) {
        stage.GetInput().PointerDown(0, point);
        StoreFrames(1);
        stage.GetInput().PointerUp(0, point);
        StoreFrames(2);
    }
    void TapItem(ShopContentUI& content, ShopItems item) {
        Tap(Centre(*content._itemButtons[static_cast<int>(item)]));
    }
    // Reads the combined state of the canvas groups, not a button's own flag, so a blocked page
    // and a single disabled button can be told apart.
    bool Interactable(const engine::Component& view) const {
        return engine::CanvasGroup::EffectiveInteractable(view.GetGameObject());
    }

    // One frame runs first so that the latest changes are in the picture. The file name carries
    // the screen shape, which keeps runs at different shapes from overwriting each other.
    void Screenshot(const std::string& name) {
        StoreFrames(1);
        engine::Bitmap image(shape.width, shape.height);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, Ui::Palette::Backdrop);
        testing_support::SaveCheckedScreenshot(stage, fonts, image,
                                               std::filesystem::path(GameBinaryDir()) / "test-output" /
                                                   (name + "-" + shape.name + ".png"),
                                               Ui::Palette::Backdrop);
    }

    // Text alone would not be enough, since a hidden toast can still hold the words of an earlier
    // message. A toast that no longer exists counts as not showing.
    bool ToastShows(const std::string& text) const {
        const auto* toast = registry.InformationTextController.Get();
        return toast != nullptr && toast->IsShowing() && toast->_informationTexts[0]->Text() == text;
    }
    bool ToastShowing() const {
        const auto* toast = registry.InformationTextController.Get();
        return toast != nullptr && toast->IsShowing();
    }

    const testing_support::ScreenShape shape = testing_support::TestScreenShape();
    mutable engine::TtfTextRasterizer fonts;
    engine::Stage stage;
    ViewControllers views;
    GoldBarUI* bar = nullptr;
    PurchaseConfirmSheet* sheet = nullptr;
    int closed = 0;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using ShopPageScreenshots = ShopPagesTest;

TEST_F(ShopPageScreenshots, AGoldPackConfirmedOnTheSheetCountsTheGoldBarUp) {
    SignInAndStart();
    ShopPage& page = OpenShopPage(2900);
    ShopContentUI& content = *page._content;
    // A need of 2900 lies between 1000 and 4999, so the pair is packs 2 and 3 and pack 1 is out at
    // any screen width.
    EXPECT_TRUE(content.IsItemShown(ShopItems::GoldPack2));
    EXPECT_FALSE(content.IsItemShown(ShopItems::GoldPack1));
    EXPECT_EQ(content._priceTexts[static_cast<int>(ShopItems::GoldPack2)]->Text(), "$7.99");
    const int before = user->GetGold();
    Screenshot("shop-page-basic");

    TapItem(content, ShopItems::GoldPack2);
    ASSERT_TRUE(sheet->IsShown());
    EXPECT_TRUE(content.IsPreloaderShown());
    EXPECT_TRUE(bar->IsGoldBarFreezed());
    EXPECT_EQ(sheet->_priceText->Text(), "$7.99");
    Screenshot("shop-purchase-sheet");
    EXPECT_EQ(user->GetGold(), before) << "nothing is bought before the player confirms";

    sheet->OnBuyClicked();
    StoreFrames(3);
    // The player's balance changes with the purchase, while the bar keeps its own number and
    // animates towards it. That is why the two are compared at different moments.
    EXPECT_EQ(user->GetGold(), before + 5000);
    EXPECT_FALSE(content.IsPreloaderShown());
    EXPECT_TRUE(Interactable(page));
    EXPECT_LT(bar->ShownGold(), before + 5000) << "the bar counts up, it does not jump";
    StoreFrames(200);
    EXPECT_EQ(bar->ShownGold(), before + 5000);
    EXPECT_FALSE(bar->IsGoldBarFreezed());
}

// Both layouts hide the free-gold item; shown here, it pays 100 gold for a watched advertisement and
// waits for one to load when none is ready.
TEST_F(ShopPageScreenshots, TheFreeGoldItemPaysAHundredGoldForAWatchedAdvertisement) {
    SignInAndStart();
    auto& ads = engine::GameObject::Create("Ads").AddComponent<testing_support::ScriptedRewardedAds>();
    registry.AdvertisementController = &ads;
    ShopPage& page = OpenShopPage(0);
    ShopContentUI& content = *page._content;
    EXPECT_FALSE(content.IsItemShown(ShopItems::FreeGold));
    // The item is switched on by hand because the layout hides it, and the frames that follow give
    // it a position that a tap can hit.
    content._items[static_cast<int>(ShopItems::FreeGold)]->SetActive(true);
    StoreFrames(2);
    engine::Button& button = *content._itemButtons[static_cast<int>(ShopItems::FreeGold)];
    const int before = user->GetGold();

    TapItem(content, ShopItems::FreeGold);
    EXPECT_TRUE(content.IsFreeGoldPreloaderShown()) << "no advertisement is loaded yet";
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_FLOAT_EQ(content._freeGoldAdIcon->GetAlpha(), 160.0f / 255.0f);
    EXPECT_TRUE(Interactable(page)) << "the rest of the shop stays usable";
    Screenshot("shop-page-free-gold-waiting");
    ads.loaded = true;
    // These frames give the waiting item time to notice that an advertisement is now loaded.
    StoreFrames(65);
    EXPECT_FALSE(content.IsFreeGoldPreloaderShown());
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_FLOAT_EQ(content._freeGoldAdIcon->GetAlpha(), 1.0f);
    EXPECT_TRUE(ads.placements.empty()) << "the player taps again to watch";
    Screenshot("shop-page-free-gold");

    struct Case {
        bool watched;
        int gold;
    };
    // The unwatched round comes first, and the starting gold is not read again, so a wrong payment
    // there would show up in both rounds.
    for (const Case& c : {Case{false, 0}, Case{true, ShopContentUI::kFreeGoldAmount}}) {
        SCOPED_TRACE(c.watched);
        TapItem(content, ShopItems::FreeGold);
        // The advertisement must really be open before it can be closed, so the test stops here if
        // the tap did not start it.
        ASSERT_TRUE(ads.pendingClose);
        EXPECT_FALSE(Interactable(page));
        ads.Close(c.watched);
        StoreFrames(2);
        EXPECT_EQ(user->GetGold(), before + c.gold);
        EXPECT_TRUE(Interactable(page));
        EXPECT_TRUE(button.IsInteractable());
        EXPECT_FALSE(content.IsFreeGoldPreloaderShown());
    }
    // One entry for each of the two taps in the loop; the first tap, made with nothing loaded,
    // left none.
    EXPECT_EQ(ads.placements, (Lines{"ShopFreeGold", "ShopFreeGold"}));
    EXPECT_TRUE(bar->IsGoldBarFreezed()) << "the gold flies in before the bar counts it";
    StoreFrames(200);
    EXPECT_EQ(bar->ShownGold(), before + ShopContentUI::kFreeGoldAmount);
}

TEST_F(ShopPageScreenshots, EveryFailureFreesThePageAndTheBarAndTellsThePlayerWhatHappened) {
    SignInAndStart();
    ShopPage& page = OpenShopPage(0);
    ShopContentUI& content = *page._content;
    struct Case {
        const char* name;
        std::function<void()> buy;
        const char* toast; // empty: no toast
    };
    // Each entry starts a purchase and brings it to its failure, and the loop then makes the same
    // checks for all. The offline case has to stay last, because it replaces the network's
    // reachability and would make any purchase after it fail as well.
    const std::vector<Case> cases = {
        {"the player cancels on the sheet",
         [&] {
             TapItem(content, ShopItems::GoldPack1);
             sheet->OnCancelClicked();
         },
         ""},
        {"the store declines the payment",
         [&] {
             // The outcome applies to the next purchase, so it has to be scripted before the tap.
             purchaseStore.ScriptNextPurchase(PurchaseStore::Outcome::Fail,
                                              PurchaseFailureReason::PaymentDeclined);
             TapItem(content, ShopItems::GoldPack1);
         },
         ShopContentUI::kPurchaseFailedText},
        {"the store never answers",
         [&] {
             purchaseStore.ScriptNextPurchase(PurchaseStore::Outcome::NeverAnswer);
             TapItem(content, ShopItems::StarterBundle);
             EXPECT_TRUE(content.IsPreloaderShown());
             // A single frame as long as the whole timeout makes the controller give up without
             // running through the wait.
             Frame(PurchaseController::kPurchaseAnswerTimeoutSeconds);
         },
         ShopContentUI::kPurchaseFailedText},
        {"the purchase cannot begin offline",
         [&] {
             // Both objects are static because the network controller goes on using them after
             // this function returns. The poll makes the offline state known before the purchase
             // asks for it.
             static platform::Reachability::Settings settings;
             settings.mode = platform::Reachability::Mode::AlwaysOffline;
             static platform::Reachability offline(settings, [] { return 0.0; });
             offline.Poll();
             network->UseReachability(offline);
             TapItem(content, ShopItems::GoldPack1);
         },
         ShopContentUI::kNoConnectionText},
    };
    const int gold = user->GetGold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears a toast left by the previous case, so each case is judged by its own message.
        registry.InformationTextController->HideInfoText();
        c.buy();
        StoreFrames(3);
        EXPECT_FALSE(content.IsPreloaderShown());
        EXPECT_TRUE(Interactable(page));
        EXPECT_FALSE(bar->IsGoldBarFreezed());
        // Wrapping the text in a string compares characters; comparing the two plain pointers
        // would compare addresses.
        if (std::string(c.toast).empty()) {
            EXPECT_FALSE(ToastShowing());
        } else {
            EXPECT_TRUE(ToastShows(c.toast));
        }
        if (std::string(c.toast) == ShopContentUI::kNoConnectionText) {
            StoreFrames(20); // the toast has popped in and rises
            Screenshot("shop-no-connection-toast");
        }
    }
    EXPECT_EQ(user->GetGold(), gold);
    // Puts back the fixture's own reachability, which the offline case had replaced.
    network->UseReachability(reachability);
}

TEST_F(ShopPageScreenshots, MoreOffersShowsEveryOfferAndRemovingAdsTakesItsItemAway) {
    SignInAndStart();
    ShopPage& page = OpenShopPage(0);
    ShopContentUI& content = *page._content;
    Tap(Centre(*content._moreOfferButton->GetComponent<engine::Button>()));
    EXPECT_EQ(content._currentShopType, ShopTypes::Advanced);
    EXPECT_TRUE(content.IsItemShown(ShopItems::RemoveAds));
    EXPECT_TRUE(content.IsItemShown(ShopItems::GoldPack6));
    EXPECT_TRUE(content._scrollRect->Vertical);
    Screenshot("shop-page-advanced");

    // The handler is called directly because this list scrolls, and a tap at the item's centre
    // would reach it only while it is in view.
    content.OnProductItemClicked(ShopItems::RemoveAds);
    sheet->OnBuyClicked();
    StoreFrames(3);
    EXPECT_TRUE(user->GetIsAdsRemoved());
    EXPECT_FALSE(content.IsItemShown(ShopItems::RemoveAds));
    EXPECT_FALSE(bar->IsGoldBarFreezed());
    // Removing ads brings no gold, so no coins fly and the bar is released within a few frames,
    // without a count to wait for.
    EXPECT_EQ(bar->CoinsInFlight(), 0u);

    page.OnCloseButtonClicked();
    page.OnCloseButtonClicked(); // the back key as well: one close
    StoreFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(views.pages->IsPageActive());
}

TEST_F(ShopPagesTest, TheNoGoldPopupsStoreButtonOpensTheShopOverTheSceneWithItsGoldBarOnTop) {
    SignInAndStart();
    // This component turns the popup's store request into an open shop page, and it gets one frame
    // to start before the request is made.
    engine::GameObject::Create("ShopPageOpener").AddComponent<ShopPageOpener>();
    StoreFrames(1);
    views.popups->TriggerOpenStore();
    StoreFrames(30);
    auto* page = dynamic_cast<ShopPage*>(views.pages->GetCurrentActivePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_content->_goldBarUI.Get(), bar);
    EXPECT_FALSE(bar->_goldAddParentRectTransform->GetGameObject().ActiveSelf()) << "no plus inside the shop";
    const auto* lifted = bar->_goldBarCanvasRectTransform->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->OverrideSorting());
    // The bar's canvas must sort above the page canvas, or the page would cover the bar.
    EXPECT_GT(lifted->SortingOrder(), kPageCanvasOrder);
    views.popups->TriggerOpenStore(); // already open: no second page
    StoreFrames(2);
    EXPECT_EQ(views.pages->GetCurrentActivePage(), page);

    page->OnCloseButtonClicked();
    StoreFrames(30);
    EXPECT_FALSE(views.pages->IsPageActive());
    EXPECT_TRUE(bar->_goldAddParentRectTransform->GetGameObject().ActiveSelf());
    // Closing restores the bar: the canvas is still there, but it no longer overrides the sorting.
    EXPECT_FALSE(lifted->OverrideSorting());
}

TEST_F(ShopPageScreenshots, TheMenuShopFliesNoGoldForAPiggyBankAndSwapsTheStarterBundleOnceBought) {
    SignInAndStart();
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("MenuShop", 50);
    ShopContentUI& content =
        BuildShopContent(screen.safeArea->GetGameObject(), ShopContentUI::Host::MenuPage, 180.0f, 250.0f);
    // No page opens this content, so the test gives it the gold bar and arranges its items itself.
    content._goldBarUI = bar;
    StoreFrames(2);
    content.ArrangeItemsByShopType(ShopTypes::Basic);
    EXPECT_EQ(content._priceTexts[static_cast<int>(ShopItems::StarterBundle)]->Text(), "$1.99");
    Screenshot("shop-menu-page-basic");

    // The purchase goes straight to the purchase controller, not through a shop item, yet it
    // freezes the same gold bar.
    purchases->BuyProduct(ProductTypes::PiggyBank);
    sheet->OnBuyClicked();
    StoreFrames(3);
    EXPECT_EQ(bar->CoinsInFlight(), 0u) << "the piggy bank flies its own gold";
    EXPECT_TRUE(bar->IsGoldBarFreezed()) << "until the piggy bank's page collects it";

    content.OnProductItemClicked(ShopItems::StarterBundle);
    sheet->OnBuyClicked();
    StoreFrames(3);
    EXPECT_FALSE(content.IsItemShown(ShopItems::StarterBundle));
    // The super bundle takes the place of the bought starter, the same rule as in the basic
    // layout's table above.
    EXPECT_TRUE(content.IsItemShown(ShopItems::SuperBundle));
    EXPECT_FALSE(content.IsPreloaderShown());
}

} // namespace
