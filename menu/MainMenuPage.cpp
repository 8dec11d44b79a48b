/*
 * Handles the presses on the menu's middle page. Each handler first asks whether buttons may be
 * clicked, then plays the click sound, then resolves a handle and passes the work on to a
 * controller. A handle that gives null skips its step quietly, so a press can sound and do nothing
 * more.
 */
#include "menu/MainMenuPage.h"

#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/SessionDataController.h"
#include "menu/MenuSceneController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

void MainMenuPage::Awake() {
    BaseMenuPage::Awake();
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _purchaseController = registry->PurchaseController;
    }
}

void MainMenuPage::OnPlayButtonClicked() {
    // Refused while the page is locked (a purchase or an advertisement runs), as every button is.
    if (!IsButtonClickable()) {
        return;
    }
    PlayClickButtonAudio();
    // Recorded before the scene is opened, so the mode is already in place when loading begins.
    if (SessionDataController* session = _sessionDataController.Get()) {
        session->SetLastSelectedGameMode(SessionDataController::GameModes::Standard);
    }
    if (SceneLoadingController* scenes = _sceneLoadingController.Get()) {
        scenes->OpenScene(SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY, true);
    }
}

void MainMenuPage::OnRemoveAdsButtonClicked() {
    if (!IsButtonClickable()) {
        return;
    }
    PlayClickButtonAudio();
    // The answer comes through the purchase events the scene's controller follows.
    if (PurchaseController* purchases = _purchaseController.Get()) {
        purchases->BuyProduct(ProductTypes::RemoveAds);
    }
}

void MainMenuPage::OnWelcomeOfferButtonClicked() {
    if (!IsButtonClickable()) {
        return;
    }
    PlayClickButtonAudio();
    MenuSceneController* menu = _menuSceneController.Get();
    // Asked again at the press, since the offer can run out after the button appeared;
    // `_welcomeOffer` is empty when no such feature is plugged in.
    if (menu != nullptr && menu->_welcomeOffer && menu->_welcomeOffer->ShouldShowWelcomeOfferPopup()) {
        menu->_welcomeOffer->ShowWelcomeOfferPopup(menu->GetGoldBarUI(), {});
    }
}

} // namespace Assets::Scripts
