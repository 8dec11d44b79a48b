/*
 * Builds the three view queues as canvases with a controller on each, and joins them to the
 * registry. MakeQueue makes the canvas, overlay and controller and fills the controller's handles;
 * AttachViewQueues calls it once per kind, then adds the warning templates, the crash reporter and
 * the registry entries.
 */
#include "framework/ui/views/ViewControllers.h"

#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/CommonWarnings.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/WarningController.h"

namespace Assets::Scripts {

namespace {
// The controllers name their canvas fields differently, so the caller passes pointers to members
// and the compiler deduces the controller type from them.
template <class TController>
TController& MakeQueue(const char* name, int order, engine::GameObject* parent,
                       engine::Handle<engine::Canvas> TController::*canvas,
                       engine::Handle<engine::RectTransform> TController::*safeArea,
                       engine::Handle<engine::Image> TController::*dark) {
    // The fields are wired before the controller comes to life.
    engine::Runtime::DeferredAwakeScope wiring(engine::Runtime::Current());
    // The scope above holds back Awake until this function returns. By then the three handles are
    // set, which matters because a controller's Awake may already use its canvas.
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas(name, order, parent);
    engine::GameObject& root = screen.canvas->GetGameObject();
    if (parent == nullptr) {
        engine::DontDestroyOnLoad(root);
    }
    // The overlay lies under the container, so the views cover it.
    engine::Image& overlay = Ui::Overlay(root);
    // Siblings are drawn in order, so index 0 puts the overlay behind the container.
    overlay.GetTransform().SetSiblingIndex(0);
    // Off until a view that wants it is shown; the queue switches it from then on.
    overlay.GetGameObject().SetActive(false);
    auto& controller = root.AddComponent<TController>();
    controller.*canvas = screen.canvas;
    controller.*safeArea = screen.safeArea;
    controller.*dark = &overlay;
    return controller;
}
} // namespace

ViewControllers AttachViewQueues(engine::GameObject* parent, ControllerManager* registry,
                                 platform::CloudBackend* crashReporter) {
    ViewControllers made;
    made.popups = &MakeQueue("PopupCanvas", kPopupCanvasOrder, parent, &PopupController::_popupCanvas,
                             &PopupController::_safeArea, &PopupController::_darkImage);
    made.pages = &MakeQueue("PageCanvas", kPageCanvasOrder, parent, &PageController::_pageCanvas,
                            &PageController::_safeArea, &PageController::_darkImage);
    WarningController& warnings =
        MakeQueue("WarningCanvas", kWarningCanvasOrder, parent, &WarningController::_warningCanvas,
                  &WarningController::_safeArea, &WarningController::_darkImage);
    // Set after the controller is awake, which is early enough because a template is read only
    // when its warning is requested.
    warnings._noConnectionWarning = NoConnectionWarningTemplate();
    warnings._maintenanceWarning = MaintenanceWarningTemplate();
    warnings._updateWarning = UpdateWarningTemplate();
    warnings._restartWarning = RestartWarningTemplate();
    warnings._bannedAccountWarning = BannedAccountWarningTemplate();
    made.warnings = &warnings;
    made.popups->UseCrashReporter(crashReporter);
    made.pages->UseCrashReporter(crashReporter);
    warnings.UseCrashReporter(crashReporter);
    if (registry != nullptr) {
        // Views find their queue through these fields when they close, so without a registry their
        // close requests are ignored.
        registry->PopupController = made.popups;
        registry->PageController = made.pages;
        registry->WarningController = made.warnings;
    }
    return made;
}

} // namespace Assets::Scripts
