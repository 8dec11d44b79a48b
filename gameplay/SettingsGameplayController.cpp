#include "gameplay/SettingsGameplayController.h"

#include <memory>

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/ArgumentRecords.h"
#include "framework/ui/views/PopupController.h"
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
SettingsGameplayController::Relay(Action SettingsGameplayController::*stored,
                                  engine::Event<> SettingsGameplayController::*event) {
    engine::Handle<SettingsGameplayController> self(this);
    return [self, stored, event] {
        if (SettingsGameplayController* controller = self.Get()) {
            VornActionExtension::SafeInvoke(controller->*stored);
            VornActionExtension::SafeInvoke(controller->*event);
        }
    };
}

void SettingsGameplayController::ShowSettings(Action onHome, Action onReplay, Action onOpen, Action onClose) {
    S::PopupController* popups = Popups();
    if (popups == nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose);
        return;
    }
    _onHome = std::move(onHome);
    _onReplay = std::move(onReplay);
    _onOpen = std::move(onOpen);
    _onClose = std::move(onClose);
    using C = SettingsGameplayController;
    popups->ShowSettingsPopup(std::make_shared<S::SettingsPopupArgs>(
        Relay(&C::_onHome, &C::OnSettingsPopupHome), Relay(&C::_onReplay, &C::OnSettingsPopupReplay),
        Relay(&C::_onOpen, &C::OnSettingsPopupOpen), Relay(&C::_onClose, &C::OnSettingsPopupClose)));
}

bool SettingsGameplayController::IsOpen() const {
    const S::PopupController* popups = Popups();
    return popups != nullptr && dynamic_cast<const SettingsPopup*>(popups->ActiveView()) != nullptr;
}

} // namespace Assets::VornGames::Game::Scripts
