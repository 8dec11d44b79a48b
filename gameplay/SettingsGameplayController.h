#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"

namespace Assets::VornGames::Game::Scripts {

// Opens the in-game settings popup on the menu layer's popup queue and relays its four callbacks, each
// followed by its event. Each popup calls back its own opener; the controller also keeps the callbacks
// of the popup it opened last.
class SettingsGameplayController : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Event<> OnSettingsPopupHome, OnSettingsPopupReplay, OnSettingsPopupOpen, OnSettingsPopupClose;

    bool ShouldShowSettings() const { return true; }
    void ShowSettings(Action onHome, Action onReplay, Action onOpen, Action onClose);
    // The settings popup is on screen.
    bool IsOpen() const;
    void InitializeVariables();

private:
    // The popup's callback: the caller's of this opening, then the event.
    Action Relay(Action callback, engine::Event<> SettingsGameplayController::*event);

    Action _onHome, _onReplay, _onOpen, _onClose;
};

} // namespace Assets::VornGames::Game::Scripts
