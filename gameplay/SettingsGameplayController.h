#pragma once

#include <functional>

#include "engine/Component.h"

namespace Assets::VornGames::Game::Scripts {

// The in-game pause: the pause popup of the menu layer, with Home and Continue. Its close callback runs
// once however the popup ends (also when it cannot open).
class SettingsGameplayController : public engine::Component {
public:
    using Action = std::function<void()>;

    // The pause popup has no replay button; `onReplay` is kept for the in-game settings that offer one.
    void ShowSettings(Action onHome, Action onReplay, Action onOpen, Action onClose);
    bool IsOpen() const;
};

} // namespace Assets::VornGames::Game::Scripts
