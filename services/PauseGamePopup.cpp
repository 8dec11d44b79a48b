/*
 * Runs the pause dialog, whose buttons share one path through Press: it takes a single press,
 * locks the dialog, reports the click and shows an interstitial before the button's own action.
 * ArrangePopup supplies those actions from the popup record, and Awake takes the controllers from
 * the registry. The template at the end builds the view and wires its buttons to the handlers.
 */
#include "services/PauseGamePopup.h"

#include "engine/Console.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

void PauseGamePopup::Awake() {
    // Without a registry both handles stay empty. Press checks them, so the buttons then work with
    // no event and no advertisement.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _advertisementController = registry->AdvertisementController;
        _analyticsController = registry->AnalyticsController;
    }
}

void PauseGamePopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<PausePopupArgs>(popupArgs)) {
        _onClose = args->OnPopupClose;
        _onHome = args->OnHome;
    } else {
        engine::Console::LogError("[PauseGamePopup] -> arranged with a record of another kind");
        // A record of another kind still carries a close callback, so Continue and close keep
        // working. popupArgs must not be null here.
        _onClose = popupArgs->OnPopupClose;
    }
    SetInteractableStatus(true);
}

void PauseGamePopup::SetInteractableStatus(bool status) {
    for (engine::Button* button : {_homeButton.Get(), _resumeButton.Get()}) {
        if (button != nullptr) {
            button->SetInteractable(status);
        }
    }
}

void PauseGamePopup::OnHomeButtonClicked() {
    Press(kHomeButtonName, [](PauseGamePopup& popup) {
        if (popup._onHome) {
            popup._onHome();
        }
    });
}

void PauseGamePopup::OnContinueButtonClicked() {
    Press(kContinueButtonName, [](PauseGamePopup& popup) { popup.ClosePopup(true, popup._onClose); });
}

void PauseGamePopup::OnCloseButtonClicked() {
    // The null name means that no analytics event is sent; otherwise this does the same as
    // Continue.
    Press(nullptr, [](PauseGamePopup& popup) { popup.ClosePopup(true, popup._onClose); });
}

bool PauseGamePopup::Press(const char* buttonName, std::function<void(PauseGamePopup&)> afterAd) {
    // The back key and the close button bypass the buttons' interactable state; a second press would
    // ask for a second advertisement.
    if (_isPressed) {
        return false;
    }
    // Set before the calls below, so that a press arriving during one of them is already refused.
    _isPressed = true;
    PlayClickButtonAudio();
    SetInteractableStatus(false);
    if (buttonName != nullptr) {
        if (AnalyticsController* analytics = _analyticsController.Get()) {
            analytics->SenButtonClicked(buttonName);
        }
    }
    // The advertisement may outlive the popup (a scene flush while it shows): then its queue has already
    // run the close callback, and the scene the home action would leave is gone.
    engine::Handle<PauseGamePopup> self(this);
    // The shown flag is ignored: the button's action follows whether or not an advertisement
    // appeared.
    auto onClosed = [self, afterAd = std::move(afterAd)](bool /*shown*/) {
        if (PauseGamePopup* popup = self.Get()) {
            afterAd(*popup);
        }
    };
    if (AdvertisementController* ads = _advertisementController.Get()) {
        // The dialog is locked by now, so the callback has to come even when no advertisement can
        // be shown; otherwise the player would be left with dead buttons.
        ads->ShowInterstitial(kInterstitialPlacement, {}, std::move(onClosed));
    } else {
        onClosed(false);
    }
    return true;
}

engine::Template PauseGamePopupTemplate() {
    return {"PauseGamePopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<PauseGamePopup>(root);
                auto& box = Ui::Dialog(root, {860, 900}, "Paused").GetGameObject();
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::Icon(box, Ui::Place::Center({140, 140}, {0, 160}), engine::IconShape::Pause,
                         Ui::Palette::TextMuted);
                // This handle and the home one are kept because SetInteractableStatus switches
                // those buttons. The close button is not kept, so it stays clickable and relies on
                // _isPressed.
                popup._resumeButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 270), "Continue",
                                    Ui::ButtonStyle::Primary, [&popup] { popup.OnContinueButtonClicked(); });
                popup._homeButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 80), "Home",
                                    Ui::ButtonStyle::Secondary, [&popup] { popup.OnHomeButtonClicked(); });
            }};
}

} // namespace Assets::Scripts
