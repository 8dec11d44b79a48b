/*
 * Declares the result page, the data of its two looks and timelines, and the template that builds
 * it. The template fills the public handles; ArrangePage then stores the private state from a
 * record and starts the sequence. Click handlers, ad results and delayed routines work on that
 * same state until the next scene opens. A look is plain data, so one method can apply either of
 * them. Timeline values are seconds, with positions counted from the start of the sequence.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleSystem.h"
#include "framework/ui/views/Popup.h"

namespace Assets::Scripts {

// The header only holds handles to these types, so their names are enough and their own headers
// stay in the source file.
class AdvertisementController;
class AnalyticsController;
class BaseGoldBarUI;
class SceneLoadingController;
class UserController;

// Where the page's parts stand and how they look in one of its two looks.
struct MinigameResultPageLook {
    std::string TitleString;
    engine::Color TitleGradientTop, TitleGradientBottom;
    engine::Color HighScoreColor;
    bool HighScoreGradient = false;
    // Used as the size of the best-score label itself, not as an upper limit for fitting the text.
    float HighScoreMaxFontSize = 0.0f;
    bool CrownShown = false;
    bool ScoreShown = true;
    bool ConfettiShown = false;
    // Anchored positions with y growing upwards: the score header at 368.6 stands above the score
    // at 219.3.
    engine::Vector2 CrownPosition, TitlePosition, ScoreHeaderPosition, ScorePosition, HighScoreHeaderPosition,
        HighScorePosition, ClaimX1ButtonPosition, ClaimX2ButtonPosition;
};

// The full-screen result of a minigame: "Game Over" counting the score up under the best score, or "Best
// Score!" crowning a new best; below, the game's gold taken once, or twice for a rewarded video. The gold
// flies into the gold bar, then the page moves on: to the menu after a new best score, else into a new
// game. The page only animates the amounts: its opener's callbacks credit them.
class MinigameResultPageAB : public Page {
public:
    engine::Handle<engine::Label> _titleText, _scoreHeaderText, _scoreText, _highScoreHeaderText,
        _highScoreText;
    engine::Handle<engine::RectTransform> _crownImage;
    engine::Handle<engine::Image> _backgroundImage;
    engine::Sprite _gameOverBackgroundSprite, _bestScoreBackgroundSprite;
    engine::Handle<engine::UiParticleSystem> _confettiParticleSystem;
    engine::Handle<engine::AudioSource> _confettiParticleAudioSource;
    engine::Handle<engine::Button> _claimX1Button, _claimX2Button;
    // The transforms of the two buttons above, kept separately so that ApplyLook can place them.
    engine::Handle<engine::RectTransform> _claimX1ButtonRectTransform, _claimX2ButtonRectTransform;
    engine::Handle<engine::Label> _claimX1GoldAmountText, _claimX2GoldAmountText;
    engine::Handle<engine::Image> _claimX2RewardedImage;
    engine::Handle<engine::RectTransform> _claimX2Preloader;

    // Filled by position, so the values must follow the field order of MinigameResultPageLook; two
    // swapped flags or positions would still compile. The doubled claim, 170 high at -422.8, ends
    // at -507.8, and the plain one, 140 high at -643.4, begins at -573.4, which leaves 65.6
    // between them.
    MinigameResultPageLook _gameOverUI{"Game Over",
                                       engine::Color::FromBytes(34, 207, 255),
                                       engine::Color::FromBytes(30, 170, 252),
                                       engine::Color::FromBytes(254, 183, 14), // over 248, 154, 48
                                       true,
                                       115.9f,
                                       false,
                                       true,
                                       false,
                                       {0, 673.7f},
                                       {0, 561},
                                       {0, 368.6f},
                                       {0, 219.3f},
                                       {0, 51},
                                       {0, -67.80005f},
                                       {0, -643.4f},
                                       {0, -422.8f}};
    // The title stands lower than in the other look to make room for the crown. The crown, 200
    // high at 673.7, reaches down to 573.7, and the title, 140 high at 487.2, reaches up to 557.2;
    // at 561 the two would overlap.
    MinigameResultPageLook _bestScoreUI{"Best Score!",
                                        engine::Color::FromBytes(255, 210, 4),
                                        engine::Color::FromBytes(248, 156, 5),
                                        engine::Color::FromBytes(255, 255, 255),
                                        false,
                                        200.9f,
                                        true,
                                        false,
                                        true,
                                        {0, 673.7f},
                                        {0, 487.2f},
                                        {0, 368.6f},
                                        {0, 219.3f},
                                        {0, 51},
                                        {0, 32},
                                        {0, -643.4f},
                                        {0, -422.8f}};

    // "Game Over" timeline.
    float _gameOverSequenceTextsFadeInDuration = 0.5f;
    float _gameOverSequenceScoreTextScaleUpPosition = 0.28f;
    float _gameOverSequenceScoreTextScaleUpDuration = 0.225f;
    // The score's pop ends at 0.28 + 0.225 = 0.505, so the count starts in its last moments.
    float _gameOverSequenceScoreCountPosition = 0.48f;
    // "Best Score!" timeline.
    float _bestScoreSequenceCrownScaleUpPosition = 0.35f;
    float _bestScoreSequenceCrownScaleUpDuration = 0.4f;
    float _bestScoreSequenceCrownScaleUpEaseOvershoot = 2.5f;
    // Falls while the crown is still growing, which lasts from 0.35 to 0.75.
    float _bestScoreSequenceConfettiPosition = 0.4f;
    float _bestScoreSequenceTitleFadeInPosition = 0.583f;
    float _bestScoreSequenceTitleFadeInDuration = 0.5f;
    float _bestScoreSequenceHighScoreTextScaleUpPosition = 0.813f;
    float _bestScoreSequenceHighScoreTextScaleUpDuration = 0.2f;
    // Equals the start of the pop plus its duration, 0.813 + 0.2. If either of those changes, this
    // has to change too for the count to start right as the pop ends.
    float _bestScoreSequenceBestScoreCountPosition = 1.013f;
    // Both timelines: the count and the buttons popping in.
    float _countDurationMultiplier = 0.00554f;
    // Goes with the multiplier and the target number into GameResultCountUpDuration, which gives
    // the length of the count.
    int _countInterval = 400;
    // Applied before each of the two buttons, so it also separates the last text from the first
    // button.
    float _claimButtonIntervalBefore = 0.2f;
    float _claimButtonScaleUpDuration = 0.2f;

    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    void OnClaimX1ButtonClicked();
    void OnClaimX2ButtonClicked();
    // Also called directly when there is no extra gold, so success does not always mean that a
    // video was shown.
    void OnRewardedClosed(bool isSuccessful);
    void StartMinigameResultSequence();
    void StopMinigameResultSequence();
    void SetAdButtonInteractableStatus(bool status);
    void SetClaimX1ButtonInteractableStatus(bool status);
    void SetClaimX2ButtonInteractableStatus(bool status);
    void ShowClaimX2Preloader();
    void HideClaimX2Preloader();
    void SetGoldBarUIStatus(bool status);
    void SetGoldBarFreezeStatus(bool status);
    void CollectGoldToGoldBar(int amount, bool showAmountText, engine::Vector2 start, Action onComplete);
    void StartAdCheckCoroutine(Action onLoaded);
    void StopAdCheckCoroutine();
    void RestartGame();

    int EarnedGoldAmountX2() const { return _earnedGoldAmountX2; }
    int EarnedGoldAmountDiff() const { return _earnedGoldAmountDiff; }
    bool IsSequenceRunning() const { return _minigameResultSequence.IsAlive(); }
    // True while the doubled claim is waiting for a rewarded video to load.
    bool IsAdCheckRunning() const { return _adCheckCoroutine.IsRunning(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyLook(const MinigameResultPageLook& look);
    void MoveOn();
    void AfterGoldArrived(bool withInterstitial);
    engine::Routine AdCheck(Action onLoaded);
    engine::Routine WaitThen(double seconds, Action then);

    engine::Handle<UserController> _userController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<SceneLoadingController> _sceneLoadingController;
    engine::Handle<AdvertisementController> _advertisementController;
    int _currentScore = 0;
    int _earnedGoldAmount = 0;
    bool _isAllTimeHighscorePassed = false;
    // Not part of the page's own object tree: it comes with the record and may be empty, in which
    // case the gold flight is skipped.
    engine::Handle<BaseGoldBarUI> _goldBarUI;
    // Copies of the record's callbacks. Either may be empty; the claim then animates the gold and
    // moves on without telling anyone.
    ClaimPlain _onClaimX1;
    ClaimWithMultiplier _onClaimX2;
    Action _onClose;
    int _allTimeHighscore = 0;
    // This and the next value are worked out from _earnedGoldAmount in ArrangePage, so they mean
    // nothing before it has run.
    int _earnedGoldAmountX2 = 0;
    int _earnedGoldAmountDiff = 0;
    // Kept so that a running sequence can be completed before a new one starts, or killed with the
    // page.
    engine::Sequence _minigameResultSequence;
    engine::RoutineHandle _adCheckCoroutine;
    // The short wait between the gold's arrival and the next step, an interstitial or the next
    // scene.
    engine::RoutineHandle _moveOn;
};

engine::Template MinigameResultPageABTemplate();

} // namespace Assets::Scripts
