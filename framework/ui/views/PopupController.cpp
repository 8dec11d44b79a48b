#include "framework/ui/views/PopupController.h"

namespace Assets::Scripts {

PopupController::PopupController()
    : _queue("PopupController", OnPopupOpened, OnPopupClosed, _safeArea, _darkImage) {}

void PopupController::Awake() {
    _sceneLoaded = FollowMainCamera(*this, _popupCanvas);
}

QueuedView PopupController::Entry(std::shared_ptr<PopupArgs> args) {
    QueuedView entry;
    entry.prefab = args->PopupPrefab;
    entry.dark = true;
    entry.scale = !args->ShowWithoutScale;
    // Each view of the record gets its own once-only close callback, made from the callback the record
    // was built with (also when an earlier view of this record left its own in it); the view finds it in
    // the record from its arrange step on. A callback that another view passed on is wrapped as it is, so
    // that its first caller still hears of one close.
    Action once = MakeOnce(WithoutOnceOf(args->OnPopupClose, args.get()), args.get());
    entry.close = once;
    entry.arrange = [args, once](View& view) {
        auto* popup = dynamic_cast<Popup*>(&view);
        if (popup != nullptr) {
            args->OnPopupClose = once;
            popup->ArrangePopup(args);
        }
        return popup != nullptr;
    };
    return entry;
}

void PopupController::AddPopupToQueue(std::shared_ptr<PopupArgs> popupArgs) {
    if (!popupArgs) {
        _queue.RefuseMissingRecord("AddPopupToQueue");
        return;
    }
    _queue.Add(Entry(std::move(popupArgs)), true);
}

void PopupController::AddPopupToQueueWithoutImmediateTrigger(std::shared_ptr<PopupArgs> popupArgs) {
    if (!popupArgs) {
        _queue.RefuseMissingRecord("AddPopupToQueueWithoutImmediateTrigger");
        return;
    }
    _queue.Add(Entry(std::move(popupArgs)), false);
}

void PopupController::ShowPopup(std::shared_ptr<PopupArgs> popupArgs) {
    if (!popupArgs) {
        _queue.RefuseMissingRecord("ShowPopup");
        return;
    }
    _queue.Show(Entry(std::move(popupArgs)));
}

void PopupController::Queue(const char* method, const engine::Template& prefab,
                            std::shared_ptr<PopupArgs> args) {
    if (!args) {
        _queue.RefuseMissingRecord(method);
        return;
    }
    _queue.ReportShow(method);
    args->PopupPrefab = prefab;
    AddPopupToQueue(std::move(args));
}

void PopupController::ShowMenuSettingsPopup(std::shared_ptr<PopupArgs> args) {
    Queue("ShowMenuSettingsPopup", _menuSettingsPopup, std::move(args));
}
void PopupController::ShowSupportPopup(std::shared_ptr<PopupArgs> args) {
    Queue("ShowSupportPopup", _supportPopup, args ? std::move(args) : std::make_shared<PopupArgs>());
}
void PopupController::ShowRevivePopup(std::shared_ptr<PopupArgs> args) {
    Queue("ShowRevivePopup", _revivePopup, std::move(args));
}
void PopupController::ShowRevivePopupLevelReviveWithAd(std::shared_ptr<PopupArgs> args) {
    Queue("ShowRevivePopupLevelReviveWithAd", _revivePopupLevelReviveWithAd, std::move(args));
}
void PopupController::ShowRevivePopupDailyReviveWithAdAB(std::shared_ptr<PopupArgs> args) {
    Queue("ShowRevivePopupDailyReviveWithAdAB", _revivePopupDailyReviveWithAdAB, std::move(args));
}

} // namespace Assets::Scripts
