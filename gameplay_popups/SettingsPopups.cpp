/*
 * Runs the in-game settings popup and the smaller support popup, and builds both from templates.
 * ArrangePopup takes the callbacks from the record, paints the sound and vibration states and
 * chooses the rows and frame size by light mode or removed ads. Home, Replay and closing go
 * through AfterInterstitial, which sets _pressed and acts once the ad is over. The switches, the
 * support mail and the ad removal leave the popup open and usable. The support popup has no such
 * lock and goes by _isPopupAlreadyClosed instead.
 */
#include "gameplay_popups/SettingsPopups.h"

#include "framework/config/ProjectConfigController.h"
#include "framework/haptics/VibrationController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/settings/SettingsController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay_popups/SettingsArgs.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;

std::string SupportMailTitle(const std::string& gameNameWithSpace) {
    return gameNameWithSpace + " Support";
}

// Percent-encodes text byte by byte: letters, digits and - _ . ~ pass, and every other byte
// becomes % with two hex digits. A space turns into %20, and an é in UTF-8, being two bytes, into
// %C3%A9.
std::string MailEscapeURL(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    // The unsigned type matters: as a negative char, a byte from 0x80 up would make c >> 4 index
    // outside kHex.
    for (const unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
            continue;
        }
        escaped += '%';
        escaped += kHex[c >> 4];
        escaped += kHex[c & 0x0F];
    }
    return escaped;
}

namespace {
// Falls back to an empty name without a project config, so the support mail can still be started.
std::string GameName(const engine::Handle<S::ProjectConfigController>& project) {
    const S::ProjectConfigController* config = project.Get();
    return config != nullptr ? config->ProjectConfig.GameNameWithSpace : std::string();
}

// The support mail goes out through the device's mail composer, the support log attached.
void SendSupportMail(const engine::Handle<S::SupportLogController>& supportLog, const std::string& title) {
    if (S::SupportLogController* log = supportLog.Get())
        log->SendMail(title);
}
} // namespace

// ---- Settings ---------------------------------------------------------------------------------------

void SettingsPopup::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _settingsController = registry->SettingsController;
        _userController = registry->UserController;
        _vibrationController = registry->VibrationController;
        _advertisementController = registry->AdvertisementController;
        _supportLogController = registry->SupportLogController;
        _projectConfigController = registry->ProjectConfigController;
        _purchaseController = registry->PurchaseController;
    }
    // The callback holds a bare this, so the subscription kept in _purchaseSucceeded must not
    // outlive the popup.
    if (S::PurchaseController* purchases = _purchaseController.Get())
        _purchaseSucceeded = purchases->OnPurchaseItemSucceed.Subscribe(
            [this](S::ProductTypes type, const std::string&, const std::string&, const std::string&,
                   const std::string&, double, float, bool) { OnPurchaseItemSucceed(type); });
}

void SettingsPopup::OnPurchaseItemSucceed(S::ProductTypes productType) {
    // Ads just removed: the row goes and the frame shrinks while the popup stays.
    if (productType != S::ProductTypes::RemoveAds)
        return;
    if (S::AnalyticsController* analytics = S::AnalyticsController::Current())
        analytics->SendPurchaseRemoveAdsFromSettingsEvent();
    // Reads the user's ads-removed flag again rather than assuming it, so the flag has to be set
    // before this event is raised for the row to go.
    ArrangeAppropriateRemoveAdsUI();
}

// popupArgs must not be null. A record of another type leaves Home and Replay without callbacks,
// but its close callback is still taken.
void SettingsPopup::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<S::SettingsPopupArgs>(popupArgs)) {
        _onHome = args->OnHome;
        _onReplay = args->OnReplay;
    }
    _onClose = popupArgs->OnPopupClose;
    ArrangeAppropriateUI();
}

// Light mode is asked first and wins: its own frame size and hidden rows apply whether or not ads
// were removed.
void SettingsPopup::ArrangeAppropriateUI() {
    InitMuteButton();
    SetVibrationStatusSprite();
    const S::UserController* user = _userController.Get();
    if (user != nullptr && user->GetIsLightModeActive())
        ArrangeAppropriateLightModeUI();
    else
        ArrangeAppropriateRemoveAdsUI();
}

// Paints both sound images from the controller's present state, so it serves the first display and
// the redraw after a press. Without a controller the sound shows as on.
void SettingsPopup::InitMuteButton() {
    const S::SettingsController* settings = _settingsController.Get();
    _soundShownOn = settings == nullptr || !settings->IsAudioMuted();
    if (engine::Image* image = _muteImage.Get())
        image->SetColor(_soundShownOn ? Ui::Palette::Text : Ui::Palette::Disabled);
    if (engine::Image* image = _soundSwitchImage.Get())
        image->SetColor(_soundShownOn ? Ui::Palette::Primary : Ui::Palette::Disabled);
}

void SettingsPopup::SetVibrationStatusSprite() {
    const S::UserController* user = _userController.Get();
    _vibrationShownOn = user == nullptr || user->GetIsVibrationActive();
    if (engine::Image* image = _vibrationStatusImage.Get())
        image->SetColor(_vibrationShownOn ? Ui::Palette::Text : Ui::Palette::Disabled);
    if (engine::Image* image = _vibrationSwitchImage.Get())
        image->SetColor(_vibrationShownOn ? Ui::Palette::Primary : Ui::Palette::Disabled);
}

// Switches the button and also the row around it, which carries the panel and the caption. The
// button's own flag is needed too, because RestackRows reads it to tell which rows show.
void SettingsPopup::SetRow(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get())
        b->GetGameObject().SetActive(shown);
    if (engine::Button* b = button.Get(); b != nullptr && b->GetTransform().Parent() != nullptr)
        b->GetTransform().Parent()->GetGameObject().SetActive(shown);
}

void SettingsPopup::RestackRows() {
    // The rows that show stand one under the other from the top, the frame's height kept around them.
    float y = kFirstRowY;
    // The list is in display order, and y moves on only past a shown row, so a hidden one leaves
    // no gap. With Home hidden, Play again stands two steps below the first row instead of three.
    for (const auto* button : {&_soundSwitchButton, &_vibrationSwitchButton, &_homeButton, &_replayButton,
                               &_supportButton, &_restorePurchaseButton, &_removeAdsButton}) {
        engine::Button* b = button->Get();
        if (b == nullptr || !b->GetGameObject().ActiveSelf())
            continue;
        // The row is what moves; the button keeps its place inside it.
        engine::Transform* row = b->GetTransform().Parent();
        if (auto* rect =
                row != nullptr ? row->GetGameObject().GetComponent<engine::RectTransform>() : nullptr)
            rect->SetAnchoredPosition({0, y});
        y -= kRowStep;
    }
}

void SettingsPopup::ArrangeAppropriateLightModeUI() {
    if (engine::RectTransform* border = _popupBorderRectTransform.Get())
        border->SetSizeDelta(kSizeWithLightMode);
    SetRow(_homeButton, false);
    SetRow(_restorePurchaseButton, false);
    SetRow(_removeAdsButton, false);
    // Restacking has to follow the switching, since it skips the rows hidden just above. Sound,
    // vibration, Play again and support remain.
    RestackRows();
}

// Used both at opening and after a purchase. Without a user, ads count as not removed and the row
// is offered. Frame size and row are chosen by the same flag, so they stay in step.
void SettingsPopup::ArrangeAppropriateRemoveAdsUI() {
    const S::UserController* user = _userController.Get();
    const bool adsRemoved = user != nullptr && user->GetIsAdsRemoved();
    if (engine::RectTransform* border = _popupBorderRectTransform.Get())
        border->SetSizeDelta(adsRemoved ? kSizeWithoutRemoveAds : kSizeWithRemoveAds);
    SetRow(_removeAdsButton, !adsRemoved);
    RestackRows();
}

void SettingsPopup::SetInteractableStatus(bool status) {
    for (const auto* button : {&_soundSwitchButton, &_vibrationSwitchButton, &_homeButton, &_replayButton,
                               &_supportButton, &_restorePurchaseButton, &_removeAdsButton})
        if (engine::Button* b = button->Get())
            b->SetInteractable(status);
}

// Locks the popup, shows an interstitial and runs the given step once it has closed. Without an ad
// service the step runs at once. A null buttonName, as the close button passes, skips the
// analytics event.
void SettingsPopup::AfterInterstitial(const char* buttonName, std::function<void(SettingsPopup&)> then) {
    // The close button and the back key pass the buttons' lock: one press per popup.
    if (_pressed)
        return;
    _pressed = true;
    PlayClickButtonAudio();
    SetInteractableStatus(false);
    if (buttonName != nullptr)
        if (S::AnalyticsController* analytics = S::AnalyticsController::Current())
            analytics->SenButtonClicked(buttonName);
    engine::Handle<SettingsPopup> self(this);
    // The ad can outlast the popup, so the step runs only if the handle still finds it. The ad's
    // result is ignored: the player's choice is carried out whether or not an ad was seen.
    auto onClosed = [self, then = std::move(then)](bool) {
        if (SettingsPopup* popup = self.Get())
            then(*popup);
    };
    if (S::AdvertisementController* ads = _advertisementController.Get())
        ads->ShowInterstitial(kInterstitialPlacement, {}, std::move(onClosed));
    else
        onClosed(false);
}

// Nothing here closes the popup or lifts the lock; what follows the ad is left to _onHome, and
// likewise to _onReplay below.
void SettingsPopup::OnHomeButtonClicked() {
    AfterInterstitial("settings_home_button",
                      [](SettingsPopup& popup) { VornActionExtension::SafeInvoke(popup._onHome); });
}

void SettingsPopup::OnReplayButtonClicked() {
    AfterInterstitial("settings_replay_button",
                      [](SettingsPopup& popup) { VornActionExtension::SafeInvoke(popup._onReplay); });
}

void SettingsPopup::OnCloseButtonClicked() {
    AfterInterstitial(nullptr, [](SettingsPopup& popup) { popup.ClosePopup(true, popup._onClose); });
}

void SettingsPopup::OnAudioClicked() {
    if (_pressed)
        return;
    PlayClickButtonAudio();
    if (S::SettingsController* settings = _settingsController.Get())
        settings->MuteAudio();
    // Read back from the controller after the change, so the images show what it really holds.
    InitMuteButton();
}

void SettingsPopup::OnVibrationStatusChangeButtonClicked() {
    if (_pressed)
        return;
    PlayClickButtonAudio();
    S::UserController* user = _userController.Get();
    S::VibrationController* vibration = _vibrationController.Get();
    // Holds the state before the press, so !on is the new one. A press while vibration is off
    // stores true, enables the haptics and gives one sample buzz; a press while it is on stores
    // false and stays silent.
    const bool on = user != nullptr && user->GetIsVibrationActive();
    if (user != nullptr)
        user->SetIsVibrationActive(!on);
    if (vibration != nullptr) {
        // Has to come before the sample, which would otherwise be asked for while haptics are
        // still off.
        vibration->SetHapticStatus(!on);
        if (!on)
            vibration->VibrateDefault();
    }
    SetVibrationStatusSprite();
}

// Checks _pressed but does not set it, so the popup stays usable when the player returns from the
// mail.
void SettingsPopup::OnSupportClicked() {
    if (_pressed)
        return;
    PlayClickButtonAudio();
    SendSupportMail(_supportLogController, SupportMailTitle(GameName(_projectConfigController)));
}

void SettingsPopup::OnRestorePurchaseClicked() {
    // Restoring ends the popup whether it succeeds or not.
    if (_pressed)
        return;
    // Set before the request, so no other button can act while the restore is under way.
    _pressed = true;
    PlayClickButtonAudio();
    SetInteractableStatus(false);
    // The answer may come after the popup is gone, hence the handle. Without a purchase service
    // the popup closes right away.
    engine::Handle<SettingsPopup> self(this);
    auto close = [self](bool) {
        if (SettingsPopup* popup = self.Get())
            popup->ClosePopup(true, popup->_onClose);
    };
    if (S::PurchaseController* purchases = _purchaseController.Get())
        purchases->RestorePurchases(close);
    else
        close(false);
}

// Takes no lock, as the purchase may be given up and the popup stays open. Success comes back
// through OnPurchaseItemSucceed, which rearranges the rows.
void SettingsPopup::OnRemoveAdsClicked() {
    if (_pressed)
        return;
    PlayClickButtonAudio();
    if (S::PurchaseController* purchases = _purchaseController.Get())
        purchases->BuyProduct(S::ProductTypes::RemoveAds);
}

// ---- Support ------------------------------------------------------------------------------------------

void SupportPopup::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _popupController = registry->PopupController;
        _supportLogController = registry->SupportLogController;
        _projectConfigController = registry->ProjectConfigController;
    }
}

void SupportPopup::OnSupportClicked() {
    PlayClickButtonAudio();
    SendSupportMail(_supportLogController, SupportMailTitle(GameName(_projectConfigController)));
}

// The other buttons stay live during the restore, so the player may close the popup before the
// answer comes. The callback therefore checks _isPopupAlreadyClosed again, or the popup would be
// closed twice.
void SupportPopup::OnRestorePurchaseClicked() {
    if (_isPopupAlreadyClosed)
        return;
    PlayClickButtonAudio();
    engine::Handle<SupportPopup> self(this);
    auto close = [self](bool) {
        if (SupportPopup* popup = self.Get(); popup != nullptr && !popup->_isPopupAlreadyClosed)
            popup->ClosePopup(true, {});
    };
    const S::ControllerManager* registry = S::ControllerManager::Instance();
    if (S::PurchaseController* purchases = registry != nullptr ? registry->PurchaseController.Get() : nullptr)
        purchases->RestorePurchases(close);
    else
        close(false);
}

void SupportPopup::OnDeleteAccountClicked() {
    if (_isPopupAlreadyClosed)
        return;
    PlayClickButtonAudio();
    ClosePopup(false, [] {});
}

void SupportPopup::OnCloseButtonClicked() {
    if (_isPopupAlreadyClosed)
        return;
    PlayClickButtonAudio();
    ClosePopup(false, {});
    // The settings popup would come back here, but it needs the Home and Replay of the game that
    // opened it, which this popup never had: it is not reopened without them.
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log("Support popup closed: the settings popup is not reopened without its record",
                 "SupportPopup", S::SupportLogType::INFO);
}

// ---- Templates ---------------------------------------------------------------------------------------

namespace {
// One row of the settings list: its caption on the left and its control on the right.
engine::Button& Row(engine::GameObject& list, const char* name, const char* caption, float y,
                    std::function<void()> onClick, engine::Handle<engine::Image>* icon = nullptr,
                    engine::Handle<engine::Image>* switchImage = nullptr) {
    // Across the 860 wide row the icon spans -385 to -315, the caption -300 to 180 and the button
    // 190 to 410, so none overlap.
    auto& row = Ui::Node(list, name, Ui::Place::Center({860, 130}, {0, y}));
    Ui::Panel(row, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    Ui::Text(row, Ui::Place::Center({480, 100}, {-60, 0}), caption, Ui::TextStyle::Body(),
             engine::TextAnchor::MiddleLeft);
    if (icon != nullptr)
        *icon = &Ui::Icon(row, Ui::Place::Center({70, 70}, {-350, 0}), engine::IconShape::Star,
                          Ui::Palette::Text);
    // A row with a switch image gets a button without text, and the image on it shows the state;
    // the others read "Go".
    engine::Button& button =
        Ui::TextButton(row, Ui::Place::Center({220, 100}, {300, 0}), switchImage != nullptr ? "" : "Go",
                       Ui::ButtonStyle::Secondary, std::move(onClick));
    if (switchImage != nullptr)
        *switchImage = &Ui::Icon(button.GetGameObject(), Ui::Place::Center({150, 70}),
                                 engine::IconShape::Check, Ui::Palette::Primary);
    return button;
}
} // namespace

engine::Template SettingsPopupTemplate() {
    return {"SettingsPopup", [](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<SettingsPopup>(root);
                // Only the starting size: arranging the popup sets the frame anew for light mode
                // or removed ads.
                auto& dialog = Ui::Dialog(root, SettingsPopup::kSizeWithRemoveAds, "Settings");
                popup._popupBorderRectTransform = &dialog.GetRectTransform();
                engine::GameObject& box = dialog.GetGameObject();
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                auto& list = Ui::Node(box, "Rows", Ui::Place::Top({900, 1100}, 170));
                float y = SettingsPopup::kFirstRowY;
                // Returns the present height and steps down for the next call, so the order of the
                // rows below is their order on screen. It must match the list in RestackRows,
                // which places the shown rows again when the popup is arranged.
                auto next = [&y] {
                    const float at = y;
                    y -= SettingsPopup::kRowStep;
                    return at;
                };
                popup._soundSwitchButton = &Row(
                    list, "Sound", "Sound", next(), [&popup] { popup.OnAudioClicked(); }, &popup._muteImage,
                    &popup._soundSwitchImage);
                popup._vibrationSwitchButton = &Row(
                    list, "Vibration", "Vibration", next(),
                    [&popup] { popup.OnVibrationStatusChangeButtonClicked(); }, &popup._vibrationStatusImage,
                    &popup._vibrationSwitchImage);
                popup._homeButton =
                    &Row(list, "Home", "Home", next(), [&popup] { popup.OnHomeButtonClicked(); });
                popup._replayButton =
                    &Row(list, "Replay", "Play again", next(), [&popup] { popup.OnReplayButtonClicked(); });
                popup._supportButton =
                    &Row(list, "Support", "Support", next(), [&popup] { popup.OnSupportClicked(); });
                popup._restorePurchaseButton = &Row(list, "RestorePurchase", "Restore purchases", next(),
                                                    [&popup] { popup.OnRestorePurchaseClicked(); });
                popup._removeAdsButton =
                    &Row(list, "RemoveAds", "Remove ads", next(), [&popup] { popup.OnRemoveAdsClicked(); });
            }};
}

engine::Template SupportPopupTemplate() {
    return {"SupportPopup", [](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<SupportPopup>(root);
                auto& box = Ui::Dialog(root, {900, 860}, "Support").GetGameObject();
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                // The three buttons are 150 high and 180 apart, which leaves 30 between them.
                Ui::TextButton(box, Ui::Place::Center({600, 150}, {0, 150}), "Write to us",
                               Ui::ButtonStyle::Primary, [&popup] { popup.OnSupportClicked(); });
                Ui::TextButton(box, Ui::Place::Center({600, 150}, {0, -30}), "Restore purchases",
                               Ui::ButtonStyle::Secondary, [&popup] { popup.OnRestorePurchaseClicked(); });
                Ui::TextButton(box, Ui::Place::Center({600, 150}, {0, -210}), "Delete account",
                               Ui::ButtonStyle::Danger, [&popup] { popup.OnDeleteAccountClicked(); });
            }};
}

} // namespace Assets::VornGames::Game::Scripts
