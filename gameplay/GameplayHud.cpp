#include "gameplay/GameplayHud.h"

#include <string>

#include "framework/ui/ViewLayout.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;

void GameplayHud::Build(engine::GameObject& safeArea) {
    _root = &Ui::Node(safeArea, "GameplayUI", Ui::Place::Fill());
    engine::GameObject& bar = Ui::Panel(*_root, Ui::Place::Top({1000, 220}, 30)).GetGameObject();
    Ui::Text(bar, Ui::Place::Center({300, 60}, {-280, 50}), "SCORE", Ui::TextStyle::Caption());
    _score = &Ui::Text(bar, Ui::Place::Center({360, 110}, {-280, -30}), "0", Ui::TextStyle::Title());
    Ui::Text(bar, Ui::Place::Center({300, 60}, {80, 50}), "BEST", Ui::TextStyle::Caption());
    _highScore = &Ui::Text(bar, Ui::Place::Center({360, 110}, {80, -30}), "0", Ui::TextStyle::Heading());
    _pause = &Ui::IconButton(bar, Ui::Place::Center({150, 150}, {390, 0}), engine::IconShape::Pause,
                             Ui::ButtonStyle::Secondary, [this] { OnPauseButtonClick.Invoke(); });
    _gold = &Ui::Text(*_root, Ui::Place::Top({400, 80}, 260).Moved(-300, 0), "0", Ui::TextStyle::Amount());
}

void GameplayHud::ShowGameplayUI() {
    if (_root != nullptr)
        _root->SetActive(true);
}

void GameplayHud::HideGameplayUI() {
    if (_root != nullptr)
        _root->SetActive(false);
}

void GameplayHud::SetScore(int score, int highScore, bool) {
    _shownScore = score;
    _shownHighScore = highScore;
    if (_score != nullptr)
        _score->SetText(std::to_string(score));
    if (_highScore != nullptr)
        _highScore->SetText(std::to_string(highScore));
}

void GameplayHud::SetGold(int gold) {
    if (_gold != nullptr)
        _gold->SetText(std::to_string(gold));
}

void GameplayHud::SetPauseButtonStatus(bool enabled) {
    if (_pause != nullptr)
        _pause->SetInteractable(enabled);
}

} // namespace Assets::VornGames::Game::Scripts
