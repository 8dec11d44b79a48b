#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {
class Label;
class Button;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {

// The gameplay screen's heads-up display: the score and the best score at the top and the pause
// button beside them. It shows what the scene controller hands it and owns no game state.
class GameplayHud : public engine::Component {
public:
    engine::Event<> OnPauseButtonClick;

    // Builds the display under a screen canvas of the game's reference size.
    void Build(engine::GameObject& safeArea);

    void ShowGameplayUI();
    void HideGameplayUI();
    void SetScore(int score, int highScore, bool withAnimation);
    void SetGold(int gold);
    void SetPauseButtonStatus(bool enabled);

    int ShownScore() const { return _shownScore; }
    int ShownHighScore() const { return _shownHighScore; }

private:
    engine::GameObject* _root = nullptr;
    engine::Label* _score = nullptr;
    engine::Label* _highScore = nullptr;
    engine::Label* _gold = nullptr;
    engine::Button* _pause = nullptr;
    int _shownScore = 0;
    int _shownHighScore = 0;
};

} // namespace Assets::VornGames::Game::Scripts
