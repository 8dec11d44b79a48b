#pragma once

#include <memory>

#include "framework/ui/views/View.h"

namespace Assets::Scripts {

// Base of the menu-layer popups, shown one at a time by the popup queue over its dark overlay.
class Popup : public View {
public:
    // Asks the popup queue to close this popup (ignored unless it is the one on screen).
    virtual void ClosePopup(bool closeDark, Action onClose);
    // Reads the popup's own record; `popupArgs` is never null.
    virtual void ArrangePopup(const std::shared_ptr<PopupArgs>& /*popupArgs*/) {}
    virtual void OnPopupScaleCompleted() {}
    virtual void OnPopupHideStarted() {}
    // True once the popup's object is inactive in the hierarchy (or gone); the closed flag does not count,
    // so it stays false in the frame of the hide.
    virtual bool IsPopupClosed();

    void Show(bool scale) { ShowView(scale); }
    void Hide(const Action& onComplete) { HideView(onComplete); }

    // Wait on real time, independent of the time scale; at the end of this frame; at the end of two.
    engine::Routine InvokeActionAfterRealGivenTime(float waitTime, Action actionToInvoke);
    engine::Routine InvokeActionAfterOneFrame(Action actionToInvoke);
    engine::Routine InvokeActionAfterTwoFrames(Action actionToInvoke);

protected:
    bool _isPopupAlreadyClosed = false;

    void MarkClosed() override { _isPopupAlreadyClosed = true; }
    bool IsMarkedClosed() const override { return _isPopupAlreadyClosed; }
    void ScaleCompleted() override { OnPopupScaleCompleted(); }
    void HideStarted() override { OnPopupHideStarted(); }
};

// Base of the full-screen pages, shown one at a time by the page queue.
class Page : public View {
public:
    virtual void ClosePage(bool closeDark, Action onClose);
    virtual void ArrangePage(const std::shared_ptr<PageArgs>& /*pageArgs*/) {}
    virtual void OnPageScaleCompleted() {}
    virtual void OnPageHideStarted() {}
    // True from the hide on (closed flag), or once the page's object is inactive or gone.
    bool IsPageClosed();

    void Show(bool scale) { ShowView(scale); }
    void Hide(const Action& onComplete) { HideView(onComplete); }

protected:
    bool _isPageAlreadyClosed = false;

    void MarkClosed() override { _isPageAlreadyClosed = true; }
    bool IsMarkedClosed() const override { return _isPageAlreadyClosed; }
    void ScaleCompleted() override { OnPageScaleCompleted(); }
    void HideStarted() override { OnPageHideStarted(); }
};

// Base of the blocking warnings, shown one at a time by the warning queue; they stay across scenes.
class Warning : public View {
public:
    virtual void CloseWarning(bool closeDark, Action onClose);
    virtual void ArrangeWarning(const std::shared_ptr<WarningArgs>& /*warningArgs*/) {}
    virtual void OnWarningScaleCompleted() {}
    virtual void OnWarningHideStarted() {}

    // Always with the scale-in.
    void Show() { ShowView(true); }
    void Hide(const Action& onComplete) { HideView(onComplete); }

protected:
    bool _isWarningAlreadyClosed = false;

    void MarkClosed() override { _isWarningAlreadyClosed = true; }
    bool IsMarkedClosed() const override { return _isWarningAlreadyClosed; }
    void ScaleCompleted() override { OnWarningScaleCompleted(); }
    void HideStarted() override { OnWarningHideStarted(); }
};

} // namespace Assets::Scripts
