#include "gameplay/GameResultGameplayController.h"

#include <string>

#include "engine/GameObject.h"
#include "framework/ui/ViewLayout.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;

void GameResultGameplayController::ShowGameResultPage(int allTimeScore, int allTimeHighScore,
                                                      bool isAllTimeHighScorePassed, bool, Action onOpen,
                                                      Action onClose) {
    if (_page != nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose);
        return;
    }
    _onClose = std::move(onClose);
    engine::GameObject& parent = _parent != nullptr ? *_parent : GetGameObject();
    _page = &Ui::Node(parent, "GameResultPage", Ui::Place::Fill());
    Ui::Overlay(*_page);
    auto& dialog = Ui::Dialog(*_page, {860, 900}, "Game over").GetGameObject();
    Ui::Text(dialog, Ui::Place::Center({700, 70}, {0, 200}), "SCORE", Ui::TextStyle::Caption());
    Ui::Text(dialog, Ui::Place::Center({700, 130}, {0, 110}), std::to_string(allTimeScore),
             Ui::TextStyle::Title());
    Ui::Text(dialog, Ui::Place::Center({700, 80}, {0, -10}),
             isAllTimeHighScorePassed ? "New best score!" : "Best " + std::to_string(allTimeHighScore),
             isAllTimeHighScorePassed ? Ui::TextStyle::Amount() : Ui::TextStyle::Muted());
    Ui::TextButton(dialog, Ui::Place::Bottom({600, 150}, 70), "Continue", Ui::ButtonStyle::Primary,
                   [this] { Continue(); });
    VornActionExtension::SafeInvoke(onOpen);
}

void GameResultGameplayController::Continue() {
    if (_page == nullptr)
        return;
    Action onClose = std::move(_onClose);
    VornActionExtension::SafeInvoke(onClose);
    VornActionExtension::SafeInvoke(_onContinue);
}

} // namespace Assets::VornGames::Game::Scripts
