/*
 * Runs the life of queued views, from waiting record to closed view. Add stores a record,
 * ShowFromQueue takes the oldest when nothing is active, and Show builds the view and makes it
 * active. Both ways of closing an active view end in Finish, which runs the callbacks and then
 * moves on to the next record. Callbacks may call back into the queue, so state is moved out or
 * reset before they run.
 */
#include "framework/ui/views/ViewQueue.h"

#include <memory>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/world/Camera.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "platform/CloudBackend.h"

namespace Assets::Scripts {

namespace {
// Runs its action on the first call only; keeps the action it was made from and the record it was made for.
struct OnceAction {
    // Copying a std::function copies its callable, so the pending action sits behind a shared
    // pointer: a call through one copy uses it up for all.
    std::shared_ptr<Action> pending;
    std::shared_ptr<const Action> original;
    const void* record = nullptr;
    void operator()() const {
        if (*pending) {
            // Emptied before the run, so an action that calls its own wrapper again finds nothing
            // left to do.
            Action run = std::move(*pending);
            *pending = nullptr;
            run();
        }
    }
};
} // namespace

Action MakeOnce(Action action, const void* record) {
    if (!action) {
        return {};
    }
    auto original = std::make_shared<const Action>(std::move(action));
    // Braces evaluate their elements from left to right, so the action is copied out of `original`
    // before the pointer is moved.
    return OnceAction{std::make_shared<Action>(*original), std::move(original), record};
}

Action WithoutOnceOf(const Action& action, const void* record) {
    // The target is null for a callable of another type, and a wrapper made without a record is
    // never unwrapped.
    const auto* once = action.target<OnceAction>();
    return once != nullptr && record != nullptr && once->record == record ? *once->original : action;
}

namespace {
void Run(const Action& action) {
    if (action) {
        action();
    }
}
} // namespace

ViewQueue::ViewQueue(std::string owner, engine::Event<>& opened, engine::Event<>& closed,
                     const engine::Handle<engine::RectTransform>& container,
                     const engine::Handle<engine::Image>& overlay)
    : _owner(std::move(owner)), _opened(opened), _closed(closed), _container(container), _overlay(overlay) {}

void ViewQueue::Add(QueuedView entry, bool trigger) {
    // Refusing still runs the record's close callback, so its opener gets an answer during a flush
    // too.
    if (_flushing) {
        Refuse("added while the views are flushed for a scene change", entry);
        return;
    }
    _waiting.push_back(std::move(entry));
    if (trigger) {
        ShowFromQueue();
    }
}

void ViewQueue::ShowFromQueue() {
    if (!IsAppropriateToShow()) {
        return;
    }
    QueuedView next = std::move(_waiting.front());
    _waiting.pop_front();
    Show(std::move(next));
}

void ViewQueue::Show(QueuedView entry) {
    engine::RectTransform* parent = _container.Get();
    if (!entry.prefab.IsValid() || parent == nullptr) {
        // The failed record is finished off first, then the next one gets its turn. Each such step
        // takes a record off the queue, so a row of bad records is worked through one by one.
        Refuse(parent == nullptr ? "no container to build it under" : "no template", entry);
        ShowFromQueue();
        return;
    }
    SetDark(entry.dark);
    engine::GameObject& root = entry.prefab.Instantiate(&parent->GetGameObject());
    View* view = root.GetComponent<View>();
    if (view == nullptr || !entry.arrange || !entry.arrange(*view)) {
        engine::Destroy(root);
        Refuse("its template does not make a view of this kind", entry);
        ShowFromQueue();
        // The overlay was switched on for the failed view. If a later record was shown instead,
        // the overlay already follows that one and is left alone.
        if (!_active.IsAlive()) {
            SetDark(false);
        }
        return;
    }
    // Without the scale-in, ScaleCompleted runs inside this call, while the view is not yet the
    // active one.
    view->ShowView(entry.scale);
    _active = view;
    _activeClose = std::move(entry.close);
    Run(entry.opened);
    _opened.Invoke();
}

void ViewQueue::Clear() {
    // Close callbacks may queue more; those go the same way.
    while (!_waiting.empty()) {
        // The record leaves the queue before its callback runs, so the callback may add records
        // without disturbing this loop.
        QueuedView dropped = std::move(_waiting.front());
        _waiting.pop_front();
        Run(dropped.close);
    }
}

void ViewQueue::CloseActive(bool closeDark, const Action& onComplete) {
    View* view = _active.Get();
    if (view == nullptr) {
        Run(onComplete);
        _closed.Invoke();
        return;
    }
    Action recordClose = std::move(_activeClose);
    // Capturing by reference works because HideView runs the continuation before it returns.
    view->HideView([&] { Finish(closeDark, onComplete, std::move(recordClose)); });
}

void ViewQueue::CloseActiveImmediate(const Action& onComplete) {
    View* view = _active.Get();
    if (view == nullptr) {
        Run(onComplete);
        _closed.Invoke();
        return;
    }
    // Skips HideView, so neither the view's closed flag nor its hide-started step is touched here.
    engine::Destroy(view->GetGameObject());
    // With nothing left to show, the overlay goes off whatever the caller's wish.
    Finish(true, onComplete, std::move(_activeClose));
}

void ViewQueue::Finish(bool closeDark, const Action& onComplete, Action recordClose) {
    // Cleared before the callbacks, so one of them can show a new view and have it stay active.
    _active.Reset();
    _activeClose = nullptr;
    Run(onComplete);
    Run(recordClose);
    _closed.Invoke();
    // With a record waiting and nothing active, closeDark is passed over: the next view sets the
    // overlay to its own wish.
    if (!_active.IsAlive() && !_waiting.empty()) {
        ShowFromQueue();
    } else if (closeDark) {
        SetDark(false);
    }
}

void ViewQueue::Flush() {
    _flushing = true;
    Clear();
    CloseActiveImmediate({});
    _flushing = false;
}

void ViewQueue::SetDark(bool status) {
    if (engine::Image* image = _overlay.Get()) {
        image->GetGameObject().SetActive(status);
    }
}

void ViewQueue::ReportShow(std::string_view method) const {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    if (_crashReporter != nullptr) {
        _crashReporter->CrashLog(method);
    }
    if (SupportLogController* log = registry->SupportLogController.Get()) {
        log->Log(method, _owner, SupportLogType::INFO);
    }
}

void ViewQueue::RefuseMissingRecord(std::string_view method) const {
    const std::string line = std::string(method) + " refused: no argument record";
    engine::Console::LogError("[" + _owner + "] -> " + line);
    if (ControllerManager* registry = ControllerManager::Instance()) {
        if (SupportLogController* log = registry->SupportLogController.Get()) {
            log->Log(line, _owner, SupportLogType::ERROR);
        }
    }
}

void ViewQueue::Refuse(std::string_view why, const QueuedView& entry) const {
    engine::Console::LogError("[" + _owner + "] -> view " + entry.prefab.Name() +
                              " not shown: " + std::string(why));
    // The opener hears of the close even though the view was never seen.
    Run(entry.close);
}

engine::Subscription FollowMainCamera(engine::Component& owner,
                                      const engine::Handle<engine::Canvas>& canvas) {
    engine::Runtime& runtime = owner.GetRuntime();
    // The handle is captured by reference and read at each load, so it must outlive the
    // subscription.
    return runtime.Scenes().SceneLoaded.Subscribe([&runtime, &canvas](engine::Scene, engine::LoadSceneMode) {
        engine::Canvas* target = canvas.Get();
        engine::Camera* camera = engine::Camera::Main(runtime);
        if (target != nullptr && camera != nullptr) {
            target->SetWorldCamera(camera);
        }
    });
}

} // namespace Assets::Scripts
