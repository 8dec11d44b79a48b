#include "gameplay/SettingsGameplayController.h"

#include <memory>

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/ArgumentRecords.h"
#include "framework/ui/views/FrameworkPopups.h"
#include "framework/ui/views/PopupController.h"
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

void SettingsGameplayController::ShowSettings(Action onHome, Action, Action onOpen, Action onClose) {
    S::PopupController* popups = Popups();
    if (popups == nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose);
        return;
    }
    popups->ShowPauseGamePopup(
        std::make_shared<S::PausePopupArgs>(std::move(onHome), nullptr, std::move(onClose)));
    VornActionExtension::SafeInvoke(onOpen);
}

bool SettingsGameplayController::IsOpen() const {
    const S::PopupController* popups = Popups();
    return popups != nullptr && dynamic_cast<const S::PauseGamePopup*>(popups->ActiveView()) != nullptr;
}

} // namespace Assets::VornGames::Game::Scripts
