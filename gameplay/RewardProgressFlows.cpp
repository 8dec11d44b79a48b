// The reward track of a game: which bar runs, where a new or resumed game starts on it, and the fills
// that turn a passed checkpoint or stage into its reward popup and pay the player's answer.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "framework/config/ConfigController.h"
#include "framework/constants/GameConstants.h"
#include "framework/constants/GameplayConstants.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "gameplay/BaseGameplaySceneController.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/GameplayPowerUpUI.h"
#include "gameplay_popups/RewardPopupArgs.h"
#include "live/ChallengeGameplay.h"
#include "live/ChestQuestController.h"
#include "live/EconomyViewParts.h"
#include "live/PiggyBankQuestController.h"
#include "menu/UtilityViewArgs.h"
#include "player/CurrencyDataController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
using ::Assets::VornGames::Common::Scripts::PowerUpReward;
using ::Assets::VornGames::Common::Scripts::PowerUpTypes;
using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward;
using ::Assets::VornGames::Common::Scripts::StageRewardProgressReward;
using Plugins::Vorn::VornExtensions::VornActionExtension;

namespace {
S::ControllerManager* Registry() {
    return S::ControllerManager::Instance();
}

// Gives null both when there is no registry and when the controller's handle is empty, so callers
// need a single null check for either case.
template <class T> T* FromRegistry(engine::Handle<T> S::ControllerManager::*field) {
    S::ControllerManager* registry = Registry();
    return registry != nullptr ? (registry->*field).Get() : nullptr;
}

// One fill's claim, shared by the popup's callbacks only: what it pays and whether it was answered.
struct RewardClaim {
    bool stageTrack = false;
    int earnedGoldAmount = 0;
    // Stays 0 until gold is actually credited with stars. The close callback reads it to decide
    // whether stars fly before the power-up lands.
    int totalStarAmount = 0;
    int completedTier = 0;
    // A snapshot taken before the player's record is raised. The record is written while the popup
    // may still be open, so asking it again later would make a first pass look like a repeat and
    // lose the power-up.
    int maxPassedTierBefore = 0;
    bool isX2Claimed = false;
    bool powerUpTutorialNeeded = false;
    // The first answer wins: both answer callbacks return when this is set, so a second tap or a
    // second callback cannot pay twice.
    bool answered = false;
    BaseGameplaySceneController::Action onClaimComplete;

    // The power-up a first pass of the completed tier brings: hammer, swap, magnet on the checkpoint
    // track, hammer and swap on the stage track.
    std::optional<PowerUpTypes> DuePowerUp() const {
        // The tier number is cast straight to the enum, so renumbering PowerUpTypes would change
        // which power-up a tier brings. Tier 3 brings one on the checkpoint track but none on the
        // stage track, and tier 2 brings none when the record already stands at 2 or more.
        const int last = stageTrack ? 2 : 3;
        if (maxPassedTierBefore >= completedTier || completedTier < 1 || completedTier > last)
            return std::nullopt;
        return static_cast<PowerUpTypes>(completedTier);
    }
};

// The gold, the stars (as many) and the piggy bank's share of a paid reward.
void CreditReward(int gold, bool rewarded, RewardClaim& claim) {
    // Returning here leaves the claim's star amount at 0 too, so a reward without gold starts no
    // star flight.
    if (gold < 1)
        return;
    if (S::CurrencyDataController* currency = FromRegistry(&S::ControllerManager::CurrencyDataController)) {
        if (rewarded)
            currency->EarnGoldFromRewarded(gold);
        else
            currency->EarnGoldFromGameplay(gold);
    }
    // A missing chest controller still counts the stars for the flight on screen, though there is
    // nothing to add them to. The piggy bank below is different: it has to be present and active.
    S::ChestQuestController* chest = FromRegistry(&S::ControllerManager::ChestQuestController);
    if (chest == nullptr || chest->IsStarChestQuestABActive()) {
        claim.totalStarAmount = gold;
        if (chest != nullptr)
            chest->IncreaseStarChestQuestStarCollectAmount(gold);
    }
    S::PiggyBankQuestController* piggy = FromRegistry(&S::ControllerManager::PiggyBankQuestController);
    if (piggy != nullptr && piggy->IsPiggyBankQuestABActive())
        piggy->IncreasePiggyBankQuestGoldCollectAmount(
            gold * GameConstants::TOKEN_QUEST_PIGGY_BANK_INCREASE_GOLD_COLLECT_AMOUNT_MULTIPLIER);
}
} // namespace

// ---- Which track, and its bar ----------------------------------------------------------------------

BaseGameplaySceneController::RewardTrack BaseGameplaySceneController::ActiveRewardTrack() const {
    // The order decides: light mode switches off the track in every mode, a daily challenge keeps
    // its own bar whatever the stage setting is, and only then does that setting choose between
    // stages and checkpoints.
    if (IsLightModeActive())
        return RewardTrack::None;
    if (_gameMode == GameModes::DailyChallenge)
        return RewardTrack::Daily;
    return IsStageRewardProgressABActive() ? RewardTrack::Stage : RewardTrack::Score;
}

void BaseGameplaySceneController::HideRewardTrackBars() {
    for (BaseRewardProgressBarUI* bar : std::initializer_list<BaseRewardProgressBarUI*>{
             _rewardBars.score, _rewardBars.stage, _rewardBars.daily})
        if (bar != nullptr)
            bar->Hide();
}

void BaseGameplaySceneController::ShowRewardTrackBar() {
    // Hiding the three bars first means that at most one is visible afterwards, even when the
    // track has changed or there is none.
    HideRewardTrackBars();
    BaseRewardProgressBarUI* shown = nullptr;
    switch (ActiveRewardTrack()) {
    case RewardTrack::Score:
        shown = _rewardBars.score;
        break;
    case RewardTrack::Stage:
        shown = _rewardBars.stage;
        break;
    case RewardTrack::Daily:
        shown = _rewardBars.daily;
        break;
    case RewardTrack::None:
        break;
    }
    if (shown != nullptr)
        shown->Show();
}

// The bars take different measures. The checkpoint and daily bars get the game's whole score,
// because their targets are absolute, while the stage bar gets only the points collected inside
// the current stage.
void BaseGameplaySceneController::FeedRewardTrackBar() {
    switch (ActiveRewardTrack()) {
    case RewardTrack::Score:
        if (_rewardBars.score != nullptr)
            _rewardBars.score->StartFillProgressBarTween(_allTimeScore);
        break;
    case RewardTrack::Stage:
        if (_rewardBars.stage != nullptr)
            _rewardBars.stage->StartFillProgressBarSequence(_stageRewardProgressCollectedScore);
        break;
    case RewardTrack::Daily:
        if (_rewardBars.daily != nullptr)
            _rewardBars.daily->StartFillProgressBarTween(_allTimeScore);
        break;
    case RewardTrack::None:
        break;
    }
}

bool BaseGameplaySceneController::IsScoreRewardProgressTargetScorePassed() const {
    // Only the track that runs can be passed: a daily, light-mode or stage game never fills checkpoints.
    return ActiveRewardTrack() == RewardTrack::Score && _rewardBars.score != nullptr &&
           _rewardBars.score->IsTargetScorePassed(_allTimeScore);
}

bool BaseGameplaySceneController::IsStageRewardProgressTargetScorePassed() const {
    return ActiveRewardTrack() == RewardTrack::Stage && _rewardBars.stage != nullptr &&
           _rewardBars.stage->IsTargetScorePassed(_stageRewardProgressCollectedScore);
}

bool BaseGameplaySceneController::IsDailyChallengeProgressTargetScorePassed() const {
    return ActiveRewardTrack() == RewardTrack::Daily && _rewardBars.daily != nullptr &&
           _rewardBars.daily->IsTargetScorePassed(_allTimeScore);
}

// A missing controller or a missing key reads as 0, which shows the popup without the extra delay.
int BaseGameplaySceneController::GetScoreRewardPopupDelayABStatus() const {
    const S::ConfigController* config = FromRegistry(&S::ControllerManager::ConfigController);
    return config != nullptr && config->HasIntConfig("score_reward_popup_delay_ab")
               ? config->GetIntConfig("score_reward_popup_delay_ab")
               : 0;
}

int BaseGameplaySceneController::GetPowerUpTutorialABStatus() const {
    return ReadIntConfig("power_up_tutorial_ab");
}

// Prices the tier still in progress from the bar's current targets, without moving the tier or
// paying anything. A checkpoint between 500 and 1000 gives 5 gold, and as many stars when the star
// quest is active or absent. No power-up is included.
ScoreRewardProgressReward BaseGameplaySceneController::LoseScoreRewardProgressReward() const {
    int gold = 0;
    if (IsStageRewardProgressABActive()) {
        if (_rewardBars.stage != nullptr)
            gold = CalculateStageRewardEarnedGoldAmount(_rewardBars.stage->GetTargetCollectScore());
    } else if (_rewardBars.score != nullptr) {
        gold = CalculateScoreRewardEarnedGoldAmount(_rewardBars.score->GetCurrentTargetScore(),
                                                    _rewardBars.score->GetPreviousTargetScore());
    }
    const S::ChestQuestController* chest = FromRegistry(&S::ControllerManager::ChestQuestController);
    return {gold, chest == nullptr || chest->IsStarChestQuestABActive() ? gold : 0, {}};
}

// ---- Start points ----------------------------------------------------------------------------------

void BaseGameplaySceneController::PrepareRewardTrackForNewGame() {
    // The day's target is looked up from the level's start time, so that time has to be set before
    // this call.
    if (_gameMode == GameModes::DailyChallenge) {
        if (_rewardBars.daily != nullptr)
            _rewardBars.daily->PrepareDailyChallengeProgressBarUI(
                0, S::ChallengeGameplay::DailyTargetScore(_levelStartTimestamp));
        return;
    }
    if (_gameMode != GameModes::Standard)
        return;
    S::UserController* user = User();
    if (user == nullptr)
        return;
    // Starts the game at the foot of the player's highest checkpoint. With the default table, tier
    // 5 starts at a score of 3000, the target of tier 4. A stored tier of 0 or less is written
    // back as 1, so that the record and the running game agree.
    auto startAtCheckpoint = [&] {
        int tier = user->GetHighestScoreRewardProgressTier();
        if (tier <= 0) {
            user->SetHighestScoreRewardProgressTier(1);
            tier = 1;
        }
        _scoreRewardProgressTier = tier;
        const int start = _rewardBars.score != nullptr
                              ? std::max(0, _rewardBars.score->GetPreviousTargetScoreFromTier(tier))
                              : 0;
        SetScore(start, start);
        if (_rewardBars.score != nullptr)
            _rewardBars.score->PrepareScoreRewardProgressBarUI(tier, start);
    };
    // The first matching case decides: the player's own checkpoint status, then the stage track,
    // then the configured checkpoint start. With none of them the game begins at tier 1 and the
    // score is left alone.
    if (user->GetCheckpointABStatus() == 1) {
        startAtCheckpoint();
    } else if (IsStageRewardProgressABActive()) {
        int tier = user->GetHighestStageRewardProgressCheckpointTier();
        if (tier <= 0) {
            user->SetHighestStageRewardProgressCheckpointTier(1);
            tier = 1;
        }
        _stageRewardProgressTier = tier;
        // The collected points are passed on as they stand; nothing here resets them, so they must
        // already hold the new game's value.
        if (_rewardBars.stage != nullptr)
            _rewardBars.stage->PrepareStageRewardProgressBarUI(tier, _stageRewardProgressCollectedScore);
    } else if (ReadIntConfig("score_checkpoint_ab") == 1) {
        startAtCheckpoint();
    } else {
        _scoreRewardProgressTier = 1;
        if (_rewardBars.score != nullptr)
            _rewardBars.score->PrepareScoreRewardProgressBarUI(1, 0);
    }
}

void BaseGameplaySceneController::PrepareRewardTrackForResumedGame(int savedScoreRewardProgressTier) {
    // Without a saved tier it is worked out from the score: 2500 in the default table gives tier
    // 4. A positive saved tier is not assigned here, so the field must already hold it. This comes
    // before the light-mode return, so the tier is set even when no bar is prepared.
    if (savedScoreRewardProgressTier <= 0 && _rewardBars.score != nullptr)
        _scoreRewardProgressTier = _rewardBars.score->GetTierFromScore(_allTimeScore);
    if (IsLightModeActive())
        return;
    if (_gameMode == GameModes::DailyChallenge) {
        if (_rewardBars.daily != nullptr)
            _rewardBars.daily->PrepareDailyChallengeProgressBarUI(
                _allTimeScore, S::ChallengeGameplay::DailyTargetScore(_levelStartTimestamp));
        return;
    }
    if (IsStageRewardProgressABActive()) {
        if (_rewardBars.stage != nullptr)
            _rewardBars.stage->PrepareStageRewardProgressBarUI(_stageRewardProgressTier,
                                                               _stageRewardProgressCollectedScore);
    } else if (_rewardBars.score != nullptr) {
        _rewardBars.score->PrepareScoreRewardProgressBarUI(_scoreRewardProgressTier, _allTimeScore);
    }
}

// ---- Fills -----------------------------------------------------------------------------------------

namespace {
// The power-up of a first-passed tier lands on its button: counted up there, or, when its tutorial is
// still to come, through the unlocked page and then the tutorial.
void RunPowerUpStep(BaseGameplaySceneController& scene, GameplayPowerUpUI* bar, const RewardClaim& claim,
                    const std::function<void(int, int, GameplayPowerUpItemUI&, PowerUpTypes)>& showUnlocked) {
    // Does nothing unless the claim brings a power-up and its button exists. It runs after the
    // popup has closed and relies on the claim's snapshot, since the player's record has moved on
    // by then.
    const std::optional<PowerUpTypes> type = claim.DuePowerUp();
    if (!type || bar == nullptr)
        return;
    GameplayPowerUpItemUI* button = bar->GetAppropriateMinigamePowerUpItem(*type);
    if (button == nullptr)
        return;
    // A doubled claim sets this flag before the ledger grows; it is cleared here before the button
    // counts up.
    button->_powerUpItemUIFreezed = false;
    const int amount =
        claim.isX2Claimed
            ? 2 * ::Assets::VornGames::Common::Scripts::GameplayConstants::
                      TOKEN_CHECKPOINT_POWER_UP_EARN_AMOUNT
            : ::Assets::VornGames::Common::Scripts::GameplayConstants::TOKEN_CHECKPOINT_POWER_UP_EARN_AMOUNT;
    S::PowerUpController* ledger = FromRegistry(&S::ControllerManager::PowerUpController);
    const int balance =
        ledger != nullptr ? ledger->GetAppropriatePowerUpDataFromType(*type).PowerUpAmount : 0;
    // The balance is taken as already holding the reward, so the count starts below it: a balance
    // of 5 with an amount of 2 counts from 3. The clamp keeps the start from going negative when
    // the balance is smaller than the amount.
    const int start = ledger != nullptr ? std::max(0, balance - amount) : 0;
    // Both conditions are needed for the unlocked page: this claim found the tutorial still open,
    // and the tutorial is switched on. Otherwise the button simply counts up.
    if (claim.powerUpTutorialNeeded && scene.GetPowerUpTutorialABStatus() == 1)
        showUnlocked(start, amount, *button, *type);
    else
        button->CollectPowerUp(start, amount, true, {0, 0}, nullptr);
}
} // namespace

void BaseGameplaySceneController::FireStartFillScoreRewardProgress(
    float delay, Action onMaxPassedScoreRewardProgressTierSet,
    Action onScoreRewardProgressClaimRewardComplete) {
    // The caller's own action runs before the scene's event, so listeners of the event see
    // whatever the caller has already done.
    auto onClaimComplete = [this, onComplete = std::move(onScoreRewardProgressClaimRewardComplete)] {
        VornActionExtension::SafeInvoke(onComplete);
        VornActionExtension::SafeInvoke(OnScoreRewardProgressClaimRewardComplete);
    };
    // Light mode has no fill and no popup, but both actions still run, at once, so a caller
    // waiting for completion can go on.
    if (IsLightModeActive()) {
        VornActionExtension::SafeInvoke(onMaxPassedScoreRewardProgressTierSet);
        onClaimComplete();
        return;
    }
    // The board is locked before the delay starts, not when the fill begins, so that no move can
    // be made in between.
    LockInput();
    InvokeActionAfterGivenTime(delay, [this, onTierSet = std::move(onMaxPassedScoreRewardProgressTierSet),
                                       onClaimComplete = std::move(onClaimComplete)]() mutable {
        // The actions are moved out of the lambda, which is why it is mutable and can only serve a
        // single run.
        FillRewardProgress(false, std::move(onTierSet), std::move(onClaimComplete));
    });
}

void BaseGameplaySceneController::FireStartFillStageRewardProgress(
    float delay, Action onStageRewardProgressClaimRewardComplete) {
    auto onClaimComplete = [this, onComplete = std::move(onStageRewardProgressClaimRewardComplete)] {
        VornActionExtension::SafeInvoke(onComplete);
        VornActionExtension::SafeInvoke(OnStageRewardProgressClaimRewardComplete);
    };
    if (IsLightModeActive()) {
        onClaimComplete();
        return;
    }
    LockInput();
    InvokeActionAfterGivenTime(delay, [this, onClaimComplete = std::move(onClaimComplete)]() mutable {
        // The stage track has no action for a raised record, so none is passed.
        FillRewardProgress(true, nullptr, std::move(onClaimComplete));
    });
}

// Finishes the running tier: saves, advances the tier, works out the reward, raises the bar and
// opens the popup. Paying is left to the popup's answer callbacks, and moving the bar to its next
// target to the close callback. The player's passed and checkpoint records are written at the end
// of this method, without waiting for an answer.
void BaseGameplaySceneController::FillRewardProgress(bool stageTrack, Action onMaxPassedTierSet,
                                                     Action onClaimComplete) {
    HideBanner();
    LockInput();
    // Saved before the tier moves on: a game left while the popup is open fills this tier again.
    SaveGameplayProgress();
    S::UserController* user = User();
    // Shared because the popup's callbacks run after this method has returned and have to see each
    // other's changes.
    auto claim = std::make_shared<RewardClaim>();
    claim->stageTrack = stageTrack;
    claim->onClaimComplete = std::move(onClaimComplete);
    BaseRewardProgressBarUI* bar = stageTrack ? static_cast<BaseRewardProgressBarUI*>(_rewardBars.stage)
                                              : static_cast<BaseRewardProgressBarUI*>(_rewardBars.score);
    if (stageTrack) {
        // The target is read from the bar, which still shows the finished stage and is switched
        // only when the popup closes.
        const int target = _rewardBars.stage != nullptr ? _rewardBars.stage->GetTargetCollectScore() : 0;
        claim->completedTier = _stageRewardProgressTier++;
        // Points beyond the target carry over: 950 collected against a target of 800 leaves 150
        // for the next stage. The checkpoint branch has no such step, because its targets are
        // measured against the whole score.
        _stageRewardProgressCollectedScore = std::max(0, _stageRewardProgressCollectedScore - target);
        claim->earnedGoldAmount = CalculateStageRewardEarnedGoldAmount(target);
        claim->maxPassedTierBefore = user != nullptr ? user->GetMaxPassedStageRewardProgressTier() : 0;
    } else {
        // The increment gives the finished tier to the claim and leaves the next one in the field,
        // which the bar switch and the records below rely on.
        claim->completedTier = _scoreRewardProgressTier++;
        claim->earnedGoldAmount =
            _rewardBars.score != nullptr
                ? CalculateScoreRewardEarnedGoldAmount(_rewardBars.score->GetCurrentTargetScore(),
                                                       _rewardBars.score->GetPreviousTargetScore())
                : 0;
        claim->maxPassedTierBefore = user != nullptr ? user->GetMaxPassedScoreRewardProgressTier() : 0;
    }
    // This is what the popup shows; the amounts that get paid are kept in the claim.
    ScoreRewardProgressReward reward{claim->earnedGoldAmount, 0, {}};
    const S::ChestQuestController* chest = FromRegistry(&S::ControllerManager::ChestQuestController);
    if (chest == nullptr || chest->IsStarChestQuestABActive())
        reward.StarRewardAmount = claim->earnedGoldAmount;
    if (const std::optional<PowerUpTypes> type = claim->DuePowerUp()) {
        reward.PowerUpRewards.push_back(
            {*type,
             ::Assets::VornGames::Common::Scripts::GameplayConstants::TOKEN_CHECKPOINT_POWER_UP_EARN_AMOUNT});
        // Only the checkpoint track leads to tutorials. The need is read before the flag is set,
        // because from then on the player's record says the tutorial is done and only the claim
        // remembers that it is still due.
        if (!stageTrack && user != nullptr) {
            switch (*type) {
            case PowerUpTypes::Type1:
                claim->powerUpTutorialNeeded = !user->GetIsHammerTutorialCompleted();
                user->SetIsHammerTutorialCompleted(true);
                break;
            case PowerUpTypes::Type2:
                claim->powerUpTutorialNeeded = !user->GetIsSwapTutorialCompleted();
                user->SetIsSwapTutorialCompleted(true);
                break;
            case PowerUpTypes::Type3:
                claim->powerUpTutorialNeeded = !user->GetIsMagnetTutorialCompleted();
                user->SetIsMagnetTutorialCompleted(true);
                break;
            }
        }
    }
    if (bar != nullptr) {
        // Puts the bar above the popup layer; the close callback puts it back.
        bar->SetSortingLayerToPopup();
        bar->PlayTargetReachedAnimations();
    }

    // The callbacks hold a handle instead of a plain pointer, since a popup or a timer can outlast
    // the scene. Each checks the handle before touching the scene.
    engine::Handle<BaseGameplaySceneController> self(this);
    // The plain answer pays the amount worked out from the finished tier.
    auto onContinue = [claim] {
        if (claim->answered)
            return;
        claim->answered = true;
        CreditReward(claim->earnedGoldAmount, false, *claim);
    };
    auto onClaimX2 = [self, claim](float, int totalGoldAmount, int diffGoldAmount) {
        if (claim->answered)
            return;
        claim->answered = true;
        // The gold paid is the popup's total, not the claim's own amount, and only when the popup
        // reports an increase over the plain reward. Without one, no gold or stars are credited.
        if (diffGoldAmount > 0) {
            CreditReward(totalGoldAmount, true, *claim);
            claim->isX2Claimed = true;
        }
        // A doubled claim also brings the reward's power-up three more times, gold or no gold.
        if (const std::optional<PowerUpTypes> type = claim->DuePowerUp()) {
            BaseGameplaySceneController* scene = self.Get();
            if (scene != nullptr && scene->_powerUpUI != nullptr)
                if (GameplayPowerUpItemUI* button =
                        scene->_powerUpUI->GetAppropriateMinigamePowerUpItem(*type))
                    button->_powerUpItemUIFreezed = true;
            if (S::PowerUpController* ledger = FromRegistry(&S::ControllerManager::PowerUpController))
                ledger->EarnPowerUpFromCheckpointRewardedAd(*type);
            claim->isX2Claimed = true;
        }
    };
    auto onPopupClosed = [self, claim, bar] {
        BaseGameplaySceneController* scene = self.Get();
        // The scene check comes first because the bar is a plain pointer and may only be used
        // while the scene is still there.
        if (scene == nullptr)
            return;
        scene->ShowBanner();
        scene->RestoreHudGoldBar();
        if (bar != nullptr)
            bar->SetSortingLayerToWorldSpace();
        // The tier fields were advanced when the fill began, so they already name the next target.
        // The score is read now, at closing time, not as it was when the fill started.
        if (claim->stageTrack) {
            if (scene->_rewardBars.stage != nullptr)
                scene->_rewardBars.stage->SwitchToNextTargetScore(scene->_stageRewardProgressTier,
                                                                  scene->_stageRewardProgressCollectedScore);
        } else if (scene->_rewardBars.score != nullptr) {
            scene->_rewardBars.score->SwitchToNextTargetScore(scene->_scoreRewardProgressTier,
                                                              scene->_allTimeScore);
        }
        // Called directly when no stars fly, or handed to the star flight as its follow-up, so the
        // power-up step has one path for both cases.
        auto powerUpStep = [self, claim] {
            if (BaseGameplaySceneController* s = self.Get())
                RunPowerUpStep(*s, s->_powerUpUI, *claim,
                               [s](int start, int amount, GameplayPowerUpItemUI& button, PowerUpTypes type) {
                                   s->ShowPowerUpUnlocked(start, amount, button, type);
                               });
        };
        if (claim->totalStarAmount <= 0 || scene->_hud == nullptr) {
            powerUpStep();
        } else {
            // The stars fly onto the pause button first, the power-up after them. The unlocked page that
            // follows a first power-up keeps the board locked from the moment the popup has let go.
            if (!claim->stageTrack && claim->DuePowerUp() && claim->powerUpTutorialNeeded &&
                scene->GetPowerUpTutorialABStatus() == 1)
                scene->InvokeActionAfterFixedUpdate([self] {
                    if (BaseGameplaySceneController* s = self.Get())
                        s->LockInput();
                });
            scene->_hud->CollectStar(claim->totalStarAmount, true, {0, 0}, powerUpStep);
        }
        // This is not chained to the power-up step, so completion does not depend on the stars or
        // the power-up having landed.
        VornActionExtension::SafeInvoke(claim->onClaimComplete);
    };

    auto showPopup = [self, reward, onContinue, onClaimX2, onPopupClosed, stageTrack] {
        BaseGameplaySceneController* scene = self.Get();
        S::PopupController* popups = FromRegistry(&S::ControllerManager::PopupController);
        // Without a popup controller the close path still runs, so the bar moves on to its next
        // target and the caller's completion is called instead of the game waiting for an answer.
        if (scene == nullptr || popups == nullptr) {
            onPopupClosed();
            return;
        }
        engine::Handle<S::BaseGoldBarUI> goldBar(scene->_goldBar);
        if (stageTrack)
            popups->ShowStageRewardPopup(std::make_shared<S::StageRewardPopupArgs>(
                engine::Handle<S::GameplayUI>(scene->_hud), goldBar,
                StageRewardProgressReward{reward.GoldRewardAmount, reward.StarRewardAmount,
                                          reward.PowerUpRewards},
                onContinue, onClaimX2, nullptr, onPopupClosed));
        else
            popups->ShowScoreRewardPopup(std::make_shared<S::ScoreRewardPopupArgs>(
                engine::Handle<S::GameplayUI>(scene->_hud), goldBar, reward, onContinue, onClaimX2, nullptr,
                onPopupClosed));
    };
    // Only the checkpoint track can hold the popup back for the confetti; a stage popup opens at
    // once.
    if (!stageTrack && GetScoreRewardPopupDelayABStatus() == 1)
        InvokeActionAfterGivenTime(_showScoreRewardPopupAfterConfettiDelay, showPopup);
    else
        showPopup();

    if (user == nullptr)
        return;
    if (stageTrack) {
        // The record only rises, so filling a lower tier again after a restart from a checkpoint
        // leaves it as it was.
        if (user->GetMaxPassedStageRewardProgressTier() < claim->completedTier)
            user->SetMaxPassedStageRewardProgressTier(std::max(0, claim->completedTier));
        // The field already holds the next stage, so finishing stage 9 makes it 10 and stores
        // checkpoint 10. Finishing stage 10 makes it 11, which stores nothing.
        if (_stageRewardProgressTier % 5 == 0 &&
            user->GetHighestStageRewardProgressCheckpointTier() < _stageRewardProgressTier)
            user->SetHighestStageRewardProgressCheckpointTier(std::max(1, _stageRewardProgressTier));
        return;
    }
    // The action runs only when a tier is passed for the first time; a repeated tier raises
    // nothing and stays silent.
    if (user->GetMaxPassedScoreRewardProgressTier() < claim->completedTier) {
        user->SetMaxPassedScoreRewardProgressTier(std::max(0, claim->completedTier));
        VornActionExtension::SafeInvoke(onMaxPassedTierSet);
    }
    // The checkpoint a later game starts from is the tier after the finished one, and it is raised
    // only for players whose checkpoint status is 1.
    if (user->GetCheckpointABStatus() == 1 &&
        user->GetHighestScoreRewardProgressTier() < _scoreRewardProgressTier)
        user->SetHighestScoreRewardProgressTier(std::max(1, _scoreRewardProgressTier));
}

// Runs a chain in which each step starts the next: the button counts up, a short pause follows,
// the unlocked page opens, and closing it starts the tutorial when that is switched on.
void BaseGameplaySceneController::ShowPowerUpUnlocked(int startPowerUpAmount, int powerUpAmount,
                                                      GameplayPowerUpItemUI& button,
                                                      PowerUpTypes powerUpType) {
    const bool tutorial = GetPowerUpTutorialABStatus() == 1;
    // Locks the board for the whole chain, but only when a tutorial will follow.
    if (tutorial)
        LockInput();
    engine::Handle<BaseGameplaySceneController> self(this);
    // The page shows the power-up as its button does: the bar's name for it and its picture.
    const auto shown = button.GetConfig();
    // The button's configuration is captured by value, so the later steps do not need the button
    // reference, which may no longer be valid by then.
    button.CollectPowerUp(startPowerUpAmount, powerUpAmount, true, {0, 0}, [self, powerUpType, shown] {
        if (BaseGameplaySceneController* scene = self.Get())
            scene->InvokeActionAfterGivenTime(0.2f, [self, powerUpType, shown] {
                BaseGameplaySceneController* scene = self.Get();
                S::PageController* pages = FromRegistry(&S::ControllerManager::PageController);
                if (scene == nullptr)
                    return;
                // The tutorial status is read again on closing rather than taken from the start of
                // the chain, so a setting changed in the meantime counts.
                auto onClose = [self, powerUpType] {
                    BaseGameplaySceneController* s = self.Get();
                    if (s != nullptr && s->GetPowerUpTutorialABStatus() == 1)
                        s->ShowPowerUpTutorial(powerUpType);
                };
                // Without a page controller the close step runs directly, so the tutorial is still
                // reached.
                if (pages == nullptr) {
                    onClose();
                    return;
                }
                const S::PowerUpController* ledger = FromRegistry(&S::ControllerManager::PowerUpController);
                const auto* config =
                    ledger != nullptr ? ledger->GetAppropriatePowerUpConfigFromType(powerUpType) : nullptr;
                std::string name = shown.PowerUpName;
                std::string sprite = shown.PowerUpSpriteMedium;
                // Name and picture are replaced together, and only when the ledger's configuration
                // has a name, so the page does not mix the two sources.
                if (config != nullptr && !config->PowerUpName.empty()) {
                    name = config->PowerUpName;
                    sprite = config->PowerUpSpriteMedium;
                }
                // A sprite name missing from the library falls back to the picture chosen by the
                // power-up's type, so the lookup is made only for a name the library contains.
                const engine::Sprite picture = engine::SpriteLibrary::Contains(sprite)
                                                   ? engine::SpriteLibrary::Get(sprite)
                                                   : S::EconomyView::PowerUpSprite(powerUpType);
                pages->ShowPowerUpUnlockedPage(std::make_shared<S::PageArgs::PowerUpUnlockedPageArgs>(
                    picture, name, powerUpType, onClose));
            });
    });
}

} // namespace Assets::VornGames::Game::Scripts
