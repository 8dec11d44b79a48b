#include "gameplay/GameplayHud.h"

#include <algorithm>
#include <string>

#include "board/CalvixGameplayTutorialController.h"
#include "board/InputGameplayController.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;

void GameplayHud::Awake() {
    // The fade-in time is a remote value in hundredths of a second; a negative one fades at once.
    if (::Assets::Scripts::ControllerManager* registry = ::Assets::Scripts::ControllerManager::Instance())
        if (const ::Assets::Scripts::ConfigController* config = registry->ConfigController.Get())
            if (config->HasIntConfig(ShowDarkDurationKey))
                _showDarkTweenDuration =
                    std::max(0.0f, static_cast<float>(config->GetIntConfig(ShowDarkDurationKey)) / 100.0f);
}

void GameplayHud::Build(engine::GameObject& safeArea) {
    engine::GameObject& root = Ui::Node(safeArea, "GameplayUI", Ui::Place::Fill());
    engine::GameObject& bar = Ui::Panel(root, Ui::Place::Top({1000, 200}, 150)).GetGameObject();
    Ui::Text(bar, Ui::Place::Center({300, 60}, {-280, 45}), "SCORE", Ui::TextStyle::Caption());
    _score = &Ui::Text(bar, Ui::Place::Center({360, 110}, {-280, -30}), "0", Ui::TextStyle::Title());
    _highScoreCaption =
        &Ui::Text(bar, Ui::Place::Center({300, 60}, {80, 45}), "BEST", Ui::TextStyle::Caption());
    _highScore = &Ui::Text(bar, Ui::Place::Center({360, 110}, {80, -30}), "0", Ui::TextStyle::Heading());
    _pause = &Ui::IconButton(bar, Ui::Place::Center({150, 150}, {390, 0}), engine::IconShape::Pause,
                             Ui::ButtonStyle::Secondary, [this] { OnPauseButtonClicked(); });
    _dark = &Ui::Overlay(root);
    _dark->SetColor(engine::Color{0, 0, 0, 0});
    _dark->GetGameObject().SetActive(false);
}

void GameplayHud::OnPauseButtonClicked() {
    if (_input == nullptr || !_input->IsInputDetectionActive())
        return;
    if (_tutorial != nullptr && (_tutorial->IsTutorialActive() || _tutorial->PowerUpTutorialIsRunning()))
        return;
    OnPauseButtonClick.Invoke();
}

void GameplayHud::ShowGameplayUI() {
    if (_pause != nullptr)
        _pause->SetInteractable(true);
}

void GameplayHud::HideGameplayUI() {
    if (_pause != nullptr)
        _pause->SetInteractable(false);
}

void GameplayHud::SetPauseButtonStatus(bool status) {
    if (_pause != nullptr)
        _pause->GetGameObject().SetActive(status);
}

bool GameplayHud::IsPauseButtonShown() const {
    return _pause != nullptr && _pause->GetGameObject().ActiveSelf();
}

bool GameplayHud::IsPauseButtonInteractable() const {
    return _pause != nullptr && _pause->IsInteractable();
}

void GameplayHud::SetHighScoreStatus(bool status) {
    if (_highScore != nullptr)
        _highScore->GetGameObject().SetActive(status);
    if (_highScoreCaption != nullptr)
        _highScoreCaption->GetGameObject().SetActive(status);
}

void GameplayHud::SetScore(int score, int highScore, bool) {
    _shownScore = score;
    _shownHighScore = highScore;
    if (_score != nullptr)
        _score->SetText(std::to_string(score));
    if (_highScore != nullptr)
        _highScore->SetText(std::to_string(highScore));
}

// ---- Dark overlay ----------------------------------------------------------------------------------

void GameplayHud::StartShowDark(Action onComplete) {
    _showDarkCallbacks.push_back(std::move(onComplete));
    if (_showDarkTween.IsAlive() || _dark == nullptr) {
        if (_dark == nullptr)
            FinishShowDark();
        return;
    }
    _dark->GetGameObject().SetActive(true);
    engine::Image* dark = _dark;
    _showDarkTween =
        GetRuntime()
            .Tweens()
            .To<float>([dark] { return dark->GetAlpha(); }, [dark](float alpha) { dark->SetAlpha(alpha); },
                       ShowDarkTweenAlpha, _showDarkTweenDuration)
            .SetEase(engine::Ease::InSine)
            .SetLink(LifeToken())
            .OnComplete([this] { FinishShowDark(); });
}

void GameplayHud::FinishShowDark() {
    std::vector<Action> callbacks = std::move(_showDarkCallbacks);
    _showDarkCallbacks.clear();
    for (Action& callback : callbacks)
        VornActionExtension::SafeInvoke(callback);
}

void GameplayHud::StopShowDark() {
    _showDarkTween.Kill();
    _showDarkCallbacks.clear();
}

void GameplayHud::ResetDark() {
    if (_dark == nullptr)
        return;
    _dark->SetColor(engine::Color{0, 0, 0, 0});
    _dark->GetGameObject().SetActive(false);
}

float GameplayHud::DarkAlpha() const {
    return _dark != nullptr && _dark->GetGameObject().ActiveSelf() ? _dark->GetAlpha() : 0.0f;
}

} // namespace Assets::VornGames::Game::Scripts
