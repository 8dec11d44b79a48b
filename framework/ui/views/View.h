#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/views/ViewArgs.h"

namespace Assets::Scripts {

// What popups, pages and warnings share: their canvas group, the scale-in, the hide step, the back key
// and the delayed invokes. A view is built from its template by its queue, arranged, shown, and
// destroyed when it hides; it is never shown twice.
class View : public engine::Component {
public:
    static constexpr float kScaleFrom = 1.04f;
    static constexpr double kScaleSeconds = 0.22;

    // The back key and the view's own close button come here; empty unless the view closes on them.
    virtual void OnCloseButtonClicked() {}

    // Plays the button click of the registry's audio controller.
    void PlayClickButtonAudio();

    // Waits `waitTime` seconds of game time, then runs the action (nothing for an empty one).
    engine::Routine InvokeActionAfterGivenTime(float waitTime, Action actionToInvoke);

protected:
    engine::Handle<engine::CanvasGroup> _canvasGroup;

    // The scale-in (or full size at once, with the scale-completed operation run before it returns).
    void ShowView(bool scale);
    // Closed flag, hide-started, the queue's continuation at once, then the object goes at the end of the
    // frame.
    void HideView(const Action& onComplete);

    virtual void MarkClosed() = 0;
    virtual bool IsMarkedClosed() const = 0;
    virtual void ScaleCompleted() = 0;
    virtual void HideStarted() = 0;

    void Update() override;

private:
    friend class ViewQueue;
    engine::Tween _scaleTween;
};

// Makes the root of a view's template: a rectangle that fills the queue's container, the canvas group the
// back key looks at, and the view component itself.
template <class TView, class... Args> TView& MakeViewRoot(engine::GameObject& root, Args&&... args) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.Stretch();
    root.AddComponent<engine::CanvasGroup>();
    return root.AddComponent<TView>(std::forward<Args>(args)...);
}

} // namespace Assets::Scripts
