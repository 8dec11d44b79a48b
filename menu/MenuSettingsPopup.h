/*
 * Declares a popup whose switches, knobs and rows are reached through public handles, while the
 * controllers behind them are private handles. Only declarations and default values are given
 * here. ArrangePopup and OnCloseButtonClicked override the popup base, Awake and OnDestroy
 * override the component's lifetime hooks, and the click handlers take no arguments, so what they
 * act on has to come from the handles stored in the object.
 */
#pragma once

#include <memory>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "framework/models/ProductTypes.h"
#include "framework/ui/views/Popup.h"

namespace Assets::Scripts {

// Forward declarations are enough because these types appear here only as handle parameters; code
// that calls into a controller must include its full header.
class SettingsController;
class UserController;
class VibrationController;
class SupportLogController;
class ProjectConfigController;
class PurchaseController;

// The menu's settings: sound and vibration switches, a support mail carrying the device's log, restore
// purchases and remove ads. Without ads to remove the frame is shorter and has no remove-ads row.
class MenuSettingsPopup : public Popup {
public:
    engine::Handle<engine::RectTransform> _popupBorder;
    engine::Handle<engine::Image> _muteImage;
    engine::Handle<engine::Image> _vibrationStatusImage;
    engine::Handle<engine::GameObject> _removeAdsSeparator;
    engine::Handle<engine::Button> _soundSwitchButton;
    engine::Handle<engine::Button> _vibrationSwitchButton;
    engine::Handle<engine::Button> _supportButton;
    engine::Handle<engine::Button> _restorePurchasesButton;
    engine::Handle<engine::Button> _removeAdsButton;
    // The switches' knobs: lit and to the right when on.
    engine::Handle<engine::Image> _soundSwitchKnob;
    engine::Handle<engine::Image> _vibrationSwitchKnob;
    engine::Handle<engine::RectTransform> _supportRow;
    engine::Handle<engine::RectTransform> _restoreRow;

    // Both frames are 1000 wide and differ by 1076 - 916 = 160 in height. The heights are separate
    // constants, so a change to the layout that affects both has to be made in each.
    engine::Vector2 _popupBorderSizeWithRemoveAds{1000, 1076};
    engine::Vector2 _popupBorderSizeWithoutRemoveAds{1000, 916};

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;

    void OnSoundButtonClicked();
    void OnVibrationButtonClicked();
    void OnSupportButtonClicked();
    void OnRestorePurchasesButtonClicked();
    void OnRemoveAdsButtonClicked();
    void OnPurchaseItemSucceed(ProductTypes product);

    void ArrangeAppropriateRemoveAdsUI();
    void SetInteractableStatus(bool status);
    // Const, so asking for the state of a switch cannot change the popup's own members.
    bool IsSoundOn() const;
    bool IsVibrationOn() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowSoundSwitch();
    void ShowVibrationSwitch();

    Action _onClose;
    engine::Handle<SettingsController> _settingsController;
    engine::Handle<UserController> _userController;
    engine::Handle<VibrationController> _vibrationController;
    engine::Handle<SupportLogController> _supportLogController;
    engine::Handle<ProjectConfigController> _projectConfigController;
    engine::Handle<PurchaseController> _purchaseController;
    // Kept as a member so that the subscription can last beyond the method that makes it.
    engine::Subscription _purchaseSucceeded;
};

engine::Template MenuSettingsPopupTemplate();

} // namespace Assets::Scripts
