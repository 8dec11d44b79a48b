/*
 * Builds the shop's widgets, fills them from the controllers and reacts to clicks, store events
 * and rewarded videos. The builder wires widget handles into the content component; the page then
 * hands it the gold bar and needed gold and has it lay itself out. A product click only shows the
 * preloader and asks for the purchase: the purchase events free the page again and send gold to
 * the bar. Visibility is worked out afresh from the player's record on each change, so that record
 * must be up to date before an event asks for a new layout. The opener listens for store requests
 * and shows the page with a gold bar found in the scene.
 */
#include "services/ShopPages.h"

#include "engine/Runtime.h"
#include "engine/ui/Layout.h"
#include "framework/audio/AudioController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewControllers.h"
#include "framework/ui/views/WarningController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "framework/utils/CommonUtil.h"
#include "player/CurrencyDataController.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"
#include "services/ShopPageArgs.h"

namespace Assets::Scripts {

namespace {

using platform::PurchaseFailureReason;

constexpr engine::Vector2 kGoldFlightStart{0.0f, 0.1f};

} // namespace

// Without a registry the handles stay empty, and both calls at the end return without doing
// anything.
void ShopContentUI::Start() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry != nullptr) {
        _purchaseController = registry->PurchaseController;
        _userController = registry->UserController;
        _informationTextController = registry->InformationTextController;
        _audioController = registry->AudioController;
        _advertisementController = registry->AdvertisementController;
        _analyticsController = registry->AnalyticsController;
        _currencyDataController = registry->CurrencyDataController;
        _supportLogController = registry->SupportLogController;
    }
    RegisterEvents();
    // Covers a store that was ready before this component subscribed; its initialized event would
    // not be heard here.
    UpdatePriceTexts();
}

void ShopContentUI::RegisterEvents() {
    PurchaseController* purchases = _purchaseController.Get();
    // The flag keeps a second call from subscribing twice, which would run each handler twice.
    // With no controller it stays false, so a later call can still register.
    if (_isRegistered || purchases == nullptr) {
        return;
    }
    _isRegistered = true;
    // The handlers hold a bare this, so none of them may run once the component is gone.
    _purchaseEvents[0] = purchases->OnPurchaseInitialized.Subscribe([this] { OnPurchaseInitialized(); });
    _purchaseEvents[1] = purchases->OnPurchaseItemStarted.Subscribe(
        [this](ProductTypes product) { OnPurchaseItemStarted(product); });
    _purchaseEvents[2] = purchases->OnPurchaseItemStartFailed.Subscribe(
        [this](PurchaseFailureReason reason) { OnPurchaseItemStartFailed(reason); });
    _purchaseEvents[3] = purchases->OnPurchaseItemFailed.Subscribe(
        [this](PurchaseFailureReason reason) { OnPurchaseItemFailed(reason); });
    // Only the product matters for the layout and the gold flight; the other values of the event
    // are dropped.
    _purchaseEvents[4] = purchases->OnPurchaseItemSucceed.Subscribe(
        [this](ProductTypes product, const std::string&, const std::string&, const std::string&,
               const std::string&, double, float, bool) { OnPurchaseItemSucceed(product); });
}

// Gathers what ArrangeShop needs at this moment and keeps nothing. With no user controller the
// record's flags keep their defaults, so the starter bundle counts as not bought and ads as still
// shown.
ShopState ShopContentUI::CurrentState() const {
    ShopState state;
    state.layout = _currentShopType;
    state.neededGoldAmount = _neededGoldAmount;
    if (const UserController* user = _userController.Get()) {
        state.starterBundlePurchased = user->IsGivenProductTypePurchased(ProductTypes::StarterBundle);
        state.adsRemoved = user->GetIsAdsRemoved();
    }
    // An unset callback means no welcome offer; calling an empty std::function would throw, so it
    // is tested first.
    state.welcomeOfferShown = ShouldShowShopPageWelcomeOfferItem && ShouldShowShopPageWelcomeOfferItem();
    state.ultraWide = ::Assets::VornGames::Common::Scripts::CommonUtil::IsUltraWide();
    return state;
}

// Reads the object's own active flag instead of working the arrangement out, so it also reflects a
// change made by SetAllItemsStatus. An item that was not built counts as hidden.
bool ShopContentUI::IsItemShown(ShopItems item) const {
    const engine::GameObject* object = _items[static_cast<int>(item)].Get();
    return object != nullptr && object->ActiveSelf();
}

// Sets each item both ways, shown or hidden, so nothing is left over from the layout before and
// repeating the call changes nothing.
void ShopContentUI::ApplyArrangement() {
    const ShopArrangement arrangement = ArrangeShop(CurrentState());
    for (int i = 0; i < kShopItemCount; ++i) {
        if (engine::GameObject* item = _items[i].Get()) {
            item->SetActive(arrangement.visible[i]);
        }
    }
    if (engine::GameObject* more = _moreOfferButton.Get()) {
        more->SetActive(arrangement.moreOffersShown);
    }
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->Vertical = arrangement.verticalScrolling;
        // A list that stops scrolling is brought to rest at its top first; otherwise it could stay
        // stuck part way down with no means for the player to move it.
        if (!arrangement.verticalScrolling) {
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(1.0f);
        }
    }
}

void ShopContentUI::ArrangeItemsByShopType(ShopTypes shopType) {
    // Stored before the layout is applied, because CurrentState reads the type from this field.
    _currentShopType = shopType;
    ApplyArrangement();
    ArrangeAppropriateWelcomeOfferUI();
}

// Each rule lays the whole current layout out again: the rules only read the record and the screen,
// so applying all of them is the same as applying the one that changed.
void ShopContentUI::ArrangeAppropriateRemoveAdsUI() {
    ApplyArrangement();
}
void ShopContentUI::ArrangeAppropriateWelcomeOfferUI() {
    ApplyArrangement();
}
void ShopContentUI::ArrangeAppropriateStarterBundleUI() {
    ApplyArrangement();
}
void ShopContentUI::ArrangeGoldPacksByNeededGoldAmount() {
    ApplyArrangement();
}

// Goes round the arrangement rules: it reaches even the free-gold item, but not the more-offers
// button or the scrolling. The next ApplyArrangement overrides what it set.
void ShopContentUI::SetAllItemsStatus(bool status) {
    for (auto& item : _items) {
        if (engine::GameObject* object = item.Get()) {
            object->SetActive(status);
        }
    }
}

void ShopContentUI::UpdatePriceTexts() {
    const PurchaseController* purchases = _purchaseController.Get();
    if (purchases == nullptr || !purchases->IsInitialized()) {
        return; // the labels keep their template text until the store has started
    }
    // Label indexes are ShopItems values. 0 to 13 each have a product, so the optional can be read
    // unchecked; free gold, 14, is the one without and lies past the end. A new item without a
    // product must stay out of this range.
    for (int i = 0; i < kShopPriceLabelCount; ++i) {
        if (engine::Label* label = _priceTexts[i].Get()) {
            label->SetText(
                purchases->GetProductPriceStringFromProductType(*ProductOf(static_cast<ShopItems>(i))));
        }
    }
}

// The preloader is also the mark of a running purchase or restore: ShopPage asks IsPreloaderShown
// before it closes. Shows are not counted, so a single HidePreloader undoes any number of them.
void ShopContentUI::ShowPreloader() {
    if (engine::GameObject* preloader = _preloader.Get()) {
        preloader->SetActive(true);
    }
    if (OnInteractableStatusChanged) {
        OnInteractableStatusChanged(false);
    }
}

void ShopContentUI::HidePreloader() {
    if (engine::GameObject* preloader = _preloader.Get()) {
        preloader->SetActive(false);
    }
    if (OnInteractableStatusChanged) {
        OnInteractableStatusChanged(true);
    }
}

bool ShopContentUI::IsPreloaderShown() const {
    const engine::GameObject* preloader = _preloader.Get();
    return preloader != nullptr && preloader->ActiveSelf();
}

void ShopContentUI::SetMinigameGoldBarUIStatus(bool status) {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->SetGoldBarUIStatus(status);
    }
}

void ShopContentUI::SetMinigameGoldBarFreezeStatus(bool status) {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->SetGoldBarFreezeStatus(status);
    }
}

// Only starts the flight. No amount is passed, so the gold has to be credited elsewhere, as
// OnRewardedClosed does before it calls this.
void ShopContentUI::CollectGoldToGoldBar() {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->CollectGold(true, kGoldFlightStart, {});
    }
}

void ShopContentUI::PlayClick() {
    if (AudioController* audio = _audioController.Get()) {
        audio->PlayButtonClickSound();
    }
}

void ShopContentUI::ShowErrorToast(const char* text) {
    if (InformationTextController* toast = _informationTextController.Get()) {
        toast->ShowInfoText(text, InformationTextTypes::Error, kToastStartPosY, kToastMoveOffsetY, true);
    }
}

void ShopContentUI::OnProductItemClicked(ShopItems item) {
    const std::optional<ProductTypes> product = ProductOf(item);
    PurchaseController* purchases = _purchaseController.Get();
    // Leaves before the preloader goes up, since without a purchase no event would come to take it
    // down.
    if (!product || purchases == nullptr) {
        return;
    }
    PlayClick();
    // Shown before the purchase is asked for, so that a failure reported during the call itself
    // hides the preloader after it was shown and not before.
    ShowPreloader();
    purchases->BuyProduct(*product);
}

void ShopContentUI::OnRestorePurchaseClicked() {
    PurchaseController* purchases = _purchaseController.Get();
    if (purchases == nullptr) {
        return;
    }
    PlayClick();
    ShowPreloader();
    // The answer may come after the page has been destroyed, so the callback holds a handle and
    // looks the component up again. The preloader goes whether or not the restore succeeded.
    engine::Handle<ShopContentUI> self(this);
    purchases->RestorePurchases([self](bool) {
        if (ShopContentUI* content = self.Get()) {
            content->HidePreloader();
        }
    });
}

void ShopContentUI::OnMoreOfferClicked() {
    PlayClick();
    ArrangeItemsByShopType(ShopTypes::Advanced);
}

void ShopContentUI::OnPurchaseInitialized() {
    UpdatePriceTexts();
}

// The freeze lasts past this handler: OnPurchaseItemFailed lifts it, and so does a remove-ads
// success, where no gold follows.
void ShopContentUI::OnPurchaseItemStarted(ProductTypes) {
    SetMinigameGoldBarFreezeStatus(true);
}

void ShopContentUI::OnPurchaseItemStartFailed(PurchaseFailureReason reason) {
    HidePreloader();
    ShowErrorToast(reason == PurchaseFailureReason::PurchasingUnavailable ? kNoConnectionText
                                                                          : kPurchaseFailedText);
    // Tells OnPurchaseItemFailed that the player has seen a toast. With PurchasingUnavailable, for
    // example, "No Connection" appears here and the failed event that follows adds no "Purchase
    // Failed".
    _startFailureShown = true;
}

void ShopContentUI::OnPurchaseItemFailed(PurchaseFailureReason reason) {
    // A purchase that could not begin has had its toast already; one the player cancelled needs none.
    if (!_startFailureShown && reason != PurchaseFailureReason::UserCancelled) {
        ShowErrorToast(kPurchaseFailedText);
    }
    // Cleared on each failure, so the flag silences one event only and the next failed purchase
    // gets its toast.
    _startFailureShown = false;
    SetMinigameGoldBarFreezeStatus(false);
    HidePreloader();
}

// Handles a success by host and product. A starter bundle bought over a game lays the items out
// again, flies the gold, then hides the preloader. A piggy bank bought in the menu hides the
// preloader first and starts no flight here.
void ShopContentUI::OnPurchaseItemSucceed(ProductTypes product) {
    // The menu's page frees itself first, the page over a game once its flight has begun.
    const bool menuPage = _host == Host::MenuPage;
    if (menuPage) {
        HidePreloader();
    }
    bool fliesGold = true;
    switch (product) {
    case ProductTypes::RemoveAds:
        // No gold comes: give back the bar the purchase froze.
        ArrangeAppropriateRemoveAdsUI();
        SetMinigameGoldBarFreezeStatus(false);
        fliesGold = false;
        break;
    case ProductTypes::PiggyBank:
        fliesGold = !menuPage; // in the menu the piggy bank flies its own gold
        break;
    case ProductTypes::StarterBundle:
        // The new layout is read from the user's record, so the purchase must already be in it
        // when this event arrives; otherwise the bought bundle would stay on show.
        ArrangeAppropriateStarterBundleUI();
        break;
    case ProductTypes::WelcomeOffer:
        // The welcome offer also ends the ads, so the remove-ads item has to go. Unlike plain
        // RemoveAds it brings gold, and fliesGold stays true.
        ArrangeAppropriateRemoveAdsUI();
        break;
    default:
        break;
    }
    if (fliesGold) {
        CollectGoldToGoldBar();
    }
    if (!menuPage) {
        HidePreloader();
    }
}

void ShopContentUI::OnWelcomeOfferFinish() {
    // The layout asks ShouldShowShopPageWelcomeOfferItem again, so its owner must already answer
    // false by now for the item to disappear.
    ArrangeAppropriateWelcomeOfferUI();
}

// --- Free gold ---------------------------------------------------------------------------------------------

void ShopContentUI::OnDestroy() {
    // The check wakes up to use this component's widgets, so it must not run on after them.
    StopAdCheckCoroutine();
}

void ShopContentUI::SetInteractable(bool status) {
    if (OnInteractableStatusChanged) {
        OnInteractableStatusChanged(status);
    }
}

// Covers the free-gold button alone. Unlike ShowPreloader it leaves the page's input on, so the
// player can go on shopping while a video loads.
void ShopContentUI::ShowFreeGoldPreloader() {
    if (engine::GameObject* preloader = _freeGoldPreloader.Get()) {
        preloader->SetActive(true);
    }
}

void ShopContentUI::HideFreeGoldPreloader() {
    if (engine::GameObject* preloader = _freeGoldPreloader.Get()) {
        preloader->SetActive(false);
    }
}

bool ShopContentUI::IsFreeGoldPreloaderShown() const {
    const engine::GameObject* preloader = _freeGoldPreloader.Get();
    return preloader != nullptr && preloader->ActiveSelf();
}

void ShopContentUI::SetFreeGoldAdButtonInteractableStatus(bool status) {
    if (engine::Button* button = _itemButtons[static_cast<int>(ShopItems::FreeGold)].Get()) {
        button->SetInteractable(status);
    }
    if (engine::Image* icon = _freeGoldAdIcon.Get()) {
        // The division is done in floats and gives about 0.63; with whole numbers it would be 0
        // and the icon would vanish.
        icon->SetAlpha(status ? 1.0f : 160.0f / 255.0f);
    }
}

void ShopContentUI::StartAdCheckCoroutine() {
    // Ends a check still running, so that at most one is polling at a time.
    StopAdCheckCoroutine();
    _adCheck = StartRoutine(AdCheck());
}

void ShopContentUI::StopAdCheckCoroutine() {
    StopRoutine(_adCheck);
}

// Looks the controller up again on each pass, and a missing one counts as no video yet. A video
// that becomes ready 2.4 seconds after the start is noticed by the pass at about 3 seconds.
engine::Routine ShopContentUI::AdCheck() {
    for (;;) {
        const AdvertisementController* ads = _advertisementController.Get();
        if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
            HideFreeGoldPreloader();
            SetFreeGoldAdButtonInteractableStatus(true);
            co_return;
        }
        // Real time keeps the check going even while game time is stopped.
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

// Has two outcomes. With no video loaded only this button is put on hold and AdCheck brings it
// back, after which the player must tap again; with one loaded the whole page is blocked until
// OnRewardedClosed.
void ShopContentUI::OnFreeGoldItemClicked() {
    PlayClick();
    AdvertisementController* ads = _advertisementController.Get();
    if (ads == nullptr || !ads->IsRewardedVideoLoaded()) {
        ShowFreeGoldPreloader();
        SetFreeGoldAdButtonInteractableStatus(false);
        StartAdCheckCoroutine();
        return;
    }
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        // Sent only when a video is about to be shown; a tap that merely starts the wait is not
        // counted.
        analytics->ShopPageEarnFreeGoldClickedEvent();
    }
    // All blocking is done before the video is asked for, so a close reported during that call
    // still finds it in place and undoes it.
    ShowFreeGoldPreloader();
    SetFreeGoldAdButtonInteractableStatus(false);
    SetInteractable(false);
    engine::Handle<ShopContentUI> self(this);
    ads->ShowRewardedVideo(kFreeGoldPlacement, {}, [self](bool isSuccessful) {
        // A close that comes after the page has gone is not heard.
        if (ShopContentUI* content = self.Get()) {
            content->OnRewardedClosed(isSuccessful);
        }
    });
}

void ShopContentUI::OnRewardedClosed(bool isSuccessful) {
    if (isSuccessful) {
        if (SupportLogController* log = _supportLogController.Get()) {
            const UserController* user = _userController.Get();
            // Logged before the reward is credited: a player with 250 gold is logged with 250,
            // although 100 more follow below.
            log->Log("Shop Page Rewarded Success -> User Gold Amount: " +
                         std::to_string(user != nullptr ? user->GetGold() : 0),
                     typeid(ShopContentUI), SupportLogType::INFO);
        }
    }
    // Undone for a failed or skipped video too, or the page would stay blocked. The button comes
    // back without a check for another video, because the next click checks for itself.
    HideFreeGoldPreloader();
    SetFreeGoldAdButtonInteractableStatus(true);
    SetInteractable(true);
    if (!isSuccessful) {
        return;
    }
    // The order is freeze, credit, fly: the bar is already held when the balance changes, and the
    // flight starts once the gold has been added.
    SetMinigameGoldBarFreezeStatus(true);
    if (CurrencyDataController* currency = _currencyDataController.Get()) {
        currency->EarnGoldFromRewarded(kFreeGoldAmount);
    }
    CollectGoldToGoldBar();
}

// --- ShopPage --------------------------------------------------------------------------------------------

void ShopPage::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    // A null record and one of another type both give null here. The other type still supplies its
    // close callback below, while the gold bar and needed gold stay as they were.
    auto* args = dynamic_cast<PageArgs::ShopPageArgs*>(pageArgs.get());
    ShopContentUI* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    if (args != nullptr) {
        // Needed gold and bar must be stored before the calls below: the arrangement picks its
        // gold packs from the first, and showing and lifting the bar both go through the second.
        content->_neededGoldAmount = args->NeededGoldAmount;
        content->_goldBarUI = args->GoldBarUI;
        _onClose = args->OnPageClose;
    } else if (pageArgs) {
        _onClose = pageArgs->OnPageClose;
    }
    // Lets the content block this page's input without knowing the page; ShowPreloader,
    // HidePreloader and the rewarded video go through it.
    content->OnInteractableStatusChanged = [this](bool status) { SetInteractableStatus(status); };
    content->ArrangeItemsByShopType(content->_currentShopType);
    content->SetMinigameGoldBarUIStatus(true);
    content->UpdatePriceTexts();
    LiftGoldBar(true);
}

void ShopPage::LiftGoldBar(bool lifted) {
    if (!lifted) {
        // Lowering names the same order as lifting, one above the page's own canvas; change the
        // two together.
        LowerGoldBar(_liftedGoldBarCanvas, kPageCanvasOrder + 1);
        return;
    }
    ShopContentUI* content = _content.Get();
    // The full name is needed because inside the class the plain name finds this method, which
    // hides the free function.
    _liftedGoldBarCanvas = Assets::Scripts::LiftGoldBar(
        content != nullptr ? content->_goldBarUI.Get() : nullptr, kPageCanvasOrder + 1);
}

void ShopPage::OnDestroy() {
    // Covers a page destroyed without its close button. After a normal close the bar is lowered
    // here a second time, so lowering has to bear being repeated.
    LiftGoldBar(false);
}

void ShopPage::SetInteractableStatus(bool status) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(status);
    }
}

void ShopPage::OnCloseButtonClicked() {
    // The back key reaches here too; it must not close the page under a running purchase.
    ShopContentUI* content = _content.Get();
    // The first test stops a second tap during closing. Only the full-screen preloader holds the
    // page open; the small free-gold one does not.
    if (_isClosing || (content != nullptr && content->IsPreloaderShown())) {
        return;
    }
    // Nothing sets this back, so one page instance can be closed once only.
    _isClosing = true;
    PlayClickButtonAudio();
    SetInteractableStatus(false);
    // The bar goes back to its place before the closing starts, and the opener's callback is
    // handed on to ClosePage.
    LiftGoldBar(false);
    ClosePage(true, _onClose);
}

// --- Opening -----------------------------------------------------------------------------------------------

void ShopPageOpener::Start() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    // One handler serves the three controllers that can ask for the store. A controller missing
    // from the registry is skipped, and the others still work.
    auto open = [this] { OpenShopPage(); };
    if (PopupController* popups = registry->PopupController.Get()) {
        _storeTriggers.push_back(popups->OnOpenStoreTriggered.Subscribe(open));
    }
    if (PageController* pages = registry->PageController.Get()) {
        _storeTriggers.push_back(pages->OnOpenStoreTriggered.Subscribe(open));
    }
    if (WarningController* warnings = registry->WarningController.Get()) {
        _storeTriggers.push_back(warnings->OnOpenStoreTriggered.Subscribe(open));
    }
}

void ShopPageOpener::OpenShopPage() {
    ControllerManager* registry = ControllerManager::Instance();
    PageController* pages = registry != nullptr ? registry->PageController.Get() : nullptr;
    // Several requests may come in a row; with the shop already the active page, a further one is
    // ignored instead of stacking a second shop.
    if (pages == nullptr || dynamic_cast<ShopPage*>(pages->GetCurrentActivePage()) != nullptr) {
        return;
    }
    engine::Handle<BaseGoldBarUI> bar;
    // Takes the first bar found and stops. With none in the scene the handle stays empty, and the
    // page opens and sells all the same, just without a gold flight.
    for (BaseGoldBarUI* candidate : GetGameObject().GetRuntime().FindObjectsOfType<BaseGoldBarUI>()) {
        bar = candidate;
        break;
    }
    // The page hides the bar's plus part while it is up; it comes back when the page closes.
    auto restore = [bar] {
        // The bar may have gone with its scene by the time the page closes, so it is looked up
        // again through the handle.
        if (BaseGoldBarUI* shown = bar.Get()) {
            shown->SetAddParentStatus(true);
            shown->SetAddButtonInteractableStatus(true);
        }
    };
    // The needed gold is 0 here because a store request brings no amount; the short layout then
    // offers the pack chosen for 0.
    pages->ShowShopPage(std::make_shared<PageArgs::ShopPageArgs>(bar, 0, Action{}, restore));
}

// --- Building ----------------------------------------------------------------------------------------------

namespace {

// How one card looks. The row order of the table is the order on screen and differs from
// ShopItems: GoldPack1 stands in the fourth row yet fills slot 8. Rows can be moved freely, but an
// item without a row gets no card.
struct ItemLook {
    ShopItems item;
    const char* title;
    const char* detail;
    engine::IconShape icon;
    engine::Color iconColor;
};

// The gold packs show the game's coin; their shape in the table only stands for it.
constexpr engine::IconShape kGoldPicture = engine::IconShape::Ring;

// clang-format off
const ItemLook kItemLooks[] = {
    {ShopItems::WelcomeOffer,  "Welcome Offer",    "5,000 gold and no more ads",      engine::IconShape::Heart,   Ui::Palette::Danger},
    {ShopItems::StarterBundle, "Starter Bundle",   "2,000 gold + 3 of each power-up", engine::IconShape::Star,    Ui::Palette::Star},
    {ShopItems::SuperBundle,   "Super Bundle",     "10,000 gold + 6 of each power-up", engine::IconShape::Star,   Ui::Palette::Star},
    {ShopItems::GoldPack1,     "1,000 Gold",       "A pouch of gold",                 engine::IconShape::Ring,    Ui::Palette::Gold},
    {ShopItems::GoldPack2,     "5,000 Gold",       "A stack of gold",                 engine::IconShape::Ring,    Ui::Palette::Gold},
    {ShopItems::GoldPack3,     "10,000 Gold",      "A sack of gold",                  engine::IconShape::Ring,    Ui::Palette::Gold},
    {ShopItems::GoldPack4,     "25,000 Gold",      "A chest of gold",                 engine::IconShape::Ring,    Ui::Palette::Gold},
    {ShopItems::GoldPack5,     "50,000 Gold",      "A cart of gold",                  engine::IconShape::Ring,    Ui::Palette::Gold},
    {ShopItems::GoldPack6,     "100,000 Gold",     "A vault of gold",                 engine::IconShape::Ring,    Ui::Palette::Gold},
    {ShopItems::MasterBundle,  "Master Bundle",    "5,000 gold + 3 of each power-up", engine::IconShape::Star,    Ui::Palette::Star},
    {ShopItems::MegaBundle,    "Mega Bundle",      "25,000 gold + 12 of each power-up", engine::IconShape::Diamond, Ui::Palette::Star},
    {ShopItems::GiantBundle,   "Giant Bundle",     "50,000 gold + 30 of each power-up", engine::IconShape::Diamond, Ui::Palette::Star},
    {ShopItems::EpicBundle,    "Epic Bundle",      "65,000 gold + 39 of each power-up", engine::IconShape::Diamond, Ui::Palette::Gold},
    {ShopItems::RemoveAds,     "Remove Ads",       "No more advertisements",          engine::IconShape::Cross,   Ui::Palette::TextMuted},
    {ShopItems::FreeGold,      "Free Gold",        "100 gold for watching an ad",     engine::IconShape::Play,    Ui::Palette::Gold},
};
// clang-format on

constexpr float kItemWidth = 960.0f;
constexpr float kItemHeight = 210.0f;
constexpr float kItemSpacing = 22.0f;
// The button's centre lies at 960 / 2 - 175 = 305, so at this width it spans 160 to 450 and ends
// 30 short of the card's edge at 480.
constexpr float kPriceButtonWidth = 290.0f;
// The price buttons keep the card's right margin.
constexpr float kPriceButtonX = kItemWidth / 2 - 175.0f;

// Makes one card and stores its parts in the content's arrays under the item's enum value, which
// is how the layout, price and free-gold code find them later.
void BuildItem(engine::GameObject& column, ShopContentUI& content, const ItemLook& look) {
    auto& card = Ui::Panel(column, Ui::Place::Center({kItemWidth, kItemHeight}), Ui::PanelStyle::Inset());
    engine::GameObject& item = card.GetGameObject();
    item.SetName(std::string("Item") + look.title);
    const Ui::Place picture = Ui::Place::Center({120, 120}, {-kItemWidth / 2 + 95, 0});
    // Any row with the ring shape gets the coin and its colour is ignored, so an item that is not
    // gold must use another shape.
    if (look.icon == kGoldPicture)
        Ui::GoldIcon(item, picture);
    else
        Ui::Icon(item, picture, look.icon, look.iconColor);
    // Both text lines span -320 to 150, between the picture, which ends at -325, and the button,
    // which begins at 160. Widening one of the three means moving the others.
    Ui::Text(item, Ui::Place::Center({470, 70}, {-85, 38}), look.title, Ui::TextStyle::Heading(),
             engine::TextAnchor::MiddleLeft);
    Ui::Text(item, Ui::Place::Center({470, 60}, {-85, -42}), look.detail, Ui::TextStyle::Caption(),
             engine::TextAnchor::MiddleLeft);
    const int index = static_cast<int>(look.item);
    const bool free = look.item == ShopItems::FreeGold;
    // The click handler refers to the content, which sits on an ancestor of this button, and keeps
    // its own copy of the item.
    engine::Button& button = Ui::TextButton(
        item, Ui::Place::Center({kPriceButtonWidth, 130}, {kPriceButtonX, 0}), free ? "Watch" : "Buy",
        free ? Ui::ButtonStyle::Gold : Ui::ButtonStyle::Primary, [&content, item = look.item] {
            if (item == ShopItems::FreeGold) {
                content.OnFreeGoldItemClicked();
            } else {
                content.OnProductItemClicked(item);
            }
        });
    content._items[index] = &item;
    content._itemButtons[index] = &button;
    // The button's caption doubles as the price label, so "Buy" stands there until
    // UpdatePriceTexts replaces it. Free gold must not take this branch: its index 14 is past the
    // end of the 14 labels.
    if (!free) {
        content._priceTexts[index] = button.GetGameObject().GetComponentInChildren<engine::Label>(true);
        return;
    }
    // The advertisement's mark before the caption, the two centred on the button with a clear gap between
    // them, and a small wait ring over it while no video is ready.
    engine::GameObject& face = button.GetGameObject();
    if (engine::Label* label = face.GetComponentInChildren<engine::Label>(true)) {
        label->GetComponent<engine::RectTransform>()->SetAnchoredPosition({29.0f, 0.0f});
    }
    // The icon spans -123 to -83, in the room made by moving the caption 29 to the right.
    content._freeGoldAdIcon = &Ui::Icon(face, Ui::Place::Center({40, 40}, {-103.0f, 0}),
                                        engine::IconShape::Play, Ui::Palette::TextDark);
    // Has the same size and place as the button, so it covers it exactly; it is a child of the
    // card, not of the button.
    engine::GameObject& wait =
        Ui::Node(item, "FreeGoldPreloader", Ui::Place::Center({kPriceButtonWidth, 130}, {kPriceButtonX, 0}));
    Ui::AllowOverlap(wait, "the wait ring stands over the free-gold button while no video is ready");
    Ui::Panel(wait, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    Ui::Icon(wait, Ui::Place::Center({80, 80}), engine::IconShape::Ring, Ui::Palette::Gold);
    wait.SetActive(false);
    content._freeGoldPreloader = &wait;
}

} // namespace

// Creates the content component on the parent and wires every widget into it before returning, so
// the caller gets a body ready to be arranged. The parent's object owns the component; the
// reference is valid as long as it lives.
ShopContentUI& BuildShopContent(engine::GameObject& parent, ShopContentUI::Host host, float topInset,
                                float bottomInset) {
    auto& content = parent.AddComponent<ShopContentUI>();
    content._host = host;
    float listTop = 230.0f;
    float listBottom = 200.0f;
    if (host == ShopContentUI::Host::Page) {
        // The title stands right of centre: the opener's gold bar takes the band's left end.
        Ui::PageFrame(parent, "");
        Ui::Text(parent, Ui::Place::Top({300, 150}, 30).Moved(170, 0), "Shop", Ui::TextStyle::Title());
    } else {
        Ui::Text(parent, Ui::Place::Top({900, 120}, topInset + 20), "Shop", Ui::TextStyle::Title());
        // The title ends at topInset + 140, which leaves a gap of 20. With an inset of 100 it
        // spans 120 to 240 from the top and the list begins at 260.
        listTop = topInset + 160.0f;
        listBottom = bottomInset + 190.0f;
    }

    // Stretches over the parent less the two margins. With 230 and 200 the size shrinks by 430 and
    // the centre moves down 15: in a parent 1920 high the list is 1490 high, 230 from the top and
    // 200 from the bottom.
    engine::GameObject& viewport = Ui::Node(parent, "ScrollView",
                                            Ui::Place{{0.0f, 0.0f},
                                                      {1.0f, 1.0f},
                                                      {0.5f, 0.5f},
                                                      {0.0f, (listBottom - listTop) / 2},
                                                      {0.0f, -(listTop + listBottom)}});
    viewport.AddComponent<engine::RectMask2D>();
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    scroll.Horizontal = false;
    // The height of 10 is only a start: the fitter below sets it from the column's contents, so
    // the scroll range follows the items that are shown.
    engine::GameObject& column = Ui::Column(viewport, Ui::Place::Top({kItemWidth, 10}, 20), kItemSpacing);
    auto& fitter = column.AddComponent<engine::ContentSizeFitter>();
    fitter.VerticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.SetContent(column.GetComponent<engine::RectTransform>());
    content._scrollRect = &scroll;
    content._scrollContent = column.GetComponent<engine::RectTransform>();

    for (const ItemLook& look : kItemLooks) {
        BuildItem(column, content, look);
    }
    // Added after the cards, so it closes the column and comes right below the items of the short
    // layout.
    engine::Button& more =
        Ui::TextButton(column, Ui::Place::Center({560, 150}), "More Offers", Ui::ButtonStyle::Gold,
                       [&content] { content.OnMoreOfferClicked(); });
    content._moreOfferButton = &more.GetGameObject();

    // Placed on the parent and not in the column, so it stays put while the list scrolls. It is
    // 140 high and starts 160 below the list's lower edge, which leaves 20 between them.
    Ui::TextButton(parent, Ui::Place::Bottom({620, 140}, listBottom - 160.0f), "Restore Purchases",
                   Ui::ButtonStyle::Secondary, [&content] { content.OnRestorePurchaseClicked(); });

    // Built after the list and the restore button so that it lies over both; it starts hidden and
    // ShowPreloader brings it up.
    engine::GameObject& preloader = Ui::Node(parent, "Preloader", Ui::Place::Fill());
    Ui::Overlay(preloader);
    Ui::Icon(preloader, Ui::Place::Center({160, 160}, {0, 60}), engine::IconShape::Ring, Ui::Palette::Gold);
    Ui::Text(preloader, Ui::Place::Center({700, 90}, {0, -80}), "Please wait...", Ui::TextStyle::Muted());
    preloader.SetActive(false);
    content._preloader = &preloader;
    return content;
}

engine::Template ShopPageTemplate() {
    return {"ShopPage", [](engine::GameObject& root) {
                auto& page = MakeViewRoot<ShopPage>(root);
                // Wired while the page is being built, because ArrangePage returns at once when it
                // has no content.
                page._content = &BuildShopContent(root, ShopContentUI::Host::Page);
                // Added after the content and so not under its preloader; the blocked input and
                // the check in OnCloseButtonClicked keep it from closing the page during a
                // purchase.
                Ui::IconButton(root, Ui::Place::TopRight({130, 130}, {40, 50}), engine::IconShape::Cross,
                               Ui::ButtonStyle::Close, [&page] { page.OnCloseButtonClicked(); });
            }};
}

} // namespace Assets::Scripts
