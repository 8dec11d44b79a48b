#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/Popup.h"
#include "live/OfferPurchase.h"

namespace Assets::Scripts {

class UserController;
class PopupController;
class TimeController;
class ConfigController;
class NetworkController;
class PurchaseController;
class WelcomeOfferController;
class InformationTextController;
class GoldBarUI;

// The welcome offer with its price and buy button. While it is open the menu gold bar's "+" is put
// away; it comes back when the popup closes or the offer is bought.
class WelcomeOfferPopup : public Popup {
public:
    engine::Handle<engine::RectTransform> _countdownTimerParent;
    engine::Handle<engine::Label> _countdownTimerText;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _purchaseButton;
    engine::Handle<engine::Label> _offerPriceText;
    engine::Handle<engine::RectTransform> _preloader;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnPurchaseButtonClicked();
    // The two-day window's countdown; nothing starts it.
    void StartCountdown();
    void StopCountdown();

    bool IsPurchasePending() const { return _purchase.IsPending(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshPrice();
    void ShowPreloader(bool shown);
    void GiveGoldBarAddBack();
    engine::Routine Countdown();
    bool UpdateCountdownText();

    engine::Handle<UserController> _userController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<WelcomeOfferController> _welcomeOfferController;
    engine::Handle<InformationTextController> _informationTextController;
    engine::Handle<GoldBarUI> _goldBarUI;
    OfferPurchase _purchase{ProductTypes::WelcomeOffer};
    Action _onPurchaseOfferStart;
    Action _onPurchaseOfferSuccess;
    Action _onPopupClose;
    engine::RoutineHandle _countdown;
};

// The menu's welcome-offer button: it opens the popup while the offer is open.
class MenuWelcomeOfferBarUI : public engine::Component {
public:
    engine::Handle<engine::Button> _showWelcomeOfferPopupButton;
    engine::Handle<GoldBarUI> _goldBarUI; // the menu scene's gold bar

    void OnShowWelcomeOfferPopupButtonClicked();

protected:
    void Awake() override;

private:
    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<WelcomeOfferController> _welcomeOfferController;
};

// The welcome offer's item on the shop pages: its countdown is hidden, and nothing starts it.
class ShopWelcomeOfferItemUI : public engine::Component {
public:
    engine::Handle<engine::Label> _countdownTimerText;
    engine::Handle<engine::RectTransform> _countdownTimerRectTransform;

    void ArrangeAppropriateUI();
    void StartCountdown();
    void StopCountdown();

protected:
    void Start() override;

private:
    engine::Routine Countdown();
    engine::RoutineHandle _countdown;
};

engine::Template WelcomeOfferPopupTemplate();
// The menu's welcome-offer button, under `parent`.
MenuWelcomeOfferBarUI& BuildMenuWelcomeOfferBar(engine::GameObject& parent, const Ui::Place& place,
                                                engine::Handle<GoldBarUI> goldBarUI);

} // namespace Assets::Scripts
