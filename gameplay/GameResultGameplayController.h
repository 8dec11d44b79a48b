#pragma once

#include <functional>

#include "engine/Component.h"

namespace Assets::VornGames::Game::Scripts {

// The end of a game on screen: the score, the best score and the way on. Going on leaves the scene
// through the callback the scene controller gives.
class GameResultGameplayController : public engine::Component {
public:
    using Action = std::function<void()>;

    void SetParent(engine::GameObject& parent) { _parent = &parent; }
    // Where the page's button leads.
    void SetOnContinue(Action onContinue) { _onContinue = std::move(onContinue); }
    void ShowGameResultPage(int allTimeScore, int allTimeHighScore, bool isAllTimeHighScorePassed,
                            bool isGameSuccess, Action onOpen, Action onClose);
    bool IsOpen() const { return _page != nullptr; }
    void Continue();

private:
    engine::GameObject* _parent = nullptr;
    engine::GameObject* _page = nullptr;
    Action _onContinue;
    Action _onClose;
};

} // namespace Assets::VornGames::Game::Scripts
