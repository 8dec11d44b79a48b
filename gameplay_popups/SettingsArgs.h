#pragma once

#include <functional>
#include <memory>

#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the in-game settings popup.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class SettingsPopupArgs : public PopupArgs {
public:
    SettingsPopupArgs(Action onHome = {}, Action onReplay = {}, Action onPopupOpen = {},
                      Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnHome(std::move(onHome)),
          OnReplay(std::move(onReplay)) {}
    Action OnHome;
    Action OnReplay;
};

inline void PopupController::ShowSettingsPopup(std::shared_ptr<SettingsPopupArgs> args) {
    Queue("ShowSettingsPopup", _settingsPopup, std::move(args));
}

} // namespace Assets::Scripts
