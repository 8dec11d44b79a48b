#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/tween/Tween.h"

namespace engine {
class Label;
class Button;
class Image;
} // namespace engine

namespace Assets::Scripts {
class ConfigController;
}

namespace Assets::VornGames::Game::Scripts {

class InputGameplayController;
class CalvixGameplayTutorialController;

// The gameplay screen's heads-up display: the score and the best score at the top, the pause button
// beside them, and the dark overlay that fades in behind the revive offer and the result page. It shows
// what the scene controller hands it and owns no game state.
class GameplayHud : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr float ShowDarkTweenAlpha = 0.75f;
    static constexpr float DefaultShowDarkTweenDuration = 1.0f;
    static constexpr const char* ShowDarkDurationKey = "level_end_show_dark_duration";

    // Raised when the pause button is tapped while the board takes touches and no tutorial runs.
    engine::Event<> OnPauseButtonClick;

    // Builds the display under a screen canvas of the game's reference size.
    void Build(engine::GameObject& safeArea);
    // What the pause button's tap guard reads.
    void SetInput(const InputGameplayController* input) { _input = input; }
    void SetTutorial(const CalvixGameplayTutorialController* tutorial) { _tutorial = tutorial; }

    // The pause button takes taps, or not.
    void ShowGameplayUI();
    void HideGameplayUI();
    // Shows or hides the pause button.
    void SetPauseButtonStatus(bool status);
    void OnPauseButtonClicked();
    bool IsPauseButtonShown() const;
    bool IsPauseButtonInteractable() const;

    // The score bar: the best score shows only in standard games.
    void SetHighScoreStatus(bool status);
    void SetScore(int score, int highScore, bool withAnimation);
    int ShownScore() const { return _shownScore; }
    int ShownHighScore() const { return _shownHighScore; }

    // The dark overlay: fades to 0.75 over the configured time, on game time. A fade asked for while
    // one runs calls back when that one ends, so no caller waits for nothing.
    void StartShowDark(Action onComplete);
    void StopShowDark();
    void ResetDark();
    float DarkAlpha() const;
    float ShowDarkTweenDuration() const { return _showDarkTweenDuration; }

protected:
    void Awake() override;

private:
    void FinishShowDark();

    const InputGameplayController* _input = nullptr;
    const CalvixGameplayTutorialController* _tutorial = nullptr;
    engine::Label* _score = nullptr;
    engine::Label* _highScore = nullptr;
    engine::Label* _highScoreCaption = nullptr;
    engine::Button* _pause = nullptr;
    engine::Image* _dark = nullptr;
    engine::Tween _showDarkTween;
    std::vector<Action> _showDarkCallbacks;
    float _showDarkTweenDuration = DefaultShowDarkTweenDuration;
    int _shownScore = 0;
    int _shownHighScore = 0;
};

} // namespace Assets::VornGames::Game::Scripts
