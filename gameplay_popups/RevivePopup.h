#pragma once

#include <functional>
#include <memory>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/views/Popup.h"
#include "framework/ui/views/ViewArgs.h"
#include "gameplay_popups/RewardedAdButton.h"

namespace Assets::Scripts {
class BaseGoldBarUI;
class UserController;
class CurrencyDataController;
class ServerSyncController;
class PageController;
class PopupController;
class ConfigController;
class SupportLogController;
class SessionDataController;
class AdvertisementController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward;
using Action = std::function<void()>;

// The gold price of a revive at a tier: 900 for tier 1 and below, 900 more for each tier above.
int GetReviveGoldPriceByTier(int reviveTier);

// What opens the revive offer; the popup reads it whole and the shop detour writes it back.
class RevivePopupArgs : public ::Assets::Scripts::PopupArgs {
public:
    RevivePopupArgs() = default;
    RevivePopupArgs(bool isInAreYouSureState, bool isInWeeklyChallengeProgressAreYouSureState,
                    bool isInStageProgressAreYouSureState, bool isStageRewardProgressABActive,
                    bool isReviveWithEndGameOfferUsed, int reviveTier,
                    int collectedWeeklyChallengeObjectiveAmount, int stageRewardProgressTier,
                    ScoreRewardProgressReward loseScoreRewardProgressReward,
                    engine::Handle<::Assets::Scripts::BaseGoldBarUI> goldBarUI, Action onRevive,
                    Action onReviveWithEndGameOffer, Action onShowStorePage, Action onPopupOpen,
                    Action onPopupClose)
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          IsInAreYouSureState(isInAreYouSureState),
          IsInWeeklyChallengeProgressAreYouSureState(isInWeeklyChallengeProgressAreYouSureState),
          IsInStageProgressAreYouSureState(isInStageProgressAreYouSureState),
          IsStageRewardProgressABActive(isStageRewardProgressABActive),
          IsReviveWithEndGameOfferUsed(isReviveWithEndGameOfferUsed), ReviveTier(reviveTier),
          CollectedWeeklyChallengeObjectiveAmount(collectedWeeklyChallengeObjectiveAmount),
          StageRewardProgressTier(stageRewardProgressTier),
          LoseScoreRewardProgressReward(std::move(loseScoreRewardProgressReward)), GoldBarUI(goldBarUI),
          OnRevive(std::move(onRevive)), OnReviveWithEndGameOffer(std::move(onReviveWithEndGameOffer)),
          OnShowStorePage(std::move(onShowStorePage)) {}

    bool IsInAreYouSureState = false;
    bool IsInWeeklyChallengeProgressAreYouSureState = false;
    bool IsInStageProgressAreYouSureState = false;
    bool IsStageRewardProgressABActive = false;
    bool IsReviveWithEndGameOfferUsed = false;
    int ReviveTier = 0;
    int CollectedWeeklyChallengeObjectiveAmount = 0;
    int StageRewardProgressTier = 1;
    ScoreRewardProgressReward LoseScoreRewardProgressReward;
    engine::Handle<::Assets::Scripts::BaseGoldBarUI> GoldBarUI;
    Action OnRevive;
    Action OnReviveWithEndGameOffer;
    Action OnShowStorePage;
};

// The stage bar of the "your stage progress" step: the stage reached, the next stage (a crown on a
// checkpoint) and a fill that drains over and over.
class ReviveStageRewardProgressBarUI : public engine::Component {
public:
    static constexpr float kFullFill = 0.915f;
    static constexpr float kEmptyFill = 0.084f;

    engine::Handle<engine::Image> _fillImage;
    engine::Handle<engine::Label> _checkpointStageIndicatorStageIdText;
    engine::Handle<engine::Label> _nextStageIndicatorStageIdText;
    engine::Handle<engine::GameObject> _nextStageIndicatorCrown;
    engine::Handle<engine::Graphic> _nextStageIndicatorCheckpointBackgroundImage;
    engine::Color _nextStageIndicatorStandardBackgroundColor;
    engine::Color _nextStageIndicatorCheckpointBackgroundColor;
    float _drainProgressBarSequenceFillAmountTweenDuration = 6.0f;
    float _drainProgressBarSequenceFillColorTweenDuration = 0.5f;
    engine::Color32 _drainProgressBarSequenceFillColorTweenStartColor{253, 204, 0, 255};
    engine::Color32 _drainProgressBarSequenceFillColorTweenEndColor{255, 60, 6, 255};

    void PrepareStageRewardProgressBarUI(int stageRewardProgressTier);
    void UpdateProgressBar();
    void ResetProgressFillImage();
    void StartDrainProgressBarSequence();
    void StopDrainProgressBarSequence();
    void SetProgressFillColor(engine::Color32 color);

    int GetTier() const { return _currentStageRewardProgressTier; }
    float FillAmount() const { return _fillAmount; }
    bool IsDraining() const { return _drainProgressBarSequence.IsAlive(); }

protected:
    void OnDestroy() override { StopDrainProgressBarSequence(); }

private:
    void SetProgressFillAmount(float amount);

    int _currentStageRewardProgressTier = 1;
    float _fillAmount = kFullFill;
    engine::Sequence _drainProgressBarSequence;
};

// The revive offer at game over: revive for gold at the tier's price (the shop opens when the gold is
// short, and the popup comes back in the same step), or, at tier 0, for a rewarded video. In a standard
// game the close button leads through the "are you sure" steps (what the player loses: the rewards, the
// weekly objectives collected, the stage progress) before it gives up; a daily game gives up at once.
class RevivePopup : public ::Assets::Scripts::Popup {
public:
    static constexpr const char* kPlacement = "ReviveOffer";

    // Template parts.
    engine::Handle<engine::GameObject> _revivePanel, _rewardsPanel, _weeklyPanel, _stagePanel;
    engine::Handle<engine::GameObject> _goldRewardGroup, _starRewardGroup, _rewardSeparator;
    engine::Handle<engine::Label> _goldRewardAmountText, _starRewardAmountText;
    engine::Handle<engine::Label> _weeklyChallengeObjectiveCollectAmountText;
    engine::Handle<ReviveStageRewardProgressBarUI> _stageBar;
    engine::Handle<engine::Button> _closeButton;
    RewardedAdButton _reviveButton;
    engine::Handle<engine::GameObject> _videoIcon, _reviveLabel, _goldContent;
    engine::Handle<engine::Label> _revivePriceText;

    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnReviveButtonClicked();
    void OnMinigameGoldBarUIAddButtonClicked() { ShowStoreGoldPage(); }
    void OnRewardedClosed(bool isSuccessful);

    int GetReviveGoldPriceByTier() const { return Scripts::GetReviveGoldPriceByTier(_reviveTier); }
    // Which step shows: 0 the offer, 1 the rewards lost, 2 the weekly objectives, 3 the stage progress.
    int CurrentStep() const;
    bool IsTransitionRunning() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResetUI();
    void ArrangeAppropriateUI();
    void ShowOnlyPanel(engine::GameObject* panel);
    void SetGoldBarUIStatus(bool status);
    void ShowStoreGoldPage();
    void StartTransition(engine::Sequence& sequence, engine::GameObject* target, bool stage);
    std::shared_ptr<RevivePopupArgs> CurrentArgs() const;

    engine::Handle<::Assets::Scripts::UserController> _userController;
    engine::Handle<::Assets::Scripts::CurrencyDataController> _currencyDataController;
    engine::Handle<::Assets::Scripts::ServerSyncController> _serverSyncController;
    engine::Handle<::Assets::Scripts::PopupController> _popupController;
    engine::Handle<::Assets::Scripts::PageController> _pageController;
    engine::Handle<::Assets::Scripts::SupportLogController> _supportLogController;
    engine::Handle<::Assets::Scripts::SessionDataController> _sessionDataController;
    engine::Handle<::Assets::Scripts::AdvertisementController> _advertisementController;

    bool _isStandardMode = true;
    bool _isInAreYouSureState = false;
    bool _isInWeeklyChallengeProgressAreYouSureState = false;
    bool _isInStageProgressAreYouSureState = false;
    bool _isReviveWithEndGameOfferUsed = false;
    bool _isStageRewardProgressABActive = false;
    int _reviveTier = 1;
    int _collectedWeeklyChallengeObjectiveAmount = 0;
    int _stageRewardProgressTier = 1;
    ScoreRewardProgressReward _loseScoreRewardProgressReward;
    engine::Handle<::Assets::Scripts::BaseGoldBarUI> _goldBarUI;
    Action _onRevive, _onReviveWithEndGameOffer, _onShowStorePage, _onOpen, _onClose;
    engine::RoutineHandle _adCheckRoutine;
    engine::Sequence _areYouSureSequence, _weeklyChallengeProgressAreYouSureSequence,
        _stageProgressAreYouSureSequence;
    engine::Subscription _goldBarAddButton;
};

// The popup's template, in the game's look.
engine::Template RevivePopupTemplate();

// Decides whether a finished game gets a revive offer, keeps the tier of the offer, opens the revive
// popup and turns its outcome into the scene's callbacks: `onRevive(tier)` at most once, as soon as the
// player revived, and `onClose(isReviveUsed, isFreeReviveUsed, isReviveWithEndGameOfferUsed, tier)`
// exactly once, last (at once, after `onOpen`, when no offer is made).
class ReviveGameplayController : public engine::Component {
public:
    using CloseCallback = std::function<void(bool, bool, bool, int)>;

    engine::Event<int> OnRevivePopupRevive;
    engine::Event<> OnRevivePopupOpen;
    engine::Event<bool, bool, bool, int> OnRevivePopupClose;

    bool ShouldShowRevive(bool isReviveUsed, int reviveTier) const;
    void ShowRevive(bool isReviveUsed, bool isReviveWithEndGameOfferUsed, bool isStageRewardProgressABActive,
                    int reviveTier, int collectedWeeklyChallengeObjectiveAmount, int stageRewardProgressTier,
                    const ScoreRewardProgressReward& scoreRewardProgressReward,
                    engine::Handle<::Assets::Scripts::BaseGoldBarUI> goldBarUI,
                    std::function<void(int)> onRevive, Action onShowStorePage, Action onOpen,
                    CloseCallback onClose);

    void OnRevivePopupReviveCallback();
    void OnRevivePopupReviveWithEndGameOfferCallback();
    void OnRevivePopupShowStorePageCallback();
    void OnRevivePopupOpenCallback();
    void OnRevivePopupCloseCallback();

    int GetReviveTier() const { return _reviveTier; }

protected:
    void Awake() override;

private:
    engine::Handle<::Assets::Scripts::UserController> _userController;
    engine::Handle<::Assets::Scripts::PopupController> _popupController;
    bool _isReviveUsed = false;
    bool _isFreeReviveUsed = false;
    bool _isReviveWithEndGameOfferUsed = false;
    bool _isInStoreDetour = false;
    int _reviveTier = 0;
    std::function<void(int)> _onRevive;
    Action _onShowStorePage, _onOpen;
    CloseCallback _onClose;
};

} // namespace Assets::VornGames::Game::Scripts
