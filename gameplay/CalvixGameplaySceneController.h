#pragma once

#include <memory>
#include <optional>

#include "board/CalvixGameplayBoard.h"
#include "board/CalvixGameplayTutorialController.h"
#include "board/CalvixPowerUpControllers.h"
#include "board/ICalvixBoardServices.h"
#include "engine/Event.h"
#include "engine/audio/AudioSource.h"
#include "framework/models/RewardModels.h"
#include "gameplay/BaseGameplaySceneController.h"
#include "gameplay/CalvixGameplayProgress.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class Preferences;
}

namespace Assets::VornGames::Game::Scripts {

class CalvixGameplayPopupController;
class CalvixGameplayMergeScoreBarUI;
class PowerUpInformationUI;
class CalvixBlackoutPowerUpController;
class CalvixSwapPowerUpFeedback;
class ReviveGameplayController;
class RateUsGameplayController;

// Timing constants of the game's flows.
struct CalvixGameplayConstants {
    static constexpr float TOKEN_FILL_SCORE_REWARD_PROGRESS_BAR_DELAY_TIME_SECONDS = 0.5f;
    static constexpr float TOKEN_FILL_STAGE_REWARD_PROGRESS_BAR_DELAY_TIME_SECONDS = 1.05f;
};

// The hub of the gameplay scene: builds the board for a new or a saved game, turns the board's events
// into score, saves and the end of the game, and answers what the board asks of the scene.
class CalvixGameplaySceneController : public BaseGameplaySceneController,
                                      public ICalvixLevelServices,
                                      public ICalvixBoardServices,
                                      public ICalvixPowerUpScene,
                                      public ICalvixTutorialServices {
public:
    using Action = std::function<void()>;
    // Points per merged block when the remote value is missing or not positive.
    static constexpr int DefaultScoreMultiplier = 3;
    // More points than this since the last save, and the next merge that ends saves the game.
    static constexpr int SaveProgressScoreStep = 100;
    static constexpr float ShowGameResultPageDelay = 0.25f;
    // A won daily game plays its bar's celebration for this long before it ends.
    static constexpr float DailyChallengeWinFinishDelay = 1.2f;
    static constexpr const char* LastSendMaxReachTierKey = "calvix_last_send_max_reach_tier";

    CalvixGameplaySceneController();
    ~CalvixGameplaySceneController() override;

    // The scene's board, built by the scene with this controller as its services, and the power-ups
    // that work on it (the touch input must be set first).
    // The tutorial shows its pictures through `tutorialPresenter` (none: it runs unseen).
    void SetBoard(CalvixGameplayBoard& board, ICalvixTutorialPresenter* tutorialPresenter = nullptr);
    const CalvixGameplayTutorialController* GetTutorial() const { return _tutorial.get(); }
    CalvixGameplayTutorialController* GetTutorial() { return _tutorial.get(); }
    CalvixGameplayBoard* GetBoard() const { return _board; }
    // The board's block popups open through it; without one they are skipped.
    void SetGameplayPopupController(CalvixGameplayPopupController* popups) { _gameplayPopups = popups; }
    void SetPowerUpInformation(PowerUpInformationUI* information) { _powerUpInformation = information; }
    // The sounds of merges, played one after the other and over again; none: merges are silent.
    void SetMergeBlockAudio(engine::AudioSource* source,
                            std::vector<std::shared_ptr<const engine::AudioClip>> clips) {
        _mergeBlockAudioSource = source;
        _mergeBlockAudioClips = std::move(clips);
    }
    // The merge sound that plays next.
    int GetCurrentMergeAudioClipPlayIndex() const { return _currentMergeAudioClipPlayIndex; }
    // The number a dragged chain would merge into, in the score's place.
    void SetMergeScoreBar(CalvixGameplayMergeScoreBarUI* mergeScoreBar) { _mergeScoreBar = mergeScoreBar; }
    // The dark screen while a power-up is armed; without it only the information panel shows.
    void SetBlackout(CalvixBlackoutPowerUpController* blackout) { _blackout = blackout; }
    // The swap's marker on its first pick and its sound; without it the picks show no marker.
    void SetSwapFeedback(CalvixSwapPowerUpFeedback* swapFeedback) { _swapFeedback = swapFeedback; }
    PowerUpSystemGameplayController* GetPowerUpSystem() const { return _powerUpSystem; }
    // The revive offer at game over; without one a finished game completes.
    void SetRevive(ReviveGameplayController* revive) { _revive = revive; }
    // Asks for a rating when one is due, a moment after a game starts (not in the tutorial).
    void SetRateUs(RateUsGameplayController* rateUs) { _rateUs = rateUs; }
    static constexpr float ShowRateUsDelay = 1.2f;

    // The saved game of the current mode, or none.
    std::optional<CalvixGameplayProgress> LoadGameplayProgress();
    void SaveGameplayProgress() override;
    void DeleteGameplayProgress() override;
    bool IsGameplayProgressExist() const;

    int GetBoardWidth() const { return _boardWidth; }
    int GetBoardHeight() const { return _boardHeight; }
    int GetScoreMultiplier() const;
    // "_calvix_system_config_ab": 1 when on, whatever non-zero value the configuration holds.
    int GetCalvixSystemABStatus() const override;

    // ICalvixLevelServices
    bool IsUserCheckpointABActive() const override;
    bool IsWeeklyChallengeOnline() const override;
    bool IsWeeklyChallengeCollectObjectiveAvailable() const override;
    bool IsWeeklyChallengeAfterUnlockLevel() const override;
    void SetIsWeeklyChallengeAfterUnlockLevel(bool value) override;
    int GetWeeklyChallengeType() const override;
    std::optional<engine::Sprite> GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite() const override;
    int GetUserMaxReachTier() const override;
    float AspectRatio() const override;
    bool IsTablet() const override;
    std::optional<ScreenBand> BoardBand() const override;
    void LogWarning(const std::string& message) override;

    // ICalvixBoardServices
    void LockInput() override { BaseGameplaySceneController::LockInput(); }
    void UnlockInput() override { BaseGameplaySceneController::UnlockInput(); }
    int GetLastSendMaxReachTier() const override;
    void SetLastSendMaxReachTier(int tier) override;
    void SendReachBlockNumberEvent(const std::string& eventName) override;
    void ShowBlockUnlockedPopup(const PopupList& list, Action onOk, Action onOpen, Action onClose) override;
    void ShowBlockRemovedPopup(const PopupList& list, Action onOk, Action onOpen, Action onClose) override;
    void ShowBlockAddedPopup(const PopupList& list, Action onOk, Action onOpen, Action onClose) override;
    void ShowRewardedTierUpSecondPopup(const PopupList& list, Action onContinue,
                                       Action onTierUpWithRewardedAd, Action onOpen, Action onClose) override;

    // ICalvixPowerUpScene
    int GetPowerUpAmount(PowerUpTypes type) const override;
    void UsePowerUp(PowerUpTypes type, bool fromTutorial) override;
    void ActivateInformation() override;
    void DeactivateInformation() override;
    void ShowBlackout(PowerUpTypes type, bool withBoardBlackout, bool isForTutorial,
                      bool showInformation) override;
    void HideBlackout(PowerUpTypes type) override;
    void ReleaseTutorialBlockItems() override;
    void PlayBlockSelectAudio() override;
    void StartDetectSequence(CalvixBlockHandle block) override;
    void ShowFirstSwapMarker(CalvixBlockHandle block) override;
    void HideSwapMarkers() override;
    void PlaySwapSound() override;

    // ICalvixTutorialServices
    int GetTutorialABStatus() const override;
    int GetPowerUpTutorialABStatus() const override;
    bool GetIsTutorialCompleted() const override;
    bool GetIsPowerUpTutorialCompleted(PowerUpTypes type) const override;
    void SetIsPowerUpTutorialCompleted(PowerUpTypes type, bool completed) override;
    void SendTutorialStepEvent(int step) override;
    std::optional<Vector3> GetPowerUpButtonWorldPosition(PowerUpTypes type) const override;

    // The one-time tutorial of a power-up the player has just unlocked. It waits while another tutorial
    // is on the board, and while its button cannot be pointed at (see CanPointAtPowerUpButton); once
    // started, its hand goes as soon as the button can no longer be pointed at, and comes back with it.
    void ShowPowerUpTutorial(PowerUpTypes type) override;
    // The game is in play, nothing is open over the board (a popup, a page, a warning, a board popup),
    // and the power-up's button is shown.
    bool CanPointAtPowerUpButton(PowerUpTypes type) const;

protected:
    void Start() override;
    void InitializeVariables() override;
    void PrepareGame() override;
    void StartGame() override;
    void FinishGame(bool isSuccess) override;
    bool ShouldShowRevive() const override;
    void ShowRevive(std::function<void(bool isReviveUsed, int reviveTier)> onClose) override;
    void OpenRevive(std::function<void(bool isReviveUsed, int reviveTier)> onClose);
    void ReviveGame() override;
    void CompleteGame(bool isSuccess, bool isReviveClosed) override;
    void RestartGame() override { FireRestartGame(); }
    void ReturnHome() override { FireReturnHome(); }
    void RegisterGameEvents() override;
    void UnregisterGameEvents() override;

private:
    engine::Routine ShowPowerUpTutorialAfterTheCurrentOne(PowerUpTypes type);
    engine::Routine WithdrawPowerUpHandOnceCovered(PowerUpTypes type);
    int GetInitialMaxReachTier();
    // The stage track's first run for a player who never passed a stage: where they stand on it.
    void UpdateStageRewardProgressForOldUsers();
    void ShowRateUs();
    // Starts the fill of the running track's passed target, if any; `onClaimComplete` runs once its
    // popup has been answered.
    bool StartRewardFillIfPassed(Action onClaimComplete);
    void PlayMergeBlockAudio();
    void OnMergeBlockItemsTierChanged(int tier);
    void HideMergeScore();
    void OnMergeBlockItemsStarted(int tier, const CalvixBlockList& blocks, bool fromMagnet);
    void OnMergeBlockItemsCompleted(bool unlockImmediately);
    void SendCheckpointEventIfNecessary();
    void OnMergeBlockItemsAnimationCompleted();
    void CollectObjectiveIfAny(CalvixBlockHandle block);
    // A daily game that reaches its day's target is won: the day is handed back and the game ends.
    void CheckDailyChallengeTarget();
    void OnGameOver();
    bool IsTutorialActive() const { return _tutorial != nullptr && _tutorial->IsTutorialActive(); }
    // The first-play tutorial is pending: its small board is up, and nothing is saved.
    bool IsBoardTutorialPending() const;
    void OnTutorialStateStarted(TutorialStates state);
    void OnTutorialCompleted();
    platform::Preferences* SecurePreferences() const;

    CalvixGameplayBoard* _board = nullptr;
    CalvixGameplayPopupController* _gameplayPopups = nullptr;
    PowerUpInformationUI* _powerUpInformation = nullptr;
    CalvixGameplayMergeScoreBarUI* _mergeScoreBar = nullptr;
    engine::AudioSource* _mergeBlockAudioSource = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> _mergeBlockAudioClips;
    int _currentMergeAudioClipPlayIndex = 0;
    CalvixBlackoutPowerUpController* _blackout = nullptr;
    CalvixSwapPowerUpFeedback* _swapFeedback = nullptr;
    // The three power-ups and their slots, made with the board.
    struct PowerUps;
    std::unique_ptr<PowerUps> _powerUps;
    std::unique_ptr<CalvixGameplayTutorialController> _tutorial;
    std::vector<engine::Subscription> _tutorialEvents;
    engine::Vector2 _lastFingerPixel{};
    ReviveGameplayController* _revive = nullptr;
    RateUsGameplayController* _rateUs = nullptr;
    int _checkpointEventSentTier = 0;  // the last checkpoint reported in this game
    bool _isRewardFillPending = false; // from a passed target until its reward is claimed
    Action _afterPendingRewardFill;
    bool _isBoardPrepared = false;
    bool _isDailyChallengeTargetReached = false;
    int _defaultBoardWidth = 5;
    int _defaultBoardHeight = 7;
    int _calvixABBoardHeight = 8;
    int _defaultTier = 6;
    int _tutorialBoardWidth = 4;
    int _tutorialBoardHeight = 5;
    int _boardWidth = 5;
    int _boardHeight = 7;
    int _mergeScoreMultiplier = DefaultScoreMultiplier;
    std::vector<engine::Subscription> _gameEvents;
    VornLog::VornLogController _log{VornLog::VornLogLevels::Log, "CalvixGameplaySceneController"};
};

} // namespace Assets::VornGames::Game::Scripts
