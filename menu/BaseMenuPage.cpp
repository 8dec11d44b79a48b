/*
 * Gives menu pages their shared controller handles and basic input checks. Awake copies the
 * handles out of the controller registry, and the other methods read them together with the page's
 * canvas group and pager. Handles are tested before use here, so an empty one skips a sound or a
 * status change.
 */
#include "menu/BaseMenuPage.h"

#include "engine/GameObject.h"
#include "framework/audio/AudioController.h"
#include "framework/registry/ControllerManager.h"
#include "menu/MenuUI.h"

namespace Assets::Scripts {

void BaseMenuPage::Awake() {
    // A group or transform that is already assigned stays; only an empty handle is filled from
    // this page's own object.
    if (_canvasGroup.Get() == nullptr) {
        _canvasGroup = GetComponent<engine::CanvasGroup>();
    }
    if (_rectTransform.Get() == nullptr) {
        _rectTransform = GetComponent<engine::RectTransform>();
    }
    ControllerManager* registry = ControllerManager::Instance();
    // Without a registry the controller handles keep their previous state, while the two component
    // handles above are already set.
    if (registry == nullptr) {
        return;
    }
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _pageController = registry->PageController;
    _warningController = registry->WarningController;
    _audioController = registry->AudioController;
    _configController = registry->ConfigController;
    _timeController = registry->TimeController;
    _networkController = registry->NetworkController;
    _firebaseController = registry->FirebaseController;
    _analyticsController = registry->AnalyticsController;
    _serverSyncController = registry->ServerSyncController;
    _sessionDataController = registry->SessionDataController;
    _sceneLoadingController = registry->SceneLoadingController;
    _informationTextController = registry->InformationTextController;
}

void BaseMenuPage::PlayClickButtonAudio() {
    if (AudioController* audio = _audioController.Get()) {
        audio->PlayButtonClickSound();
    }
}

bool BaseMenuPage::IsPageClosed() const {
    return !GetGameObject().ActiveInHierarchy();
}

bool BaseMenuPage::IsInteractable() const {
    const engine::CanvasGroup* group = _canvasGroup.Get();
    // A page without a canvas group counts as interactable.
    return group == nullptr || group->Interactable();
}

void BaseMenuPage::SetInteractableStatus(bool status) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(status);
    }
}

bool BaseMenuPage::IsButtonClickable() const {
    const MenuUI* pager = _menuUI.Get();
    // A missing pager gives false, the opposite of a missing canvas group.
    return IsInteractable() && pager != nullptr && pager->IsButtonClickable();
}

} // namespace Assets::Scripts
