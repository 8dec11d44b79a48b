/*
 * Drives what the player sees of the welcome offer: the purchase popup, the menu button that opens
 * it and the countdown in the shop. ArrangePopup takes the callbacks and the gold bar from the
 * opening record and starts listening to the purchase; the buy button only checks and starts it,
 * and the listener's callbacks close or reset the popup. The gold bar loses its add button while
 * the popup is up, so the closing paths here give it back first. Both countdowns poll the
 * controller through one helper, and the template at the end builds the nodes and fills the
 * handles.
 */
#include "live/WelcomeOfferViews.h"

#include <cmath>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "live/EconomyViewParts.h"
#include "live/WelcomeOfferArgs.h"
#include "live/WelcomeOfferController.h"
#include "player/LedgerGoldBarUI.h"
#include "player/NetworkController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

using EconomyView::SetShown;
using EconomyView::SetText;

namespace {

// Looked up afresh on each call, so the countdown helper notices when the registry or the
// controller has gone and gets null.
WelcomeOfferController* WelcomeOffer() {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? registry->WelcomeOfferController.Get() : nullptr;
}

// Writes the window's time left; true once the window has ended.
bool WriteCountdown(const engine::Handle<engine::Label>& text) {
    WelcomeOfferController* offer = WelcomeOffer();
    // A missing controller counts as ended, so that the countdown loops stop instead of polling
    // for ever.
    if (offer == nullptr) {
        return true;
    }
    SetText(text, TimeController::GetPrettyTimeTextAlternate(
                      offer->GetRemainingTimestampToWelcomeOfferFinish(), true));
    // More than a question: the first call after the window's end also raises the controller's
    // finish event. The label has been written by then, so it already shows no time left.
    return offer->IsWelcomeOfferFinished();
}

// The countdown's wait to the next whole second of real time, then one second at a time.
double ToNextWholeSecond(engine::Runtime& runtime) {
    const double now = runtime.GetTime().UnscaledTimeSinceStartup();
    // At 12.3 seconds this gives 0.7. On an exact second it gives 1.0 and not 0, so the wait is
    // never empty.
    return 1.0 - (now - std::floor(now));
}

} // namespace

// --- Popup --------------------------------------------------------------------------------------------

void WelcomeOfferPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
        _timeController = registry->TimeController;
        _configController = registry->ConfigController;
        _networkController = registry->NetworkController;
        _welcomeOfferController = registry->WelcomeOfferController;
        _informationTextController = registry->InformationTextController;
    }
}

void WelcomeOfferPopup::OnDestroy() {
    // Ends the purchase callbacks and the countdown together with the popup that they act on.
    _purchase.StopListening();
    StopCountdown();
}

void WelcomeOfferPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    // The cast fails for a record of another kind; the popup then goes on without new purchase
    // callbacks, but still takes the closing callback, which the base record carries. The record
    // itself must not be null.
    if (auto args = std::dynamic_pointer_cast<WelcomeOfferPopupArgs>(popupArgs)) {
        _goldBarUI = args->GoldBarUI;
        _onPurchaseOfferStart = args->OnPurchaseOfferStart;
        _onPurchaseOfferSuccess = args->OnPurchaseOfferSuccess;
    } else {
        engine::Console::LogError("[WelcomeOfferPopup] -> arranged with a record of another kind");
    }
    _onPopupClose = popupArgs->OnPopupClose;
    if (GoldBarUI* bar = _goldBarUI.Get()) {
        bar->SetAddParentStatus(false);
        bar->SetAddButtonInteractableStatus(false);
    }
    RefreshPrice();
    // From here to the hidden timer, the popup is put back to its resting state, in case an
    // earlier showing left a countdown running or the preloader on.
    StopCountdown();
    ShowPreloader(false);
    SetShown(_countdownTimerParent, false);
    ControllerManager* registry = ControllerManager::Instance();
    // The callbacks hold a handle rather than `this`, because a purchase can be answered after the
    // popup has been destroyed.
    engine::Handle<WelcomeOfferPopup> self(this);
    // The callbacks are told apart by position alone: refresh the price, purchase started,
    // purchase succeeded, purchase failed. Swapping two of them would still compile.
    _purchase.Listen(
        registry != nullptr ? registry->PurchaseController.Get() : nullptr,
        {[self] {
             if (auto* popup = self.Get()) {
                 popup->RefreshPrice();
             }
         },
         [self] {
             if (auto* popup = self.Get(); popup != nullptr && popup->_onPurchaseOfferStart) {
                 popup->_onPurchaseOfferStart();
             }
         },
         [self] {
             if (auto* popup = self.Get()) {
                 popup->ShowPreloader(false);
                 // The opener hears of the success while the popup is still open; closing comes
                 // last, after the gold bar has its add button back.
                 if (popup->_onPurchaseOfferSuccess) {
                     popup->_onPurchaseOfferSuccess();
                 }
                 popup->GiveGoldBarAddBack();
                 popup->ClosePopup(true, popup->_onPopupClose);
             }
         },
         [self] {
             if (auto* popup = self.Get()) {
                 popup->ShowPreloader(false);
                 // The menu froze the bar's number for the purchase; nothing arrives now.
                 if (GoldBarUI* bar = popup->_goldBarUI.Get(); bar != nullptr && bar->IsGoldBarFreezed()) {
                     bar->SetGoldBarFreezeStatus(false);
                     bar->UpdateGoldText();
                 }
                 EconomyView::ShowErrorToast(popup->_informationTextController, "Please try again later!");
             }
         }});
}

void WelcomeOfferPopup::RefreshPrice() {
    ControllerManager* registry = ControllerManager::Instance();
    PurchaseController* purchases = registry != nullptr ? registry->PurchaseController.Get() : nullptr;
    // Until the store is ready the label keeps what it had, at first the template's "Buy". The
    // first listener callback calls this again later.
    if (purchases != nullptr && purchases->IsInitialized()) {
        SetText(_offerPriceText, purchases->GetProductPriceStringFromProductType(ProductTypes::WelcomeOffer));
    }
}

void WelcomeOfferPopup::ShowPreloader(bool shown) {
    SetShown(_preloader, shown);
    // The buy button is off for as long as the preloader shows, so a second tap cannot start
    // another purchase.
    EconomyView::SetInteractable(_purchaseButton, !shown);
}

void WelcomeOfferPopup::GiveGoldBarAddBack() {
    if (GoldBarUI* bar = _goldBarUI.Get()) {
        bar->SetAddParentStatus(true);
        bar->SetAddButtonInteractableStatus(true);
    }
}

void WelcomeOfferPopup::OnPurchaseButtonClicked() {
    PlayClickButtonAudio();
    WelcomeOfferController* offer = _welcomeOfferController.Get();
    // Asked again at the tap, because the offer can close while the popup is open, for example
    // when advertisements are removed by another purchase.
    if (offer == nullptr || !offer->IsWelcomeOfferAvailable()) {
        EconomyView::ShowErrorToast(_informationTextController, "Not Available");
        return;
    }
    NetworkController* network = _networkController.Get();
    if (network == nullptr || !network->IsNetworkConnectionAvailable()) {
        EconomyView::ShowErrorToast(_informationTextController, "No Connection!");
        return;
    }
    ControllerManager* registry = ControllerManager::Instance();
    PurchaseController* purchases = registry != nullptr ? registry->PurchaseController.Get() : nullptr;
    // Returns before the preloader is shown, so the button stays usable and the player can try
    // again once the store is ready.
    if (purchases == nullptr || !purchases->IsInitialized()) {
        return;
    }
    // Has to come before Buy: if the answer arrived during that call, its callback would hide the
    // preloader first and this line would then leave it on.
    ShowPreloader(true);
    _purchase.Buy();
}

void WelcomeOfferPopup::OnCloseButtonClicked() {
    PlayClickButtonAudio();
    GiveGoldBarAddBack();
    ClosePopup(true, _onPopupClose);
}

void WelcomeOfferPopup::StartCountdown() {
    // Keeps to one routine at a time; a second would write the same label and close the popup once
    // more.
    if (!_countdown.IsRunning()) {
        _countdown = StartRoutine(Countdown());
    }
}

void WelcomeOfferPopup::StopCountdown() {
    StopRoutine(_countdown);
}

engine::Routine WelcomeOfferPopup::Countdown() {
    // Checked before the first wait, so a popup whose window is already over closes at once
    // instead of a moment later.
    if (WriteCountdown(_countdownTimerText)) {
        GiveGoldBarAddBack();
        ClosePopup(true, _onPopupClose);
        co_return;
    }
    // The first wait lines the updates up with whole seconds, and the loop then goes in steps of
    // one. Real time is used so that a paused or slowed game does not hold the countdown back.
    co_await engine::WaitForSecondsRealtime(ToNextWholeSecond(GetRuntime()));
    while (!WriteCountdown(_countdownTimerText)) {
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    GiveGoldBarAddBack();
    ClosePopup(true, _onPopupClose);
}

// --- Menu button and shop item ------------------------------------------------------------------------

void MenuWelcomeOfferBarUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _timeController = registry->TimeController;
        _configController = registry->ConfigController;
        _welcomeOfferController = registry->WelcomeOfferController;
    }
}

void MenuWelcomeOfferBarUI::OnShowWelcomeOfferPopupButtonClicked() {
    WelcomeOfferController* offer = _welcomeOfferController.Get();
    // Asks only whether the offer is open, not whether a showing is due, so the button works
    // between the automatic showings. The empty function passed on means that nothing more is to
    // be done on closing.
    if (offer != nullptr && offer->ShouldShowWelcomeOfferPopup()) {
        offer->ShowWelcomeOfferPopup(_goldBarUI, {});
    }
}

void ShopWelcomeOfferItemUI::Start() {
    ArrangeAppropriateUI();
}

void ShopWelcomeOfferItemUI::ArrangeAppropriateUI() {
    // The timer starts hidden, and StartCountdown does not reveal it; it only keeps the text up to
    // date.
    SetShown(_countdownTimerRectTransform, false);
}

void ShopWelcomeOfferItemUI::StartCountdown() {
    if (!_countdown.IsRunning()) {
        _countdown = StartRoutine(Countdown());
    }
}

void ShopWelcomeOfferItemUI::StopCountdown() {
    StopRoutine(_countdown);
}

engine::Routine ShopWelcomeOfferItemUI::Countdown() {
    // The same rhythm as in the popup, but the end of the window merely ends the routine, as there
    // is nothing here to close.
    if (WriteCountdown(_countdownTimerText)) {
        co_return;
    }
    co_await engine::WaitForSecondsRealtime(ToNextWholeSecond(GetRuntime()));
    while (!WriteCountdown(_countdownTimerText)) {
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

// --- Templates ----------------------------------------------------------------------------------------

engine::Template WelcomeOfferPopupTemplate() {
    return {
        "WelcomeOfferPopup", [](engine::GameObject& root) {
            auto& popup = MakeViewRoot<WelcomeOfferPopup>(root);
            auto& box = Ui::Dialog(root, {900, 1180}, "Welcome Offer").GetGameObject();
            // The click handlers capture the popup by reference. That holds because the buttons
            // are built inside the popup's own node tree.
            popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
            auto& timer = Ui::Node(box, "Countdown", Ui::Place::Top({400, 70}, 150));
            popup._countdownTimerParent = timer.GetComponent<engine::RectTransform>();
            popup._countdownTimerText = &Ui::Text(timer, Ui::Place::Fill(), "", Ui::TextStyle::Caption());
            // The two panels are stacked without touching: this one spans 50 to 290 above the
            // centre, and the next reaches from 0 down to -200.
            auto& gold = Ui::Panel(box, Ui::Place::Center({720, 240}, {0, 170}), Ui::PanelStyle::Inset())
                             .GetGameObject();
            Ui::GoldIcon(gold, Ui::Place::Center({150, 150}, {-200, 0}));
            Ui::Text(gold, Ui::Place::Center({360, 120}, {90, 0}), "5000", Ui::TextStyle::Amount());
            auto& ads = Ui::Panel(box, Ui::Place::Center({720, 200}, {0, -100}), Ui::PanelStyle::Inset())
                            .GetGameObject();
            Ui::Icon(ads, Ui::Place::Center({120, 120}, {-240, 0}), engine::IconShape::Cross,
                     Ui::Palette::Danger);
            Ui::Text(ads, Ui::Place::Center({460, 120}, {60, 0}), "No more ads", Ui::TextStyle::Heading());
            // The button's own text stays empty, since the price goes into a separate label that
            // RefreshPrice can rewrite.
            auto& purchase = Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 80), "", Ui::ButtonStyle::Gold,
                                            [&popup] { popup.OnPurchaseButtonClicked(); });
            popup._purchaseButton = &purchase;
            popup._offerPriceText = &Ui::Text(purchase.GetGameObject(), Ui::Place::Fill(), "Buy",
                                              {Ui::FontSize::Button, Ui::Palette::TextDark, true});
            // Shares the button's anchor and is moved 360 to the right: the button ends at 280
            // from the middle, and the preloader spans 285 to 435, still inside the dialog's half
            // width of 450.
            popup._preloader = EconomyView::Preloader(box, Ui::Place::Bottom({150, 150}, 80).Moved(360, 0));
        }};
}

MenuWelcomeOfferBarUI& BuildMenuWelcomeOfferBar(engine::GameObject& parent, const Ui::Place& place,
                                                engine::Handle<GoldBarUI> goldBarUI) {
    auto& node = Ui::Node(parent, "MenuWelcomeOfferBarUI", place);
    auto& bar = node.AddComponent<MenuWelcomeOfferBarUI>();
    // Kept for the click handler, which passes the bar on to the popup so that it can switch the
    // bar's add button off and on.
    bar._goldBarUI = goldBarUI;
    bar._showWelcomeOfferPopupButton =
        &Ui::IconButton(node, Ui::Place::Fill(), engine::IconShape::Diamond, Ui::ButtonStyle::Gold,
                        [&bar] { bar.OnShowWelcomeOfferPopupButtonClicked(); });
    return bar;
}

} // namespace Assets::Scripts
