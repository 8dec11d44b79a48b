#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/ProductTypes.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/views/Popup.h"
#include "framework/ui/views/ViewArgs.h"
#include "gameplay_popups/RewardedAdButton.h"
#include "platform/PurchaseStore.h"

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
class AnalyticsController;
class PurchaseController;
class InformationTextController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward;
using Action = std::function<void()>;

// The gold price of a revive at a tier: 900 for tier 1 and below, 900 more for each tier above.
int GetReviveGoldPriceByTier(int reviveTier);

// What every revive offer shows: the step it is in, what giving up loses and the gold bar it drives.
class BaseRevivePopupArgs : public ::Assets::Scripts::PopupArgs {
public:
    BaseRevivePopupArgs() = default;
    BaseRevivePopupArgs(bool isInAreYouSureState, bool isInWeeklyChallengeProgressAreYouSureState,
                        bool isInStageProgressAreYouSureState, bool isStageRewardProgressABActive,
                        int reviveTier, int collectedWeeklyChallengeObjectiveAmount,
                        int stageRewardProgressTier, ScoreRewardProgressReward loseScoreRewardProgressReward,
                        engine::Handle<::Assets::Scripts::BaseGoldBarUI> goldBarUI, Action onShowStorePage,
                        Action onPopupOpen, Action onPopupClose)
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          IsInAreYouSureState(isInAreYouSureState),
          IsInWeeklyChallengeProgressAreYouSureState(isInWeeklyChallengeProgressAreYouSureState),
          IsInStageProgressAreYouSureState(isInStageProgressAreYouSureState),
          IsStageRewardProgressABActive(isStageRewardProgressABActive), ReviveTier(reviveTier),
          CollectedWeeklyChallengeObjectiveAmount(collectedWeeklyChallengeObjectiveAmount),
          StageRewardProgressTier(stageRewardProgressTier),
          LoseScoreRewardProgressReward(std::move(loseScoreRewardProgressReward)), GoldBarUI(goldBarUI),
          OnShowStorePage(std::move(onShowStorePage)) {}

    bool IsInAreYouSureState = false;
    bool IsInWeeklyChallengeProgressAreYouSureState = false;
    bool IsInStageProgressAreYouSureState = false;
    bool IsStageRewardProgressABActive = false;
    int ReviveTier = 0;
    int CollectedWeeklyChallengeObjectiveAmount = 0;
    int StageRewardProgressTier = 1;
    ScoreRewardProgressReward LoseScoreRewardProgressReward;
    engine::Handle<::Assets::Scripts::BaseGoldBarUI> GoldBarUI;
    Action OnShowStorePage;
    // The offer's close callback once more, for the popup that comes back from the shop: the queue
    // runs a record's close callback once, and the close on the way to the shop has used it.
    Action OnOfferClose;
};

// What opens the revive offer; the popup reads it whole and the shop detour writes it back.
class RevivePopupArgs : public BaseRevivePopupArgs {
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
        : BaseRevivePopupArgs(isInAreYouSureState, isInWeeklyChallengeProgressAreYouSureState,
                              isInStageProgressAreYouSureState, isStageRewardProgressABActive, reviveTier,
                              collectedWeeklyChallengeObjectiveAmount, stageRewardProgressTier,
                              std::move(loseScoreRewardProgressReward), goldBarUI, std::move(onShowStorePage),
                              std::move(onPopupOpen), std::move(onPopupClose)),
          IsReviveWithEndGameOfferUsed(isReviveWithEndGameOfferUsed), OnRevive(std::move(onRevive)),
          OnReviveWithEndGameOffer(std::move(onReviveWithEndGameOffer)) {}

    bool IsReviveWithEndGameOfferUsed = false;
    Action OnRevive;
    Action OnReviveWithEndGameOffer;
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

// What every revive offer does: revive for gold at the tier's price (the shop opens when the gold is
// short, and the popup comes back in the same step) or for a rewarded video; in a standard game the
// close button leads through the "are you sure" steps (what the player loses: the rewards, the weekly
// objectives collected, the stage progress) before it gives up; a daily game gives up at once. While
// it shows the gold bar, the bar is drawn above the popups' dark overlay.
class BaseRevivePopup : public ::Assets::Scripts::Popup {
public:
    static constexpr const char* kPlacement = "ReviveOffer";

    // Template parts.
    engine::Handle<engine::GameObject> _revivePanel, _rewardsPanel, _weeklyPanel, _stagePanel;
    engine::Handle<engine::GameObject> _goldRewardGroup, _starRewardGroup, _rewardSeparator;
    engine::Handle<engine::Label> _goldRewardAmountText, _starRewardAmountText;
    engine::Handle<engine::Label> _weeklyChallengeObjectiveCollectAmountText;
    engine::Handle<engine::Image> _weeklyChallengeObjectiveImage;
    engine::Handle<ReviveStageRewardProgressBarUI> _stageBar;
    engine::Handle<engine::Button> _closeButton;

    void OnCloseButtonClicked() override;
    void OnMinigameGoldBarUIAddButtonClicked() { ShowStoreGoldPage(); }
    void OnRewardedClosed(bool isSuccessful);

    int GetReviveGoldPriceByTier() const { return Scripts::GetReviveGoldPriceByTier(_reviveTier); }
    // Which step shows: 0 the offer, 1 the rewards lost, 2 the weekly objectives, 3 the stage progress.
    int CurrentStep() const;
    bool IsTransitionRunning() const;

protected:
    void Awake() override;
    void OnDestroy() override;

    // Takes the shared part of the record, runs its open callback and builds the view.
    void Arrange(const BaseRevivePopupArgs& args);
    // The buttons that pay, by the tier.
    virtual void ArrangeReviveButtons() = 0;
    // The button that waits for and shows the rewarded video.
    virtual RewardedAdButton& AdButton() = 0;
    // The player revived with a video.
    virtual void OnRevivedWithAd() = 0;
    // Shows this popup again, in its current state, once the shop closes.
    virtual std::function<void()> ReopenAction() const = 0;
    // Answers no press while something that pays is under way.
    virtual bool IsPaymentRunning() const { return false; }

    // The tier's price taken from the player's gold and queued for the server; false when short.
    bool PayWithGold();
    // Shows the rewarded video when one is loaded; otherwise waits for one with the button off.
    void StartAdRevive();
    // The player revived: the popup's callback, then the bar hides and the popup closes.
    void FinishRevive(const Action& onRevived);
    void SetGoldBarUIStatus(bool status);
    void ShowStoreGoldPage();
    void FillBaseArgs(BaseRevivePopupArgs& args) const;
    static void SetActive(const engine::Handle<engine::GameObject>& object, bool active);

    engine::Handle<::Assets::Scripts::UserController> _userController;
    engine::Handle<::Assets::Scripts::CurrencyDataController> _currencyDataController;
    engine::Handle<::Assets::Scripts::ServerSyncController> _serverSyncController;
    engine::Handle<::Assets::Scripts::PopupController> _popupController;
    engine::Handle<::Assets::Scripts::PageController> _pageController;
    engine::Handle<::Assets::Scripts::SupportLogController> _supportLogController;
    engine::Handle<::Assets::Scripts::SessionDataController> _sessionDataController;
    engine::Handle<::Assets::Scripts::AdvertisementController> _advertisementController;
    engine::Handle<::Assets::Scripts::AnalyticsController> _analyticsController;

    bool _isStandardMode = true;
    bool _isInAreYouSureState = false;
    bool _isInWeeklyChallengeProgressAreYouSureState = false;
    bool _isInStageProgressAreYouSureState = false;
    bool _isStageRewardProgressABActive = false;
    int _reviveTier = 1;
    int _collectedWeeklyChallengeObjectiveAmount = 0;
    int _stageRewardProgressTier = 1;
    ScoreRewardProgressReward _loseScoreRewardProgressReward;
    engine::Handle<::Assets::Scripts::BaseGoldBarUI> _goldBarUI;
    Action _onShowStorePage, _onOpen, _onClose, _onOfferClose;

private:
    void ResetUI();
    void ArrangeAppropriateUI();
    void ShowOnlyPanel(engine::GameObject* panel);
    void StartTransition(engine::Sequence& sequence, engine::GameObject* target, bool stage);

    engine::RoutineHandle _adCheckRoutine;
    engine::Sequence _areYouSureSequence, _weeklyChallengeProgressAreYouSureSequence,
        _stageProgressAreYouSureSequence;
    engine::Subscription _goldBarAddButton;
    engine::Handle<engine::Canvas> _liftedGoldBar;
};

// The revive offer at game over: one revive button that pays with gold from tier 1 on and with a
// rewarded video at tier 0, and, when the remote test has it on, the end-game offer, an in-app product
// that revives once per game. While the offer's purchase runs nothing else is taken: no revive, no
// giving up, so the player can neither pay twice nor pay for a revive that no longer comes.
class RevivePopup : public BaseRevivePopup {
public:
    static constexpr const char* kEndGameOfferABKey = "end_game_offer_ab";

    // Template parts.
    RewardedAdButton _reviveButton;
    engine::Handle<engine::GameObject> _videoIcon, _reviveLabel, _goldContent;
    engine::Handle<engine::Label> _revivePriceText;
    engine::Handle<engine::RectTransform> _popupBorder;
    engine::Handle<engine::GameObject> _endGameOfferItem, _endGameOfferPreloader;
    engine::Handle<engine::Button> _endGameOfferButton;
    engine::Handle<engine::Label> _endGameOfferPriceText;
    engine::Vector2 _popupBorderPositionWithEndGameOffer{0, 170};
    engine::Vector2 _popupBorderPositionWithoutEndGameOffer{0, 0};
    engine::Vector2 _endGameOfferPosition{0, -640};

    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;
    void OnReviveButtonClicked();
    void OnEndGameOfferButtonClicked();

    void OnPurchaseInitialized();
    void OnPurchaseItemStarted(::Assets::Scripts::ProductTypes productType);
    void OnPurchaseItemSucceed(::Assets::Scripts::ProductTypes productType);
    void OnPurchaseItemStartFailed(platform::PurchaseFailureReason reason);
    void OnPurchaseItemFailed(platform::PurchaseFailureReason reason);

    int GetEndGameOfferABStatus() const;
    bool IsEndGameOfferShown() const;
    bool IsEndGameOfferPurchaseRunning() const { return _isEndGameOfferPurchaseRunning; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void ArrangeReviveButtons() override;
    RewardedAdButton& AdButton() override { return _reviveButton; }
    void OnRevivedWithAd() override { FinishRevive(_onRevive); }
    std::function<void()> ReopenAction() const override;
    bool IsPaymentRunning() const override { return _isEndGameOfferPurchaseRunning || _isRevived; }

private:
    void UpdatePriceTexts();
    void FitToScreenHeight(bool offer);
    void SetEndGameOfferButtonInteractableStatus(bool interactable);
    void SetInputStatus(bool status);
    void EndOfferPurchase();

    engine::Handle<::Assets::Scripts::PurchaseController> _purchaseController;
    engine::Handle<::Assets::Scripts::ConfigController> _configController;
    engine::Handle<::Assets::Scripts::InformationTextController> _informationTextController;
    bool _isReviveWithEndGameOfferUsed = false;
    bool _isEndGameOfferPurchaseRunning = false;
    bool _isRevived = false;
    Action _onRevive, _onReviveWithEndGameOffer;
    std::vector<engine::Subscription> _purchaseEvents;
};

// The popup's template, in the game's look.
engine::Template RevivePopupTemplate();
// The close button and the four step panels of a revive popup, built into its dialog box.
engine::GameObject& BuildRevivePopupPanels(BaseRevivePopup& popup, engine::GameObject& box);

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

    // The revive popups that pay with a video and with gold side by side: no flow of this game opens
    // them; these are the callbacks their records take.
    bool ShouldShowDailyReviveWithAdPopup() const { return false; }
    void OnRevivePopupReviveWithAdCallbackAB();
    void OnRevivePopupReviveWithGoldCallbackAB();
    void OnRevivePopupShowStorePageCallbackAB() { OnRevivePopupShowStorePageCallback(); }
    void OnRevivePopupOpenCallbackAB() { OnRevivePopupOpenCallback(); }
    void OnRevivePopupCloseCallbackAB() { OnRevivePopupCloseCallback(); }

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
