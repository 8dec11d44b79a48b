#pragma once

#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "framework/ui/views/View.h"

namespace Assets::Scripts {
class UserController;
class AudioController;
class PageController;
class PopupController;
class ConfigController;
class AnalyticsController;
class SceneLoadingController;
class SessionDataController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

using Action = std::function<void()>;

class GameplayPopup;
class GameplayPage;
class PopupGameplayController;
class PageGameplayController;

// What opens a popup of the gameplay layer. The presenter runs the open callback right after the popup
// shows; the popup hands the close callback to its close.
class GameplayPopupArgs {
public:
    GameplayPopupArgs(Action onPopupOpen = {}, Action onPopupClose = {})
        : OnPopupOpen(std::move(onPopupOpen)), OnPopupClose(std::move(onPopupClose)) {}
    virtual ~GameplayPopupArgs() = default;

    Action OnPopupOpen;
    Action OnPopupClose;
    engine::Template PopupTemplate; // filled in by the presenter
    bool ShowWithoutScale = false;
};

// What opens a page of the gameplay layer (the result pages).
class GameplayPageArgs {
public:
    GameplayPageArgs(Action onPageOpen = {}, Action onPageClose = {})
        : OnPageOpen(std::move(onPageOpen)), OnPageClose(std::move(onPageClose)) {}
    virtual ~GameplayPageArgs() = default;

    Action OnPageOpen;
    Action OnPageClose;
    engine::Template PageTemplate;
    bool ShowDark = false; // the presenter's dark image behind the page
    bool ShowWithoutScale = false;
};

// The services every gameplay-layer view takes from the registry when it is created.
class GameplayViewServices {
protected:
    void TakeServices();

    engine::Handle<::Assets::Scripts::UserController> _userController;
    engine::Handle<::Assets::Scripts::AudioController> _audioController;
    engine::Handle<::Assets::Scripts::PageController> _pageController;
    engine::Handle<::Assets::Scripts::PopupController> _popupController;
    engine::Handle<::Assets::Scripts::ConfigController> _configController;
    engine::Handle<::Assets::Scripts::AnalyticsController> _analyticsController;
    engine::Handle<::Assets::Scripts::SceneLoadingController> _sceneLoadingController;
    engine::Handle<::Assets::Scripts::SessionDataController> _sessionDataController;
};

// Base of the gameplay layer's popups: the scale-in on unscaled time, the close handed back to the
// presenter that opened it, the hide that destroys it, and the back key (which reaches the close button
// only while the popup's canvas group is on and the popup is not closing).
class GameplayPopup : public ::Assets::Scripts::View, protected GameplayViewServices {
public:
    void SetPopupGameplayController(PopupGameplayController* presenter);
    void PlayButtonClickSound() { PlayClickButtonAudio(); }
    virtual void ClosePopup(bool closeDark, Action onClose);
    virtual void ArrangePopup(const std::shared_ptr<GameplayPopupArgs>& /*args*/) {}
    virtual void OnPopupScaleCompleted() {}
    virtual void OnPopupHideStarted() {}

    void Show(bool scale) { ShowView(scale); }
    void Hide(const Action& onComplete) { HideView(onComplete); }
    // Closed from the first close or hide on, or once the object is inactive or gone.
    bool IsPopupClosed() const;

    engine::Routine InvokeActionAfterRealGivenTime(float seconds, Action action);
    engine::Routine InvokeActionAfterOneFrame(Action action);
    engine::Routine InvokeActionAfterTwoFrames(Action action);

protected:
    void Awake() override;

    engine::Handle<PopupGameplayController> _popupGameplayController;
    bool _isPopupAlreadyClosed = false;

    void MarkClosed() override { _isPopupAlreadyClosed = true; }
    bool IsMarkedClosed() const override { return _isPopupAlreadyClosed; }
    void ScaleCompleted() override { OnPopupScaleCompleted(); }
    void HideStarted() override { OnPopupHideStarted(); }
};

// Base of the gameplay layer's pages, the twin of GameplayPopup. Its close bears the popup's name.
class GameplayPage : public ::Assets::Scripts::View, protected GameplayViewServices {
public:
    void SetPageGameplayController(PageGameplayController* presenter);
    void PlayButtonClickSound() { PlayClickButtonAudio(); }
    virtual void ClosePopup(bool closeDark, Action onClose);
    virtual void ArrangePage(const std::shared_ptr<GameplayPageArgs>& /*args*/) {}
    virtual void OnPageScaleCompleted() {}
    virtual void OnPageHideStarted() {}

    void Show(bool scale) { ShowView(scale); }
    void Hide(const Action& onComplete) { HideView(onComplete); }
    bool IsPageClosed() const;

protected:
    void Awake() override;

    engine::Handle<PageGameplayController> _pageGameplayController;
    bool _isPageAlreadyClosed = false;

    void MarkClosed() override { _isPageAlreadyClosed = true; }
    bool IsMarkedClosed() const override { return _isPageAlreadyClosed; }
    void ScaleCompleted() override { OnPageScaleCompleted(); }
    void HideStarted() override { OnPageHideStarted(); }
};

} // namespace Assets::VornGames::Game::Scripts
