/*
 * Shows or hides one icon according to the connectivity reports of NetworkController. The state at
 * start-up is read directly and an offline start shows the icon without waiting, while later
 * reports arrive through a subscription and an offline one first goes through a timed routine.
 * ShowWarning and HideWarning share one flag, so the image is switched only on a real change.
 */
#include "player/NoConnectionWarningController.h"

#include "engine/Runtime.h"
#include "engine/render/Sprite.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"
#include "player/NetworkController.h"

namespace Assets::Scripts {

void NoConnectionWarningController::InitializeController() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _networkController = registry->NetworkController;
    }
    _isNoConnectionWarningShown = false;
    // Without a network controller nothing is subscribed, so the icon stays as it was built.
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        return;
    }
    if (!network->IsNetworkConnectionAvailable()) {
        ShowWarning();
    }
    _statusChanged = network->OnNetworkConnectionStatusChanged.Subscribe(
        [this](bool isConnected) { OnNetworkConnectionStatusChanged(isConnected); });
}

void NoConnectionWarningController::OnNetworkConnectionStatusChanged(bool isConnected) {
    // Each report cancels the pending wait, also a repeated offline one, which restarts the count:
    // with the default 3 seconds, reports at 0 s and 2 s show the icon at 5 s.
    if (_timeout.IsSet()) {
        StopRoutine(_timeout);
        _timeout.Reset();
    }
    if (!isConnected) {
        _timeout = StartRoutine(ShowAfterTimeout());
        return;
    }
    HideWarning();
}

engine::Routine NoConnectionWarningController::ShowAfterTimeout() {
    co_await engine::WaitForSeconds(_noConnectionWarningTimeoutSeconds);
    ShowWarning();
    // Clears the finished routine's handle so that the next report does not try to stop it.
    _timeout.Reset();
}

void NoConnectionWarningController::ShowWarning() {
    if (_isNoConnectionWarningShown) {
        return;
    }
    _isNoConnectionWarningShown = true;
    SetNoConnectionWifiImageStatus(true);
}

void NoConnectionWarningController::HideWarning() {
    if (!_isNoConnectionWarningShown) {
        return;
    }
    _isNoConnectionWarningShown = false;
    SetNoConnectionWifiImageStatus(false);
}

void NoConnectionWarningController::SetNoConnectionWifiImageStatus(bool status) {
    // With no image the flag still changes, so IsWarningShown stays meaningful.
    if (engine::Image* image = _noConnectionWifiImage.Get()) {
        image->GetGameObject().SetActive(status);
    }
}

void NoConnectionWarningController::OnDestroy() {
    // The subscribed lambda holds a bare `this`, so the subscription must end with the component.
    _statusChanged.Reset();
}

NoConnectionWarningController& BuildNoConnectionIndicator(engine::GameObject& parent) {
    engine::Runtime::DeferredAwakeScope wiring(parent.GetRuntime());
    engine::GameObject& root = Ui::Node(parent, "NoConnectionWarning", Ui::Place::Fill());
    auto& controller = root.AddComponent<NoConnectionWarningController>();
    // A dark round badge with the signal ring and a red cross over its corner.
    engine::GameObject& badge =
        Ui::Node(root, "NoConnectionWifiImage", Ui::Place::TopRight({120, 120}, {36, 36}));
    auto& disc = badge.AddComponent<engine::Image>();
    disc.SetSprite(engine::Sprite::Ellipse("badge"));
    disc.SetColor(Ui::Palette::Inset);
    disc.RaycastTarget = false;
    Ui::Icon(badge, Ui::Place::Fill(22.0f), engine::IconShape::Ring, Ui::Palette::TextMuted);
    engine::GameObject& mark = Ui::Node(badge, "Cross", Ui::Place{{1, 0}, {1, 0}, {1, 0}, {6, -6}, {54, 54}});
    auto& markDisc = mark.AddComponent<engine::Image>();
    markDisc.SetSprite(engine::Sprite::Ellipse("badge"));
    markDisc.SetColor(Ui::Palette::Danger);
    markDisc.RaycastTarget = false;
    Ui::Icon(mark, Ui::Place::Fill(13.0f), engine::IconShape::Cross, Ui::Palette::Text);
    // The image sits on the badge, so switching its object takes the ring and the cross with it,
    // while the root that carries the controller stays active.
    controller._noConnectionWifiImage = disc;
    // Must match the flag's initial false: HideWarning returns early then and would never hide a
    // visible badge.
    badge.SetActive(false);
    return controller;
}

} // namespace Assets::Scripts
