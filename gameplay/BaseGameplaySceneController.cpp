/*
 * Runs the life of one game in a scene: it prepares, starts or resumes, finishes, revives and
 * completes a game, and keeps score, play time, pause, input and ads in step with it. Steps such
 * as FireStartGame and FireReviveGame change state before they invoke their action, so listeners
 * see the new state. Awake takes the controllers from the registry, and InitializeVariables has to
 * run before a saved game is applied, because SetScoreFromProgress compares with the bests loaded
 * there. View and ad subscriptions sit in two lists, filled when play starts or revives and
 * emptied when it finishes or the scene is destroyed.
 */
#include "gameplay/BaseGameplaySceneController.h"

#include "live/ChallengeGameplay.h"

#include "board/CalvixPowerUpControllers.h"
#include "board/InputGameplayController.h"
#include "engine/Time.h"
#include "framework/audio/AudioController.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/SessionDataController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/WarningController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "gameplay/GameResultGameplayController.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/GameplayPowerUpUI.h"
#include "gameplay/GameplayWeeklyChallengeObjectiveUI.h"
#include "gameplay/SettingsGameplayController.h"
#include "live/EarnPowerUpArgs.h"
#include "player/GameplayProgressController.h"
#include "player/PlayTimeController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace Assets::VornGames::Game::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
namespace S = ::Assets::Scripts;

void BaseGameplaySceneController::Awake() {
    // Without a registry the handles stay as they were, which is why the methods below test each
    // controller for null before using it.
    if (S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _audioController = registry->AudioController;
        _timeController = registry->TimeController;
        _playTimeController = registry->PlayTimeController;
        _configController = registry->ConfigController;
        _sessionDataController = registry->SessionDataController;
        _sceneLoadingController = registry->SceneLoadingController;
        _gameplayProgressController = registry->GameplayProgressController;
        _pageController = registry->PageController;
        _popupController = registry->PopupController;
        _warningController = registry->WarningController;
        _powerUpController = registry->PowerUpController;
        _advertisementController = registry->AdvertisementController;
    }
}

// Counts kinds of view, not single views: a page and a popup open together give 2, and the result
// from the controllers lies between 0 and 3. LockInput and UnlockInput decide by this number.
int BaseGameplaySceneController::CountActiveViews() const {
    // A supplied counter replaces the controllers entirely, so the count can be driven without any
    // of them.
    if (_activeViewCount)
        return _activeViewCount();
    const S::PageController* pages = _pageController.Get();
    const S::PopupController* popups = _popupController.Get();
    const S::WarningController* warnings = _warningController.Get();
    // A controller that is absent counts as having nothing open, so it can't keep the input
    // locked.
    return (pages != nullptr && pages->IsPageActive() ? 1 : 0) +
           (popups != nullptr && popups->IsPopupActive() ? 1 : 0) +
           (warnings != nullptr && warnings->IsWarningActive() ? 1 : 0);
}

void BaseGameplaySceneController::OnDestroy() {
    // The subscribed lambdas capture this, so both lists have to be emptied before the controller
    // goes away; an event arriving later would call into a destroyed object.
    UnregisterGameEvents();
    UnregisterAdvertisementEvents();
}

S::AdvertisementController* BaseGameplaySceneController::Advertisement() const {
    return _advertisementController.Get();
}

// Looked up in the registry on every call, unlike the controllers that Awake keeps, so it works
// without Awake having run.
S::AnalyticsController* BaseGameplaySceneController::Analytics() const {
    S::ControllerManager* registry = S::ControllerManager::Instance();
    return registry != nullptr ? registry->AnalyticsController.Get() : nullptr;
}

S::UserController* BaseGameplaySceneController::User() const {
    return _userController.Get();
}

S::GameplayProgressController* BaseGameplaySceneController::Progress() const {
    return _gameplayProgressController.Get();
}

// A missing config controller reads as 0, so callers can't tell it from a key whose value is 0.
int BaseGameplaySceneController::ReadIntConfig(const char* key) const {
    const S::ConfigController* config = _configController.Get();
    return config != nullptr ? config->GetIntConfig(key) : 0;
}

bool BaseGameplaySceneController::IsLightModeActive() const {
    const S::UserController* user = User();
    return user != nullptr && user->GetIsLightModeActive();
}

// Ad spacing is measured on this clock rather than on scaled time, because SetIsGamePaused sets
// the time scale to 0 while a dialog is open.
float BaseGameplaySceneController::UnscaledNow() const {
    return static_cast<float>(GetTime().UnscaledTimeSinceStartup());
}

// Puts every per-game value back to its start. FireStartPreviousGameplay then overwrites part of
// them from the saved record, so calling this after it would lose the resumed game.
void BaseGameplaySceneController::InitializeVariables() {
    const S::SessionDataController* session = _sessionDataController.Get();
    _gameMode = session != nullptr ? session->LastSelectedGameMode() : GameModes::Standard;
    _isProgressLevel = false;
    // Goes through the setter so that the time scale returns to 1 as well, in case a pause left it
    // at 0.
    SetIsGamePaused(false);
    _isGameFinished = false;
    _isReviveUsed = false;
    _isReviveWithEndGameOfferUsed = false;
    _reviveTier = 0;
    // Tiers count from 1; the resume path keeps to the same lower bound.
    _scoreRewardProgressTier = 1;
    _stageRewardProgressTier = 1;
    _weeklyChallengeObjectiveCollectAmount = 0;
    _allTimeScore = 0;
    _weeklyScore = 0;
    S::UserController* user = User();
    _allTimeHighscore = user != nullptr ? user->GetAllTimeMinigameLeaderboardHighScore() : 0;
    _weeklyHighscore =
        user != nullptr ? user->GetWeeklyMinigameLeaderboardHighScoreWithResetIfNecessary() : 0;
    // With no best on record there is nothing to beat, so the best counts as passed from the
    // start. With a stored best of 0, a first gain of 10 makes the best 10 at once.
    _isAllTimeHighscorePassed = _allTimeHighscore == 0;
    _isWeeklyHighscorePassed = _weeklyHighscore == 0;
    _stageRewardProgressCollectedScore = 0;
    _lastSaveProgressScore = 0;
    _stageRewardProgressABStatus = ReadIntConfig("stage_reward_progress_ab");
    const S::TimeController* time = _timeController.Get();
    _levelStartTimestamp = time != nullptr ? time->GetClientTimestampInSeconds() : 0;
    _levelPlayTimeInSeconds = 0.0f;
    // Zero is only a placeholder: FirePrepareGame and FireStartGame move both reference times to
    // the present, so the spacing runs from there.
    _lastAdBreakInterstitialWatchTime = 0.0f;
    _lastReturnGameplayInterstitialWatchTime = 0.0f;
}

// ---- Input, pause and the level timer -------------------------------------------------------------

void BaseGameplaySceneController::LockInput() {
    // Meant for the moment a view opens: the first one gives a count of 1 and locks, while a
    // second on top gives 2 and returns, since the input is locked already. A count of 0 locks
    // too, which FireFinishGame uses when no view is open.
    if (CountActiveViews() > 1 || _input == nullptr)
        return;
    _input->SetInputDetectionStatus(false);
    // Ends a touch that is still held. With detection off its real release would go unnoticed, and
    // a drag could be left hanging.
    _input->SimulateTouchUp();
}

void BaseGameplaySceneController::UnlockInput() {
    // Closing one of two open views leaves a count of 1, so the input stays locked until the last
    // one has closed.
    if (CountActiveViews() > 0 || _input == nullptr)
        return;
    _input->SetInputDetectionStatus(true);
}

// The flag and the time scale are changed together here; setting _isGamePaused directly would
// leave the clock running.
void BaseGameplaySceneController::SetIsGamePaused(bool paused) {
    _isGamePaused = paused;
    GetTime().SetTimeScale(paused ? 0.0f : 1.0f);
}

void BaseGameplaySceneController::StartLevelTimerCycle() {
    // Start and revive both call this. A second loop beside a running one would add two seconds of
    // play time for every second.
    if (_levelTimerCycleRoutine.IsRunning())
        return;
    _levelTimerCycleRoutine = StartRoutine(LevelTimerCycle());
}

// Adds play time in whole seconds to whatever is already there, so a game resumed at 42 goes on to
// 43 after one full second.
engine::Routine BaseGameplaySceneController::LevelTimerCycle() {
    while (!_isGameFinished) {
        co_await engine::WaitForSeconds(1.0);
        // The game can end during the wait, so the flag is tested again and the unfinished second
        // is dropped: an end at 2.5 seconds leaves 2 counted.
        if (_isGameFinished)
            break;
        _levelPlayTimeInSeconds += 1.0f;
    }
}

void BaseGameplaySceneController::InvokeActionAfterGivenTime(float seconds, Action action) {
    StartRoutine(InvokeAfter(seconds, std::move(action)));
}

// The action is taken by value on purpose. The coroutine keeps its parameters while it is
// suspended, whereas a reference would point to the caller's object, gone by the time the wait
// ends.
engine::Routine BaseGameplaySceneController::InvokeAfter(float seconds, Action action) {
    co_await engine::WaitForSeconds(seconds);
    VornActionExtension::SafeInvoke(action);
}

void BaseGameplaySceneController::InvokeActionAfterFixedUpdate(Action action) {
    StartRoutine(InvokeAfterFixedUpdate(std::move(action)));
}

// By value for the same reason as in InvokeAfter: the action has to outlive the call that started
// the routine.
engine::Routine BaseGameplaySceneController::InvokeAfterFixedUpdate(Action action) {
    co_await engine::WaitForFixedUpdate();
    VornActionExtension::SafeInvoke(action);
}

// Going to the background saves at once, as the process may not come back. Coming back may show an
// ad, but only if the gate for returning players lets it.
void BaseGameplaySceneController::OnApplicationPause(bool paused) {
    if (paused) {
        SaveGameplayProgress();
        return;
    }
    if (ShouldShowReturnGameplayInterstitial())
        ShowReturnGameplayInterstitial(nullptr, nullptr);
}

// On the desktop a window that loses focus or closes is the game going to the background: it may be
// killed next, so the game in progress is kept as when the application pauses.
void BaseGameplaySceneController::OnApplicationFocus(bool focused) {
    if (!focused)
        SaveGameplayProgress();
}

void BaseGameplaySceneController::OnApplicationQuit() {
    SaveGameplayProgress();
}

// Both choices offered in the settings lead out of this game. Replay drops the saved progress on
// its way, while home leaves it in place to be continued.
void BaseGameplaySceneController::OnPauseButtonClick() {
    if (S::AudioController* audio = _audioController.Get())
        audio->PlayButtonClickSound();
    ShowSettings([this] { ReturnHome(); }, [this] { RestartGame(); }, nullptr, nullptr);
}

// Saves before pausing, then hands the settings a close action that undoes the pause and brings
// the banner back. That action has to run exactly once on every path, or the game would stay
// frozen at time scale 0.
void BaseGameplaySceneController::ShowSettings(Action onHome, Action onReplay, Action onOpen,
                                               Action onClose) {
    HideBanner();
    SaveGameplayProgress();
    SetIsGamePaused(true);
    auto closed = [this, onClose = std::move(onClose)] {
        SetIsGamePaused(false);
        ShowBanner();
        VornActionExtension::SafeInvoke(onClose);
    };
    // With no settings view to open, the open and close actions run straight after each other, so
    // the caller sees a complete visit and the pause is lifted again.
    if (_settings == nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        closed();
        return;
    }
    _settings->ShowSettings(std::move(onHome), std::move(onReplay), std::move(onOpen), std::move(closed));
}

// ---- Interstitial gates ----------------------------------------------------------------------------

bool BaseGameplaySceneController::ShouldShowGameplayInterstitial(const char* location,
                                                                 float lastWatchTime) const {
    // Decides whether an ad may interrupt play. The tests run from game state, through the ad
    // service, to time played and time since the last ad; the first that fails refuses.
    if (_isGameFinished)
        return false;
    AdvertisementState ads;
    // A supplied state stands in for the service in all four flags. With neither of them there is
    // nothing to show, so the answer is no.
    if (_adState) {
        ads = _adState();
    } else if (const S::AdvertisementController* service = Advertisement()) {
        ads.SdkReady = service->IsInterstitialShowAvailableWithoutTimeCheck(location);
        ads.AdsRemoved = service->IsAdsRemoved();
        ads.InterstitialLoaded = service->IsInterstitialLoaded();
        ads.RewardedVideoShowing = service->IsRewardedVideoShowing;
    } else {
        return false;
    }
    if (!ads.SdkReady || ads.AdsRemoved || !ads.InterstitialLoaded || ads.RewardedVideoShowing)
        return false;
    const S::UserController* user = User();
    const S::PlayTimeController* playTime = _playTimeController.Get();
    // A player who has not yet seen an interstitial must first reach FirstInterstitialPlayTime in
    // total play. Missing controllers count as not seen and as 0 seconds played, which leads to a
    // refusal when that limit is above 0. Once one has been shown, this test no longer matters.
    const bool seenOne = user != nullptr && user->GetIsFirstInterstitialShown();
    const float totalPlay =
        playTime != nullptr ? static_cast<float>(playTime->GetCurrentTotalPlayTime()) : 0.0f;
    if (!seenOne && totalPlay < FirstInterstitialPlayTime)
        return false;
    // The limit itself is enough: if the spacing were 60 and the last time 100, the gate would
    // stay shut at 159 and open at 160.
    return UnscaledNow() >= lastWatchTime + AdBreakSpacing;
}

bool BaseGameplaySceneController::ShouldShowAdBreakInterstitial() const {
    return ShouldShowGameplayInterstitial("AdBreak", _lastAdBreakInterstitialWatchTime);
}

bool BaseGameplaySceneController::ShouldShowReturnGameplayInterstitial() const {
    return ShouldShowGameplayInterstitial("ReturnGameplay", _lastReturnGameplayInterstitialWatchTime);
}

// Relies on the service's own availability check. The play-time and spacing rules above apply only
// to the two gates for ad breaks and returning players.
bool BaseGameplaySceneController::ShouldShowInterstitial(const std::string& location) const {
    const S::AdvertisementController* ads = Advertisement();
    return ads != nullptr && ads->IsInterstitialShowAvailable(location);
}

namespace {
void Refuse(const BaseGameplaySceneController::AdCallback& onOpened,
            const BaseGameplaySceneController::AdCallback& onClosed) {
    // Reports a refused ad as opened and then closed, both with false. Callers such as
    // ShowGameResultPage and FireRestartGame do their real work in the closed callback, so without
    // this a refused ad would leave them stuck.
    VornActionExtension::SafeInvoke(onOpened, false);
    VornActionExtension::SafeInvoke(onClosed, false);
}
} // namespace

void BaseGameplaySceneController::ShowInterstitial(const std::string& location, AdCallback onOpened,
                                                   AdCallback onClosed) {
    S::AdvertisementController* ads = Advertisement();
    if (ads == nullptr || !ShouldShowInterstitial(location)) {
        Refuse(onOpened, onClosed);
        return;
    }
    ads->ShowInterstitial(location, std::move(onOpened), std::move(onClosed));
}

void BaseGameplaySceneController::ShowAdBreakInterstitial(AdCallback onOpened, AdCallback onClosed) {
    S::AdvertisementController* ads = Advertisement();
    // The gate is asked again here even if the caller has asked already, so no caller can get
    // round it.
    if (ads == nullptr || !ShouldShowAdBreakInterstitial()) {
        Refuse(onOpened, onClosed);
        return;
    }
    // The service knows this scene only as an opaque pointer; the saver set up with the scene turns it
    // back into this controller (see BuildGameplaySceneContent).
    ads->ShowInterstitial("AdBreak", std::move(onOpened), std::move(onClosed), _goldBar,
                          reinterpret_cast<S::BaseGameplaySceneController*>(this));
}

// Uses its own reference time and location, but follows the same refusal path as the ad break.
void BaseGameplaySceneController::ShowReturnGameplayInterstitial(AdCallback onOpened, AdCallback onClosed) {
    S::AdvertisementController* ads = Advertisement();
    if (ads == nullptr || !ShouldShowReturnGameplayInterstitial()) {
        Refuse(onOpened, onClosed);
        return;
    }
    ads->ShowInterstitial("ReturnGameplay", std::move(onOpened), std::move(onClosed));
}

void BaseGameplaySceneController::ShowBanner() {
    S::AdvertisementController* ads = Advertisement();
    if (ads != nullptr && ads->IsBannerShowAvailable())
        ads->ShowBanner();
}

void BaseGameplaySceneController::HideBanner() {
    if (S::AdvertisementController* ads = Advertisement())
        ads->HideBanner();
}

void BaseGameplaySceneController::RegisterAdvertisementEvents() {
    S::AdvertisementController* ads = Advertisement();
    if (ads == nullptr)
        return;
    // A banner can finish loading while a view covers the game, so it is shown only when none is
    // open. ShowSettings and ShowEarnPowerUp ask for it again when they close.
    _advertisementEvents.emplace_back(ads->OnBannerAdLoaded.Subscribe([this] {
        if (CountActiveViews() == 0)
            ShowBanner();
    }));
    _advertisementEvents.emplace_back(
        ads->OnInterstitialAdClosed.Subscribe([this] { ResetInterstitialReferenceTimes(); }));
    _advertisementEvents.emplace_back(
        ads->OnRewardedAdClosed.Subscribe([this] { ResetInterstitialReferenceTimes(); }));
}

void BaseGameplaySceneController::UnregisterAdvertisementEvents() {
    _advertisementEvents.clear();
}

// Runs after an interstitial or a rewarded ad closes and whenever play begins or resumes after a
// revive. Both times move together, so an ad of either kind holds back both gates for the full
// spacing.
void BaseGameplaySceneController::ResetInterstitialReferenceTimes() {
    _lastAdBreakInterstitialWatchTime = UnscaledNow();
    _lastReturnGameplayInterstitialWatchTime = UnscaledNow();
}

// ---- Score -----------------------------------------------------------------------------------------

void BaseGameplaySceneController::SetScoreFromProgress(int allTimeScore, int weeklyScore) {
    _allTimeScore = allTimeScore;
    _weeklyScore = weeklyScore;
    if (_gameMode == GameModes::Standard) {
        // Equality counts as passed here. A game saved while it was setting the record holds a
        // score equal to the stored best, and has to go on raising it: resuming at 100 with a best
        // of 100 keeps the record running.
        if (_allTimeScore >= _allTimeHighscore) {
            _isAllTimeHighscorePassed = true;
            _allTimeHighscore = _allTimeScore;
        }
        if (_weeklyScore >= _weeklyHighscore) {
            _isWeeklyHighscorePassed = true;
            _weeklyHighscore = _weeklyScore;
        }
    }
    UpdateScoreBar();
}

void BaseGameplaySceneController::UpdateScoreBar() {
    if (_hud != nullptr)
        _hud->SetScore(_allTimeScore, _allTimeHighscore);
}

// Adds to the scores, lets the bests follow and updates the display. It doesn't store anything for
// the user; FireIncreaseScore adds that and tells the listeners.
void BaseGameplaySceneController::IncreaseScore(int increaseScore, bool withAnimation) {
    if (increaseScore == 0)
        return;
    // Both old values have to be read before the sums below, since the animations start from them.
    const int oldScore = _allTimeScore;
    const int oldHighscore = _allTimeHighscore;
    _allTimeScore += increaseScore;
    _weeklyScore += increaseScore;
    _lastSaveProgressScore += increaseScore;
    _stageRewardProgressCollectedScore += increaseScore;
    if (_gameMode == GameModes::Standard) {
        // Drawing level is not enough during play: with a best of 100, reaching 100 changes
        // nothing, and 101 passes it. The flag then stays set for the rest of the game.
        if (!_isAllTimeHighscorePassed && _allTimeHighscore < _allTimeScore)
            _isAllTimeHighscorePassed = true;
        if (!_isWeeklyHighscorePassed && _weeklyHighscore < _weeklyScore)
            _isWeeklyHighscorePassed = true;
        // From here the best is simply the score. With a best of 100 and a score of 95, a gain of
        // 10 makes both 105; the score is animated from 95 and the best from 100.
        if (_isAllTimeHighscorePassed)
            _allTimeHighscore = _allTimeScore;
        if (_isWeeklyHighscorePassed)
            _weeklyHighscore = _weeklyScore;
    }
    if (_hud != nullptr) {
        // Every increase counts from where the score stood before it; the best counts only while it
        // is being beaten.
        _hud->StopChangeScoreTween();
        if (withAnimation)
            _hud->StartChangeScoreTween(oldScore, _allTimeScore);
        else
            _hud->UpdateScoreText(_allTimeScore);
        if (_isAllTimeHighscorePassed) {
            _hud->StopChangeHighscoreTween();
            if (withAnimation)
                _hud->StartChangeHighscoreTween(oldHighscore, _allTimeHighscore);
            else
                _hud->UpdateHighScoreText(_allTimeHighscore);
        }
    }
    FeedRewardTrackBar();
}

// Stores the new score before telling the listeners, so a listener that reads the user's best
// finds the current value.
void BaseGameplaySceneController::FireIncreaseScore(int increaseScore, bool withAnimation) {
    IncreaseScore(increaseScore, withAnimation);
    FireSaveScoreDataToProgress();
    VornActionExtension::SafeInvoke(OnIncreaseScore, increaseScore, withAnimation);
}

void BaseGameplaySceneController::FireSaveScoreDataToProgress() {
    S::UserController* user = User();
    if (user == nullptr)
        return;
    // The merge that carries the best past the unlock score unlocks the weekly challenge: the best
    // stored before this write tells.
    const int bestBefore = user->GetAllTimeMinigameLeaderboardHighScore();
    user->SetAllTimeMinigameLeaderboardHighScore(_allTimeHighscore);
    user->SetWeeklyMinigameLeaderboardHighScore(_weeklyScore);
    S::ChallengeGameplay::CheckWeek();
    S::ChallengeGameplay::NoteUnlockingGame(bestBefore);
}

// ---- The life of a game ----------------------------------------------------------------------------

void BaseGameplaySceneController::FirePrepareGame() {
    ResetInterstitialReferenceTimes();
    if (_hud != nullptr) {
        _hud->ShowGameplayUI();
        _hud->SetHighScoreStatus(_gameMode == GameModes::Standard);
    }
    // The score bar is filled directly, without animation, from the values set by
    // InitializeVariables.
    UpdateScoreBar();
    ShowPowerUpBarUnlessLightMode(true);
    // An amount of 0 hides the counter; a resumed game shows it again with its saved amount.
    ShowObjectiveCounter(0);
    ShowRewardTrackBar();
    VornActionExtension::SafeInvoke(OnPrepareGame);
}

void BaseGameplaySceneController::FireStartNewGameplay() {
    PrepareRewardTrackForNewGame();
    VornActionExtension::SafeInvoke(OnStartNewGameplay);
}

// Copies the record into the live state, then updates the displays that depend on it, and tells
// the listeners last. InitializeVariables must have run first, for the game mode and the bests.
void BaseGameplaySceneController::FireStartPreviousGameplay(const BaseGameplayProgress& progress) {
    _isProgressLevel = true;
    _levelStartTimestamp = progress.LevelStartTimestamp;
    _levelPlayTimeInSeconds = progress.PlayTimeInSeconds;
    _isReviveUsed = progress.IsReviveUsed;
    _isReviveWithEndGameOfferUsed = progress.IsReviveWithEndGameOfferUsed;
    _reviveTier = progress.ReviveTier;
    _stageRewardProgressCollectedScore = progress.StageRewardProgressCollectedScore;
    // Guards against records without a tier: a saved 0 or a negative value becomes 1, while 3
    // stays 3.
    _scoreRewardProgressTier = progress.ScoreRewardProgressTier > 0 ? progress.ScoreRewardProgressTier : 1;
    _stageRewardProgressTier = progress.StageRewardProgressTier > 0 ? progress.StageRewardProgressTier : 1;
    SetScoreFromProgress(progress.AllTimeScore, progress.WeeklyScore);
    _weeklyChallengeObjectiveCollectAmount = progress.WeeklyChallengeObjectiveCollectAmount;
    ShowObjectiveCounter(_weeklyChallengeObjectiveCollectAmount);
    // Receives the tier as it was saved, not the corrected field, so the reward track can still
    // see a 0.
    PrepareRewardTrackForResumedGame(progress.ScoreRewardProgressTier);
    VornActionExtension::SafeInvoke(OnStartPreviousGameplay, progress);
}

// Sets the amount both as a whole number and as a float before refreshing the text, so that the
// text is built from current values.
void BaseGameplaySceneController::ShowObjectiveCounter(int amount) {
    if (_objectiveUI == nullptr)
        return;
    _objectiveUI->SetCollectedObjectiveAmount(amount);
    _objectiveUI->SetCollectedObjectiveAmountValue(static_cast<float>(amount));
    _objectiveUI->UpdateObjectiveCollectAmountText();
    if (amount > 0)
        _objectiveUI->ShowUI();
    else
        _objectiveUI->HideUI();
}

// Light mode hides the bar and skips the preparation too. After a revive, prepare is false: the
// bar is only shown again, not set up a second time.
void BaseGameplaySceneController::ShowPowerUpBarUnlessLightMode(bool prepare) {
    if (_powerUpUI == nullptr)
        return;
    if (IsLightModeActive()) {
        _powerUpUI->HidePowerUpUI();
        return;
    }
    if (prepare)
        _powerUpUI->PreparePowerUpUI();
    _powerUpUI->ShowPowerUpUI();
}

void BaseGameplaySceneController::FireStartGame() {
    if (S::AnalyticsController* analytics = Analytics()) {
        analytics->SendRetentionEvents();
        analytics->SendPlayValueEvent();
        if (_gameMode == GameModes::DailyChallenge)
            analytics->SendDailyChallengeLevelStartEvent(_analyticsName);
        else
            analytics->SendLevelStartEvent(_analyticsName);
    }
    if (IsStageRewardProgressABActive())
        ShowPowerUpBarUnlessLightMode(true);
    ResetInterstitialReferenceTimes();
    // Emptying the lists first keeps a repeated start from subscribing twice. With two
    // subscriptions, one click on the pause button would open the settings twice.
    UnregisterGameEvents();
    UnregisterAdvertisementEvents();
    RegisterGameEvents();
    RegisterAdvertisementEvents();
    // The timer starts once the subscriptions are in place; a timer that is still running is left
    // alone.
    StartLevelTimerCycle();
    ShowBanner();
    // Has no effect while a view is open. In that case the close event subscribed above unlocks
    // the input later.
    UnlockInput();
    if (_powerUpSystem != nullptr)
        _powerUpSystem->SetPowerUpSystemStatus(!IsLightModeActive());
    VornActionExtension::SafeInvoke(OnStartGame);
}

// Shuts play down completely before it asks about a revive, so a revive has to rebuild what is
// taken away here, which FireReviveGame does.
void BaseGameplaySceneController::FireFinishGame(bool isSuccess) {
    HideBanner();
    LockInput();
    // A finished game must not be offered for continuing, so its saved progress goes before any
    // result is shown.
    DeleteGameplayProgress();
    StopRoutine(_levelTimerCycleRoutine);
    // Done after LockInput, so that views opening and closing on the way to the result can't
    // unlock the input again.
    UnregisterGameEvents();
    UnregisterAdvertisementEvents();
    if (_hud != nullptr)
        _hud->HideGameplayUI();
    HideRewardTrackBars();
    if (_powerUpUI != nullptr)
        _powerUpUI->HidePowerUpUI();
    if (_powerUpSystem != nullptr) {
        _powerUpSystem->ForceDeactivatePowerUps();
        _powerUpSystem->SetPowerUpSystemStatus(false);
    }
    VornActionExtension::SafeInvoke(OnFinishGame, isSuccess);
    // A daily challenge that was won gets no offer: the mode test and !isSuccess are both false,
    // which makes the bracket false. In other modes the result of the game doesn't matter.
    const bool offer = ShouldShowRevive() && (_gameMode != GameModes::DailyChallenge || !isSuccess);
    if (!offer) {
        CompleteGame(isSuccess, false);
        return;
    }
    // The second argument is ignored; only the flag chooses between playing on and completing.
    ShowRevive([this, isSuccess](bool isReviveUsed, int) {
        if (isReviveUsed)
            ReviveGame();
        else
            CompleteGame(isSuccess, true);
    });
}

bool BaseGameplaySceneController::ShouldShowRevive() const {
    // The revive offer comes with the revive flow; until then a finished game completes.
    return false;
}

void BaseGameplaySceneController::ShowRevive(std::function<void(bool, int)> onClose) {
    // Answers at once with false, so a caller goes straight on to completing the game. The
    // callback has to be invoked in every case, or the game would neither resume nor complete.
    VornActionExtension::SafeInvoke(onClose, false, _reviveTier);
}

void BaseGameplaySceneController::FireReviveGame() {
    // Has to come before the timer is started: LevelTimerCycle leaves its loop at the first check
    // while the flag is set, and the ad gate refuses as long as it is.
    _isGameFinished = false;
    // Finishing the game deleted its progress, so it is saved again now that play goes on.
    SaveGameplayProgress();
    ResetInterstitialReferenceTimes();
    UnregisterGameEvents();
    UnregisterAdvertisementEvents();
    RegisterGameEvents();
    RegisterAdvertisementEvents();
    StartLevelTimerCycle();
    ShowBanner();
    UnlockInput();
    ShowDisplayAfterRevive();
    if (_powerUpSystem != nullptr)
        _powerUpSystem->SetPowerUpSystemStatus(true);
    VornActionExtension::SafeInvoke(OnReviveGame);
}

void BaseGameplaySceneController::ShowDisplayAfterRevive() {
    // Stops the darkening before resetting it, so a fade still in progress can't darken the screen
    // again.
    if (_hud != nullptr) {
        _hud->StopShowDark();
        _hud->ResetDark();
        _hud->ShowGameplayUI();
    }
    ShowPowerUpBarUnlessLightMode(false);
    ShowRewardTrackBar();
    RestoreHudGoldBar();
}

void BaseGameplaySceneController::RestoreHudGoldBar() {
    if (_goldBar == nullptr)
        return;
    _goldBar->SetAddParentStatus(true);
    _goldBar->SetAddButtonInteractableStatus(true);
    _goldBar->ShowGoldBarUI(false);
}

// Writes the result to the user, sends the events and then tells the listeners. Scores come from
// the arguments, while play time and reward tier come from the controller's own state.
void BaseGameplaySceneController::FireCompleteGame(bool isSuccess, int allTimeScore, int allTimeHighScore,
                                                   int weeklyScore, int weeklyHighScore) {
    if (S::UserController* user = User()) {
        // The play counts go up before the events are sent, so the total play count event can
        // include this game.
        user->IncreaseMinigameTotalPlayCount();
        user->IncreaseDailyMinigameTotalPlayCount();
        user->SetAllTimeMinigameLeaderboardHighScore(allTimeHighScore);
        user->SetWeeklyMinigameLeaderboardHighScore(weeklyScore);
        if (S::AnalyticsController* analytics = Analytics()) {
            if (_gameMode == GameModes::DailyChallenge)
                analytics->SendDailyChallengeLevelEndEvent(_analyticsNamePlain, _levelPlayTimeInSeconds,
                                                           allTimeScore);
            else
                analytics->SendLevelEndEvent(_analyticsNamePlain, _levelPlayTimeInSeconds, 0, allTimeScore,
                                             weeklyScore);
            analytics->SendGameplayTotalPlayCountEvent();
        }
        // The stored tier is a highest value and only ever rises here: a stored 4 stays when this
        // game ended at 3, and a game that reached 5 replaces it.
        if (user->GetHighestScoreRewardProgressTier() < _scoreRewardProgressTier)
            user->SetHighestScoreRewardProgressTier(_scoreRewardProgressTier > 0 ? _scoreRewardProgressTier
                                                                                 : 1);
    }
    VornActionExtension::SafeInvoke(OnCompleteGame, isSuccess, allTimeScore, allTimeHighScore, weeklyScore,
                                    weeklyHighScore);
}

// Works as a chain: optional darkening, then an ad, then the result page. A refused ad still calls
// the closed callback, so the page doesn't depend on an ad being shown.
void BaseGameplaySceneController::ShowGameResultPage(bool isGameSuccess, bool shouldShowDark) {
    // The fade and the ad can outlast the scene. Each callback therefore asks the handle for the
    // controller again and stops if it is gone, instead of keeping this.
    engine::Handle<BaseGameplaySceneController> self(this);
    auto open = [self, isGameSuccess] {
        BaseGameplaySceneController* scene = self.Get();
        if (scene == nullptr)
            return;
        scene->ShowInterstitial("EndGame", nullptr, [self, isGameSuccess](bool) {
            BaseGameplaySceneController* scene = self.Get();
            if (scene == nullptr || scene->_gameResult == nullptr)
                return;
            // The daily challenge is measured against a target score, picked by the time the level
            // started. A resumed game carries its saved start time, so it keeps the target of the
            // day it began.
            if (scene->_gameMode == GameModes::DailyChallenge)
                scene->_gameResult->ShowDailyChallengeGameResultPage(
                    scene->_allTimeScore, S::ChallengeGameplay::DailyTargetScore(scene->_levelStartTimestamp),
                    isGameSuccess, nullptr, nullptr);
            else
                scene->_gameResult->ShowGameResultPage(scene->_allTimeScore, scene->_allTimeHighscore,
                                                       scene->_isAllTimeHighscorePassed, isGameSuccess,
                                                       nullptr, nullptr);
        });
    };
    // Without a HUD nothing can darken, so the page is opened directly rather than waiting for a
    // fade that never ends.
    if (shouldShowDark && _hud != nullptr)
        _hud->StartShowDark(std::move(open));
    else
        open();
}

// Opens up what the tutorial leaves to the end, the pause button and the power-ups, and restarts
// the ad spacing so that tutorial time doesn't count towards it.
void BaseGameplaySceneController::FireCompleteTutorial() {
    ResetInterstitialReferenceTimes();
    if (S::AnalyticsController* analytics = Analytics())
        analytics->SendTutorialCompletedEvent(_analyticsNameWithUnderline);
    if (S::UserController* user = User())
        user->SetIsTutorialCompleted(true);
    if (_hud != nullptr)
        _hud->SetPauseButtonStatus(true);
    ShowPowerUpBarUnlessLightMode(true);
    if (_powerUpSystem != nullptr)
        _powerUpSystem->SetPowerUpSystemStatus(true);
    VornActionExtension::SafeInvoke(OnCompleteTutorial);
}

void BaseGameplaySceneController::FireRestartGame() {
    engine::Handle<BaseGameplaySceneController> self(this);
    ShowInterstitial("RestartGame", nullptr, [self](bool) {
        BaseGameplaySceneController* scene = self.Get();
        if (scene == nullptr)
            return;
        // The progress is deleted before the gameplay scene is opened again, so the game being
        // given up isn't there to be resumed.
        scene->DeleteGameplayProgress();
        if (S::SceneLoadingController* scenes = scene->_sceneLoadingController.Get())
            scenes->OpenScene(S::SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY, true);
        VornActionExtension::SafeInvoke(scene->OnRestartGame);
    });
}

// Follows the same path as a restart but leaves the saved progress alone, so the game can be
// continued from the menu.
void BaseGameplaySceneController::FireReturnHome() {
    engine::Handle<BaseGameplaySceneController> self(this);
    ShowInterstitial("EndGame", nullptr, [self](bool) {
        BaseGameplaySceneController* scene = self.Get();
        if (scene == nullptr)
            return;
        if (S::SceneLoadingController* scenes = scene->_sceneLoadingController.Get())
            scenes->OpenScene(S::SceneConstants::TOKEN_SCENE_NAME_MENU, true);
        VornActionExtension::SafeInvoke(scene->OnReturnHome);
    });
}

// Changes nothing in the controller and can be called at any point of a game. Without a time
// controller the save time is 0.
BaseGameplayProgress BaseGameplaySceneController::BuildBaseProgress() const {
    const S::TimeController* time = _timeController.Get();
    const int64_t now = time != nullptr ? time->GetClientTimestampInSeconds() : 0;
    return {now,
            _levelStartTimestamp,
            _allTimeScore,
            _weeklyScore,
            _stageRewardProgressCollectedScore,
            _reviveTier,
            _scoreRewardProgressTier,
            _stageRewardProgressTier,
            _weeklyChallengeObjectiveCollectAmount,
            _levelPlayTimeInSeconds,
            _isReviveUsed,
            _isReviveWithEndGameOfferUsed};
}

// Adds to the list without looking at what is in it, so callers empty it first with
// UnregisterGameEvents. Pages, popups and warnings share one pair of lambdas, because the lock
// depends on the total count and not on which view changed.
void BaseGameplaySceneController::RegisterGameEvents() {
    auto lock = [this] { LockInput(); };
    auto unlock = [this] { UnlockInput(); };
    if (S::WarningController* warnings = _warningController.Get()) {
        _viewEvents.emplace_back(warnings->OnWarningOpened.Subscribe(lock));
        _viewEvents.emplace_back(warnings->OnWarningClosed.Subscribe(unlock));
    }
    if (S::PageController* pages = _pageController.Get()) {
        _viewEvents.emplace_back(pages->OnPageOpened.Subscribe(lock));
        _viewEvents.emplace_back(pages->OnPageClosed.Subscribe(unlock));
    }
    if (S::PopupController* popups = _popupController.Get()) {
        _viewEvents.emplace_back(popups->OnPopupOpened.Subscribe(lock));
        _viewEvents.emplace_back(popups->OnPopupClosed.Subscribe(unlock));
    }
    if (S::PowerUpController* powerUps = _powerUpController.Get())
        _viewEvents.emplace_back(
            powerUps->OnPowerUpPrepare.Subscribe([this](PowerUpTypes type) { OnPowerUpPrepared(type); }));
    if (_hud != nullptr)
        _viewEvents.emplace_back(_hud->OnPauseButtonClick.Subscribe([this] { OnPauseButtonClick(); }));
}

// Only passes the prepared type on to the matching power-up. A type that has no case here is
// ignored.
void BaseGameplaySceneController::OnPowerUpPrepared(PowerUpTypes powerUpType) {
    if (_powerUpSystem == nullptr)
        return;
    switch (powerUpType) {
    case PowerUpTypes::Type1:
        _powerUpSystem->UseType1PowerUp();
        break;
    case PowerUpTypes::Type2:
        _powerUpSystem->UseType2PowerUp();
        break;
    case PowerUpTypes::Type3:
        _powerUpSystem->UseType3PowerUp();
        break;
    }
}

// Pauses and resumes as ShowSettings does: progress is saved first, and the close action has to be
// reached on every path to lift the pause.
void BaseGameplaySceneController::ShowEarnPowerUp(PowerUpTypes powerUpType, Action onEarnWithRewardedVideo,
                                                  Action onEarnWithGold, Action onOpen, Action onClose) {
    HideBanner();
    SaveGameplayProgress();
    SetIsGamePaused(true);
    auto closed = [this, onClose = std::move(onClose)] {
        SetIsGamePaused(false);
        ShowBanner();
        VornActionExtension::SafeInvoke(onClose);
    };
    S::PopupController* popups = _popupController.Get();
    // With no popup controller the offer counts as opened and closed at once; neither earn action
    // runs.
    if (popups == nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        closed();
        return;
    }
    // Shared ownership lets the callback below keep the arguments alive until the active popup has
    // closed, which may be after this method returns.
    auto args = std::make_shared<S::EarnPowerUpPopupArgs>(
        powerUpType, engine::Handle<S::BaseGoldBarUI>(_goldBar), std::move(onEarnWithRewardedVideo),
        std::move(onEarnWithGold), std::move(onOpen), std::move(closed));
    engine::Handle<S::PopupController> popupHandle(popups);
    // The offer waits for the active popup to close first. If the popup controller is gone by
    // then, the close callback is invoked directly, so the game doesn't stay paused for a popup
    // that won't appear.
    popups->CloseActivePopup(false, [popupHandle, args] {
        if (S::PopupController* queue = popupHandle.Get())
            queue->ShowEarnPowerUpPopup(args);
        else
            VornActionExtension::SafeInvoke(args->OnPopupClose);
    });
}

void BaseGameplaySceneController::UnregisterGameEvents() {
    // Dropping the stored subscriptions is what ends them, so an empty list is fine and the method
    // can be called repeatedly.
    _viewEvents.clear();
}

} // namespace Assets::VornGames::Game::Scripts
