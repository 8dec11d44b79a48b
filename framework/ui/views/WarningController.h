#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/views/Popup.h"
#include "framework/ui/views/ViewQueue.h"

namespace Assets::Scripts {

// The records of the no-connection and banned-account warnings, which take no other.
class NoConnectionWarningArgs : public WarningArgs {
public:
    NoConnectionWarningArgs(std::string message = {}, Action onWarningOpen = {}, Action onWarningClose = {})
        : WarningArgs(std::move(onWarningOpen), std::move(onWarningClose)) {
        Message = std::move(message);
    }
};

class BannedAccountWarningArgs : public WarningArgs {
public:
    BannedAccountWarningArgs(std::string message = {}, Action onWarningOpen = {}, Action onWarningClose = {})
        : WarningArgs(std::move(onWarningOpen), std::move(onWarningClose)) {
        Message = std::move(message);
    }
};

// Shows the blocking warnings one at a time, first in first out, on a canvas of its own with its own
// overlay. Scene changes leave them alone; a blocked account brings up the banned-account warning and
// stops game time.
class WarningController : public engine::Component {
public:
    engine::Event<> OnOpenStoreTriggered;
    engine::Event<> OnWarningOpened;
    engine::Event<> OnWarningClosed;

    engine::Handle<engine::Canvas> _warningCanvas;
    engine::Handle<engine::RectTransform> _safeArea;
    engine::Handle<engine::Image> _darkImage;

    engine::Template _noConnectionWarning;
    engine::Template _maintenanceWarning;
    engine::Template _updateWarning;
    engine::Template _restartWarning;
    engine::Template _bannedAccountWarning;

    WarningController();

    void AddWarningToQueue(std::shared_ptr<WarningArgs> warningArgs);
    // The crash reporter that each Show... call leaves a breadcrumb with.
    void UseCrashReporter(platform::CloudBackend* backend) { _queue.UseCrashReporter(backend); }
    void ShowWarningFromQueue() { _queue.ShowFromQueue(); }
    bool IsWarningQueueAppropriateToShow() const { return _queue.IsAppropriateToShow(); }
    void ShowWarning(std::shared_ptr<WarningArgs> warningArgs);
    void ClearWarningQueue() { _queue.Clear(); }
    void CloseActiveWarning(bool closeDark, const Action& onComplete) {
        _queue.CloseActive(closeDark, onComplete);
    }
    bool IsWarningActive() const { return _queue.Active() != nullptr; }
    Warning* GetCurrentActiveWarning() const { return static_cast<Warning*>(_queue.Active()); }
    const View* ActiveView() const { return _queue.Active(); }
    engine::Canvas* GetCanvas() const { return _warningCanvas.Get(); }
    void TriggerOpenStore() { OnOpenStoreTriggered.Invoke(); }

    void ShowNoConnectionWarning(std::shared_ptr<NoConnectionWarningArgs> args);
    void ShowUpdateWarning(std::shared_ptr<WarningArgs> args);
    void ShowRestartWarning(std::shared_ptr<WarningArgs> args);
    void ShowMaintenanceWarning(std::shared_ptr<WarningArgs> args);
    void ShowBannedAccountWarning(std::shared_ptr<BannedAccountWarningArgs> args);

    // The blocked-user event: true brings up the banned-account warning and sets the time scale to 0.
    void OnUserBlocked(bool blocked);
    // Hears the player's blocked-user event for as long as this controller lives (the player's wiring
    // hands it over).
    void FollowUserBlocked(engine::Event<bool>& userBlocked);

protected:
    void Awake() override;

private:
    void Queue(const char* method, const engine::Template& prefab, std::shared_ptr<WarningArgs> args,
               bool dark);
    QueuedView Entry(std::shared_ptr<WarningArgs> args);

    ViewQueue _queue;
    engine::Subscription _sceneLoaded;
    engine::Subscription _userBlocked;
};

} // namespace Assets::Scripts
