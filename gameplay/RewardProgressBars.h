#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "gameplay/RewardProgressConfigs.h"

namespace Assets::VornGames::Game::Scripts {

// What the three reward bars share: their canvas, raised over the popups while a reward popup is open,
// the confetti of a reached target, and a fill image that shows a share of its width.
class BaseRewardProgressBarUI : public engine::Component {
public:
    // Sorting of the bar's canvas in play and while a reward popup shows (the popup layer is at 100).
    int _canvasWorldSpaceSortingOrder = 11;
    int _canvasPopupSortingOrder = 150;
    float _fillProgressBarTweenDuration = 0.5f;

    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::GameObject> _root;
    engine::Handle<engine::Image> _fillImage;
    engine::Handle<engine::GameObject> _confetti;

    void SetSortingLayerToPopup();
    void SetSortingLayerToWorldSpace();
    bool IsRaisedOverPopups() const;
    void PlayTargetReachedAnimations();
    void PlayConfettiParticle() { PlayTargetReachedAnimations(); }
    bool IsConfettiPlaying() const { return _confetti.Get() != nullptr && _confetti->ActiveSelf(); }
    void Show();
    void Hide();
    bool IsShown() const;
    float FillAmount() const { return _fillAmount; }

protected:
    void SetProgressFillAmount(float amount);
    // Tweens an integer from `from` to `to`, writing it through `set` at every step.
    engine::Tween IntegerTween(int from, int to, std::function<void(int)> set);
    // The fill of the checkpoint and daily bars: `shown` moves to `end`, at once when less than two
    // points away, and `filled` is raised at the end when the image reads full.
    void FillTowards(engine::Tween& tween, int& shown, int end, float fullFill, std::function<void()> refresh,
                     engine::Event<>& filled);

    float _fillAmount = 0.0f;
};

// The checkpoint bar: the game's score between the previous checkpoint and the one it fills towards.
class GameplayScoreRewardProgressBarUI : public BaseRewardProgressBarUI {
public:
    static constexpr float kFullFill = 0.967f;

    engine::Event<> OnProgressBarFilled;
    engine::Handle<engine::Label> _targetScoreText;
    engine::Handle<engine::Image> _flagImage;

    // The table the bar reads at every lookup; it must outlive the bar.
    void UseConfig(const ScoreRewardProgressConfig* config) { _scoreRewardProgressConfig = config; }
    void PrepareScoreRewardProgressBarUI(int scoreRewardProgressTier, int score);
    void UpdateProgressConfigVariables(int scoreRewardProgressTier);
    void UpdateProgressBar();
    void StartFillProgressBarTween(int score);
    void StopFillProgressBarTween();
    void SwitchToNextTargetScore(int scoreRewardProgressTier, int score);
    bool IsTargetScorePassed(int score) const { return score >= _currentTargetScore; }
    bool IsProgressBarFilled() const { return _progressScore >= _currentTargetScore; }
    int GetCurrentTargetScore() const { return _currentTargetScore; }
    int GetPreviousTargetScore() const { return _previousTargetScore; }
    int GetCurrentTargetScoreFromTier(int tier) const;
    int GetPreviousTargetScoreFromTier(int tier) const;
    int GetTierFromScore(int score) const;
    int ShownScore() const { return _progressScore; }
    engine::Color CurrentColor() const { return _currentScoreRewardProgressColor; }

private:
    void UpdateProgressFillAmount();
    static const ScoreRewardProgressConfig& Empty();
    const ScoreRewardProgressConfig& Config() const {
        return _scoreRewardProgressConfig != nullptr ? *_scoreRewardProgressConfig : Empty();
    }

    const ScoreRewardProgressConfig* _scoreRewardProgressConfig = nullptr;
    int _currentTargetScore = 0;
    int _previousTargetScore = 0;
    int _progressScore = 0;
    engine::Color _currentScoreRewardProgressColor = engine::Color::FromBytes(132, 89, 205, 0);
    engine::Tween _fillProgressBarTween;
    engine::Tween _updateProgressBarColorsSequence;
};

// The stage bar: the points collected in the current stage, and the stage, the next one and the next
// checkpoint stage (every fifth).
class GameplayStageRewardProgressBarUI : public BaseRewardProgressBarUI {
public:
    static constexpr float kEmptyFill = 0.084f;
    static constexpr float kFullFill = 0.915f;

    engine::Handle<engine::Label> _progressBarCurrentCollectedScoreText, _progressBarTargetCollectedScoreText;
    engine::Handle<engine::Label> _currentStageIndicatorStageIdText, _nextStageIndicatorStageIdText,
        _checkpointStageIndicatorStageIdText;
    engine::Handle<engine::GameObject> _currentStageIndicatorCheckpointFlag,
        _nextStageIndicatorCheckpointFlag, _checkpointStageIndicatorCheckpointFlag;

    void UseConfig(const StageRewardProgressConfig* config) { _stageRewardProgressConfig = config; }
    const StageRewardProgressConfig* GetConfig() const { return _stageRewardProgressConfig; }
    void PrepareStageRewardProgressBarUI(int stageRewardProgressTier, int score);
    void UpdateProgressConfigVariables(int stageRewardProgressTier);
    void UpdateProgressBar();
    void StartFillProgressBarSequence(int score);
    void StopFillProgressBarSequence();
    void SwitchToNextTargetScore(int stageRewardProgressTier, int score);
    bool IsTargetScorePassed(int score) const { return score >= _targetCollectScore; }
    int GetTargetCollectScore() const { return _targetCollectScore; }
    int ShownCollectScore() const { return _currentCollectScore; }

private:
    const StageRewardProgressConfig* _stageRewardProgressConfig = nullptr;
    int _currentStageRewardProgressTier = 1;
    int _currentCollectScore = 0;
    int _targetCollectScore = 0;
    engine::Tween _fillProgressBarSequence;
};

// The daily challenge's bar: the game's score against the day's target.
class GameplayDailyChallengeProgressBarUI : public BaseRewardProgressBarUI {
public:
    static constexpr float kFullFill = 0.967f;

    engine::Event<> OnProgressBarFilled;
    engine::Handle<engine::Label> _targetScoreText;

    // The bar at `progressScore` of the day's target (the daily challenge's own lookup of the day).
    void PrepareDailyChallengeProgressBarUI(int progressScore, int targetScore);
    void StartFillProgressBarTween(int score);
    bool IsTargetScorePassed(int score) const { return score >= _currentTargetScore; }
    int GetCurrentTargetScore() const { return _currentTargetScore; }

private:
    void UpdateProgressBar();

    int _progressScore = 0;
    int _currentTargetScore = 0;
    engine::Tween _fillProgressBarTween;
};

// The three bars under the top of the screen, each on a canvas of its own, all hidden.
struct RewardProgressBars {
    GameplayScoreRewardProgressBarUI* score = nullptr;
    GameplayStageRewardProgressBarUI* stage = nullptr;
    GameplayDailyChallengeProgressBarUI* daily = nullptr;
};
RewardProgressBars BuildRewardProgressBars();
// How far under the top of the safe area the bars reach, in canvas units: the board stands below them.
float RewardProgressBarsFootFromTop();

} // namespace Assets::VornGames::Game::Scripts
