#include "gameplay/SettingsGameplayController.h"

#include "engine/GameObject.h"
#include "framework/ui/ViewLayout.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;

void SettingsGameplayController::ShowSettings(Action onHome, Action onReplay, Action onOpen, Action onClose) {
    if (_panel != nullptr) {
        // Already open: the new request's close still comes, with the panel that is up.
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose);
        return;
    }
    _onHome = std::move(onHome);
    _onReplay = std::move(onReplay);
    _onClose = std::move(onClose);
    engine::GameObject& parent = _parent != nullptr ? *_parent : GetGameObject();
    _panel = &Ui::Node(parent, "SettingsPopup", Ui::Place::Fill());
    Ui::Overlay(*_panel);
    auto& dialog = Ui::Dialog(*_panel, {860, 900}, "Paused").GetGameObject();
    Ui::TextButton(dialog, Ui::Place::Center({600, 150}, {0, 140}), "Resume", Ui::ButtonStyle::Primary,
                   [this] { Resume(); });
    Ui::TextButton(dialog, Ui::Place::Center({600, 150}, {0, -40}), "Play again", Ui::ButtonStyle::Secondary,
                   [this] { Replay(); });
    Ui::TextButton(dialog, Ui::Place::Center({600, 150}, {0, -220}), "Home", Ui::ButtonStyle::Danger,
                   [this] { Home(); });
    VornActionExtension::SafeInvoke(onOpen);
}

void SettingsGameplayController::Close(Action then) {
    if (_panel == nullptr)
        return;
    engine::Destroy(*_panel);
    _panel = nullptr;
    Action onClose = std::move(_onClose);
    _onHome = nullptr;
    _onReplay = nullptr;
    VornActionExtension::SafeInvoke(onClose);
    VornActionExtension::SafeInvoke(then);
}

} // namespace Assets::VornGames::Game::Scripts
