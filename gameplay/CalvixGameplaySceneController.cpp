/*
 * Runs one game of the block board inside the gameplay scene: it resumes a saved board or lays out
 * a new one, turns board events into score, saves, rewards and ad breaks, and carries the end
 * through revive or result. SetBoard has to come before RegisterGameEvents and PrepareGame, which
 * skip the board when it is unset. A merge's start locks input and scores, its completion unlocks
 * and saves, and the end of its animation pays rewards or opens an ad. The pending-fill and
 * finished flags keep these paths from paying or ending twice.
 */
#include "gameplay/CalvixGameplaySceneController.h"

#include <fmt/format.h>

#include <utility>

#include "board/CalvixBlackoutPowerUpController.h"
#include "board/CalvixGameplayBlockController.h"
#include "board/CalvixPowerUpAnimations.h"
#include "board/NumberUtils.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "framework/utils/CommonUtil.h"
#include "gameplay/CalvixGameplayMergeScoreBarUI.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/GameplayPowerUpUI.h"
#include "gameplay/GameplayPresenters.h"
#include "gameplay/GameplayWeeklyChallengeObjectiveUI.h"
#include "gameplay/PowerUpInformationUI.h"
#include "gameplay_popups/CalvixGameplayPopupController.h"
#include "gameplay_popups/RateUs.h"
#include "gameplay_popups/RevivePopup.h"
#include "live/ChallengeGameplay.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/GameplayProgressController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "services/AnalyticsController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;

// Holds the three power-up controllers and the system built from them. Members are built in
// declaration order and destroyed in reverse, so the system has to stay last: it then starts with
// three finished controllers and goes before they do.
struct CalvixGameplaySceneController::PowerUps {
    explicit PowerUps(CalvixPowerUpContext context)
        : hammer(context), swap(context), magnet(context), system(hammer, swap, magnet) {}
    CalvixHammerPowerUpController hammer;
    CalvixSwapPowerUpController swap;
    CalvixMagnetPowerUpController magnet;
    PowerUpSystemGameplayController system;
};

// Constructor and destructor are defined here, where PowerUps is a complete type; the unique_ptr
// that owns it cannot destroy it otherwise.
CalvixGameplaySceneController::CalvixGameplaySceneController() = default;
CalvixGameplaySceneController::~CalvixGameplaySceneController() = default;

// Wires the board to the power-ups and the tutorial. The input has to be set first: without it the
// method stops after keeping the board pointer, and the power-ups, their system and the tutorial
// are not built. That is why PrepareGame, RegisterGameEvents and ShowPowerUpTutorial test the
// tutorial for null.
void CalvixGameplaySceneController::SetBoard(CalvixGameplayBoard& board,
                                             ICalvixTutorialPresenter* tutorialPresenter) {
    _board = &board;
    if (_input == nullptr)
        return;
    // The last callback finds the block under the finger. When no touch is down it uses the last
    // pixel seen, so a question asked after the finger has lifted still gets the block it was on.
    CalvixPowerUpContext context{board.Board(), board.Generator(), *_input, board.Tweens(), *this, [this] {
                                     engine::Stage* stage = engine::Stage::Of(GetRuntime());
                                     if (stage != nullptr && stage->GetInput().TouchCount() > 0)
                                         _lastFingerPixel = stage->GetInput().GetTouch(0).position;
                                     return _board->DetectBlockItem(_lastFingerPixel);
                                 }};
    board.Board().SetWeeklyObjectiveSpawnAvailable(&S::ChallengeGameplay::IsWeeklyObjectiveSpawnAvailable);
    _powerUps = std::make_unique<PowerUps>(std::move(context));
    _powerUpSystem = &_powerUps->system;

    // Static so that the default presenter does not die with this call, should the tutorial keep a
    // reference to it.
    static ICalvixTutorialPresenter unseen;
    _tutorial = std::make_unique<CalvixGameplayTutorialController>(
        board.Board(), board.Generator(), board.Tweens(), *this,
        tutorialPresenter != nullptr ? *tutorialPresenter : unseen);
    _tutorial->tutorialStepScriptableObjects = DefaultTutorialSteps();
    // Plain pointers into _powerUps: whoever replaces that object has to give the tutorial the new
    // addresses.
    _tutorial->SetPowerUps(&_powerUps->hammer, &_powerUps->swap, &_powerUps->magnet);
    // The power-up tutorial hears a tapped power-up before the scene arms it.
    if (S::ControllerManager* registry = S::ControllerManager::Instance())
        if (S::PowerUpController* ledger = registry->PowerUpController.Get()) {
            // These two subscriptions are kept apart from _gameEvents, so UnregisterGameEvents
            // does not end them.
            _tutorialEvents.emplace_back(ledger->OnPowerUpPrepare.Subscribe(
                [this](PowerUpTypes type) { _tutorial->CheckPowerUpTutorial(type); }));
            // Using the power-up completes its tutorial; the tap that prepares it only moves the
            // tutorial on through the handler above.
            _tutorialEvents.emplace_back(ledger->OnPowerUpUse.Subscribe(
                [this](PowerUpTypes type) { _tutorial->CompleteTutorial(type); }));
        }
}

// The order matters: PrepareGame falls back on the board size that InitializeVariables sets when a
// saved record has none.
void CalvixGameplaySceneController::Start() {
    InitializeVariables();
    PrepareGame();
}

// Folds the config value to 0 or 1. Any value other than 0, such as 2 or -1, counts as 1 and
// selects _calvixABBoardHeight.
int CalvixGameplaySceneController::GetCalvixSystemABStatus() const {
    return ReadIntConfig(CalvixSystemConfigKey) != 0 ? 1 : 0;
}

// A configured 0 or negative number gives DefaultScoreMultiplier instead, so config can neither
// switch scoring off nor make a merge take points away.
int CalvixGameplaySceneController::GetScoreMultiplier() const {
    const int multiplier = ReadIntConfig("score_multiplier");
    return multiplier > 0 ? multiplier : DefaultScoreMultiplier;
}

void CalvixGameplaySceneController::InitializeVariables() {
    BaseGameplaySceneController::InitializeVariables();
    // These sizes are only a starting point; PrepareGame replaces both with what the generator has
    // really laid out.
    _boardHeight = GetCalvixSystemABStatus() != 0 ? _calvixABBoardHeight : _defaultBoardHeight;
    _boardWidth = _defaultBoardWidth;
    _mergeScoreMultiplier = GetScoreMultiplier();
}

// Gives the tier a new board starts from: the player's recorded highest tier when the checkpoint
// status is exactly 1, otherwise the default. It also writes: a recorded tier of 0 or below is
// replaced by the default in the player record before it is returned.
int CalvixGameplaySceneController::GetInitialMaxReachTier() {
    S::UserController* user = User();
    if (user == nullptr || user->GetCheckpointABStatus() != 1)
        return _defaultTier;
    if (user->GetMaxReachTier() <= 0)
        user->SetMaxReachTier(_defaultTier);
    return user->GetMaxReachTier();
}

// Lays out the board for the first or a later game and goes straight on to StartGame. An earlier
// board is cleared, the saved game is tried, and a tutorial or new board follows if nothing was
// resumed. With no board set it ends after resetting the display, and no game starts.
void CalvixGameplaySceneController::PrepareGame() {
    S::ChallengeGameplay::CheckWeek();
    _isDailyChallengeTargetReached = false;
    FirePrepareGame();
    if (_mergeScoreBar != nullptr)
        _mergeScoreBar->PrepareMergeScoreBarUI();
    if (_board == nullptr)
        return;
    if (_isBoardPrepared) {
        // A board prepared before goes whole before the next one is laid out.
        _board->Board().DestroyQuintara();
        _board->Generator().DespawnBlocks();
    }
    std::optional<CalvixGameplayProgress> saved = LoadGameplayProgress();
    bool resumed = false;
    if (saved) {
        // Each value is mended on its own. A record with height 0 and width 5 is tried as
        // _boardHeight rows by 5 columns, a tier of 0 becomes the default tier and a count of -1
        // becomes 0.
        const int rows = saved->BoardHeight > 0 ? saved->BoardHeight : _boardHeight;
        const int columns = saved->BoardWidth > 0 ? saved->BoardWidth : _boardWidth;
        const int tier = saved->MaxReachTier > 0 ? saved->MaxReachTier : _defaultTier;
        const int count = saved->MaxReachTierSpawnCount >= 0 ? saved->MaxReachTierSpawnCount : 0;
        resumed = _board->PrepareSavedGame(tier, count, rows, columns, saved->BlockItemList);
        if (resumed) {
            // Fired only after the board has accepted the record, so the saved game's values are
            // not announced for a board that was refused.
            FireStartPreviousGameplay(*saved);
        } else if (S::GameplayProgressController* progress = Progress()) {
            progress->SetAsideGameplayProgress(_saveProgressName, _gameMode, "not a whole board");
        }
    }
    // Reached both with no saved game and with a refused one; the player gets a playable board
    // either way.
    if (!resumed) {
        FireStartNewGameplay();
        const int tier = GetInitialMaxReachTier();
        // The tutorial board needs the config value, a player who has not finished the tutorial,
        // and the tutorial's own consent. A resumed game does not come here, so a saved board wins
        // over the tutorial.
        if (IsBoardTutorialPending() && _tutorial != nullptr && _tutorial->ShouldShowTutorial()) {
            if (_hud != nullptr)
                _hud->SetPauseButtonStatus(false);
            _board->PrepareTutorialGame(tier);
            _tutorial->PrepareTutorial();
        } else {
            _board->PrepareNewGame(tier);
        }
    }
    // Read back because a saved or tutorial board may differ from the defaults.
    // SaveGameplayProgress multiplies these two and compares the product with the block count, so
    // with stale sizes it would refuse to save.
    _boardHeight = _board->Generator().GetRowCount();
    _boardWidth = _board->Generator().GetColumnCount();
    // Has to be set before the stage placement below, whose save does nothing while this flag is
    // false.
    _isBoardPrepared = true;
    if (IsStageRewardProgressABActive())
        UpdateStageRewardProgressForOldUsers();
    StartGame();
}

// Gives a player without a passed stage a place on the stage track. PlaceOnStageTrack works it out
// from the current score and a best score, and the result goes to this game, the player record and
// the bar. While the placement leaves the passed tier at 0, the next PrepareGame places the player
// again.
void CalvixGameplaySceneController::UpdateStageRewardProgressForOldUsers() {
    S::UserController* user = User();
    if (user == nullptr)
        return;
    // Only a player who never passed a stage is placed on the track.
    if (user->GetMaxPassedStageRewardProgressTier() > 0)
        return;
    // Passed tiers are kept at 0 or above, with 0 for no stage passed yet, and checkpoint tiers at
    // 1 or above. A record with -1 and 0 becomes 0 and 1.
    if (user->GetMaxPassedStageRewardProgressTier() < 0)
        user->SetMaxPassedStageRewardProgressTier(0);
    if (user->GetHighestStageRewardProgressCheckpointTier() <= 0)
        user->SetHighestStageRewardProgressCheckpointTier(1);
    GameplayStageRewardProgressBarUI* bar = GetRewardProgressBars().stage;
    // The best score depends on the mode: a progress level compares with the leaderboard best in
    // the player record, any other game with its own all-time best. Without a stage bar the config
    // is passed as null.
    const StageTrackPlacement placement = PlaceOnStageTrack(
        bar != nullptr ? bar->GetConfig() : nullptr, _isProgressLevel, _allTimeScore,
        _isProgressLevel ? user->GetAllTimeMinigameLeaderboardHighScore() : _allTimeHighscore);
    _stageRewardProgressTier = placement.stageRewardProgressTier;
    if (_isProgressLevel)
        _stageRewardProgressCollectedScore = placement.stageRewardProgressCollectedScore;
    user->SetMaxPassedStageRewardProgressTier(placement.maxPassedStageRewardProgressTier);
    user->SetHighestStageRewardProgressCheckpointTier(placement.highestStageRewardProgressCheckpointTier);
    // The player record has just changed, so a progress level is saved along with it.
    // SaveGameplayProgress still skips a game that has no points.
    if (_isProgressLevel)
        SaveGameplayProgress();
    if (bar != nullptr)
        bar->PrepareStageRewardProgressBarUI(_stageRewardProgressTier, _stageRewardProgressCollectedScore);
}

void CalvixGameplaySceneController::StartGame() {
    // Clears what an earlier game left behind. With tier 3 still noted as sent, the new game's
    // tiers 1 to 3 would go unreported, and a pending flag left on would make
    // StartRewardFillIfPassed hold back its rewards.
    _checkpointEventSentTier = 0;
    _isRewardFillPending = false;
    _afterPendingRewardFill = nullptr;
    FireStartGame();
    if (_board != nullptr)
        _board->StartGame();
    // Only a game without a tutorial schedules the rating prompt, so the prompt cannot cover the
    // tutorial's steps.
    if (IsTutorialActive())
        _tutorial->ProcessToNextTutorialState();
    else
        InvokeActionAfterGivenTime(ShowRateUsDelay, [this] { ShowRateUs(); });
}

// Runs ShowRateUsDelay seconds after the start, when the game may already be over; the prompt is
// then dropped and not tried again for this game.
void CalvixGameplaySceneController::ShowRateUs() {
    if (_rateUs == nullptr || _isGameFinished)
        return;
    // The game waits while the player answers.
    _rateUs->ShowRateUs(
        nullptr, nullptr,
        [this] {
            SetIsGamePaused(true);
            HideBanner();
            LockInput();
        },
        [this](bool, float) {
            SetIsGamePaused(false);
            ShowBanner();
            UnlockInput();
        });
}

// The config value has to be exactly 1, and having no player record counts as a finished tutorial.
// SaveGameplayProgress asks this as well, so the tutorial's board is not written as a saved game.
bool CalvixGameplaySceneController::IsBoardTutorialPending() const {
    return GetTutorialABStatus() == 1 && !GetIsTutorialCompleted();
}

// Sets the shortest chain the board accepts in each of the first three states: 2 blocks, then 6,
// then 5. Other states keep the limit already set, and OnTutorialCompleted resets it so that the
// real game does not inherit it.
void CalvixGameplaySceneController::OnTutorialStateStarted(TutorialStates state) {
    if (_board == nullptr)
        return;
    switch (state) {
    case TutorialStates::First:
        _board->Board().SetCurrentMinDetectBlockCount(2);
        break;
    case TutorialStates::Second:
        _board->Board().SetCurrentMinDetectBlockCount(6);
        break;
    case TutorialStates::Third:
        _board->Board().SetCurrentMinDetectBlockCount(5);
        break;
    default:
        break;
    }
}

// Turns the tutorial into a normal game without leaving the scene. It starts the board directly
// and not through this class's StartGame, so FireStartGame does not run a second time and no
// rating prompt is scheduled.
void CalvixGameplaySceneController::OnTutorialCompleted() {
    FireCompleteTutorial();
    if (_board == nullptr)
        return;
    // The tutorial's small board gives way to a game's board, in place.
    _board->DestroyLevel();
    _board->Board().ResetCurrentMinDetectBlockCount();
    _board->Board().DestroyQuintara();
    _board->Generator().DespawnBlocks();
    // Since PrepareGame these two fields have held the tutorial board's size, so the defaults are
    // put back before the new board is laid out.
    _boardWidth = _defaultBoardWidth;
    _boardHeight = GetCalvixSystemABStatus() != 0 ? _calvixABBoardHeight : _defaultBoardHeight;
    _board->PrepareNewGame(GetInitialMaxReachTier());
    // Read back from the generator for the same reason as in PrepareGame: the save check counts
    // blocks against these sizes.
    _boardHeight = _board->Generator().GetRowCount();
    _boardWidth = _board->Generator().GetColumnCount();
    _board->StartGame();
}

// Dims the screen, marks the power-up as being taught and puts the hand on its button. When that
// is not possible yet, a routine waits and calls this method again, so a postponed tutorial passes
// the same checks as a new one.
void CalvixGameplaySceneController::ShowPowerUpTutorial(PowerUpTypes type) {
    if (_tutorial == nullptr || _powerUpSystem == nullptr)
        return;
    if (type != PowerUpTypes::Type1 && type != PowerUpTypes::Type2 && type != PowerUpTypes::Type3)
        return;
    // Two power-ups unlocked close together: started at once, the second one's blackout would cover the
    // block the first one asks for, and neither could be finished; its button takes no tap either while
    // the first power-up is still at work. A reward paid at game over closes its unlocked page while the
    // revive offer comes up and the power-up bar goes: the hand would point at a hidden button under the
    // offer, so it waits until the game goes on (after a revive) with the bar back.
    if (_tutorial->IsTutorialActive() || _powerUpSystem->IsAnyPowerUpActive() ||
        !CanPointAtPowerUpButton(type)) {
        StartRoutine(ShowPowerUpTutorialAfterTheCurrentOne(type));
        return;
    }
    ShowBlackout(type, false, true, true);
    _powerUpSystem->MakeTutorialActive(type);
    _tutorial->PutHandOnPowerUp(type);
    // The hand may not have been placed; the routine that watches it has work only while it is
    // there.
    if (_tutorial->IsHandOnPowerUp())
        StartRoutine(WithdrawPowerUpHandOnceCovered(type));
}

// True only while the player can really see and tap the button: the game is running, no page,
// popup or warning is open, the bar is shown, and the button and its parents are active. Popups of
// the board itself are asked separately because CountActiveViews does not include them.
bool CalvixGameplaySceneController::CanPointAtPowerUpButton(PowerUpTypes type) const {
    if (_isGameFinished || CountActiveViews() > 0 || _powerUpUI == nullptr || !_powerUpUI->IsShown())
        return false;
    const PopupGameplayController* boardPopups =
        _gameplayPopups != nullptr ? _gameplayPopups->_popupGameplayController.Get() : nullptr;
    if (boardPopups != nullptr && boardPopups->IsPopupActive())
        return false;
    const GameplayPowerUpItemUI* button = _powerUpUI->GetPowerUpUIItem(type);
    return button != nullptr && button->GetGameObject().ActiveInHierarchy();
}

// Starts over through ShowPowerUpTutorial and not at the hand itself. When two power-ups wait
// together, the first to resume may start its tutorial, and the second then has to find that out
// and wait again.
engine::Routine CalvixGameplaySceneController::ShowPowerUpTutorialAfterTheCurrentOne(PowerUpTypes type) {
    co_await engine::WaitWhile([this, type] {
        return _tutorial->IsTutorialActive() || _powerUpSystem->IsAnyPowerUpActive() ||
               !CanPointAtPowerUpButton(type);
    });
    ShowPowerUpTutorial(type);
}

// Waits until the hand has left this power-up or the button can no longer be pointed at. The type
// is compared as well, since the hand may by then belong to another power-up's tutorial, which
// this routine must leave alone.
engine::Routine CalvixGameplaySceneController::WithdrawPowerUpHandOnceCovered(PowerUpTypes type) {
    co_await engine::WaitWhile([this, type] {
        return _tutorial->IsHandOnPowerUp() && _tutorial->CurrentTutorialPowerUp() == type &&
               CanPointAtPowerUpButton(type);
    });
    if (!_tutorial->IsHandOnPowerUp() || _tutorial->CurrentTutorialPowerUp() != type)
        co_return; // tapped, or ended
    // Something came over the button (game over and its revive offer, a popup) or the button went: the
    // hand and the blackout go with it, and the tutorial starts again once the button is back in view.
    _tutorial->WithdrawPowerUpHand();
    HideBlackout(type);
    // The button is out of view at this point, so this call does not show anything yet; it only
    // starts the waiting routine.
    ShowPowerUpTutorial(type);
}

// Ties the board's and the tutorial's events to the scene. The subscriptions live in _gameEvents
// until UnregisterGameEvents clears it. If no board is set by now, only the base class's events
// are registered.
void CalvixGameplaySceneController::RegisterGameEvents() {
    BaseGameplaySceneController::RegisterGameEvents();
    if (_board == nullptr)
        return;
    CalvixGameplayQuintaraController& board = _board->Board();
    _gameEvents.emplace_back(board.OnGameOver.Subscribe([this] { OnGameOver(); }));
    _gameEvents.emplace_back(board.OnMergeBlockItemsStarted.Subscribe(
        [this](int tier, const CalvixBlockList& blocks, bool fromMagnet) {
            OnMergeBlockItemsStarted(tier, blocks, fromMagnet);
        }));
    _gameEvents.emplace_back(board.OnMergeBlockItemsCompleted.Subscribe(
        [this](int, const CalvixBlockList&, bool unlockImmediately) {
            OnMergeBlockItemsCompleted(unlockImmediately);
        }));
    _gameEvents.emplace_back(board.OnMergeBlockItemsAnimationCompleted.Subscribe(
        [this] { OnMergeBlockItemsAnimationCompleted(); }));
    _gameEvents.emplace_back(board.OnRemoveBlockItemStarted.Subscribe(
        [this](CalvixBlockHandle block) { CollectObjectiveIfAny(block); }));
    // Hints start once the released blocks have finished their sequence. During a tutorial they
    // stay off, as they do in OnMergeBlockItemsCompleted.
    _gameEvents.emplace_back(_board->Generator().OnReleaseBlocksSequenceCompleted.Subscribe([this] {
        if (!IsTutorialActive())
            _board->Board().StartHintCycleRoutine();
    }));
    // Both the hint on screen and the cycle that would bring the next one are stopped, so no hint
    // points at blocks while a power-up is changing them. The completed event below starts the
    // cycle again.
    _gameEvents.emplace_back(board.OnUsePowerUpStarted.Subscribe([this] {
        _board->Board().StopShowHintSequence();
        _board->Board().StopHintCycleRoutine();
    }));
    _gameEvents.emplace_back(
        board.OnUsePowerUpCompleted.Subscribe([this] { _board->Board().StartHintCycleRoutine(); }));
    // The drag ended without a merge, so OnMergeBlockItemsStarted will not put the score back in
    // place of the preview; it has to happen here.
    _gameEvents.emplace_back(board.OnDetectBlockItemFailed.Subscribe([this] {
        if (IsTutorialActive())
            _tutorial->SetDetectBlockItemFailedUI();
        HideMergeScore();
    }));
    _gameEvents.emplace_back(board.OnMergeBlockItemsTierChanged.Subscribe(
        [this](int tier) { OnMergeBlockItemsTierChanged(tier); }));
    // SetBoard builds the tutorial only when the input was set, so a board can be here without
    // one.
    if (_tutorial != nullptr) {
        _gameEvents.emplace_back(_tutorial->OnTutorialStateStarted.Subscribe(
            [this](TutorialStates state) { OnTutorialStateStarted(state); }));
        _gameEvents.emplace_back(_tutorial->OnTutorialCompleted.Subscribe([this] { OnTutorialCompleted(); }));
    }
}

// Takes the subscriptions down in the reverse order of RegisterGameEvents: this game's own first,
// then the base class's.
void CalvixGameplaySceneController::UnregisterGameEvents() {
    _gameEvents.clear();
    BaseGameplaySceneController::UnregisterGameEvents();
}

// Keeps the preview in step with the dragged chain. A tier of 0 or below means there is no result
// to show, so the score comes back; a higher tier is turned into its number and block colour, and
// the text colour is picked to suit that block colour.
void CalvixGameplaySceneController::OnMergeBlockItemsTierChanged(int tier) {
    if (_mergeScoreBar == nullptr || _board == nullptr)
        return;
    if (tier <= 0) {
        _mergeScoreBar->HideMergeScore();
        return;
    }
    const CalvixGameplayUtilController& util = _board->Util();
    const Color32 blockColor = util.GetAppropriateBlockColorFromTier(tier);
    _mergeScoreBar->SetMergeScoreText(NumberUtils::ConvertTierToNumber(tier), blockColor,
                                      util.GetAppropriateTextColorFromTier(blockColor));
    // Shown only after the number and colours are set, so the previous chain's values do not
    // appear first.
    _mergeScoreBar->ShowMergeScore();
}

void CalvixGameplaySceneController::HideMergeScore() {
    if (_mergeScoreBar != nullptr)
        _mergeScoreBar->HideMergeScore();
}

// Plays the clips in turn, one for each merge: with three clips the order is 0, 1, 2, 0. The
// position moves on even when there is no audio source.
void CalvixGameplaySceneController::PlayMergeBlockAudio() {
    // No clips, no sound: the list never reaches the step below empty.
    const int count = static_cast<int>(_mergeBlockAudioClips.size());
    if (count == 0)
        return;
    // Checked before the read because the position outlives single calls: if the list has become
    // shorter since the last merge, the old position could lie past its end.
    if (_currentMergeAudioClipPlayIndex >= count || _currentMergeAudioClipPlayIndex < 0)
        _currentMergeAudioClipPlayIndex = 0;
    if (_mergeBlockAudioSource != nullptr)
        _mergeBlockAudioSource->PlayOneShot(_mergeBlockAudioClips[_currentMergeAudioClipPlayIndex]);
    _currentMergeAudioClipPlayIndex = (_currentMergeAudioClipPlayIndex + 1) % count;
}

// Locks the input for the length of the merge and books its results at the start, before the
// animation. The unlock comes from OnMergeBlockItemsCompleted or, after an ad break without a
// reward, from that ad's close callback. A merge by the magnet plays no merge clip here.
void CalvixGameplaySceneController::OnMergeBlockItemsStarted(int, const CalvixBlockList& blocks,
                                                             bool fromMagnet) {
    LockInput();
    if (!fromMagnet)
        PlayMergeBlockAudio();
    if (IsTutorialActive())
        _tutorial->ProcessToNextTutorialState();
    _board->Board().StopShowHintSequence();
    _board->Board().StopHintCycleRoutine();
    HideMergeScore();
    // Points depend on the number of blocks and not on their tier: 4 blocks at a multiplier of 5
    // give 20. An empty list gives 0 and fires no score event.
    const int increase = _mergeScoreMultiplier * static_cast<int>(blocks.size());
    if (increase > 0)
        FireIncreaseScore(increase, true);
    for (CalvixBlockHandle block : blocks)
        CollectObjectiveIfAny(block);
    // Has to follow the score increase, because it compares the new total with the day's target.
    CheckDailyChallengeTarget();
}

// Wins a daily game as soon as the score reaches the target: with a target of 1000, 990 plays on
// and 1000 wins. The flag lets only the first such merge through, and OnGameOver reads it to leave
// the ending to this win.
void CalvixGameplaySceneController::CheckDailyChallengeTarget() {
    if (_gameMode != GameModes::DailyChallenge || _isDailyChallengeTargetReached || _isGameFinished ||
        IsLightModeActive() || _allTimeScore < S::ChallengeGameplay::DailyTargetScore(_levelStartTimestamp))
        return;
    // A game begun on an earlier day plays on, but its day has passed and cannot be won any more.
    if (S::ChallengeGameplay::IsDailyGameOutdated(_levelStartTimestamp))
        return;
    _isDailyChallengeTargetReached = true;
    LockInput();
    S::ChallengeGameplay::HandBackDailyWin();
    if (GameplayDailyChallengeProgressBarUI* bar = GetRewardProgressBars().daily)
        bar->PlayTargetReachedAnimations();
    // The delay leaves time for the bar's animation. FinishGame tests _isGameFinished itself, so a
    // game that ended in the meantime is not finished again.
    InvokeActionAfterGivenTime(DailyChallengeWinFinishDelay, [this] { FinishGame(true); });
}

// Called for merged blocks and for blocks removed one by one, so both ways of clearing an
// objective count. A handle without a block state, or a block of another type, changes nothing.
void CalvixGameplaySceneController::CollectObjectiveIfAny(CalvixBlockHandle block) {
    if (_board == nullptr)
        return;
    const CalvixBlockState* state = _board->Board().Block(block);
    if (state == nullptr || state->BlockType != CalvixBlockTypes::WeeklyChallengeObjective)
        return;
    // Tested before the amount is raised, so the counter is brought up by the first objective
    // only.
    if (_weeklyChallengeObjectiveCollectAmount == 0 && _objectiveUI != nullptr)
        _objectiveUI->ShowUI();
    // Counted before the view is looked up: without a view or a counter the flight is skipped, but
    // the objective is still credited.
    _weeklyChallengeObjectiveCollectAmount += S::ChallengeGameplay::ObjectiveBlockValue();
    // The block's icon flies from the board onto the counter.
    CalvixGameplayBlockController* view = _board->View().ViewOf(block);
    if (view == nullptr || _objectiveUI == nullptr)
        return;
    // The block stands in the board's world and the counter on the screen, so the icon's position
    // is converted before the flight starts.
    const Vector3 screen =
        _board->GetCamera().WorldToScreenPoint(view->GetWeeklyChallengeObjectiveSpriteWorldPosition());
    // The block's own icon is switched off as the flying one sets out, or the player would see
    // two.
    view->SetWeeklyChallengeObjectiveSpriteStatus(false);
    _objectiveUI->CollectObjectiveFromGivenPosition({screen.x, screen.y}, 1.0f);
}

// Decides what follows a merge. When an ad break is due it returns with the input still locked and
// nothing saved, because OnMergeBlockItemsAnimationCompleted does the saving and unlocking around
// the ad. A reward on its way also keeps the input locked.
void CalvixGameplaySceneController::OnMergeBlockItemsCompleted(bool unlockImmediately) {
    SendCheckpointEventIfNecessary();
    if (!IsTutorialActive())
        _board->Board().StartHintCycleRoutine();
    if (ShouldShowAdBreakInterstitial())
        return;
    if (unlockImmediately && !_isRewardFillPending)
        UnlockInput();
    // Saves only after more than SaveProgressScoreStep points have gathered, so that not every
    // merge writes a record. With a step of 100, a count of 100 waits and 101 saves and starts
    // again from 0.
    if (_lastSaveProgressScore > SaveProgressScoreStep) {
        _lastSaveProgressScore = 0;
        SaveGameplayProgress();
    }
}

// Returns true when a reward is on its way, whether started now or earlier; the caller then leaves
// its next step to onClaimComplete. On false the callback is not run, and the caller has to go on
// by itself.
bool CalvixGameplaySceneController::StartRewardFillIfPassed(Action onClaimComplete) {
    // One fill per passed target: until its reward is claimed the target stays passed, and a second fill
    // would pay the next checkpoint unearned. What was to follow this one follows the pending one.
    if (_isRewardFillPending) {
        // Only a real callback is kept, so a later merge that passes null does not wipe out the
        // ending queued by OnGameOver. A second real callback replaces the first.
        if (onClaimComplete)
            _afterPendingRewardFill = std::move(onClaimComplete);
        return true;
    }
    // The stage track is asked first and is the one that pays when both targets are passed.
    const bool stage = IsStageRewardProgressTargetScorePassed();
    if (!stage && !IsScoreRewardProgressTargetScorePassed())
        return false;
    _isRewardFillPending = true;
    // The flag is cleared before the follow-ups run, so one of them may start the next fill. This
    // fill's own callback goes first, then the one queued while it was pending.
    onClaimComplete = [this, then = std::move(onClaimComplete)] {
        _isRewardFillPending = false;
        if (then)
            then();
        // The exchange empties the member before the call, so the callback runs once, and a new
        // one queued during it is not lost.
        if (Action after = std::exchange(_afterPendingRewardFill, nullptr))
            after();
    };
    if (stage) {
        FireStartFillStageRewardProgress(
            CalvixGameplayConstants::TOKEN_FILL_STAGE_REWARD_PROGRESS_BAR_DELAY_TIME_SECONDS,
            std::move(onClaimComplete));
        return true;
    }
    FireStartFillScoreRewardProgress(
        CalvixGameplayConstants::TOKEN_FILL_SCORE_REWARD_PROGRESS_BAR_DELAY_TIME_SECONDS,
        [this] {
            // The highest block of the game so far is kept with the checkpoint it passed.
            if (_gameMode == GameModes::Standard && _board != nullptr)
                if (S::UserController* user = User())
                    user->SetMaxReachTier(_board->Board().GetMaxReachTier());
        },
        std::move(onClaimComplete));
    return true;
}

// Orders the reward and the ad break after a merge. With "interstitial_break_ab" at 1 the ad goes
// first and the reward starts when it has closed; with any other value the reward starts first and
// the ad may follow while it is still pending.
void CalvixGameplaySceneController::OnMergeBlockItemsAnimationCompleted() {
    const bool adBreakFirst = ReadIntConfig("interstitial_break_ab") == 1;
    if (adBreakFirst && !ShouldShowAdBreakInterstitial()) {
        StartRewardFillIfPassed(nullptr);
        return;
    }
    const bool filling = adBreakFirst ? false : StartRewardFillIfPassed(nullptr);
    if (!ShouldShowAdBreakInterstitial())
        return;
    // The game is saved before the ad break, and play goes on when it has closed, shown or not.
    _lastSaveProgressScore = 0;
    SaveGameplayProgress();
    // The ad may close after the scene has gone; the handle then yields null and the callback does
    // nothing.
    engine::Handle<CalvixGameplaySceneController> self(this);
    ShowAdBreakInterstitial(nullptr, [self, adBreakFirst, filling](bool) {
        CalvixGameplaySceneController* scene = self.Get();
        if (scene == nullptr)
            return;
        // The input is unlocked only when no reward is under way, either started here after the ad
        // or already started before it.
        if (adBreakFirst && scene->StartRewardFillIfPassed(nullptr))
            return;
        if (!filling)
            scene->UnlockInput();
    });
}

// Called when the board reports the end. A day already won ends through its own timer, a passed
// target ends after its claim, and any other game ends at once as a loss.
void CalvixGameplaySceneController::OnGameOver() {
    // A passed checkpoint pays out first; the game finishes once its reward is claimed. The last merge
    // ended the game without completing, so its checkpoint is reported here.
    SendCheckpointEventIfNecessary();
    // The chain that won the day left no move: the win already under way finishes the game.
    if (_isDailyChallengeTargetReached)
        return;
    engine::Handle<CalvixGameplaySceneController> self(this);
    // If a merge has already started a fill, this callback is queued behind it, so the game still
    // waits for that claim and no second reward is started.
    if (StartRewardFillIfPassed([self] {
            if (CalvixGameplaySceneController* scene = self.Get())
                scene->FinishGame(false);
        }))
        return;
    FinishGame(false);
}

// Ends play once; a later call, such as the daily win's timer, returns at the first test. The flag
// is set before the board is taken down, so from here on SaveGameplayProgress refuses to write a
// half-cleared board over the saved one.
void CalvixGameplaySceneController::FinishGame(bool isSuccess) {
    if (_isGameFinished)
        return;
    _isGameFinished = true;
    if (_board != nullptr) {
        _board->Generator().StopLevel();
        _board->DestroyLevel();
        _board->Board().StopQuintara();
        _board->Board().DestroyQuintara();
    }
    FireFinishGame(isSuccess);
}

// Without a revive popup there is no offer; otherwise the popup decides from the used flag and the
// tier that OpenRevive keeps up to date.
bool CalvixGameplaySceneController::ShouldShowRevive() const {
    return _revive != nullptr && _revive->ShouldShowRevive(_isReviveUsed, _reviveTier);
}

// Without a popup it answers at once as declined, with the tier unchanged, so the caller's flow
// does not stall. If the scene goes while the dark is fading in, onClose is dropped along with it.
void CalvixGameplaySceneController::ShowRevive(std::function<void(bool, int)> onClose) {
    if (_revive == nullptr) {
        onClose(false, _reviveTier);
        return;
    }
    // The offer opens once the dark has faded in; the result page after a declined offer keeps it.
    if (_hud != nullptr) {
        engine::Handle<CalvixGameplaySceneController> self(this);
        // The lambda is mutable because it moves onClose out, which makes it good for one call.
        _hud->StartShowDark([self, onClose = std::move(onClose)]() mutable {
            if (CalvixGameplaySceneController* scene = self.Get())
                scene->OpenRevive(std::move(onClose));
        });
        return;
    }
    OpenRevive(std::move(onClose));
}

void CalvixGameplaySceneController::OpenRevive(std::function<void(bool, int)> onClose) {
    engine::Handle<S::BaseGoldBarUI> goldBar(_goldBar);
    _revive->ShowRevive(_isReviveUsed, _isReviveWithEndGameOfferUsed, IsStageRewardProgressABActive(),
                        _reviveTier, _weeklyChallengeObjectiveCollectAmount, _stageRewardProgressTier,
                        LoseScoreRewardProgressReward(), goldBar, nullptr, nullptr, nullptr,
                        [this, onClose = std::move(onClose)](bool isReviveUsed, bool isFreeReviveUsed,
                                                             bool isReviveWithEndGameOfferUsed,
                                                             int reviveTier) {
                            // A free revive, or one from the end-game offer, leaves _isReviveUsed
                            // as it was, so it does not use up the ordinary revive. The offer has
                            // a flag of its own, which this callback sets but does not clear.
                            if (!isFreeReviveUsed && !isReviveWithEndGameOfferUsed)
                                _isReviveUsed = isReviveUsed;
                            if (isReviveWithEndGameOfferUsed)
                                _isReviveWithEndGameOfferUsed = true;
                            // The flags and the tier are stored before onClose, since that call
                            // carries the game on and later offers are judged by them.
                            _reviveTier = reviveTier;
                            onClose(isReviveUsed, reviveTier);
                        });
}

// Carries the game on after an accepted revive, or ends it when the board cannot. FireReviveGame
// waits for the board's answer, so a revive that finds no move is not announced as one.
void CalvixGameplaySceneController::ReviveGame() {
    if (_board == nullptr) {
        CompleteGame(false, false);
        return;
    }
    // The dark goes and the display comes back while the board makes room; when it cannot, the game ends
    // without a second offer (and its result page brings the dark again).
    ShowDisplayAfterRevive();
    _board->Board().ProcessRevive([this](bool hasMove) {
        if (!hasMove) {
            // The second argument is false because the player did not close an offer here;
            // CompleteGame turns it into a request for the dark.
            CompleteGame(false, false);
            return;
        }
        FireReviveGame();
        _board->StartGame();
    });
}

// Closes the game's books at once and shows the result page after ShowGameResultPageDelay seconds.
void CalvixGameplaySceneController::CompleteGame(bool isSuccess, bool isReviveClosed) {
    // Read before FireCompleteGame, so HandOverGame receives the best as the record held it before
    // that step. Without a player record it is 0.
    const int bestBefore = User() != nullptr ? User()->GetAllTimeMinigameLeaderboardHighScore() : 0;
    FireCompleteGame(isSuccess, _allTimeScore, _allTimeHighscore, _weeklyScore, _weeklyHighscore);
    S::ChallengeGameplay::HandOverGame(_weeklyChallengeObjectiveCollectAmount, bestBefore);
    InvokeActionAfterGivenTime(ShowGameResultPageDelay, [this, isSuccess, isReviveClosed] {
        // After a declined offer the dark is already up, so it is asked for only when
        // isReviveClosed is false.
        ShowGameResultPage(isSuccess, !isReviveClosed);
    });
}

// ---- Saved progress -------------------------------------------------------------------------------

std::optional<CalvixGameplayProgress> CalvixGameplaySceneController::LoadGameplayProgress() {
    S::GameplayProgressController* progress = Progress();
    if (progress == nullptr)
        return std::nullopt;
    // The name and the mode together pick the record; saving, deleting and the existence check use
    // the same pair and must keep doing so.
    return progress->LoadGameplayProgress<CalvixGameplayProgress>(_saveProgressName, _gameMode);
}

bool CalvixGameplaySceneController::IsGameplayProgressExist() const {
    const S::GameplayProgressController* progress = Progress();
    return progress != nullptr && progress->IsGameplayProgressExist(_saveProgressName, _gameMode);
}

void CalvixGameplaySceneController::DeleteGameplayProgress() {
    if (S::GameplayProgressController* progress = Progress())
        progress->DeleteGameplayProgress(_saveProgressName, _gameMode);
}

// Writes the game only when it is worth keeping and whole: the board prepared, the game not
// finished, points on both scores, no tutorial pending and a block for each cell. Each refusal
// returns before the write, so the earlier record stays as it was.
void CalvixGameplaySceneController::SaveGameplayProgress() {
    S::GameplayProgressController* progress = Progress();
    if (progress == nullptr || _board == nullptr || !_isBoardPrepared || _isGameFinished)
        return;
    // A game without points has nothing to keep. The bests are not asked: a daily game never raises
    // them, and a standard game's bests are never below its scores.
    if (_allTimeScore == 0 || _weeklyScore == 0 || IsBoardTutorialPending())
        return;
    const std::shared_ptr<CalvixBlockList>& list = _board->Generator().GetInstantiatedBlockList();
    // The list can be short while blocks are being removed or added. A board of 5 by 8 needs 40
    // entries; with 39 this save is skipped.
    if (!list || list->size() != static_cast<std::size_t>(_boardWidth) * _boardHeight)
        return;
    std::vector<CalvixGameplayProgressBlockItem> items;
    items.reserve(list->size());
    // Blocks are written from last to first. Each item carries its own grid point, so its cell
    // does not depend on its place in the list.
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        const CalvixBlockState* state = _board->Board().Block(*it);
        if (state == nullptr)
            continue;
        items.emplace_back(state->BlockType, state->BlockTier, state->BlockGridPoint);
    }
    // A handle without a state was skipped above and leaves the new list shorter. Writing it would
    // replace a whole board with one that has a hole.
    if (items.size() != list->size())
        return;
    const CalvixGameplayQuintaraController& board = _board->Board();
    // The tier is written as at least 1 and the count as at least 0: a tier of 0 becomes 1, a
    // count of -1 becomes 0. PrepareGame therefore has nothing to mend in these two when it loads
    // the record.
    const CalvixGameplayProgress record(
        BuildBaseProgress(), _boardWidth, _boardHeight,
        board.GetMaxReachTier() < 2 ? 1 : board.GetMaxReachTier(),
        board.GetMaxReachTierSpawnCount() < 0 ? 0 : board.GetMaxReachTierSpawnCount(), std::move(items));
    progress->SaveGameplayProgress(_saveProgressName, _gameMode, record);
}

// ---- What the board asks of the scene -------------------------------------------------------------

platform::Preferences* CalvixGameplaySceneController::SecurePreferences() const {
    const S::GameplayProgressController* progress = Progress();
    platform::PreferenceStore* store = progress != nullptr ? progress->GetPreferenceStore() : nullptr;
    return store != nullptr ? &store->Secure() : nullptr;
}

// Answers 0 both when no tier has been stored and when there is no preference store. In the second
// case SetLastSendMaxReachTier drops its value, so the answer stays 0.
int CalvixGameplaySceneController::GetLastSendMaxReachTier() const {
    platform::Preferences* secure = SecurePreferences();
    return secure != nullptr ? secure->GetInt(LastSendMaxReachTierKey, 0) : 0;
}

void CalvixGameplaySceneController::SetLastSendMaxReachTier(int tier) {
    if (platform::Preferences* secure = SecurePreferences())
        secure->SetInt(LastSendMaxReachTierKey, tier);
}

// Without a popup controller only the open and close callbacks are handed to Skip. onOk is left
// out, since a popup that was not shown has no answer from the player. The removed and added
// popups below follow the same rule.
void CalvixGameplaySceneController::ShowBlockUnlockedPopup(const PopupList& list, Action onOk, Action onOpen,
                                                           Action onClose) {
    if (_gameplayPopups == nullptr)
        return Skip(onOpen, onClose);
    _gameplayPopups->ShowBlockUnlockedPopup(list, std::move(onOk), std::move(onOpen), std::move(onClose));
}

void CalvixGameplaySceneController::ShowBlockRemovedPopup(const PopupList& list, Action onOk, Action onOpen,
                                                          Action onClose) {
    if (_gameplayPopups == nullptr)
        return Skip(onOpen, onClose);
    _gameplayPopups->ShowBlockRemovedPopup(list, std::move(onOk), std::move(onOpen), std::move(onClose));
}

void CalvixGameplaySceneController::ShowBlockAddedPopup(const PopupList& list, Action onOk, Action onOpen,
                                                        Action onClose) {
    if (_gameplayPopups == nullptr)
        return Skip(onOpen, onClose);
    _gameplayPopups->ShowBlockAddedPopup(list, std::move(onOk), std::move(onOpen), std::move(onClose));
}

// When the popup cannot be shown, neither choice is reported, so no tier-up comes from an
// advertisement that was not offered.
void CalvixGameplaySceneController::ShowRewardedTierUpSecondPopup(const PopupList& list, Action onContinue,
                                                                  Action onTierUpWithRewardedAd,
                                                                  Action onOpen, Action onClose) {
    if (_gameplayPopups == nullptr)
        return Skip(onOpen, onClose);
    _gameplayPopups->ShowRewardedTierUpSecondPopup(list, std::move(onContinue),
                                                   std::move(onTierUpWithRewardedAd), std::move(onOpen),
                                                   std::move(onClose));
}

// The weekly challenge's state lives in ChallengeGameplay. The scene passes these questions on and
// keeps no copy that could fall out of step.
bool CalvixGameplaySceneController::IsWeeklyChallengeOnline() const {
    return S::ChallengeGameplay::IsWeeklyChallengeOnline();
}

bool CalvixGameplaySceneController::IsWeeklyChallengeCollectObjectiveAvailable() const {
    return S::ChallengeGameplay::IsWeeklyChallengeCollectObjectiveAvailable();
}

bool CalvixGameplaySceneController::IsWeeklyChallengeAfterUnlockLevel() const {
    return S::ChallengeGameplay::IsWeeklyChallengeAfterUnlockLevel();
}

void CalvixGameplaySceneController::SetIsWeeklyChallengeAfterUnlockLevel(bool value) {
    S::ChallengeGameplay::SetIsWeeklyChallengeAfterUnlockLevel(value);
}

int CalvixGameplaySceneController::GetWeeklyChallengeType() const {
    return S::ChallengeGameplay::GetWeeklyChallengeType();
}

std::optional<engine::Sprite>
CalvixGameplaySceneController::GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite() const {
    return S::ChallengeGameplay::GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite();
}

// Uses the same test as GetInitialMaxReachTier: the status has to be exactly 1, so another
// non-zero value does not count as active.
bool CalvixGameplaySceneController::IsUserCheckpointABActive() const {
    const S::UserController* user = User();
    return user != nullptr && user->GetCheckpointABStatus() == 1;
}

// Returns the recorded tier as it is, with 0 when there is no player record. Unlike
// GetInitialMaxReachTier it neither repairs the record nor falls back on the default tier.
int CalvixGameplaySceneController::GetUserMaxReachTier() const {
    const S::UserController* user = User();
    return user != nullptr ? user->GetMaxReachTier() : 0;
}

// Width over height: a screen of 1080 by 1920 gives 0.5625. The casts matter, as whole-number
// division would give 0 here, and a height of 0 goes to the interface's own value and not into the
// division.
float CalvixGameplaySceneController::AspectRatio() const {
    engine::Stage* stage = engine::Stage::Of(GetRuntime());
    if (stage == nullptr || stage->GetScreen().height <= 0)
        return ICalvixLevelServices::AspectRatio();
    return static_cast<float>(stage->GetScreen().width) / static_cast<float>(stage->GetScreen().height);
}

bool CalvixGameplaySceneController::IsTablet() const {
    return ::Assets::VornGames::Common::Scripts::CommonUtil::IsTablet(AspectRatio());
}

// Between the reward bars under the HUD's top and the power-up bar, on the screen's safe area: the HUD's
// canvases scale from the reference screen as every screen canvas does.
std::optional<ScreenBand> CalvixGameplaySceneController::BoardBand() const {
    const engine::Stage* stage = engine::Stage::Of(GetRuntime());
    const engine::CanvasScaler* scaler =
        _hud != nullptr ? _hud->GetComponent<engine::CanvasScaler>() : nullptr;
    // Without a stage, the HUD's scaler or a screen height nothing can be measured, and the caller
    // gets no band.
    if (stage == nullptr || scaler == nullptr || stage->GetScreen().height <= 0)
        return std::nullopt;
    const engine::Screen& screen = stage->GetScreen();
    const float height = static_cast<float>(screen.height);
    const float factor = scaler->ScaleFactorFor(screen.Size());
    // Both edges are shares of the screen height, counted from the bottom; the factor turns canvas
    // units into pixels. With a height of 2000, a safe area from 100 to 1900, a factor of 2, a bar
    // top of 200 and a reward foot of 300, the band is (100 + 400) / 2000 = 0.25 to (1900 - 600) /
    // 2000 = 0.65.
    return ScreenBand{(screen.safeArea.yMin() + PowerUpBarTopFromBottom() * factor) / height,
                      (screen.safeArea.yMax() - RewardProgressBarsFootFromTop() * factor) / height};
}

void CalvixGameplaySceneController::LogWarning(const std::string& message) {
    _log.Log(VornLog::VornLogLevels::Warning, message);
}

} // namespace Assets::VornGames::Game::Scripts

namespace Assets::VornGames::Game::Scripts {

// ---- What the power-ups ask of the scene -----------------------------------------------------------

int CalvixGameplaySceneController::GetPowerUpAmount(PowerUpTypes type) const {
    S::ControllerManager* registry = S::ControllerManager::Instance();
    S::PowerUpController* ledger = registry != nullptr ? registry->PowerUpController.Get() : nullptr;
    // Without a power-up ledger the amount is 0, so the power-up counts as not held.
    return ledger != nullptr ? ledger->GetAppropriatePowerUpDataFromType(type).PowerUpAmount : 0;
}

void CalvixGameplaySceneController::UsePowerUp(PowerUpTypes type, bool fromTutorial) {
    S::ControllerManager* registry = S::ControllerManager::Instance();
    if (S::PowerUpController* ledger = registry != nullptr ? registry->PowerUpController.Get() : nullptr)
        ledger->UsePowerUp(type, fromTutorial);
}

void CalvixGameplaySceneController::ActivateInformation() {
    if (_powerUpInformation != nullptr)
        _powerUpInformation->Activate();
}

void CalvixGameplaySceneController::DeactivateInformation() {
    if (_powerUpInformation != nullptr)
        _powerUpInformation->Deactivate();
}

// Leaves everything to the blackout controller when there is one. Without it the screen is not
// dimmed, but the information panel still appears if the caller asked for it.
void CalvixGameplaySceneController::ShowBlackout(PowerUpTypes type, bool withBoardBlackout,
                                                 bool isForTutorial, bool showInformation) {
    if (_blackout != nullptr) {
        _blackout->ShowBlackout(type, withBoardBlackout, isForTutorial, showInformation);
        return;
    }
    if (!showInformation || _powerUpInformation == nullptr)
        return;
    // The panel is filled before it is activated. If the type has no button, it opens with what it
    // held before.
    if (const GameplayPowerUpItemUI* item =
            _powerUpUI != nullptr ? _powerUpUI->GetPowerUpUIItem(type) : nullptr)
        _powerUpInformation->SetPowerUpInfo(&item->GetConfig());
    _powerUpInformation->Activate();
}

void CalvixGameplaySceneController::HideBlackout(PowerUpTypes type) {
    if (_blackout != nullptr)
        _blackout->HideBlackout(type);
    // Runs in both cases, because ShowBlackout can open the panel even without a blackout
    // controller.
    DeactivateInformation();
}

// Activates both groups of blocks, those outside the tutorial and those it uses, so that neither
// stays held back after the tutorial.
void CalvixGameplaySceneController::ReleaseTutorialBlockItems() {
    if (_tutorial == nullptr)
        return;
    _tutorial->ActivateNonTutorialBlockItems();
    _tutorial->ActivateTutorialBlockItems();
}

void CalvixGameplaySceneController::PlayBlockSelectAudio() {
    if (_board != nullptr)
        _board->Board().PlayBlockSelectAudio();
}

void CalvixGameplaySceneController::StartDetectSequence(CalvixBlockHandle block) {
    if (_board != nullptr)
        _board->View().StartDetectSequence(block);
}

void CalvixGameplaySceneController::ShowFirstSwapMarker(CalvixBlockHandle block) {
    if (_board == nullptr || _swapFeedback == nullptr)
        return;
    // A block without a view has no position to mark, so no marker is shown for it.
    if (const CalvixGameplayBlockController* view = _board->View().ViewOf(block))
        _swapFeedback->ShowFirstMarker(view->GetTransform().Position());
}

void CalvixGameplaySceneController::HideSwapMarkers() {
    if (_swapFeedback != nullptr)
        _swapFeedback->HideMarkers();
}

void CalvixGameplaySceneController::PlaySwapSound() {
    if (_swapFeedback != nullptr)
        _swapFeedback->PlaySwapSound();
}

// ---- What the tutorials ask of the scene -----------------------------------------------------------

int CalvixGameplaySceneController::GetTutorialABStatus() const {
    return ReadIntConfig("tutorial_v2_ab");
}

int CalvixGameplaySceneController::GetPowerUpTutorialABStatus() const {
    return ReadIntConfig("power_up_tutorial_ab");
}

// Without a player record the answer is true, so no tutorial starts whose completion could not be
// stored.
bool CalvixGameplaySceneController::GetIsTutorialCompleted() const {
    const S::UserController* user = User();
    return user == nullptr || user->GetIsTutorialCompleted();
}

// Answers true without a ledger, for the same reason as the board tutorial above.
bool CalvixGameplaySceneController::GetIsPowerUpTutorialCompleted(PowerUpTypes type) const {
    S::ControllerManager* registry = S::ControllerManager::Instance();
    const S::PowerUpController* ledger = registry != nullptr ? registry->PowerUpController.Get() : nullptr;
    return ledger == nullptr || ledger->GetIsTutorialCompleted(type);
}

// Stores one flag per type in the player record, while GetIsPowerUpTutorialCompleted asks the
// power-up ledger; a change to one side has to keep the other in agreement. Types without a case
// here are ignored.
void CalvixGameplaySceneController::SetIsPowerUpTutorialCompleted(PowerUpTypes type, bool completed) {
    S::UserController* user = User();
    if (user == nullptr)
        return;
    switch (type) {
    case PowerUpTypes::Type1:
        user->SetIsHammerTutorialCompleted(completed);
        break;
    case PowerUpTypes::Type2:
        user->SetIsSwapTutorialCompleted(completed);
        break;
    case PowerUpTypes::Type3:
        user->SetIsMagnetTutorialCompleted(completed);
        break;
    }
}

// A merge that passed the running track's target reports the tier it reached, once: the merges that
// come while its reward is still on the way pass the same target again.
void CalvixGameplaySceneController::SendCheckpointEventIfNecessary() {
    int tier = 0;
    if (IsStageRewardProgressTargetScorePassed())
        tier = _stageRewardProgressTier;
    else if (IsScoreRewardProgressTargetScorePassed())
        tier = _scoreRewardProgressTier;
    // A tier of 0 means no target is passed and stops here too, since the sent tier starts at 0.
    // After tier 2 was sent, another 2 is silent and 3 is reported.
    if (tier <= _checkpointEventSentTier)
        return;
    // Noted before analytics is looked up, so a tier counts as reported even when there is no
    // analytics controller.
    _checkpointEventSentTier = tier;
    if (S::AnalyticsController* analytics = Analytics())
        analytics->SendCheckpointEvent(tier);
}

void CalvixGameplaySceneController::SendTutorialStepEvent(int step) {
    if (S::AnalyticsController* analytics = Analytics())
        analytics->SendTutorialStepEvent(step);
}

void CalvixGameplaySceneController::SendReachBlockNumberEvent(const std::string& eventName) {
    if (S::AnalyticsController* analytics = Analytics())
        analytics->SendReachBlockNumberEvent(eventName);
}

std::optional<Vector3> CalvixGameplaySceneController::GetPowerUpButtonWorldPosition(PowerUpTypes type) const {
    const GameplayPowerUpItemUI* item = _powerUpUI != nullptr ? _powerUpUI->GetPowerUpUIItem(type) : nullptr;
    // Without a button or a board there is no point to give, and the caller has to do without a
    // position.
    if (item == nullptr || _board == nullptr)
        return std::nullopt;
    // The bar stands on a screen canvas, whose world units are the screen's pixels.
    const engine::Vector3 pixel = item->IconWorldPosition();
    // Only x and y are passed on; the board's own conversion turns the pixel into a point in its
    // world, so that something placed there lines up with the button.
    return _board->ScreenToWorld({pixel.x, pixel.y});
}

} // namespace Assets::VornGames::Game::Scripts
