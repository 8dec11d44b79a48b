#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/Popup.h"
#include "player/model/ReturnCodes.h"

namespace Assets::Scripts {

class UserController;
class CurrencyDataController;
class ServerSyncController;
class PowerUpController;
class PageController;
class PopupController;
class AdvertisementController;
class AnalyticsController;
class SupportLogController;
class InformationTextController;
class BaseGoldBarUI;

// What three more uses of a power-up cost in gold.
struct EarnPowerUpPrices {
    static int GetPowerUpPriceByType(VornGames::Common::Scripts::PowerUpTypes type);
};

// Three more uses of a power-up for gold, opened from the game when a power-up has run out. Without
// enough gold it sends the player to the shop and opens again when the shop closes.
class EarnPowerUpPopup : public Popup {
public:
    using PowerUpTypes = VornGames::Common::Scripts::PowerUpTypes;

    engine::Handle<engine::Image> _powerUpIconImage;
    engine::Handle<engine::Label> _powerUpAmountText;
    engine::Handle<engine::Label> _goldPriceText;
    engine::Handle<engine::Button> _earnWithGoldButton;
    engine::Handle<engine::Image> _earnWithGoldIcon;
    engine::Handle<engine::Button> _earnWithRewardedAdButton;
    engine::Handle<engine::Image> _earnWithRewardedAdIcon;
    engine::Handle<engine::RectTransform> _preloader;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnEarnPowerUpWithGoldButtonClicked();
    void OnMinigameGoldBarUIAddButtonClicked() { ShowStoreGoldPage(); }
    // The server's answer to a power-up claimed with a rewarded video; nothing asks for one yet.
    void OnClaimPowerUpWithRewardedVideo(ReturnCodes returnCode);

    void SetEarnWithGoldButtonInteractableStatus(bool status);
    void SetEarnWithAdButtonInteractableStatus(bool status);
    void SetGoldBarFreezeStatus(bool status);
    bool IsWaitingForShop() const { return _isWaitingForShop; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ArrangeAppropriateUI();
    void SetPowerUpIconSprite();
    void SetGoldBarUIStatus(bool status);
    void ShowStoreGoldPage();
    void ReturnFromShop();
    void CloseAndFinish();
    void SupportLog(const std::string& line) const;

    engine::Handle<UserController> _userController;
    engine::Handle<CurrencyDataController> _currencyDataController;
    engine::Handle<ServerSyncController> _serverSyncController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<PageController> _pageController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<SupportLogController> _supportLogController;
    engine::Handle<InformationTextController> _informationTextController;
    PowerUpTypes _powerUpType{};
    engine::Handle<BaseGoldBarUI> _goldBarUI;
    Action _onEarnPowerUpWithRewardedAd;
    Action _onEarnPowerUpWithGold;
    Action _onPopupClose;
    engine::Subscription _goldBarAddClicked;
    bool _isFinished = false;
    bool _isWaitingForShop = false;
};

// A panel with one button that plays a rewarded video and tells how it went. It grants nothing itself.
class EarnGoldWithAdPanelUI : public engine::Component {
public:
    engine::Event<> OnEarnGoldWithAdStarted;
    // Whether the video was watched to its reward.
    engine::Event<bool> OnEarnGoldWithAdCompleted;

    engine::Handle<engine::RectTransform> _panel;
    engine::Handle<engine::Button> _adButton;
    engine::Handle<engine::Image> _adIcon;
    engine::Handle<engine::RectTransform> _preloader;

    void OnEarnGoldWithAdButtonClicked();
    void OnRewardedClosed(bool success);
    void SetEarnGoldWithAdPanelUIStatus(bool status);
    void SetAdButtonInteractableStatus(bool status);
    bool IsPanelClosed() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowPreloader(bool shown);
    void StartAdCheckCoroutine();
    void StopAdCheckCoroutine();
    engine::Routine AdCheck();

    engine::Handle<UserController> _userController;
    engine::Handle<AdvertisementController> _advertisementController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<SupportLogController> _supportLogController;
    engine::RoutineHandle _adCheck;
};

engine::Template EarnPowerUpPopupTemplate();
// The panel, under `parent`.
EarnGoldWithAdPanelUI& BuildEarnGoldWithAdPanel(engine::GameObject& parent, const Ui::Place& place);

} // namespace Assets::Scripts
