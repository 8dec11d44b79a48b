#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/views/View.h"
#include "framework/ui/views/ViewArgs.h"

namespace platform {
class CloudBackend;
}

namespace Assets::Scripts {

// An action that runs at most once, however many copies of it are called. `record`, when given, is the
// argument record the queue made it for.
Action MakeOnce(Action action, const void* record = nullptr);
// The action that the queue's once-only wrapper for `record` was made from; any other action, a wrapper
// made for another record included, as it is.
Action WithoutOnceOf(const Action& action, const void* record);

// One record waiting for its turn, in the form the queue needs whatever the kind of view.
struct QueuedView {
    engine::Template prefab;
    bool dark = true;  // the overlay is on while it shows
    bool scale = true; // with the scale-in
    // Hands the record to the view; false when the template's root is not a view of the queue's kind.
    std::function<bool(View&)> arrange;
    Action opened; // run once the view is active (the page's open callback)
    Action close;  // the record's close callback, run once whatever ends the view; empty for warnings
};

// The first-in, first-out queue behind the popup, page and warning controllers: one view on screen at a
// time, built under the container from its template, its own dark overlay.
//
// Every close callback of a record runs exactly once: when the view closes (whoever asked), when it is
// destroyed at once, or when the record is dropped without being shown.
class ViewQueue {
public:
    // The container and the overlay are the owner's fields, read whenever they are needed.
    ViewQueue(std::string owner, engine::Event<>& opened, engine::Event<>& closed,
              const engine::Handle<engine::RectTransform>& container,
              const engine::Handle<engine::Image>& overlay);

    void Add(QueuedView entry, bool trigger);
    void ShowFromQueue();
    bool IsAppropriateToShow() const { return !_active.IsAlive() && !_waiting.empty(); }
    void Show(QueuedView entry);
    // Drops the waiting records, running their close callbacks; the active view stays.
    void Clear();
    void CloseActive(bool closeDark, const Action& onComplete);
    void CloseActiveImmediate(const Action& onComplete);
    // Before a scene load: no view is left and the overlay is off. Records added meanwhile (by close
    // callbacks) are dropped too.
    void Flush();
    void SetDark(bool status);
    View* Active() const { return _active.Get(); }
    bool IsEmpty() const { return _waiting.empty(); }

    // Where ReportShow leaves its crash-report breadcrumbs; none until one is handed over. The backend is
    // one of the device services, which outlive every queue.
    void UseCrashReporter(platform::CloudBackend* backend) { _crashReporter = backend; }
    // Writes a Show... call to the crash reporter's breadcrumbs and the support log.
    void ReportShow(std::string_view method) const;
    // A Show... call without its record: refused with a log line.
    void RefuseMissingRecord(std::string_view method) const;

private:
    void Finish(bool closeDark, const Action& onComplete, Action recordClose);
    void Refuse(std::string_view why, const QueuedView& entry) const;

    std::string _owner;
    engine::Event<>& _opened;
    engine::Event<>& _closed;
    const engine::Handle<engine::RectTransform>& _container;
    const engine::Handle<engine::Image>& _overlay;
    engine::Handle<View> _active;
    Action _activeClose;
    std::deque<QueuedView> _waiting;
    bool _flushing = false;
    platform::CloudBackend* _crashReporter = nullptr;
};

// Points the canvas at the main camera of every scene that finishes loading (while it has one), for as
// long as the subscription lives.
[[nodiscard]] engine::Subscription FollowMainCamera(engine::Component& owner,
                                                    const engine::Handle<engine::Canvas>& canvas);

} // namespace Assets::Scripts
