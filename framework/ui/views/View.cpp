/*
 * Carries a view through its showing and hiding, and passes the close requests of popups, pages
 * and warnings on to their queues. ShowView brings the view to full size and ends in
 * ScaleCompleted; HideView marks it closed, hands control back through a callback and destroys the
 * object. A close request sets the view's own flag, finds the matching controller through the
 * registry, and goes further only if that controller's active view is this one.
 */
#include "framework/ui/views/View.h"

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/tween/TweenManager.h"
#include "framework/audio/AudioController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/Popup.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/WarningController.h"

namespace Assets::Scripts {

void View::ShowView(bool scale) {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(1.0f);
    }
    engine::Transform* t = &GetTransform();
    if (!scale) {
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
        ScaleCompleted();
        return;
    }
    // Unscaled time lets the scale-in finish even when the time scale is 0, as it is after a
    // blocked-user warning. It runs from 1.04 down to 1.0 in 0.22 seconds. The callbacks hold raw
    // pointers into the view, so the tween is tied to the life of the game object.
    _scaleTween =
        GetRuntime()
            .Tweens()
            .FromTo<engine::Vector3>([t](engine::Vector3 s) { t->SetLocalScale(s); },
                                     {kScaleFrom, kScaleFrom, kScaleFrom}, {1.0f, 1.0f, 1.0f}, kScaleSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetTimeMode(engine::TimeMode::Unscaled)
            .SetLink(GetGameObject().LifeToken())
            .OnComplete([this] { ScaleCompleted(); });
}

void View::HideView(const Action& onComplete) {
    // The flag goes first, so code run by HideStarted or by the callback already finds the view
    // closed. The callback runs before Destroy, so the queue may build the next view while this
    // object still exists.
    MarkClosed();
    HideStarted();
    if (onComplete) {
        onComplete();
    }
    engine::Destroy(GetGameObject());
}

void View::Update() {
    engine::Stage* stage = engine::Stage::Of(GetRuntime());
    if (stage == nullptr || !stage->GetInput().GetKeyDown(engine::KeyCode::Escape)) {
        return;
    }
    // ShowView fills this handle, so the back key does nothing before the view is shown.
    const engine::CanvasGroup* group = _canvasGroup.Get();
    if (group != nullptr && group->Enabled() && !IsMarkedClosed()) {
        OnCloseButtonClicked();
    }
}

void View::PlayClickButtonAudio() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        if (AudioController* audio = registry->AudioController.Get()) {
            audio->PlayButtonClickSound();
        }
    }
}

engine::Routine View::InvokeActionAfterGivenTime(float waitTime, Action actionToInvoke) {
    co_await engine::WaitForSeconds(waitTime);
    if (actionToInvoke) {
        actionToInvoke();
    }
}

engine::Routine Popup::InvokeActionAfterRealGivenTime(float waitTime, Action actionToInvoke) {
    co_await engine::WaitForSecondsRealtime(waitTime);
    if (actionToInvoke) {
        actionToInvoke();
    }
}

engine::Routine Popup::InvokeActionAfterOneFrame(Action actionToInvoke) {
    co_await engine::WaitForEndOfFrame();
    if (actionToInvoke) {
        actionToInvoke();
    }
}

engine::Routine Popup::InvokeActionAfterTwoFrames(Action actionToInvoke) {
    co_await engine::WaitForEndOfFrame();
    // The second wait starts at the end of the current frame, so the action runs at the end of the
    // next one.
    co_await engine::WaitForEndOfFrame();
    if (actionToInvoke) {
        actionToInvoke();
    }
}

namespace {
// The close request of a view reaches its queue only while the view is the one on screen.
template <class TController, class TView>
TController* QueueOf(engine::Handle<TController> ControllerManager::*field, const TView& view,
                     const char* kind) {
    // The member pointer selects the registry field, so one function serves all three kinds of
    // view. On a null result the caller does nothing more, and its onClose action is not run.
    ControllerManager* registry = ControllerManager::Instance();
    TController* queue = registry != nullptr ? (registry->*field).Get() : nullptr;
    if (queue == nullptr) {
        engine::Console::LogWarning(std::string("[") + kind + "] -> close ignored: no queue in the registry");
        return nullptr;
    }
    if (queue->ActiveView() != &view) {
        engine::Console::LogWarning(std::string("[") + kind + "] -> close ignored: " +
                                    view.GetGameObject().Name() + " is not the active view");
        return nullptr;
    }
    return queue;
}
} // namespace

void Popup::ClosePopup(bool closeDark, Action onClose) {
    // Set before the queue is looked up, so it stays set even when the request is ignored.
    _isPopupAlreadyClosed = true;
    if (PopupController* queue = QueueOf(&ControllerManager::PopupController, *this, "Popup")) {
        queue->CloseActivePopup(closeDark, onClose);
    }
}

bool Popup::IsPopupClosed() {
    return !GetGameObject().ActiveInHierarchy();
}

void Page::ClosePage(bool closeDark, Action onClose) {
    _isPageAlreadyClosed = true;
    if (PageController* queue = QueueOf(&ControllerManager::PageController, *this, "Page")) {
        queue->CloseActivePage(closeDark, onClose);
    }
}

bool Page::IsPageClosed() {
    // The flag covers the time between the close request and the end of the object, which can
    // still be active in the hierarchy.
    return _isPageAlreadyClosed || !GetGameObject().ActiveInHierarchy();
}

void Warning::CloseWarning(bool closeDark, Action onClose) {
    _isWarningAlreadyClosed = true;
    if (WarningController* queue = QueueOf(&ControllerManager::WarningController, *this, "Warning")) {
        queue->CloseActiveWarning(closeDark, onClose);
    }
}

} // namespace Assets::Scripts
