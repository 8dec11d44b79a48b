/*
 * Turns warning records into queue entries and shows them one at a time. The named Show methods
 * pass their template and overlay choice to Queue, which writes both into the record and sends it
 * through AddWarningToQueue and Entry to the view queue. A blocked user also leads to a warning,
 * together with a stop of game time.
 */
#include "framework/ui/views/WarningController.h"

#include "engine/Runtime.h"

namespace Assets::Scripts {

// The queue keeps references to these events and handles, so it sees the canvas parts that are
// wired in after construction.
WarningController::WarningController()
    : _queue("WarningController", OnWarningOpened, OnWarningClosed, _safeArea, _darkImage) {}

void WarningController::Awake() {
    _sceneLoaded = FollowMainCamera(*this, _warningCanvas);
}

void WarningController::FollowUserBlocked(engine::Event<bool>& userBlocked) {
    _userBlocked = userBlocked.Subscribe([this](bool blocked) { OnUserBlocked(blocked); });
}

void WarningController::OnUserBlocked(bool blocked) {
    if (!blocked) {
        return;
    }
    ShowBannedAccountWarning(std::make_shared<BannedAccountWarningArgs>(""));
    // Stops game time only; the warning's scale-in runs on unscaled time and still completes.
    GetRuntime().GetTime().SetTimeScale(0.0f);
}

QueuedView WarningController::Entry(std::shared_ptr<WarningArgs> args) {
    QueuedView entry;
    entry.prefab = args->WarningPrefab;
    entry.dark = args->ShowDark;
    entry.scale = true;
    // The lambda shares ownership of the record, keeping it alive while it waits. The entry's
    // close action stays empty, because OnWarningClose belongs to the button and may run more than
    // once.
    entry.arrange = [args](View& view) {
        // A template whose root is another kind of view gives null here, and the queue then
        // refuses the entry.
        auto* warning = dynamic_cast<Warning*>(&view);
        if (warning != nullptr) {
            warning->ArrangeWarning(args);
        }
        return warning != nullptr;
    };
    return entry;
}

void WarningController::AddWarningToQueue(std::shared_ptr<WarningArgs> warningArgs) {
    if (!warningArgs) {
        _queue.RefuseMissingRecord("AddWarningToQueue");
        return;
    }
    _queue.Add(Entry(std::move(warningArgs)), true);
}

void WarningController::ShowWarning(std::shared_ptr<WarningArgs> warningArgs) {
    if (!warningArgs) {
        _queue.RefuseMissingRecord("ShowWarning");
        return;
    }
    // Goes straight to Show without waiting in line, so the record must already carry its
    // template.
    _queue.Show(Entry(std::move(warningArgs)));
}

void WarningController::Queue(const char* method, const engine::Template& prefab,
                              std::shared_ptr<WarningArgs> args, bool dark) {
    if (!args) {
        _queue.RefuseMissingRecord(method);
        return;
    }
    _queue.ReportShow(method);
    // Overwrites whatever the caller put in these two fields, so the record must not be shared
    // with another pending warning.
    args->ShowDark = dark;
    args->WarningPrefab = prefab;
    AddWarningToQueue(std::move(args));
}

void WarningController::ShowNoConnectionWarning(std::shared_ptr<NoConnectionWarningArgs> args) {
    // This warning and the banned-account one darken the screen behind them; the other three do
    // not.
    Queue("ShowNoConnectionWarning", _noConnectionWarning, std::move(args), true);
}
void WarningController::ShowUpdateWarning(std::shared_ptr<WarningArgs> args) {
    Queue("ShowUpdateWarning", _updateWarning, std::move(args), false);
}
void WarningController::ShowRestartWarning(std::shared_ptr<WarningArgs> args) {
    Queue("ShowRestartWarning", _restartWarning, std::move(args), false);
}
void WarningController::ShowMaintenanceWarning(std::shared_ptr<WarningArgs> args) {
    Queue("ShowMaintenanceWarning", _maintenanceWarning, std::move(args), false);
}
void WarningController::ShowBannedAccountWarning(std::shared_ptr<BannedAccountWarningArgs> args) {
    Queue("ShowBannedAccountWarning", _bannedAccountWarning, std::move(args), true);
}

} // namespace Assets::Scripts
