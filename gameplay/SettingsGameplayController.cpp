/*
 * Wraps four caller callbacks so that each is followed by the controller's matching event, then
 * passes them as arguments to the popup controller found through the registry. When there is no
 * popup controller, the open and close callbacks run at once, so a caller waiting for the close
 * still goes on.
 */
#include "gameplay/SettingsGameplayController.h"

#include <memory>

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay_popups/SettingsArgs.h"
#include "gameplay_popups/SettingsPopups.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
using Plugins::Vorn::VornExtensions::VornActionExtension;

namespace {
S::PopupController* Popups() {
    S::ControllerManager* registry = S::ControllerManager::Instance();
    return registry != nullptr ? registry->PopupController.Get() : nullptr;
}
} // namespace

void SettingsGameplayController::InitializeVariables() {
    _onHome = _onReplay = _onOpen = _onClose = nullptr;
}

SettingsGameplayController::Action
SettingsGameplayController::Relay(Action callback, engine::Event<> SettingsGameplayController::*event) {
    // The handle is resolved when the popup calls back, not now. If the controller is gone by
    // then, both the callback and the event are dropped.
    engine::Handle<SettingsGameplayController> self(this);
    // The callers live with the scene, as this controller does.
    return [self, callback = std::move(callback), event] {
        SettingsGameplayController* controller = self.Get();
        if (controller == nullptr)
            return;
        VornActionExtension::SafeInvoke(callback);
        VornActionExtension::SafeInvoke(controller->*event);
    };
}

void SettingsGameplayController::ShowSettings(Action onHome, Action onReplay, Action onOpen, Action onClose) {
    S::PopupController* popups = Popups();
    if (popups == nullptr) {
        // The plain callbacks run here, so no event is raised and the stored callbacks keep their
        // earlier values.
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose);
        return;
    }
    // These copies must come before the moves below, which empty the parameters.
    _onHome = onHome;
    _onReplay = onReplay;
    _onOpen = onOpen;
    _onClose = onClose;
    using C = SettingsGameplayController;
    popups->ShowSettingsPopup(
        std::make_shared<S::SettingsPopupArgs>(Relay(std::move(onHome), &C::OnSettingsPopupHome),
                                               Relay(std::move(onReplay), &C::OnSettingsPopupReplay),
                                               Relay(std::move(onOpen), &C::OnSettingsPopupOpen),
                                               Relay(std::move(onClose), &C::OnSettingsPopupClose)));
}

bool SettingsGameplayController::IsOpen() const {
    const S::PopupController* popups = Popups();
    // A dynamic_cast of null gives null, so having no active view counts as not open, just like a
    // view of another type.
    return popups != nullptr && dynamic_cast<const SettingsPopup*>(popups->ActiveView()) != nullptr;
}

} // namespace Assets::VornGames::Game::Scripts
