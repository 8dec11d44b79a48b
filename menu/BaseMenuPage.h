#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuPages.h"

namespace Assets::Scripts {

class UserController;
class PopupController;
class PageController;
class WarningController;
class AudioController;
class ConfigController;
class TimeController;
class NetworkController;
class FirebaseController;
class AnalyticsController;
class ServerSyncController;
class SessionDataController;
class SceneLoadingController;
class InformationTextController;
class MenuSceneController;
class MenuUI;

// A page of the menu's pager. The pager prepares every page once when the scene starts, shows the page
// that becomes current and hides the one it leaves, and asks the current page before every swipe and
// bottom-bar change whether it may be left. A page's canvas group is its own input gate: a page that runs
// a purchase or an advertisement makes it not interactable, which blocks its buttons and keeps the pager
// on it.
class BaseMenuPage : public engine::Component {
public:
    MenuPages MenuPage = MenuPages::MainMenu;
    engine::Handle<MenuSceneController> _menuSceneController;
    engine::Handle<MenuUI> _menuUI;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::RectTransform> _rectTransform;

    // Resets the page and builds its content; leaves its canvas group interactable.
    virtual void PreparePage() = 0;
    virtual void RepreparePage() = 0;
    virtual void ShowPage() = 0;
    virtual void HidePage() = 0;
    // True while the page must not be left.
    virtual bool IsScrollRestricted() = 0;

    void PlayClickButtonAudio();
    bool IsPageClosed() const;
    // The page's group is interactable and the pager lets buttons act (no opening chain, no swipe).
    bool IsButtonClickable() const;
    bool IsInteractable() const;
    void SetInteractableStatus(bool status);

protected:
    engine::Handle<UserController> _userController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PageController> _pageController;
    engine::Handle<WarningController> _warningController;
    engine::Handle<AudioController> _audioController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<ServerSyncController> _serverSyncController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<SceneLoadingController> _sceneLoadingController;
    engine::Handle<InformationTextController> _informationTextController;

    // Takes the registry's controllers; a subclass's Awake calls it first.
    void Awake() override;
};

} // namespace Assets::Scripts
