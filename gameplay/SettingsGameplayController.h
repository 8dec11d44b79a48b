#pragma once

#include <functional>

#include "engine/Component.h"

namespace Assets::VornGames::Game::Scripts {

// The in-game settings shown while the game is paused: go on, go home or play again. Each choice closes
// the panel first; the close callback runs once however the panel ends.
class SettingsGameplayController : public engine::Component {
public:
    using Action = std::function<void()>;

    // The canvas container the panel opens in.
    void SetParent(engine::GameObject& parent) { _parent = &parent; }
    void ShowSettings(Action onHome, Action onReplay, Action onOpen, Action onClose);
    bool IsOpen() const { return _panel != nullptr; }
    // The panel's choices, as its buttons make them.
    void Resume() { Close(nullptr); }
    void Home() { Close(_onHome); }
    void Replay() { Close(_onReplay); }

private:
    void Close(Action then);

    engine::GameObject* _parent = nullptr;
    engine::GameObject* _panel = nullptr;
    Action _onHome;
    Action _onReplay;
    Action _onClose;
};

} // namespace Assets::VornGames::Game::Scripts
