/*
 * Builds the settings popup and connects its buttons to the controllers for sound, vibration,
 * support mail and purchases. Awake takes the controllers from the registry, and ArrangePopup then
 * draws the switches and the ad offer from their present state. A switch click changes the
 * controller first and redraws from it afterwards, so the popup keeps no copy of a setting. A
 * purchase is answered through an event that the popup listens to for as long as it lives.
 */
#include "menu/MenuSettingsPopup.h"

#include "engine/GameObject.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/haptics/VibrationController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/settings/SettingsController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/ViewLayout.h"
#include "player/UserController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

void MenuSettingsPopup::Awake() {
    _onClose = {};
    // Without a registry the handles stay empty. The methods below test each one before use, so
    // the popup still opens, with default states.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _settingsController = registry->SettingsController;
        _userController = registry->UserController;
        _vibrationController = registry->VibrationController;
        _supportLogController = registry->SupportLogController;
        _projectConfigController = registry->ProjectConfigController;
        _purchaseController = registry->PurchaseController;
    }
    if (PurchaseController* purchases = _purchaseController.Get()) {
        // The lambda holds a bare pointer to this popup, so the subscription is kept in a member
        // and must end with the popup.
        _purchaseSucceeded = purchases->OnPurchaseItemSucceed.Subscribe(
            [this](ProductTypes product, const std::string&, const std::string&, const std::string&,
                   const std::string&, double, float, bool) { OnPurchaseItemSucceed(product); });
    }
}

void MenuSettingsPopup::OnDestroy() {
    // Ends the subscription, so that a later purchase does not call into a destroyed popup.
    _purchaseSucceeded.Reset();
}

// Brings the popup up to date for opening; until then it shows the icons and size it was built
// with. The arguments must not be null, and their close callback is kept for whichever path closes
// the popup.
void MenuSettingsPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    _onClose = popupArgs->OnPopupClose;
    ShowSoundSwitch();
    ShowVibrationSwitch();
    ArrangeAppropriateRemoveAdsUI();
}

bool MenuSettingsPopup::IsSoundOn() const {
    const SettingsController* settings = _settingsController.Get();
    // Sound counts as on when there is no settings controller; vibration likewise counts as on
    // without a user.
    return settings == nullptr || !settings->IsAudioMuted();
}

bool MenuSettingsPopup::IsVibrationOn() const {
    const UserController* user = _userController.Get();
    return user == nullptr || user->GetIsVibrationActive();
}

namespace {
// Draws either switch from a single flag, so that icon, colours and knob position agree. The icon
// and the knob are optional independently of each other.
void ShowSwitch(engine::Image* icon, engine::Image* knob, bool on, engine::IconShape onIcon,
                engine::IconShape offIcon) {
    if (icon != nullptr) {
        icon->SetSprite(engine::Sprite::Icon(on ? "SwitchOnIcon" : "SwitchOffIcon", on ? onIcon : offIcon));
        icon->SetColor(on ? Ui::Palette::Text : Ui::Palette::TextMuted);
    }
    if (knob != nullptr) {
        knob->SetColor(on ? Ui::Palette::Primary : Ui::Palette::Disabled);
        // The knob is 80 wide on a button of 200, so at 45 to either side it reaches 85 from the
        // centre and stays inside the edge.
        knob->GetRectTransform().SetAnchoredPosition({on ? 45.0f : -45.0f, 0.0f});
    }
}
} // namespace

void MenuSettingsPopup::ShowSoundSwitch() {
    ShowSwitch(_muteImage.Get(), _soundSwitchKnob.Get(), IsSoundOn(), engine::IconShape::Play,
               engine::IconShape::Cross);
}

void MenuSettingsPopup::ShowVibrationSwitch() {
    ShowSwitch(_vibrationStatusImage.Get(), _vibrationSwitchKnob.Get(), IsVibrationOn(),
               engine::IconShape::Check, engine::IconShape::Cross);
}

void MenuSettingsPopup::ArrangeAppropriateRemoveAdsUI() {
    const UserController* user = _userController.Get();
    // Without a user the ads count as not removed, and the offer is shown.
    const bool adsRemoved = user != nullptr && user->GetIsAdsRemoved();
    if (engine::RectTransform* border = _popupBorder.Get()) {
        // The border's size has to change together with the separator and button below, or the
        // popup would have an empty strip or a button past its edge.
        border->SetSizeDelta(adsRemoved ? _popupBorderSizeWithoutRemoveAds : _popupBorderSizeWithRemoveAds);
    }
    if (engine::GameObject* separator = _removeAdsSeparator.Get()) {
        separator->SetActive(!adsRemoved);
    }
    if (engine::Button* removeAds = _removeAdsButton.Get()) {
        removeAds->GetGameObject().SetActive(!adsRemoved);
    }
}

// Covers the five buttons that start something. The close button is not among them, so it still
// works while a restore is waiting for its answer.
void MenuSettingsPopup::SetInteractableStatus(bool status) {
    for (engine::Button* button :
         {_soundSwitchButton.Get(), _vibrationSwitchButton.Get(), _supportButton.Get(),
          _restorePurchasesButton.Get(), _removeAdsButton.Get()}) {
        if (button != nullptr) {
            button->SetInteractable(status);
        }
    }
}

void MenuSettingsPopup::OnCloseButtonClicked() {
    PlayClickButtonAudio();
    // Turned off first, so that a further tap during closing does not start a purchase or change a
    // setting.
    SetInteractableStatus(false);
    ClosePopup(true, _onClose);
}

void MenuSettingsPopup::OnSoundButtonClicked() {
    PlayClickButtonAudio();
    if (SettingsController* settings = _settingsController.Get()) {
        settings->MuteAudio();
    }
    // Redrawn from what the controller now reports, not from an assumed flip, so the switch cannot
    // disagree with the actual setting.
    ShowSoundSwitch();
}

void MenuSettingsPopup::OnVibrationButtonClicked() {
    PlayClickButtonAudio();
    UserController* user = _userController.Get();
    VibrationController* vibration = _vibrationController.Get();
    if (user != nullptr) {
        // Read once before the change, so that the user's stored setting and the vibration
        // controller receive the same value. Without a user nothing is toggled and the switch
        // stays on.
        const bool turnOn = !user->GetIsVibrationActive();
        user->SetIsVibrationActive(turnOn);
        if (vibration != nullptr) {
            // The status is set before the sample buzz, which would otherwise be requested while
            // haptics are still off.
            vibration->SetHapticStatus(turnOn);
            // One sample buzz, only when it is turned on.
            if (turnOn) {
                vibration->VibrateDefault();
            }
        }
    }
    ShowVibrationSwitch();
}

void MenuSettingsPopup::OnSupportButtonClicked() {
    PlayClickButtonAudio();
    const ProjectConfigController* project = _projectConfigController.Get();
    // Without a project config the name is empty, and the mail text is just " Support".
    const std::string game = project != nullptr ? project->ProjectConfig.GameNameWithSpace : std::string();
    if (SupportLogController* log = _supportLogController.Get()) {
        log->SendMail(game + " Support");
    }
}

void MenuSettingsPopup::OnRestorePurchasesButtonClicked() {
    PlayClickButtonAudio();
    SetInteractableStatus(false);
    // The answer may come after the popup has been closed and destroyed, so the callback holds a
    // handle and looks the popup up again, where a plain pointer could dangle.
    engine::Handle<MenuSettingsPopup> self(this);
    auto close = [self](bool) {
        // Whatever the store answers, the popup goes.
        if (MenuSettingsPopup* popup = self.Get()) {
            popup->ClosePopup(true, popup->_onClose);
        }
    };
    if (PurchaseController* purchases = _purchaseController.Get()) {
        purchases->RestorePurchases(close);
    } else {
        // With no purchase controller no answer would come, so the popup is closed directly and
        // not left with its buttons turned off.
        close(false);
    }
}

void MenuSettingsPopup::OnRemoveAdsButtonClicked() {
    PlayClickButtonAudio();
    if (PurchaseController* purchases = _purchaseController.Get()) {
        // Only starts the purchase. The popup stays as it is until the success event reaches
        // OnPurchaseItemSucceed, so a purchase that fails changes nothing here.
        purchases->BuyProduct(ProductTypes::RemoveAds);
    }
}

void MenuSettingsPopup::OnPurchaseItemSucceed(ProductTypes product) {
    // The event reports purchases of other products too; only this one affects the popup.
    if (product == ProductTypes::RemoveAds) {
        if (AnalyticsController* analytics = AnalyticsController::Current()) {
            analytics->SendPurchaseRemoveAdsFromMenuSettingsEvent();
        }
        // The layout follows the user's ads flag, not the product just bought, so the flag must
        // already be set when the event arrives for the offer to disappear.
        ArrangeAppropriateRemoveAdsUI();
    }
}

namespace {

// One row of the popup: its icon, its caption and, on the right, what the row's button shows.
engine::GameObject& Row(engine::GameObject& parent, const char* name, float y) {
    return Ui::Node(parent, name, Ui::Place::Top({860, 130}, y));
}

// Hands back two parts: the button as the result and the knob through the reference. The knob sits
// inside the button and starts in the middle until ShowSwitch moves it to a side.
engine::Button& Switch(engine::GameObject& row, engine::Image*& knob, std::function<void()> onClick) {
    engine::Button& button = Ui::TextButton(row, Ui::Place::Center({200, 100}, {300, 0}), "",
                                            Ui::ButtonStyle::Secondary, std::move(onClick));
    knob = &Ui::Icon(button.GetGameObject(), Ui::Place::Center({80, 80}), engine::IconShape::Ring,
                     Ui::Palette::Primary);
    return button;
}

} // namespace

engine::Template MenuSettingsPopupTemplate() {
    return {
        "MenuSettingsPopup", [](engine::GameObject& root) {
            // The popup component lives on the root that also holds the buttons, which is why
            // their click handlers can refer to it directly.
            auto& popup = MakeViewRoot<MenuSettingsPopup>(root);
            auto& border = Ui::Dialog(root, popup._popupBorderSizeWithRemoveAds, "Settings");
            engine::GameObject& box = border.GetGameObject();
            popup._popupBorder = border.GetComponent<engine::RectTransform>();
            Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });

            // Shared by both switches: each call to Switch overwrites it, so its value has to be
            // stored in the popup before the next call.
            engine::Image* knob = nullptr;
            engine::GameObject& sound = Row(box, "Sound", 170);
            popup._muteImage =
                &Ui::Icon(sound, Ui::Place::Center({90, 90}, {-360, 0}), engine::IconShape::Play);
            Ui::Text(sound, Ui::Place::Center({440, 100}, {-80, 0}), "Sound", Ui::TextStyle::Body(),
                     engine::TextAnchor::MiddleLeft);
            popup._soundSwitchButton = &Switch(sound, knob, [&popup] { popup.OnSoundButtonClicked(); });
            popup._soundSwitchKnob = knob;

            engine::GameObject& vibration = Row(box, "Vibration", 320);
            popup._vibrationStatusImage =
                &Ui::Icon(vibration, Ui::Place::Center({90, 90}, {-360, 0}), engine::IconShape::Check);
            Ui::Text(vibration, Ui::Place::Center({440, 100}, {-80, 0}), "Vibration", Ui::TextStyle::Body(),
                     engine::TextAnchor::MiddleLeft);
            popup._vibrationSwitchButton =
                &Switch(vibration, knob, [&popup] { popup.OnVibrationButtonClicked(); });
            popup._vibrationSwitchKnob = knob;

            popup._supportButton =
                &Ui::TextButton(box, Ui::Place::Top({760, 140}, 490), "Support", Ui::ButtonStyle::Secondary,
                                [&popup] { popup.OnSupportButtonClicked(); });
            popup._restorePurchasesButton = &Ui::TextButton(
                box, Ui::Place::Top({760, 140}, 660), "Restore Purchases", Ui::ButtonStyle::Secondary,
                [&popup] { popup.OnRestorePurchasesButtonClicked(); });
            Ui::PanelStyle line = Ui::PanelStyle::Inset();
            line.fill = line.border = Ui::Palette::PanelBorder;
            // The separator and the offer come last, at 828 and 866, below the restore button that
            // ends at 660 + 140 = 800. Hiding them therefore leaves no gap between the other rows.
            popup._removeAdsSeparator = &Ui::Panel(box, Ui::Place::Top({760, 6}, 828), line).GetGameObject();
            popup._removeAdsButton =
                &Ui::TextButton(box, Ui::Place::Top({760, 140}, 866), "Remove Ads", Ui::ButtonStyle::Gold,
                                [&popup] { popup.OnRemoveAdsButtonClicked(); });
        }};
}

} // namespace Assets::Scripts
