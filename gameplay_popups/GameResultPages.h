#pragma once

#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameplay_popups/GameplayViews.h"

namespace Assets::VornGames::Game::Scripts {

// What opens the standard result page.
class GameResultPageArgs : public GameplayPageArgs {
public:
    GameResultPageArgs(int allTimeScore = 0, int allTimeHighScore = 0, bool isAllTimeHighscorePassed = false,
                       bool isSuccess = false, bool forceRestartGame = false, Action onPageOpen = {},
                       Action onPageClose = {})
        : GameplayPageArgs(std::move(onPageOpen), std::move(onPageClose)), AllTimeScore(allTimeScore),
          AllTimeHighScore(allTimeHighScore), IsAllTimeHighscorePassed(isAllTimeHighscorePassed),
          IsSuccess(isSuccess), ForceRestartGame(forceRestartGame) {}

    int AllTimeScore;
    int AllTimeHighScore;
    bool IsAllTimeHighscorePassed;
    bool IsSuccess;
    bool ForceRestartGame; // light mode: Next starts a new game instead of going to the menu
};

// What opens the daily challenge's result page.
class DailyChallengeGameResultPageArgs : public GameplayPageArgs {
public:
    DailyChallengeGameResultPageArgs(int allTimeScore = 0, int targetScore = 0, bool isSuccess = false,
                                     Action onPageOpen = {}, Action onPageClose = {})
        : GameplayPageArgs(std::move(onPageOpen), std::move(onPageClose)), AllTimeScore(allTimeScore),
          TargetScore(targetScore), IsSuccess(isSuccess) {}

    int AllTimeScore;
    int TargetScore;
    bool IsSuccess;
};

// How long the result page counts a number up from 0: 0.00554 s a point up to 400 points, and no more
// than 2.216 s for any number (the points are spread over ceil(value / 400) steps).
float GameResultCountUpDuration(int value, float durationMultiplier = 0.00554f, int durationInterval = 400);

// The parts and the timeline both result pages share.
class BaseGameResultPage : public GameplayPage {
public:
    engine::Handle<engine::Label> _titleText, _scoreHeaderText, _scoreText, _numberHeaderText, _numberText;
    engine::Handle<engine::Graphic> _backgroundImage;
    engine::Handle<engine::GameObject> _trophyImage, _confetti;
    engine::Handle<engine::Button> _nextButton;
    // The tick under a counting number, the sound of the buttons coming in and the confetti's burst.
    engine::Handle<engine::AudioSource> _increaseScoreAudioSource, _showButtonAudioSource,
        _confettiParticleAudioSource;

    float _gameOverSequenceFadeInTextsDuration = 0.5f;
    float _gameOverSequenceScoreTextScaleUpPosition = 0.28f;
    float _gameOverSequenceScoreTextScaleUpDuration = 0.225f;
    float _gameOverSequenceScoreIncreaseAnimationPosition = 0.48f;
    float _bestSequenceTrophyScaleUpPosition = 0.35f;
    float _bestSequenceTrophyScaleUpDuration = 0.4f;
    float _bestSequenceConfettiParticlePlayPosition = 0.4f;
    float _bestSequenceTitleTextFadeInPosition = 0.583f;
    float _bestSequenceTitleTextFadeInDuration = 0.5f;
    float _bestSequenceNumberTextScaleUpPosition = 0.813f;
    float _bestSequenceNumberTextScaleUpDuration = 0.2f;
    float _bestSequenceScoreIncreaseAnimationPosition = 1.013f;
    float _nextButtonScaleUpInterval = 0.2f;
    float _nextButtonScaleUpDuration = 0.2f;
    std::string _gameOverUITitleString = "Game Over";
    std::string _bestScoreUITitleString = "Best Score!";
    std::string _successUITitleString = "Success";

    void StartGameResultSequence();
    void StopMinigameResultSequence();
    virtual void SetInteractableStatus(bool status);
    void SetNextButtonInteractableStatus(bool status);
    bool IsSequenceRunning() const { return _gameResultSequence.IsAlive(); }
    int ShownNumber() const;
    bool IsCountUpTickRunning() const { return _increaseScoreTickSequence.IsAlive(); }
    // The confetti pieces still flying (they fade out as they fall).
    bool IsConfettiFlying() const { return _confettiSequence.IsAlive(); }
    void PlayConfettiParticle();

protected:
    virtual engine::Sequence StartLayoutSequence() = 0;
    // The game-over timeline: texts fade in, the score pops up and counts to `score`, then the buttons.
    engine::Sequence StartGameOverSequence(int score);
    // The best-score timeline (the daily page's success timeline too): trophy and confetti, the title,
    // the big number counting to `countTo` over the time of `guard`.
    engine::Sequence StartBestScoreSequence(int guard, int countTo);
    void ArrangeLayout(bool best, const std::string& bestTitle, const char* numberHeader);
    void ShowButtons(engine::Sequence& sequence);
    virtual std::vector<engine::Button*> Buttons() const;
    void OpenScene(const char* sceneName);
    // A number counting from 0 to `countTo` over the time of `guard`, with its tick.
    engine::Tween CountUp(engine::Label& label, int countTo, int guard);
    void StartIncreaseScoreTick();
    void StopIncreaseScoreTick();
    void OnDisable() override;

    engine::Sequence _gameResultSequence;
    engine::Sequence _increaseScoreTickSequence;
    engine::Sequence _confettiSequence;
    std::vector<engine::Vector2> _confettiRestPositions;
};

// The result page of a standard game: the best-score layout when the game passed the best, else the
// game-over layout. Next goes to the menu, or in light mode straight into a new game.
class GameResultPage : public BaseGameResultPage {
public:
    void ArrangePage(const std::shared_ptr<GameplayPageArgs>& args) override;
    void OnNextButtonClicked();
    void RestartGame();

    bool IsBestScoreLayout() const { return _isAllTimeHighscorePassed; }

protected:
    engine::Sequence StartLayoutSequence() override;

private:
    int _allTimeScore = 0;
    int _allTimeHighscore = 0;
    bool _isAllTimeHighscorePassed = false;
    bool _isSuccess = false;
    bool _forceRestartGame = false;
};

// The daily challenge's result page: success with the tick and only Next (to the menu), or game over
// with Next (play the day again) and Home.
class DailyChallengeGameResultPage : public BaseGameResultPage {
public:
    engine::Handle<engine::Button> _homeButton;

    void ArrangePage(const std::shared_ptr<GameplayPageArgs>& args) override;
    void OnNextButtonClicked();
    void OnHomeButtonClicked();
    void RestartGame();
    void SetInteractableStatus(bool status) override;
    void SetHomeButtonInteractableStatus(bool status);

protected:
    engine::Sequence StartLayoutSequence() override;
    // The best-score timeline with the tick for the trophy, counting to the score over the target's time.
    engine::Sequence StartSuccessSequence();
    std::vector<engine::Button*> Buttons() const override;

private:
    int _allTimeScore = 0;
    int _targetScore = 0;
    bool _isSuccess = false;
};

engine::Template GameResultPageTemplate();
engine::Template DailyChallengeGameResultPageTemplate();

} // namespace Assets::VornGames::Game::Scripts
