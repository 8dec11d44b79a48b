/*
 * Gives the gameplay layer's popups and pages their shared wiring: services copied from the
 * registry on creation, a presenter set from outside, and a close that is handed back to that
 * presenter. A view marks itself closed first and only then asks the presenter to close it, so its
 * closed check already answers true while the presenter works. Popups also have routines that run
 * an action after a wait.
 */
#include "gameplay_popups/GameplayViews.h"

#include "framework/registry/ControllerManager.h"
#include "gameplay/GameplayPresenters.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;

namespace {

void Run(const Action& action) {
    if (action)
        action();
}
} // namespace

// Without a registry the handles stay as they were, so code that uses them needs its own null
// check.
void GameplayViewServices::TakeServices() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _audioController = registry->AudioController;
        _pageController = registry->PageController;
        _popupController = registry->PopupController;
        _configController = registry->ConfigController;
        _analyticsController = registry->AnalyticsController;
        _sceneLoadingController = registry->SceneLoadingController;
        _sessionDataController = registry->SessionDataController;
    }
}

void GameplayPopup::Awake() {
    TakeServices();
}

void GameplayPopup::SetPopupGameplayController(PopupGameplayController* presenter) {
    _popupGameplayController = presenter;
}

// onClose is passed to the presenter and not run here, so without a presenter the popup is only
// marked closed.
void GameplayPopup::ClosePopup(bool closeDark, Action onClose) {
    _isPopupAlreadyClosed = true;
    if (PopupGameplayController* presenter = _popupGameplayController.Get())
        presenter->CloseActivePopup(closeDark, onClose);
}

bool GameplayPopup::IsPopupClosed() const {
    return _isPopupAlreadyClosed || !GetGameObject().ActiveInHierarchy();
}

// Waits on real time, so a time scale of 0 does not hold the action back.
engine::Routine GameplayPopup::InvokeActionAfterRealGivenTime(float seconds, Action action) {
    co_await engine::WaitForSecondsRealtime(seconds);
    Run(action);
}

engine::Routine GameplayPopup::InvokeActionAfterOneFrame(Action action) {
    co_await engine::WaitForEndOfFrame();
    Run(action);
}

engine::Routine GameplayPopup::InvokeActionAfterTwoFrames(Action action) {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    Run(action);
}

void GameplayPage::Awake() {
    TakeServices();
}

void GameplayPage::SetPageGameplayController(PageGameplayController* presenter) {
    _pageGameplayController = presenter;
}

void GameplayPage::ClosePopup(bool closeDark, Action onClose) {
    _isPageAlreadyClosed = true;
    if (PageGameplayController* presenter = _pageGameplayController.Get())
        presenter->CloseActivePage(closeDark, onClose);
}

bool GameplayPage::IsPageClosed() const {
    return _isPageAlreadyClosed || !GetGameObject().ActiveInHierarchy();
}

} // namespace Assets::VornGames::Game::Scripts
