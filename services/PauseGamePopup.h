#pragma once

#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "framework/ui/views/Popup.h"
#include "framework/ui/views/PopupController.h"

namespace Assets::Scripts {

class AdvertisementController;
class AnalyticsController;

// Unlike the others: the home action first, the star count last.
class PausePopupArgs : public PopupArgs {
public:
    PausePopupArgs(Action onHome = {}, Action onPopupOpen = {}, Action onPopupClose = {},
                   int collectedStarCount = 0)
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnHome(std::move(onHome)),
          CollectedStarCount(collectedStarCount) {}
    Action OnHome;
    int CollectedStarCount = 0;
};

// The pause dialog. Each of its buttons passes through an interstitial at the "Pause" placement: home
// then runs the record's home action (the scene change it makes closes the popup), continue and close
// close the popup. The first press disables the buttons and the back key for good.
class PauseGamePopup : public Popup {
public:
    static constexpr const char* kInterstitialPlacement = "Pause";
    static constexpr const char* kHomeButtonName = "pause_home_button";
    static constexpr const char* kContinueButtonName = "pause_continue_button";

    engine::Handle<AdvertisementController> _advertisementController;
    engine::Handle<AnalyticsController> _analyticsController;
    Action _onClose;
    Action _onHome;
    engine::Handle<engine::Button> _homeButton;
    engine::Handle<engine::Button> _resumeButton;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void SetInteractableStatus(bool status);

    void OnHomeButtonClicked();
    void OnContinueButtonClicked();
    void OnCloseButtonClicked() override;

protected:
    void Awake() override;

private:
    // Click, lock the buttons, send the button's event (none for an empty name), then run `afterAd` once
    // the interstitial is over, unless this popup has gone by then. False when a press was already taken.
    bool Press(const char* buttonName, std::function<void(PauseGamePopup&)> afterAd);

    bool _isPressed = false;
};

// The pause popup's template, in the game's look.
engine::Template PauseGamePopupTemplate();

inline void PopupController::ShowPauseGamePopup(std::shared_ptr<PausePopupArgs> args) {
    Queue("ShowPauseGamePopup", _pauseGamePopup, std::move(args));
}

} // namespace Assets::Scripts
