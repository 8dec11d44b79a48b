#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "framework/models/BaseGameplayProgress.h"
#include "framework/models/GameModes.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/models/RewardModels.h"
#include "gameplay/RewardProgressBars.h"

namespace Assets::Scripts {
class ConfigController;
class GameplayProgressController;
class PlayTimeController;
class SceneLoadingController;
class SessionDataController;
class TimeController;
class UserController;
class AudioController;
class PageController;
class PopupController;
class WarningController;
class PowerUpController;
class BaseGoldBarUI;
class AdvertisementController;
class AnalyticsController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

using ::Assets::VornGames::Common::Scripts::BaseGameplayProgress;

class GameplayHud;
class GameplayWeeklyChallengeObjectiveUI;
class SettingsGameplayController;
class GameResultGameplayController;
class InputGameplayController;
class GameplayPowerUpUI;
class GameplayPowerUpItemUI;
class PowerUpSystemGameplayController;

// One game of the gameplay scene, from its preparation to the result: scores and bests, revive state,
// play time, the input lock, pause, the level timer and what a finished game writes to the player
// record. It knows nothing of the board; the game's own controller implements the board steps and
// calls the Fire steps below at fixed points.
class BaseGameplaySceneController : public engine::Component {
public:
    using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;
    using Action = std::function<void()>;
    using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;

    // Seconds of total play before a player who never saw an interstitial may get one, and the spacing
    // between two gameplay interstitials of one kind.
    static constexpr float FirstInterstitialPlayTime = 600.0f;
    static constexpr float AdBreakSpacing = 240.0f;

    engine::Event<> OnPrepareGame;
    engine::Event<> OnStartGame;
    engine::Event<bool> OnFinishGame;
    engine::Event<> OnReviveGame;
    engine::Event<bool, int, int, int, int> OnCompleteGame;
    engine::Event<> OnCompleteTutorial;
    engine::Event<> OnStartNewGameplay;
    engine::Event<const BaseGameplayProgress&> OnStartPreviousGameplay;
    engine::Event<> OnRestartGame;
    engine::Event<> OnReturnHome;
    engine::Event<int, bool> OnIncreaseScore;

    // The scene's pieces, set when the scene is built.
    void SetHud(GameplayHud* hud) { _hud = hud; }
    void SetWeeklyChallengeObjectiveUI(GameplayWeeklyChallengeObjectiveUI* objectiveUI) {
        _objectiveUI = objectiveUI;
    }
    void SetInput(InputGameplayController* input) { _input = input; }
    void SetSettings(SettingsGameplayController* settings) { _settings = settings; }
    void SetGameResult(GameResultGameplayController* result) { _gameResult = result; }
    void SetPowerUpUI(GameplayPowerUpUI* powerUps) { _powerUpUI = powerUps; }
    void SetGoldBar(Assets::Scripts::BaseGoldBarUI* goldBar) { _goldBar = goldBar; }
    // How many of page, popup and warning are on screen (0 to 3); the view queues answer unless this
    // is given.
    void SetActiveViewCount(std::function<int()> count) { _activeViewCount = std::move(count); }
    // The game's name in the saved-game store.
    void SetSaveProgressName(std::string name) { _saveProgressName = std::move(name); }

    // Input: touches reach the board only while it is unlocked. A lock asked for while two or more
    // views are up is left to them; an unlock while any is up waits for the last to close.
    void LockInput();
    void UnlockInput();

    bool IsGamePaused() const { return _isGamePaused; }
    void SetIsGamePaused(bool paused);

    // The ad break between merges and the interstitial on the way back from the background.
    bool ShouldShowAdBreakInterstitial() const;
    bool ShouldShowReturnGameplayInterstitial() const;
    // Each interstitial step ends in onClosed, shown or not (both callbacks get false at once when none
    // may show).
    using AdCallback = std::function<void(bool)>;
    bool ShouldShowInterstitial(const std::string& location) const;
    void ShowInterstitial(const std::string& location, AdCallback onOpened, AdCallback onClosed);
    void ShowAdBreakInterstitial(AdCallback onOpened, AdCallback onClosed);
    void ShowReturnGameplayInterstitial(AdCallback onOpened, AdCallback onClosed);
    // Restarts the 240 s spacing of both gameplay interstitials: a game starts, is revived, its tutorial
    // ends, or any full-screen advertisement has closed.
    void ResetInterstitialReferenceTimes();
    // The advertisement service's save after an ad break.
    void SaveProgress() { SaveGameplayProgress(); }
    void ShowBanner();
    void HideBanner();

    void OnPauseButtonClick();

    // "stage_reward_progress_ab" is 1 or 2: the stage bar runs the game's rewards.
    bool IsStageRewardProgressABActive() const {
        return _stageRewardProgressABStatus == 1 || _stageRewardProgressABStatus == 2;
    }
    // The offer of three more of a power-up for gold: the game is saved and paused while it is open, and
    // `onClose` runs once it has closed (at once when it cannot open).
    void ShowEarnPowerUp(PowerUpTypes powerUpType, Action onEarnWithRewardedVideo, Action onEarnWithGold,
                         Action onOpen, Action onClose);

    // Read-only views of the game state.
    GameModes GetGameMode() const { return _gameMode; }
    bool IsGameFinished() const { return _isGameFinished; }
    bool IsProgressLevel() const { return _isProgressLevel; }
    int GetAllTimeScore() const { return _allTimeScore; }
    int GetAllTimeHighscore() const { return _allTimeHighscore; }
    int GetWeeklyScore() const { return _weeklyScore; }
    int GetWeeklyChallengeObjectiveCollectAmount() const { return _weeklyChallengeObjectiveCollectAmount; }
    int GetWeeklyHighscore() const { return _weeklyHighscore; }
    float GetLevelPlayTimeInSeconds() const { return _levelPlayTimeInSeconds; }

    // The interstitial gates ask these; until the advertisement service shows interstitials, nothing
    // is loaded and the gates stay closed.
    struct AdvertisementState {
        bool AdsRemoved = false;
        bool SdkReady = false;
        bool InterstitialLoaded = false;
        bool RewardedVideoShowing = false;
    };
    void SetAdvertisementState(std::function<AdvertisementState()> state) { _adState = std::move(state); }

    // ---- The reward track of the game: the checkpoint, stage or daily bar and its fills ------------
    void SetRewardProgressBars(const RewardProgressBars& bars) { _rewardBars = bars; }
    const RewardProgressBars& GetRewardProgressBars() const { return _rewardBars; }
    bool IsScoreRewardProgressTargetScorePassed() const;
    bool IsStageRewardProgressTargetScorePassed() const;
    bool IsDailyChallengeProgressTargetScorePassed() const;
    // Fills the checkpoint the score has reached: after `delay` seconds one tier up, its reward popup,
    // and the claim paid when the player answers. `onClaimComplete` runs once the popup has closed.
    void FireStartFillScoreRewardProgress(float delay, Action onMaxPassedScoreRewardProgressTierSet,
                                          Action onScoreRewardProgressClaimRewardComplete);
    void FireStartFillStageRewardProgress(float delay, Action onStageRewardProgressClaimRewardComplete);
    int GetScoreRewardPopupDelayABStatus() const;
    int GetPowerUpTutorialABStatus() const;
    int GetScoreRewardProgressTier() const { return _scoreRewardProgressTier; }
    int GetStageRewardProgressTier() const { return _stageRewardProgressTier; }
    int GetStageRewardProgressCollectedScore() const { return _stageRewardProgressCollectedScore; }
    engine::Event<> OnScoreRewardProgressClaimRewardComplete;
    engine::Event<> OnStageRewardProgressClaimRewardComplete;
    float _showScoreRewardPopupAfterConfettiDelay = 1.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    virtual void InitializeVariables();
    virtual void PrepareGame() = 0;
    virtual void StartGame() = 0;
    virtual void FinishGame(bool isSuccess) = 0;
    virtual void ReviveGame() = 0;
    virtual void CompleteGame(bool isSuccess, bool isReviveClosed) = 0;
    virtual void RestartGame() = 0;
    virtual void ReturnHome() = 0;
    virtual bool ShouldShowRevive() const;
    virtual void ShowRevive(std::function<void(bool isReviveUsed, int reviveTier)> onClose);
    virtual void ShowSettings(Action onHome, Action onReplay, Action onOpen, Action onClose);
    virtual void ShowGameResultPage(bool isGameSuccess, bool shouldShowDark);
    virtual void IncreaseScore(int increaseScore, bool withAnimation);
    virtual void SaveGameplayProgress() = 0;
    virtual void DeleteGameplayProgress() = 0;
    virtual void RegisterGameEvents();
    virtual void UnregisterGameEvents();
    // The one-time tutorial of a power-up that a reward has just unlocked.
    virtual void ShowPowerUpTutorial(PowerUpTypes) {}
    // A held power-up's button was tapped: the board arms it, or puts it away.
    virtual void OnPowerUpPrepared(PowerUpTypes powerUpType);
    // Light mode keeps the power-up bar hidden; otherwise it is arranged for the player and shown.
    void ShowPowerUpBarUnlessLightMode(bool prepare);
    // After a revive: the dark gone, the pause button, the power-up bar and the reward bar back.
    void ShowDisplayAfterRevive();
    // Puts the HUD's gold bar back as the game shows it, after a popup that borrowed it has hidden it.
    void RestoreHudGoldBar();
    // The objective counter at a game's start: `amount` collected, shown only when above 0.
    void ShowObjectiveCounter(int amount);

    void FirePrepareGame();
    void FireStartNewGameplay();
    void FireStartPreviousGameplay(const BaseGameplayProgress& progress);
    void FireStartGame();
    void FireFinishGame(bool isSuccess);
    void FireReviveGame();
    void FireCompleteGame(bool isSuccess, int allTimeScore, int allTimeHighScore, int weeklyScore,
                          int weeklyHighScore);
    void FireCompleteTutorial();
    void FireRestartGame();
    void FireReturnHome();
    void FireIncreaseScore(int increaseScore, bool withAnimation);
    // Mirrors the game's bests into the player record after every increase, and notes the game that
    // unlocked the weekly challenge.
    void FireSaveScoreDataToProgress();
    void SetScoreFromProgress(int allTimeScore, int weeklyScore);
    // The display's score and best at once (the all-time pair; the weekly pair is kept, not shown).
    void UpdateScoreBar();
    // A new game's start at a checkpoint.
    void SetScore(int allTimeScore, int weeklyScore) { SetScoreFromProgress(allTimeScore, weeklyScore); }

    // The game state as a saved record's base part.
    BaseGameplayProgress BuildBaseProgress() const;

    void StartLevelTimerCycle();
    void InvokeActionAfterGivenTime(float seconds, Action action);
    // Runs `action` after the next fixed step (game time).
    void InvokeActionAfterFixedUpdate(Action action);

    int ReadIntConfig(const char* key) const;
    bool IsLightModeActive() const;
    float UnscaledNow() const;

    Assets::Scripts::UserController* User() const;
    Assets::Scripts::AnalyticsController* Analytics() const;
    Assets::Scripts::GameplayProgressController* Progress() const;

    GameModes _gameMode = GameModes::Standard;
    bool _isProgressLevel = false;
    bool _isGamePaused = false;
    bool _isGameFinished = false;
    bool _isReviveUsed = false;
    bool _isReviveWithEndGameOfferUsed = false;
    bool _isAllTimeHighscorePassed = false;
    bool _isWeeklyHighscorePassed = false;
    int _reviveTier = 0;
    int _scoreRewardProgressTier = 1;
    int _stageRewardProgressTier = 1;
    int _weeklyChallengeObjectiveCollectAmount = 0;
    int _allTimeScore = 0;
    int _allTimeHighscore = 0;
    int _weeklyScore = 0;
    int _weeklyHighscore = 0;
    int _stageRewardProgressCollectedScore = 0;
    int _lastSaveProgressScore = 0;
    int _stageRewardProgressABStatus = 0;
    int64_t _levelStartTimestamp = 0;
    float _levelPlayTimeInSeconds = 0.0f;
    float _lastAdBreakInterstitialWatchTime = 0.0f;
    float _lastReturnGameplayInterstitialWatchTime = 0.0f;
    std::string _saveProgressName = "calvix";
    // The game's names in analytics: as the game is called, plain, and as part of an event name.
    std::string _analyticsName = "Calvix";
    std::string _analyticsNamePlain = "calvix";
    std::string _analyticsNameWithUnderline = "calvix";

    GameplayHud* _hud = nullptr;
    GameplayWeeklyChallengeObjectiveUI* _objectiveUI = nullptr;
    InputGameplayController* _input = nullptr;
    SettingsGameplayController* _settings = nullptr;
    GameResultGameplayController* _gameResult = nullptr;
    GameplayPowerUpUI* _powerUpUI = nullptr;
    PowerUpSystemGameplayController* _powerUpSystem = nullptr;
    Assets::Scripts::BaseGoldBarUI* _goldBar = nullptr;
    RewardProgressBars _rewardBars;

    // The reward track's steps at fixed points of a game.
    enum class RewardTrack { None, Score, Stage, Daily };
    RewardTrack ActiveRewardTrack() const;
    void PrepareRewardTrackForNewGame();
    void PrepareRewardTrackForResumedGame(int savedScoreRewardProgressTier);
    void ShowRewardTrackBar();
    void HideRewardTrackBars();
    void FeedRewardTrackBar();
    // What giving up the revive loses: the gold (and as many stars) of the checkpoint or stage under way.
    ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward LoseScoreRewardProgressReward() const;
    void FillRewardProgress(bool stageTrack, Action onMaxPassedTierSet, Action onClaimComplete);
    // How many of a page, a popup and a warning are open over the scene.
    int CountActiveViews() const;
    // The first-passed power-up counted up on its button, then its unlocked page and its tutorial.
    void ShowPowerUpUnlocked(int startPowerUpAmount, int powerUpAmount, GameplayPowerUpItemUI& button,
                             PowerUpTypes powerUpType);

private:
    engine::Routine LevelTimerCycle();
    engine::Routine InvokeAfter(float seconds, Action action);
    engine::Routine InvokeAfterFixedUpdate(Action action);
    bool ShouldShowGameplayInterstitial(const char* location, float lastWatchTime) const;
    void RegisterAdvertisementEvents();
    void UnregisterAdvertisementEvents();
    Assets::Scripts::AdvertisementController* Advertisement() const;

    engine::Handle<Assets::Scripts::UserController> _userController;
    engine::Handle<Assets::Scripts::TimeController> _timeController;
    engine::Handle<Assets::Scripts::PlayTimeController> _playTimeController;
    engine::Handle<Assets::Scripts::SessionDataController> _sessionDataController;
    engine::Handle<Assets::Scripts::SceneLoadingController> _sceneLoadingController;
    engine::Handle<Assets::Scripts::GameplayProgressController> _gameplayProgressController;
    engine::Handle<Assets::Scripts::ConfigController> _configController;
    engine::Handle<Assets::Scripts::AudioController> _audioController;
    std::function<int()> _activeViewCount;
    std::function<AdvertisementState()> _adState;
    engine::RoutineHandle _levelTimerCycleRoutine;
    engine::Handle<Assets::Scripts::PowerUpController> _powerUpController;
    engine::Handle<Assets::Scripts::PageController> _pageController;
    engine::Handle<Assets::Scripts::PopupController> _popupController;
    engine::Handle<Assets::Scripts::WarningController> _warningController;
    std::vector<engine::Subscription> _viewEvents;
    std::vector<engine::Subscription> _advertisementEvents;
    engine::Handle<Assets::Scripts::AdvertisementController> _advertisementController;
};

} // namespace Assets::VornGames::Game::Scripts
