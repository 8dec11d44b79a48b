#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/views/Popup.h"
#include "platform/PurchaseStore.h"
#include "services/ShopLayout.h"

namespace Assets::Scripts {

class BaseGoldBarUI;
class PurchaseController;
class UserController;
class InformationTextController;
class AudioController;
class AdvertisementController;
class AnalyticsController;
class CurrencyDataController;
class SupportLogController;

// The body both shops share: the bundles, gold packs and remove-ads items in their two layouts, the
// price labels, the restore and more-offers buttons and the full-screen preloader. Its page builds it,
// tells it which gold bar to fly gold into and how to block its own input, and it follows the purchase
// events, whichever screen started the purchase.
//
// A product button plays the click, shows the preloader and buys. A purchase that cannot begin shows
// the error toast ("No Connection" for reason 0, else "Purchase Failed"); any other failure shows
// "Purchase Failed" (not for a purchase the player cancelled); every failure unfreezes the gold bar and
// hides the preloader. A success flies the new gold into the bar.
class ShopContentUI : public engine::Component {
public:
    // Which page holds the body: the page opened over a game, or the menu's shop page.
    enum class Host { Page, MenuPage };

    static constexpr const char* kNoConnectionText = "No Connection";
    static constexpr const char* kPurchaseFailedText = "Purchase Failed";
    static constexpr float kToastStartPosY = -80.0f;
    static constexpr float kToastMoveOffsetY = 30.0f;

    Host _host = Host::Page;
    // Template parts, wired by the builder.
    std::array<engine::Handle<engine::GameObject>, kShopItemCount> _items;
    std::array<engine::Handle<engine::Label>, kShopPriceLabelCount> _priceTexts;
    std::array<engine::Handle<engine::Button>, kShopItemCount> _itemButtons;
    engine::Handle<engine::GameObject> _moreOfferButton;
    engine::Handle<engine::GameObject> _preloader;
    // The free-gold item's own parts: its small preloader and the advertisement icon on its button.
    engine::Handle<engine::GameObject> _freeGoldPreloader;
    engine::Handle<engine::Image> _freeGoldAdIcon;
    engine::Handle<engine::ScrollRect> _scrollRect;
    engine::Handle<engine::RectTransform> _scrollContent;

    // Set by the page.
    engine::Handle<BaseGoldBarUI> _goldBarUI;
    // Blocks or frees the page's input while the preloader shows.
    std::function<void(bool)> OnInteractableStatusChanged;
    // Whether the welcome offer may be sold in the shop now; the offer's owner answers.
    std::function<bool()> ShouldShowShopPageWelcomeOfferItem;

    int _neededGoldAmount = 0;
    ShopTypes _currentShopType = ShopTypes::Basic;

    void Start() override;

    void ArrangeItemsByShopType(ShopTypes shopType);
    void UpdatePriceTexts();
    void ArrangeAppropriateRemoveAdsUI();
    void ArrangeAppropriateWelcomeOfferUI();
    void ArrangeAppropriateStarterBundleUI();
    void ArrangeGoldPacksByNeededGoldAmount();
    void SetAllItemsStatus(bool status);
    void ShowPreloader();
    void HidePreloader();
    bool IsPreloaderShown() const;
    void SetMinigameGoldBarUIStatus(bool status);
    void SetMinigameGoldBarFreezeStatus(bool status);
    void CollectGoldToGoldBar();
    void ShowFreeGoldPreloader();
    void HideFreeGoldPreloader();
    bool IsFreeGoldPreloaderShown() const;
    // The free-gold button, its advertisement icon dimmed to 160/255 while it is off.
    void SetFreeGoldAdButtonInteractableStatus(bool status);
    // Looks at once, then every second of real time, for a loaded rewarded advertisement; when one is
    // there the free-gold button comes back and the check ends.
    void StartAdCheckCoroutine();
    void StopAdCheckCoroutine();

    void OnProductItemClicked(ShopItems item);
    void OnRestorePurchaseClicked();
    void OnMoreOfferClicked();
    // 100 gold for a rewarded advertisement; with none loaded the button waits for one. Both layouts
    // hide the item, so only a layout that shows it reaches here.
    void OnFreeGoldItemClicked();
    void OnRewardedClosed(bool isSuccessful);

    void OnPurchaseInitialized();
    void OnPurchaseItemStarted(ProductTypes product);
    void OnPurchaseItemStartFailed(platform::PurchaseFailureReason reason);
    void OnPurchaseItemFailed(platform::PurchaseFailureReason reason);
    void OnPurchaseItemSucceed(ProductTypes product);
    void OnWelcomeOfferFinish();

    // The layout's state as the player's record and the screen give it now.
    ShopState CurrentState() const;
    bool IsItemShown(ShopItems item) const;

    static constexpr int kFreeGoldAmount = 100;
    static constexpr const char* kFreeGoldPlacement = "ShopFreeGold";

protected:
    void OnDestroy() override;

private:
    void RegisterEvents();
    void ApplyArrangement();
    void ShowErrorToast(const char* text);
    void PlayClick();
    void SetInteractable(bool status);
    engine::Routine AdCheck();

    engine::Handle<PurchaseController> _purchaseController;
    engine::Handle<UserController> _userController;
    engine::Handle<InformationTextController> _informationTextController;
    engine::Handle<AudioController> _audioController;
    engine::Handle<AdvertisementController> _advertisementController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<CurrencyDataController> _currencyDataController;
    engine::Handle<SupportLogController> _supportLogController;
    engine::RoutineHandle _adCheck;
    std::array<engine::Subscription, 5> _purchaseEvents;
    bool _isRegistered = false;
    bool _startFailureShown = false;
};

// The shop over a game, opened when the player lacks gold: it shows the gold pack for the needed gold,
// and its close button (or the back key) closes it and calls the record's close callback.
class ShopPage : public Page {
public:
    engine::Handle<ShopContentUI> _content;
    Action _onClose;

    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    void OnCloseButtonClicked() override;
    void SetInteractableStatus(bool status);

protected:
    void OnDestroy() override;

private:
    // The opener's gold bar is drawn above the page while it is up, so that the player sees it count.
    void LiftGoldBar(bool lifted);

    bool _isClosing = false;
    engine::Handle<engine::Canvas> _liftedGoldBarCanvas;
};

// Opens the shop page over whatever scene runs when a screen asks for the store (the no-gold popup's
// store button); the gold bar on screen, when there is one, counts up the gold bought there.
class ShopPageOpener : public engine::Component {
public:
    void Start() override;
    void OpenShopPage();

private:
    std::vector<engine::Subscription> _storeTriggers;
};

// Builds the shop's body in `parent` (which it fills) in the game's look. The page draws its own frame
// and title band; the menu's page keeps clear of the menu's top and bottom bars by the insets.
ShopContentUI& BuildShopContent(engine::GameObject& parent, ShopContentUI::Host host, float topInset = 0.0f,
                                float bottomInset = 0.0f);

// The template of the page opened over a game.
engine::Template ShopPageTemplate();

} // namespace Assets::Scripts
