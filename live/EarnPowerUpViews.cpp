/*
 * Sells extra uses of a power-up for gold in a popup, and lets a separate panel play a rewarded
 * video. The builders at the end create the nodes and wire the buttons, Awake takes the
 * controllers from the registry, and ArrangePopup must fill in the type and the bar before a
 * purchase makes sense. A tap on the gold button either pays, grants and closes, or hides the
 * popup under the shop until the shop's close callback brings it back. The panel works on its own:
 * it plays a loaded video at once, or else polls until one is loaded and then frees its button.
 */
#include "live/EarnPowerUpViews.h"

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "live/EarnPowerUpArgs.h"
#include "live/EconomyViewParts.h"
#include "player/CurrencyDataController.h"
#include "player/PowerUpController.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/ShopPageArgs.h"

namespace Assets::Scripts {

using EconomyView::SetShown;
using EconomyView::SetText;
using VornGames::Common::Scripts::PowerUpTypes;

// The price label, the purchase and the shop request all read this one table, so the price shown
// is the price charged. Type2 gives 2900 in all three places. A value outside the three cases
// gives 0.
int EarnPowerUpPrices::GetPowerUpPriceByType(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::Type1:
        return 1900;
    case PowerUpTypes::Type2:
        return 2900;
    case PowerUpTypes::Type3:
        return 3900;
    }
    return 0;
}

// --- Popup --------------------------------------------------------------------------------------------

void EarnPowerUpPopup::Awake() {
    // Without a registry the handles stay empty, so the methods below test each controller before
    // they call it.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _currencyDataController = registry->CurrencyDataController;
        _serverSyncController = registry->ServerSyncController;
        _powerUpController = registry->PowerUpController;
        _pageController = registry->PageController;
        _popupController = registry->PopupController;
        _analyticsController = registry->AnalyticsController;
        _supportLogController = registry->SupportLogController;
        _informationTextController = registry->InformationTextController;
    }
}

void EarnPowerUpPopup::OnDestroy() {
    // The bar belongs to the game and may outlive the popup, so the popup gives up its place among
    // the listeners of the add button here.
    _goldBarAddClicked.Reset();
}

// Copies the record into the fields first and draws second, because the icon, the amount, the
// price and the bar are all looked up from those fields.
void EarnPowerUpPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<EarnPowerUpPopupArgs>(popupArgs)) {
        _powerUpType = args->PowerUpType;
        _goldBarUI = args->GoldBarUI;
        _onEarnPowerUpWithRewardedAd = args->OnEarnPowerUpWithRewardedAd;
        _onEarnPowerUpWithGold = args->OnEarnPowerUpWithGold;
    } else {
        engine::Console::LogError("[EarnPowerUpPopup] -> arranged with a record of another kind");
    }
    // The close callback lives in the base record, so it is taken whatever kind of record came.
    _onPopupClose = popupArgs->OnPopupClose;
    SetPowerUpIconSprite();
    // The number comes from the power-up controller rather than from this popup: an amount of 3 is
    // shown as "+3".
    SetText(_powerUpAmountText,
            fmt::format("+{}", PowerUpController::GetAppropriatePowerUpEarnFromGoldAmount(_powerUpType)));
    SetText(_goldPriceText, std::to_string(EarnPowerUpPrices::GetPowerUpPriceByType(_powerUpType)));
    ArrangeAppropriateUI();
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        // The callback holds a handle and not a bare this, so a tap that arrives after the popup
        // is gone finds null and does nothing.
        engine::Handle<EarnPowerUpPopup> self(this);
        _goldBarAddClicked = bar->OnAddButtonClicked.Subscribe([self] {
            if (EarnPowerUpPopup* popup = self.Get()) {
                popup->OnMinigameGoldBarUIAddButtonClicked();
            }
        });
    }
}

// Puts the popup into its ready-to-buy state. It runs on arranging, on the return from the shop
// and after a failed claim, so it has to set each part again rather than count on how the last
// step left it.
void EarnPowerUpPopup::ArrangeAppropriateUI() {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->ShowGoldBarUI(false);
        bar->SetAddParentStatus(true);
        bar->SetAddButtonInteractableStatus(true);
    }
    SetShown(_earnWithGoldButton, true);
    SetShown(_earnWithRewardedAdButton, false);
    SetShown(_preloader, false);
    SetEarnWithGoldButtonInteractableStatus(true);
}

void EarnPowerUpPopup::SetPowerUpIconSprite() {
    PowerUpController* powerUps = _powerUpController.Get();
    engine::Image* icon = _powerUpIconImage.Get();
    // Without an icon, a controller or a config for this type, the picture and the positions stay
    // as the template built them.
    if (icon == nullptr || powerUps == nullptr ||
        powerUps->GetAppropriatePowerUpConfigFromType(_powerUpType) == nullptr) {
        return;
    }
    icon->SetSprite(EconomyView::PowerUpSprite(_powerUpType));
    auto* iconRect = icon->GetComponent<engine::RectTransform>();
    auto* amountRect =
        _powerUpAmountText ? _powerUpAmountText->GetComponent<engine::RectTransform>() : nullptr;
    // Only the hammer picture needs its own offsets: its icon goes to y 13.9 instead of 2.44 and
    // its amount to x -84.7 instead of -17.4. The other offsets equal those in the template, yet
    // they are still written, so that a popup arranged earlier for the hammer goes back to them.
    const bool hammer = _powerUpType == PowerUpTypes::Type1;
    if (iconRect != nullptr) {
        iconRect->SetAnchoredPosition(hammer ? engine::Vector2{0, 13.9f} : engine::Vector2{0, 2.44f});
    }
    if (amountRect != nullptr) {
        amountRect->SetAnchoredPosition(hammer ? engine::Vector2{-84.7f, 77.6f}
                                               : engine::Vector2{-17.4f, 77.6f});
    }
}

void EarnPowerUpPopup::SetGoldBarUIStatus(bool status) {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        if (status) {
            bar->ShowGoldBarUI(false);
        } else {
            bar->HideGoldBarUI();
        }
    }
}

// The button and its icon change together, and the icon takes the opposite value: a status of
// false blocks the button and dims the icon.
void EarnPowerUpPopup::SetEarnWithGoldButtonInteractableStatus(bool status) {
    EconomyView::SetInteractable(_earnWithGoldButton, status);
    EconomyView::SetIconDimmed(_earnWithGoldIcon, !status);
}

void EarnPowerUpPopup::SetEarnWithAdButtonInteractableStatus(bool status) {
    EconomyView::SetInteractable(_earnWithRewardedAdButton, status);
    EconomyView::SetIconDimmed(_earnWithRewardedAdIcon, !status);
}

void EarnPowerUpPopup::SetGoldBarFreezeStatus(bool status) {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->SetGoldBarFreezeStatus(status);
    }
}

void EarnPowerUpPopup::SupportLog(const std::string& line) const {
    if (SupportLogController* log = _supportLogController.Get()) {
        log->Log(line, typeid(EarnPowerUpPopup), SupportLogType::INFO);
    }
}

// Takes the gold first and grants the uses only once that has worked. Each way to fail before that
// point leads to the shop, with nothing granted and no transaction queued.
void EarnPowerUpPopup::OnEarnPowerUpWithGoldButtonClicked() {
    if (_isFinished) {
        return;
    }
    SupportLog("OnEarnPowerUpWithGoldButtonClicked");
    PlayClickButtonAudio();
    // Read once, so that the check, the charge and the synced transaction all use the same number.
    const int price = EarnPowerUpPrices::GetPowerUpPriceByType(_powerUpType);
    UserController* user = _userController.Get();
    CurrencyDataController* currency = _currencyDataController.Get();
    // The order matters, since evaluation stops at the first condition that holds: with 2899 gold
    // and a price of 2900, ConsumeGoldInMinigame is never called. With 2900 it is called, and it
    // can still refuse.
    if (user == nullptr || currency == nullptr || user->GetGold() < price ||
        !currency->ConsumeGoldInMinigame(price)) {
        ShowStoreGoldPage();
        return;
    }
    // From here on the gold is spent, so nothing below returns early. A controller that is absent
    // only skips its own step.
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        analytics->EarnPowerUpWithGoldClickedEvent();
    }
    if (ServerSyncController* sync = _serverSyncController.Get()) {
        sync->AddGoldTransactionServerSyncItem(CoinTransactionTypes::Consume, price);
    }
    if (PowerUpController* powerUps = _powerUpController.Get()) {
        powerUps->EarnPowerUpFromGold(_powerUpType);
    }
    // Runs after the grant, so the game can already count the new uses, and before the popup
    // starts to close.
    if (_onEarnPowerUpWithGold) {
        _onEarnPowerUpWithGold();
    }
    // Both buttons are blocked before the close begins, so the popup looks spent while it goes
    // away.
    SetEarnWithGoldButtonInteractableStatus(false);
    SetEarnWithAdButtonInteractableStatus(false);
    CloseAndFinish();
}

// Reached from a purchase that could not be paid and from the gold bar's add button. The bar is
// not part of this popup, so its button may still fire while the popup is hidden; the waiting flag
// keeps a second shop page from being asked for.
void EarnPowerUpPopup::ShowStoreGoldPage() {
    PageController* pages = _pageController.Get();
    if (_isFinished || _isWaitingForShop || pages == nullptr) {
        return;
    }
    // The popup waits under the shop rather than closing: the queue runs a popup's close callback
    // however it ends, and the game's close callback would unpause the game while the shop is open.
    // Hidden, it takes no taps and no back key; the shop's close brings it back for the same power-up.
    _isWaitingForShop = true;
    GetGameObject().SetActive(false);
    engine::Handle<EarnPowerUpPopup> self(this);
    // The flag is set and the popup hidden before this call, so ReturnFromShop undoes both however
    // soon the shop closes. The shop receives the full price and not the shortfall: with 3000 gold
    // and Type3 it is given 3900, not 900.
    pages->ShowShopPage(std::make_shared<PageArgs::ShopPageArgs>(
        _goldBarUI, EarnPowerUpPrices::GetPowerUpPriceByType(_powerUpType), Action{}, [self] {
            if (EarnPowerUpPopup* popup = self.Get()) {
                popup->ReturnFromShop();
            }
        }));
}

void EarnPowerUpPopup::ReturnFromShop() {
    // Has to be cleared, or a later purchase without enough gold could not open the shop again.
    _isWaitingForShop = false;
    // As a popup opened anew after the shop: the same power-up and bar, no earn callbacks.
    _onEarnPowerUpWithRewardedAd = {};
    // The close callback and the subscription to the bar are kept. A purchase made from now on
    // still charges, grants and syncs as before, but runs no earn callback of the game.
    _onEarnPowerUpWithGold = {};
    GetGameObject().SetActive(true);
    // Shows the gold bar again and makes its add button and the gold button usable.
    ArrangeAppropriateUI();
}

// The single way out for a purchase, a claim and the close button. The flag goes up first and
// nothing here lowers it, so a second tap during the close neither charges again nor closes twice.
void EarnPowerUpPopup::CloseAndFinish() {
    _isFinished = true;
    SetGoldBarUIStatus(false);
    ClosePopup(true, _onPopupClose);
}

void EarnPowerUpPopup::OnCloseButtonClicked() {
    if (_isFinished) {
        return;
    }
    PlayClickButtonAudio();
    CloseAndFinish();
}

// The answer may come late, so one that finds the popup closed or finished is dropped.
void EarnPowerUpPopup::OnClaimPowerUpWithRewardedVideo(ReturnCodes returnCode) {
    if (IsPopupClosed() || _isFinished) {
        return;
    }
    // An already claimed power-up counts as a success here: the callback runs and the popup closes
    // just as for OK, and only the log line differs.
    if (returnCode == ReturnCodes::OK || returnCode == ReturnCodes::PowerUpAlreadyClaimed) {
        const std::string type(VornGames::Common::Scripts::ToString(_powerUpType));
        SupportLog(returnCode == ReturnCodes::OK
                       ? "Earn Power Up Popup Rewarded Success -> Power Up Type: " + type
                       : "Earn Power Up Popup Rewarded Already Claimed -> Power Up Type: " + type);
        SetShown(_preloader, false);
        if (_onEarnPowerUpWithRewardedAd) {
            _onEarnPowerUpWithRewardedAd();
        }
        CloseAndFinish();
        return;
    }
    EconomyView::ShowErrorToast(_informationTextController, "Try Again Later");
    // After any other code the popup stays open in its ready state, so the player can still pay
    // with gold.
    ArrangeAppropriateUI();
}

// --- Earn gold with an ad -----------------------------------------------------------------------------

void EarnGoldWithAdPanelUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _advertisementController = registry->AdvertisementController;
        _analyticsController = registry->AnalyticsController;
        _supportLogController = registry->SupportLogController;
    }
}

void EarnGoldWithAdPanelUI::OnDestroy() {
    // Ends the polling together with the panel, since AdCheck touches the panel's own widgets.
    StopAdCheckCoroutine();
}

// Asks for the state in the hierarchy, so a panel under a hidden parent counts as closed too.
bool EarnGoldWithAdPanelUI::IsPanelClosed() const {
    return !GetGameObject().ActiveInHierarchy();
}

// The builder below points _panel at the node that carries this component, so hiding it also makes
// IsPanelClosed true.
void EarnGoldWithAdPanelUI::SetEarnGoldWithAdPanelUIStatus(bool status) {
    SetShown(_panel, status);
}

void EarnGoldWithAdPanelUI::SetAdButtonInteractableStatus(bool status) {
    EconomyView::SetInteractable(_adButton, status);
    EconomyView::SetIconDimmed(_adIcon, !status);
}

void EarnGoldWithAdPanelUI::ShowPreloader(bool shown) {
    SetShown(_preloader, shown);
}

void EarnGoldWithAdPanelUI::OnEarnGoldWithAdButtonClicked() {
    if (SupportLogController* log = _supportLogController.Get()) {
        log->Log("OnEarnGoldWithAdButtonClicked", typeid(EarnGoldWithAdPanelUI), SupportLogType::INFO);
    }
    EconomyView::PlayClickSound();
    // The advertisement service binds itself into the registry: read it now, not at creation.
    ControllerManager* registry = ControllerManager::Instance();
    AdvertisementController* ads = registry != nullptr ? registry->AdvertisementController.Get() : nullptr;
    // Both paths below need the busy state: while the video plays and while one is awaited, the
    // blocked button prevents a second request.
    ShowPreloader(true);
    SetAdButtonInteractableStatus(false);
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
        if (AnalyticsController* analytics = _analyticsController.Get()) {
            analytics->EarnGoldWithAdPanelEarnWithRewardedAdClickedEvent();
        }
        // Raised before the video is requested, so listeners can get ready for it. It is not
        // raised when the tap only starts the wait.
        OnEarnGoldWithAdStarted.Invoke();
        engine::Handle<EarnGoldWithAdPanelUI> self(this);
        // The panel can be destroyed while the video runs, so the answer goes through a handle and
        // is dropped if the panel is gone.
        ads->ShowRewardedVideo("EarnGoldWithAd", {}, [self](bool success) {
            if (EarnGoldWithAdPanelUI* panel = self.Get()) {
                panel->OnRewardedClosed(success);
            }
        });
        return;
    }
    // Waiting does not start a video later. Once one is loaded the button is freed, and the player
    // has to tap again.
    StartAdCheckCoroutine();
}

// Raises the completed event once on either path, so each answer that reaches the panel gives its
// listeners one result.
void EarnGoldWithAdPanelUI::OnRewardedClosed(bool success) {
    if (IsPanelClosed()) {
        OnEarnGoldWithAdCompleted.Invoke(false);
        return;
    }
    if (success) {
        if (SupportLogController* log = _supportLogController.Get()) {
            // The gold is read for the log line only; nothing is added to it here.
            const int gold = _userController ? _userController->GetGold() : 0;
            log->Log(fmt::format("Earn Gold With Ad Panel Rewarded Success -> User Gold Amount: {}", gold),
                     typeid(EarnGoldWithAdPanelUI), SupportLogType::INFO);
        }
    }
    // The button is restored before the event is raised, so a listener that hides or blocks the
    // panel has the last word.
    ShowPreloader(false);
    SetAdButtonInteractableStatus(true);
    OnEarnGoldWithAdCompleted.Invoke(success);
}

void EarnGoldWithAdPanelUI::StartAdCheckCoroutine() {
    // Stopping the old routine first keeps at most one poll alive, however often the wait is
    // started.
    StopAdCheckCoroutine();
    _adCheck = StartRoutine(AdCheck());
}

void EarnGoldWithAdPanelUI::StopAdCheckCoroutine() {
    StopRoutine(_adCheck);
}

engine::Routine EarnGoldWithAdPanelUI::AdCheck() {
    for (;;) {
        // The registry is read on every turn, because the advertisement service may bind itself
        // while the panel is already waiting.
        ControllerManager* registry = ControllerManager::Instance();
        AdvertisementController* ads =
            registry != nullptr ? registry->AdvertisementController.Get() : nullptr;
        // The check comes before the wait, so a video that is loaded by the first turn costs no
        // delay.
        if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
            ShowPreloader(false);
            SetAdButtonInteractableStatus(true);
            co_return;
        }
        // One check a second: a video loaded 0.2 seconds after a check is noticed about 0.8
        // seconds later.
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

// --- Templates ----------------------------------------------------------------------------------------

engine::Template EarnPowerUpPopupTemplate() {
    // Builds the nodes and stores them in the popup's handles, which its methods rely on. The "+3"
    // and the "0" are only first texts, since ArrangePopup writes the real amount and price over
    // them.
    return {"EarnPowerUpPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<EarnPowerUpPopup>(root);
                auto& box = Ui::Dialog(root, {860, 900}, "More Power-Ups").GetGameObject();
                // The click callbacks may capture the popup by reference, because the buttons sit
                // under the same root as the popup and go away with it.
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                auto& well = Ui::Panel(box, Ui::Place::Center({360, 360}, {0, 100}), Ui::PanelStyle::Inset())
                                 .GetGameObject();
                popup._powerUpIconImage = &Ui::Icon(well, Ui::Place::Center({220, 220}, {0, 2.44f}),
                                                    engine::IconShape::Star, Ui::Palette::Text);
                popup._powerUpAmountText = &Ui::Text(well, Ui::Place::Center({200, 90}, {-17.4f, 77.6f}),
                                                     "+3", Ui::TextStyle::Amount());
                // The amount sits on the light picture: a dark rim keeps it readable there.
                auto& rim = popup._powerUpAmountText->GetGameObject().AddComponent<engine::Outline>();
                rim.SetEffectColor(Ui::Palette::TextDark);
                rim.SetEffectDistance({4.0f, -4.0f});
                // The caption is empty because the gold icon and the price label, added below as
                // children, form the face of the button.
                auto& gold = Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 80), "", Ui::ButtonStyle::Gold,
                                            [&popup] { popup.OnEarnPowerUpWithGoldButtonClicked(); });
                popup._earnWithGoldButton = &gold;
                popup._earnWithGoldIcon =
                    &Ui::GoldIcon(gold.GetGameObject(), Ui::Place::Center({90, 90}, {-150, 0}));
                popup._goldPriceText = &Ui::Text(gold.GetGameObject(), Ui::Place::Center({300, 110}, {50, 0}),
                                                 "0", {Ui::FontSize::Button, Ui::Palette::TextDark, true});
                auto& ad = Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 270), "Watch",
                                          Ui::ButtonStyle::Primary, {});
                popup._earnWithRewardedAdButton = &ad;
                popup._earnWithRewardedAdIcon = &Ui::Icon(
                    ad.GetGameObject(), Ui::Place::Center({90, 90}, {-190, 0}), engine::IconShape::Play);
                popup._preloader = EconomyView::Preloader(box, Ui::Place::Bottom({150, 150}, 270));
            }};
}

// The node owns the panel, so the returned reference is good only as long as that node lives.
EarnGoldWithAdPanelUI& BuildEarnGoldWithAdPanel(engine::GameObject& parent, const Ui::Place& place) {
    auto& node = Ui::Panel(parent, place, Ui::PanelStyle::Inset()).GetGameObject();
    node.SetName("EarnGoldWithAdPanelUI");
    auto& panel = node.AddComponent<EarnGoldWithAdPanelUI>();
    panel._panel = node.GetComponent<engine::RectTransform>();
    Ui::GoldIcon(node, Ui::Place::Center({120, 120}, {-260, 0}));
    Ui::Text(node, Ui::Place::Center({300, 100}, {-60, 0}), "Free gold", Ui::TextStyle::Heading());
    auto& button = Ui::TextButton(node, Ui::Place::Center({240, 130}, {220, 0}), "", Ui::ButtonStyle::Primary,
                                  [&panel] { panel.OnEarnGoldWithAdButtonClicked(); });
    panel._adButton = &button;
    panel._adIcon = &Ui::Icon(button.GetGameObject(), Ui::Place::Center({80, 80}), engine::IconShape::Play);
    // Has the same centre as the button, x 220, so the mark appears over the button while it is
    // blocked.
    panel._preloader = EconomyView::Preloader(node, Ui::Place::Center({100, 100}, {220, 0}));
    return panel;
}

} // namespace Assets::Scripts
