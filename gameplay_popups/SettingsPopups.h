#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/ProductTypes.h"
#include "framework/ui/views/Popup.h"

namespace Assets::Scripts {
class SettingsController;
class UserController;
class VibrationController;
class AdvertisementController;
class SupportLogController;
class PopupController;
class ProjectConfigController;
class PurchaseController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

// The title of the support mail: the game's display name and " Support".
std::string SupportMailTitle(const std::string& gameNameWithSpace);
// A text escaped for a mail link: every byte but letters, digits and "-_.~" as %XX, spaces as %20.
std::string MailEscapeURL(const std::string& text);

// The in-game settings, open while the game is paused: sound and vibration, Home and Replay (each
// after the "Settings" interstitial), the support mail, restore purchases and remove ads. Light mode
// shows the short form without Home, restore and remove ads.
class SettingsPopup : public ::Assets::Scripts::Popup {
public:
    static constexpr const char* kInterstitialPlacement = "Settings";
    static constexpr engine::Vector2 kSizeWithRemoveAds{1000, 1396};
    static constexpr engine::Vector2 kSizeWithoutRemoveAds{1000, 1236};
    static constexpr engine::Vector2 kSizeWithLightMode{1000, 916};
    static constexpr float kFirstRowY = 470.0f;
    static constexpr float kRowStep = 150.0f;

    engine::Handle<engine::RectTransform> _popupBorderRectTransform;
    engine::Handle<engine::Button> _soundSwitchButton, _vibrationSwitchButton, _homeButton, _replayButton,
        _supportButton, _restorePurchaseButton, _removeAdsButton;
    engine::Handle<engine::Image> _muteImage, _vibrationStatusImage, _soundSwitchImage, _vibrationSwitchImage;

    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;
    void ArrangeAppropriateUI();
    void InitMuteButton();
    void SetVibrationStatusSprite();
    void ArrangeAppropriateLightModeUI();
    void ArrangeAppropriateRemoveAdsUI();
    void SetInteractableStatus(bool status);
    void OnCloseButtonClicked() override;
    void OnAudioClicked();
    void OnVibrationStatusChangeButtonClicked();
    void OnHomeButtonClicked();
    void OnReplayButtonClicked();
    void OnSupportClicked();
    void OnRestorePurchaseClicked();
    void OnRemoveAdsClicked();
    void OnPurchaseItemSucceed(::Assets::Scripts::ProductTypes productType);

    bool IsSoundShownOn() const { return _soundShownOn; }
    bool IsVibrationShownOn() const { return _vibrationShownOn; }

protected:
    void Awake() override;

private:
    // One press: the button's analytics name (none for the close button), then the "Settings"
    // interstitial; whether one showed or not, `then` runs unless the popup is gone.
    void AfterInterstitial(const char* buttonName, std::function<void(SettingsPopup&)> then);
    void SetRow(const engine::Handle<engine::Button>& button, bool shown);
    void RestackRows();

    engine::Handle<::Assets::Scripts::SettingsController> _settingsController;
    engine::Handle<::Assets::Scripts::UserController> _userController;
    engine::Handle<::Assets::Scripts::VibrationController> _vibrationController;
    engine::Handle<::Assets::Scripts::AdvertisementController> _advertisementController;
    engine::Handle<::Assets::Scripts::SupportLogController> _supportLogController;
    engine::Handle<::Assets::Scripts::ProjectConfigController> _projectConfigController;
    engine::Handle<::Assets::Scripts::PurchaseController> _purchaseController;
    engine::Subscription _purchaseSucceeded;
    std::function<void()> _onHome, _onReplay, _onClose;
    bool _soundShownOn = true;
    bool _vibrationShownOn = true;
    bool _pressed = false;
};

// The older support popup: the support mail, restore purchases, and a delete-account button that only
// closes it. Its close brings the settings popup back when it can.
class SupportPopup : public ::Assets::Scripts::Popup {
public:
    void OnCloseButtonClicked() override;
    void OnSupportClicked();
    void OnRestorePurchaseClicked();
    void OnDeleteAccountClicked();

protected:
    void Awake() override;

private:
    engine::Handle<::Assets::Scripts::PopupController> _popupController;
    engine::Handle<::Assets::Scripts::SupportLogController> _supportLogController;
    engine::Handle<::Assets::Scripts::ProjectConfigController> _projectConfigController;
};

engine::Template SettingsPopupTemplate();
engine::Template SupportPopupTemplate();

} // namespace Assets::VornGames::Game::Scripts
