/*
 * Offers a player whose game has ended a way to go on, paid for by a video, by gold or by a store
 * purchase. ShowRevive settles the revive tier, keeps the caller's callbacks and queues the popup
 * with relays back into the controller. The popup copies those arguments into its own fields, and
 * three step flags decide which panel is visible; in standard mode, close presses walk through
 * warning panels before the popup really closes. A revive has to be reported before the close,
 * because the controller's close report reads the flags and tier that the revive step has just
 * changed. A trip to the shop saves the popup's state in new arguments, so the offer can return in
 * the step it was left in.
 */
#include "gameplay_popups/RevivePopup.h"

#include <algorithm>
#include <string>

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/config/ConfigController.h"
#include "framework/constants/GameConstants.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewControllers.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "live/ChallengeGameplay.h"
#include "live/DailyReviveWithAdController.h"
#include "player/CurrencyDataController.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"
#include "services/ShopPageArgs.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;
using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;

// Tiers 0 and 1 cost the start price, since the max keeps the factor at zero or above. Tier 2 adds
// one interval and tier 3 adds two, so the price grows in a straight line with paid revives.
int GetReviveGoldPriceByTier(int reviveTier) {
    return GameConstants::TOKEN_GOLD_REVIVE_PRICE_START +
           GameConstants::TOKEN_GOLD_REVIVE_PRICE_INTERVAL * std::max(0, reviveTier - 1);
}

namespace {
// Maps byte channels to the 0 to 1 range that the graphics and tweens take, alpha included: 255
// becomes 1.0 and 51 becomes 0.2.
engine::Color ToColor(engine::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
} // namespace

// ---- Stage bar -------------------------------------------------------------------------------------

void ReviveStageRewardProgressBarUI::PrepareStageRewardProgressBarUI(int stageRewardProgressTier) {
    // Zero and negative tiers count as stage 1, so UpdateProgressBar can rely on a tier of at
    // least 1. The field must be set first, because the two calls below take no arguments and
    // UpdateProgressBar reads it.
    _currentStageRewardProgressTier = stageRewardProgressTier <= 0 ? 1 : stageRewardProgressTier;
    UpdateProgressBar();
    // Leaves the bar full in its start colour. A stage panel that is still growing into view
    // therefore shows a full bar until the drain is started separately.
    ResetProgressFillImage();
}

// Writes the two stage numbers at the bar's ends and dresses the right one as a checkpoint when it
// is a multiple of five. It leaves the fill alone.
void ReviveStageRewardProgressBarUI::UpdateProgressBar() {
    const int tier = _currentStageRewardProgressTier;
    // The checkpoint behind the player: the stage itself on a checkpoint (or stage 1), else the last
    // multiple of five, or 1 before the first.
    int checkpoint = tier;
    // Integer division drops the remainder: tier 7 gives 7 / 5 = 1 and so checkpoint 5, while tier
    // 3 gives 0, which is replaced by 1. Tier 10 skips this branch and stays 10.
    if (tier != 1 && tier % 5 != 0)
        checkpoint = (tier / 5) * 5 == 0 ? 1 : (tier / 5) * 5;
    // True for tiers 4, 9, 14 and so on, where the stage to the right is 5, 10 or 15. The crown
    // and the background colour both follow this one flag, so they cannot disagree.
    const bool nextIsCheckpoint = (tier + 1) % 5 == 0;
    if (engine::Label* text = _checkpointStageIndicatorStageIdText.Get())
        text->SetText(std::to_string(checkpoint));
    if (engine::Label* text = _nextStageIndicatorStageIdText.Get())
        text->SetText(std::to_string(tier + 1));
    if (engine::GameObject* crown = _nextStageIndicatorCrown.Get())
        crown->SetActive(nextIsCheckpoint);
    if (engine::Graphic* background = _nextStageIndicatorCheckpointBackgroundImage.Get())
        background->SetColor(nextIsCheckpoint ? _nextStageIndicatorCheckpointBackgroundColor
                                              : _nextStageIndicatorStandardBackgroundColor);
}

// The fill is sized through its right anchor, not through an image fill mode. The template pins
// the lower left anchor at zero, so an amount of 0.5 ends the fill at half the parent's width,
// while the 1.0 keeps it at full height.
void ReviveStageRewardProgressBarUI::SetProgressFillAmount(float amount) {
    _fillAmount = amount;
    if (engine::Image* fill = _fillImage.Get()) {
        if (auto* rect = fill->GetComponent<engine::RectTransform>()) {
            rect->SetAnchorMax({amount, 1.0f});
        }
    }
}

void ReviveStageRewardProgressBarUI::SetProgressFillColor(engine::Color32 color) {
    if (engine::Image* fill = _fillImage.Get())
        fill->SetColor(ToColor(color));
}

// Used both when the bar is prepared and at the start of a drain round, so the two begin from the
// same picture.
void ReviveStageRewardProgressBarUI::ResetProgressFillImage() {
    SetProgressFillAmount(kFullFill);
    SetProgressFillColor(_drainProgressBarSequenceFillColorTweenStartColor);
}

// Plays an endless warning loop in which the bar empties while its colour moves from start to end.
// Any earlier loop is stopped first, because two sequences writing the same fill would make it
// flicker between their values.
void ReviveStageRewardProgressBarUI::StartDrainProgressBarSequence() {
    StopDrainProgressBarSequence();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    const engine::Color start = ToColor(_drainProgressBarSequenceFillColorTweenStartColor);
    const engine::Color end = ToColor(_drainProgressBarSequenceFillColorTweenEndColor);
    auto fill = tweens
                    .FromTo<float>([this](float v) { SetProgressFillAmount(v); }, kFullFill, kEmptyFill,
                                   _drainProgressBarSequenceFillAmountTweenDuration)
                    .SetEase(engine::Ease::OutQuad);
    auto colour = tweens
                      .FromTo<engine::Color>(
                          [this](engine::Color c) {
                              // The image is looked up again on each colour step, so a tween that
                              // is still running when the image has gone writes nothing.
                              if (engine::Image* image = _fillImage.Get())
                                  image->SetColor(c);
                          },
                          start, end, _drainProgressBarSequenceFillColorTweenDuration)
                      .SetEase(engine::Ease::Linear);
    // Both tweens start at time 0 and run side by side, so one round lasts as long as the longer
    // of them. The reset callback sits at 0 too, and the loop count of -1 repeats the round until
    // the sequence is killed. The setters hold a raw this, which is why the sequence is tied to
    // the life of the game object.
    _drainProgressBarSequence = tweens.CreateSequence();
    _drainProgressBarSequence.InsertCallback(0.0, [this] { ResetProgressFillImage(); })
        .Insert(0.0, fill)
        .Insert(0.0, colour)
        .SetLoops(-1)
        .SetLink(GetGameObject().LifeToken());
}

// Works whether or not a drain is running, so callers can use it without asking first. It leaves
// the fill where the drain had brought it; PrepareStageRewardProgressBarUI is what fills the bar
// again.
void ReviveStageRewardProgressBarUI::StopDrainProgressBarSequence() {
    if (_drainProgressBarSequence.IsAlive())
        _drainProgressBarSequence.Kill(false);
    _drainProgressBarSequence = {};
}

// ---- Shared revive popup ----------------------------------------------------------------------------

void BaseRevivePopup::SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    // An empty handle is skipped, so shared code can switch nodes that a particular popup was
    // built without.
    if (engine::GameObject* o = object.Get())
        o->SetActive(active);
}

// Collects the controllers that the popup's later steps need. Without a registry the handles stay
// empty, and the steps that use them test for null before doing so.
void BaseRevivePopup::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _currencyDataController = registry->CurrencyDataController;
        _serverSyncController = registry->ServerSyncController;
        _popupController = registry->PopupController;
        _pageController = registry->PageController;
        _supportLogController = registry->SupportLogController;
        _sessionDataController = registry->SessionDataController;
        _advertisementController = registry->AdvertisementController;
        _analyticsController = registry->AnalyticsController;
    }
    const S::SessionDataController* session = _sessionDataController.Get();
    // With no session to ask, the game counts as standard, and that turns on the chain of warnings
    // in OnCloseButtonClicked.
    _isStandardMode = session == nullptr || session->LastSelectedGameMode() == GameModes::Standard;
}

void BaseRevivePopup::OnDestroy() {
    // The plus button's callback holds this popup, so the subscription is dropped before anything
    // else is taken down.
    _goldBarAddButton = {};
    // The bar is lowered here because the popup can go away without hiding it, as on the way to
    // the shop. The order has to match the one passed to LiftGoldBar.
    S::LowerGoldBar(_liftedGoldBar, S::kPopupCanvasOrder + 1);
    StopRoutine(_adCheckRoutine);
    // The transitions carry callbacks into this popup and raw pointers to its panels, so those
    // still alive are killed before the base class finishes the teardown.
    for (engine::Sequence* s : {&_areYouSureSequence, &_weeklyChallengeProgressAreYouSureSequence,
                                &_stageProgressAreYouSureSequence})
        if (s->IsAlive())
            s->Kill(false);
    Popup::OnDestroy();
}

// Takes over the arguments and builds the view from them. ArrangeAppropriateUI calls the derived
// popup's ArrangeReviveButtons, so a derived class must fill its own fields before it calls this.
// A field added here also belongs in FillBaseArgs, or it is lost when the offer returns from the
// shop.
void BaseRevivePopup::Arrange(const BaseRevivePopupArgs& args) {
    _isInAreYouSureState = args.IsInAreYouSureState;
    _isInWeeklyChallengeProgressAreYouSureState = args.IsInWeeklyChallengeProgressAreYouSureState;
    _isInStageProgressAreYouSureState = args.IsInStageProgressAreYouSureState;
    _isStageRewardProgressABActive = args.IsStageRewardProgressABActive;
    _reviveTier = args.ReviveTier;
    _collectedWeeklyChallengeObjectiveAmount = args.CollectedWeeklyChallengeObjectiveAmount;
    _stageRewardProgressTier = args.StageRewardProgressTier;
    _loseScoreRewardProgressReward = args.LoseScoreRewardProgressReward;
    _goldBarUI = args.GoldBarUI;
    _onShowStorePage = args.OnShowStorePage;
    _onOfferClose = args.OnOfferClose;
    _onOpen = args.OnPopupOpen;
    _onClose = args.OnPopupClose;
    // Runs on every arrangement, so a popup that comes back from the shop reports its opening
    // again.
    VornActionExtension::SafeInvoke(_onOpen);
    ResetUI();
    ArrangeAppropriateUI();
    // The subscription is kept in a single field, so arranging again replaces it and one press of
    // the plus button is not handled twice.
    if (S::BaseGoldBarUI* bar = _goldBarUI.Get())
        _goldBarAddButton =
            bar->OnAddButtonClicked.Subscribe([this] { OnMinigameGoldBarUIAddButtonClicked(); });
}

// The reverse of Arrange: writes the popup's present state back into arguments, including the step
// flags that close presses have set since it opened.
void BaseRevivePopup::FillBaseArgs(BaseRevivePopupArgs& args) const {
    args.IsInAreYouSureState = _isInAreYouSureState;
    args.IsInWeeklyChallengeProgressAreYouSureState = _isInWeeklyChallengeProgressAreYouSureState;
    args.IsInStageProgressAreYouSureState = _isInStageProgressAreYouSureState;
    args.IsStageRewardProgressABActive = _isStageRewardProgressABActive;
    args.ReviveTier = _reviveTier;
    args.CollectedWeeklyChallengeObjectiveAmount = _collectedWeeklyChallengeObjectiveAmount;
    args.StageRewardProgressTier = _stageRewardProgressTier;
    args.LoseScoreRewardProgressReward = _loseScoreRewardProgressReward;
    args.GoldBarUI = _goldBarUI;
    args.OnShowStorePage = _onShowStorePage;
    args.OnOfferClose = _onOfferClose;
    args.OnPopupOpen = _onOpen;
    // The callback that ends the whole offer is preferred, so closing the reopened popup still
    // reaches whoever started the offer. Without one, the popup's own close callback is handed on.
    args.OnPopupClose = _onOfferClose ? _onOfferClose : _onClose;
}

// Returns the view to a neutral state, with the rewards hidden and no panel showing. Scales go
// back to 1 because a transition shrinks the panels it hides to 0.2, and a panel shown directly
// would otherwise appear small.
void BaseRevivePopup::ResetUI() {
    SetActive(_goldRewardGroup, false);
    SetActive(_starRewardGroup, false);
    SetActive(_rewardSeparator, false);
    for (auto* panel : {&_revivePanel, &_rewardsPanel, &_weeklyPanel, &_stagePanel}) {
        if (engine::GameObject* p = panel->Get()) {
            p->GetTransform().SetLocalScale({1, 1, 1});
            p->SetActive(false);
        }
    }
}

// Compares pointers, so a null target matches no existing panel and hides all four.
void BaseRevivePopup::ShowOnlyPanel(engine::GameObject* target) {
    for (auto* panel : {&_revivePanel, &_rewardsPanel, &_weeklyPanel, &_stagePanel})
        if (engine::GameObject* p = panel->Get())
            p->SetActive(p == target);
}

// The latest warning is tested first because earlier flags stay set as the player moves on. With
// no weekly objectives collected, the flags at the stage step are true, false, true, and the
// result must be 3, not 1.
int BaseRevivePopup::CurrentStep() const {
    if (_isInStageProgressAreYouSureState)
        return 3;
    if (_isInWeeklyChallengeProgressAreYouSureState)
        return 2;
    return _isInAreYouSureState ? 1 : 0;
}

// Shows the panel of the current step at once, without animation. This serves the first opening as
// well as a return from the shop in the middle of the warnings; StartTransition does the animated
// change.
void BaseRevivePopup::ArrangeAppropriateUI() {
    // The handle is tested before it is dereferenced, so a popup without a close button gets null
    // here and skips the step.
    if (engine::GameObject* close = _closeButton.Get() ? &_closeButton->GetGameObject() : nullptr)
        close->SetActive(true);
    switch (CurrentStep()) {
    case 3:
        ShowOnlyPanel(_stagePanel.Get());
        if (ReviveStageRewardProgressBarUI* bar = _stageBar.Get()) {
            // The drain must be stopped before the bar is prepared, or a running loop would
            // overwrite the full bar. It can start at once here because the panel appears without
            // a grow animation.
            bar->StopDrainProgressBarSequence();
            bar->PrepareStageRewardProgressBarUI(_stageRewardProgressTier);
            bar->StartDrainProgressBarSequence();
        }
        break;
    case 2:
        ShowOnlyPanel(_weeklyPanel.Get());
        break;
    case 1:
        ShowOnlyPanel(_rewardsPanel.Get());
        break;
    default:
        ShowOnlyPanel(_revivePanel.Get());
        break;
    }
    // The derived popup decides what its revive button shows; this shared code knows nothing of
    // its price or its icons.
    ArrangeReviveButtons();
    const int gold = _loseScoreRewardProgressReward.GoldRewardAmount;
    const int stars = _loseScoreRewardProgressReward.StarRewardAmount;
    // ResetUI has already hidden both groups, so an amount of zero simply leaves its group out.
    if (gold > 0) {
        if (engine::Label* text = _goldRewardAmountText.Get())
            text->SetText(std::to_string(gold));
        SetActive(_goldRewardGroup, true);
    }
    if (stars > 0) {
        if (engine::Label* text = _starRewardAmountText.Get())
            text->SetText(std::to_string(stars));
        SetActive(_starRewardGroup, true);
    }
    // The line between the rewards needs one on each side: 50 gold with 0 stars shows no
    // separator.
    SetActive(_rewardSeparator, gold > 0 && stars > 0);
    if (engine::Label* text = _weeklyChallengeObjectiveCollectAmountText.Get())
        text->SetText(std::to_string(_collectedWeeklyChallengeObjectiveAmount));
    // The week's own objective; the template's icon while no week is known.
    if (engine::Image* image = _weeklyChallengeObjectiveImage.Get())
        if (std::optional<engine::Sprite> icon =
                S::ChallengeGameplay::GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite()) {
            // The built icon is tinted with a palette colour. White removes that tint, so the
            // week's sprite appears in its own colours.
            image->SetSprite(*icon);
            image->SetColor(engine::Color::White());
        }
}

// Passing false hides the bar but keeps _liftedGoldBar as it is, and OnDestroy uses that handle to
// lower the bar again. Without a bar, both directions do nothing.
void BaseRevivePopup::SetGoldBarUIStatus(bool status) {
    S::BaseGoldBarUI* bar = _goldBarUI.Get();
    if (bar == nullptr)
        return;
    if (!status) {
        bar->HideGoldBarUI();
        return;
    }
    bar->SetAddParentStatus(true);
    bar->SetAddButtonInteractableStatus(true);
    bar->ShowGoldBarUI(false);
    // The bar and its plus button stay visible and live above the overlay this popup lies on.
    _liftedGoldBar = S::LiftGoldBar(bar, S::kPopupCanvasOrder + 1);
}

// Tries to buy the revive at the current tier's price. The balance is compared first, yet the
// return value of ConsumeGoldInMinigame has the last word. The analytics event and the server
// transaction follow a payment that went through, so a false result means neither was recorded.
bool BaseRevivePopup::PayWithGold() {
    const int price = GetReviveGoldPriceByTier();
    S::UserController* user = _userController.Get();
    S::CurrencyDataController* currency = _currencyDataController.Get();
    if (user == nullptr || currency == nullptr || user->GetGold() < price ||
        !currency->ConsumeGoldInMinigame(price))
        return false;
    if (S::AnalyticsController* analytics = S::AnalyticsController::Current())
        analytics->RevivePopupReviveWithGoldClickedEvent();
    if (S::ServerSyncController* sync = _serverSyncController.Get())
        sync->AddGoldTransactionServerSyncItem(S::CoinTransactionTypes::Consume, price);
    return true;
}

// The order matters: the revive callback makes the controller mark the revive as used, and the
// close that follows reports that mark. Closed the other way round, the controller would tell the
// caller that no revive had taken place.
void BaseRevivePopup::FinishRevive(const Action& onRevived) {
    VornActionExtension::SafeInvoke(onRevived);
    SetGoldBarUIStatus(false);
    ClosePopup(true, _onClose);
}

// Plays the video when one is loaded, and otherwise waits for one. The button is disabled on both
// paths, so a second press cannot start another video or another check.
void BaseRevivePopup::StartAdRevive() {
    S::AdvertisementController* ads = _advertisementController.Get();
    RewardedAdButton& button = AdButton();
    button.SetInteractable(false);
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
        // The popup is made transparent, not closed, so that it can reappear with its state intact
        // if the video brings no reward.
        if (_canvasGroup.Get() != nullptr)
            _canvasGroup->SetAlpha(0.0f);
        // The video can finish after the popup has been destroyed. The callback therefore holds a
        // handle, which then yields null, instead of a raw this.
        engine::Handle<BaseRevivePopup> self(this);
        ads->ShowRewardedVideo(kPlacement, {}, [self](bool isSuccessful) {
            if (BaseRevivePopup* popup = self.Get())
                popup->OnRewardedClosed(isSuccessful);
        });
        return;
    }
    // An earlier check is stopped first, so at most one routine is waiting to enable the button.
    // When the check calls back, the button becomes pressable again, but the video is not started;
    // the player has to press once more.
    StopRoutine(_adCheckRoutine);
    _adCheckRoutine = StartRoutine(RewardedAdCheck(_advertisementController, [this] {
        if (!_isPopupAlreadyClosed)
            AdButton().SetInteractable(true);
    }));
}

// Receives the end of the video. Failure brings back the popup's opacity and the button, so the
// player can try again or choose to close. Success leaves the popup transparent and passes on to
// OnRevivedWithAd.
void BaseRevivePopup::OnRewardedClosed(bool isSuccessful) {
    if (_isPopupAlreadyClosed || IsPopupClosed())
        return;
    if (!isSuccessful) {
        if (_canvasGroup.Get() != nullptr)
            _canvasGroup->SetAlpha(1.0f);
        AdButton().SetInteractable(true);
        return;
    }
    if (S::SupportLogController* log = _supportLogController.Get()) {
        const S::UserController* user = _userController.Get();
        // Because the class has virtual methods, typeid(*this) gives the type of the actual
        // object, so the log entry names the derived popup. A missing user is logged as 0 gold.
        log->Log("Revive Popup Rewarded Success -> User Gold Amount: " +
                     std::to_string(user ? user->GetGold() : 0),
                 typeid(*this), S::SupportLogType::INFO);
    }
    OnRevivedWithAd();
}

// Leaves for the shop without ending the offer. The price passed along is that of the current
// tier, which the player could not pay or wants to top up for.
void BaseRevivePopup::ShowStoreGoldPage() {
    if (_isPopupAlreadyClosed || IsPaymentRunning())
        return;
    const int price = GetReviveGoldPriceByTier();
    // Must come before ClosePopup: through this callback the controller notes that the popup is
    // going to the shop, so that the close is not taken as the player's final answer.
    VornActionExtension::SafeInvoke(_onShowStorePage);
    // When the shop closes the offer comes back in the step it was left in.
    std::function<void()> onShopClosed = ReopenAction();
    // The reopen action has captured the state by now, so closing the popup below cannot lose the
    // step. With no page controller there is no shop to wait for, and the popup is queued again at
    // once.
    if (S::PageController* pages = _pageController.Get())
        pages->ShowShopPage(
            std::make_shared<S::PageArgs::ShopPageArgs>(_goldBarUI, price, Action{}, onShopClosed));
    else
        onShopClosed();
    // No close callback is passed, because the offer is still open and will be answered after the
    // shop.
    ClosePopup(true, {});
}

// While a panel change is running, close presses are ignored, so quick tapping cannot skip a
// warning.
bool BaseRevivePopup::IsTransitionRunning() const {
    return _areYouSureSequence.IsAlive() || _weeklyChallengeProgressAreYouSureSequence.IsAlive() ||
           _stageProgressAreYouSureSequence.IsAlive();
}

// Moves one warning further or closes. In standard mode with 3 objectives collected and the stage
// step active, the presses show rewards, weekly and stage, and the fourth closes. With 0
// objectives the second press goes straight to the stage panel; with the stage step inactive as
// well, it closes. Other modes close on the first press.
void BaseRevivePopup::OnCloseButtonClicked() {
    if (_isPopupAlreadyClosed || IsTransitionRunning() || IsPaymentRunning())
        return;
    PlayClickButtonAudio();
    if (!_isStandardMode) {
        SetGoldBarUIStatus(false);
        ClosePopup(true, _onClose);
        return;
    }
    if (!_isInAreYouSureState) {
        // The flag is set before the animation starts, so a popup rebuilt from its state lands on
        // the new panel, not on the old one.
        _isInAreYouSureState = true;
        StartTransition(_areYouSureSequence, _rewardsPanel.Get(), false);
        return;
    }
    if (!_isInWeeklyChallengeProgressAreYouSureState && _collectedWeeklyChallengeObjectiveAmount > 0) {
        _isInWeeklyChallengeProgressAreYouSureState = true;
        StartTransition(_weeklyChallengeProgressAreYouSureSequence, _weeklyPanel.Get(), false);
        return;
    }
    // Reached once the weekly warning has been shown or does not apply. The popup closes if the
    // stage warning has already been seen or is switched off for this player.
    if (_isInStageProgressAreYouSureState || !_isStageRewardProgressABActive) {
        SetGoldBarUIStatus(false);
        ClosePopup(true, _onClose);
        return;
    }
    _isInStageProgressAreYouSureState = true;
    StartTransition(_stageProgressAreYouSureSequence, _stagePanel.Get(), true);
}

// Animates the change to another panel over 0.6 seconds. Nothing moves until 0.2, the other panels
// shrink until 0.4, the panels are swapped at that moment, and the target grows until 0.6.
void BaseRevivePopup::StartTransition(engine::Sequence& sequence, engine::GameObject* target, bool stage) {
    // The close button stays disabled until the sequence completes, and the completion callback
    // below is what enables it again.
    if (engine::Button* close = _closeButton.Get())
        close->SetInteractable(false);
    if (sequence.IsAlive())
        sequence.Kill(false);
    ReviveStageRewardProgressBarUI* bar = _stageBar.Get();
    // The bar is filled before its panel becomes visible, so the player does not see the remains
    // of an earlier drain while the panel grows.
    if (stage && bar != nullptr) {
        bar->StopDrainProgressBarSequence();
        bar->PrepareStageRewardProgressBarUI(_stageRewardProgressTier);
    }
    engine::TweenManager& tweens = GetRuntime().Tweens();
    sequence = tweens.CreateSequence();
    std::vector<engine::GameObject*> others;
    // Takes in the hidden panels as well as the visible one, so the transition does not need to
    // know which step it is leaving. An empty target leads to all existing panels being hidden.
    for (auto* panel : {&_revivePanel, &_rewardsPanel, &_weeklyPanel, &_stagePanel})
        if (engine::GameObject* p = panel->Get(); p != nullptr && p != target)
            others.push_back(p);
    for (engine::GameObject* p : others) {
        engine::Transform* t = &p->GetTransform();
        // Panels hidden by an earlier transition are still at scale 0.2. Putting them back to 1
        // gives the shrink the start value that its tween expects.
        t->SetLocalScale({1, 1, 1});
        sequence.Insert(0.2, tweens
                                 .FromTo<engine::Vector3>([t](engine::Vector3 s) { t->SetLocalScale(s); },
                                                          {1, 1, 1}, {0.2f, 0.2f, 0.2f}, 0.2)
                                 .SetEase(engine::Ease::OutQuad));
    }
    // The vector is captured by value because it is gone by the time this runs. The target is made
    // small before it is activated, since otherwise it could flash at full size ahead of its
    // growth.
    sequence.InsertCallback(0.4, [others, target] {
        for (engine::GameObject* p : others)
            p->SetActive(false);
        if (target != nullptr) {
            target->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
            target->SetActive(true);
        }
    });
    if (target != nullptr) {
        engine::Transform* t = &target->GetTransform();
        // Starts at the very moment of the swap. OutBack overshoots its end value slightly and
        // settles back to 1, which gives the panel a small bounce.
        sequence.Insert(0.4, tweens
                                 .FromTo<engine::Vector3>([t](engine::Vector3 s) { t->SetLocalScale(s); },
                                                          {0.2f, 0.2f, 0.2f}, {1, 1, 1}, 0.2)
                                 .SetEase(engine::Ease::OutBack));
    }
    // An appended callback runs after what is already in the sequence, here at 0.6, so the bar
    // begins to drain once its panel has reached full size.
    if (stage)
        sequence.AppendCallback([this] {
            if (ReviveStageRewardProgressBarUI* b = _stageBar.Get())
                b->StartDrainProgressBarSequence();
        });
    sequence.OnComplete([this] {
        if (engine::Button* close = _closeButton.Get())
            close->SetInteractable(true);
    });
    // The tweens hold raw transform pointers and the callbacks hold this, so the sequence is bound
    // to the life of the game object that owns them.
    sequence.SetLink(GetGameObject().LifeToken());
}

// ---- Revive popup -----------------------------------------------------------------------------------

void RevivePopup::Awake() {
    BaseRevivePopup::Awake();
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _purchaseController = registry->PurchaseController;
        _configController = registry->ConfigController;
        _informationTextController = registry->InformationTextController;
    }
}

void RevivePopup::OnDestroy() {
    // The purchase callbacks hold a raw this. They are dropped before the base teardown, so a late
    // store answer cannot reach a popup that is half destroyed.
    _purchaseEvents.clear();
    BaseRevivePopup::OnDestroy();
}

// Accepts the full revive arguments or plain popup arguments; with the latter, just the open and
// close callbacks are taken over and the rest keeps its defaults. The pointer must not be null, as
// the plain branch reads from it.
void RevivePopup::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<RevivePopupArgs>(popupArgs)) {
        // These fields come before Arrange, because Arrange runs ArrangeReviveButtons, which reads
        // the offer-used flag to decide whether the end-game offer appears.
        _isReviveWithEndGameOfferUsed = args->IsReviveWithEndGameOfferUsed;
        _onRevive = args->OnRevive;
        _onReviveWithEndGameOffer = args->OnReviveWithEndGameOffer;
        Arrange(*args);
    } else {
        BaseRevivePopupArgs plain;
        plain.OnPopupOpen = popupArgs->OnPopupOpen;
        plain.OnPopupClose = popupArgs->OnPopupClose;
        Arrange(plain);
    }
    // The store's events are followed after the view is built. The success event carries many
    // values, of which the product type alone is passed on.
    if (S::PurchaseController* purchases = _purchaseController.Get()) {
        _purchaseEvents.push_back(
            purchases->OnPurchaseInitialized.Subscribe([this] { OnPurchaseInitialized(); }));
        _purchaseEvents.push_back(purchases->OnPurchaseItemStarted.Subscribe(
            [this](S::ProductTypes type) { OnPurchaseItemStarted(type); }));
        _purchaseEvents.push_back(purchases->OnPurchaseItemSucceed.Subscribe(
            [this](S::ProductTypes type, const std::string&, const std::string&, const std::string&,
                   const std::string&, double, float, bool) { OnPurchaseItemSucceed(type); }));
        _purchaseEvents.push_back(purchases->OnPurchaseItemStartFailed.Subscribe(
            [this](platform::PurchaseFailureReason reason) { OnPurchaseItemStartFailed(reason); }));
        _purchaseEvents.push_back(purchases->OnPurchaseItemFailed.Subscribe(
            [this](platform::PurchaseFailureReason reason) { OnPurchaseItemFailed(reason); }));
    }
}

// A missing config reads as 0, and since the offer requires exactly 1, it stays hidden in that
// case.
int RevivePopup::GetEndGameOfferABStatus() const {
    const S::ConfigController* config = _configController.Get();
    return config != nullptr ? config->GetIntConfig(kEndGameOfferABKey) : 0;
}

bool RevivePopup::IsEndGameOfferShown() const {
    const engine::GameObject* item = _endGameOfferItem.Get();
    return item != nullptr && item->ActiveSelf();
}

// Gives the one revive button its current face: video icon and label at tier 0 or below, gold
// price above that. The three parts are hidden first, so a rearranged popup cannot show both faces
// at once.
void RevivePopup::ArrangeReviveButtons() {
    const bool offer = GetEndGameOfferABStatus() == 1 && !_isReviveWithEndGameOfferUsed;
    SetActive(_endGameOfferItem, offer);
    FitToScreenHeight(offer);
    SetEndGameOfferButtonInteractableStatus(true);
    SetActive(_videoIcon, false);
    SetActive(_reviveLabel, false);
    SetActive(_goldContent, false);
    if (_reviveTier <= 0) {
        // A video revive costs no gold, so the gold bar is hidden. The paid face below shows the
        // bar, with a plus button that leads to the shop.
        SetGoldBarUIStatus(false);
        SetActive(_videoIcon, true);
        SetActive(_reviveLabel, true);
    } else {
        SetActive(_goldContent, true);
        SetGoldBarUIStatus(true);
        if (engine::Label* price = _revivePriceText.Get())
            price->SetText(std::to_string(GetReviveGoldPriceByTier()));
    }
    UpdatePriceTexts();
}

// The frame, and the offer under it, are laid out for a phone's height. A screen that is shorter in
// canvas units (a tablet's) has them scaled down together about its centre, so that they keep the
// phone's room for the gold bar above them and the room below them.
void RevivePopup::FitToScreenHeight(bool offer) {
    // With no offer, a frame 1200 high centred at y 0 and a parent 1500 high, half is 750 and the
    // edges lie at 600 and -600. The top allows (750 - 190) / 600 = 0.93 and the bottom (750 -
    // 170) / 600 = 0.97, so both axes are scaled by 0.93.
    constexpr float kRoomAbove = 190.0f;
    constexpr float kRoomBelow = 170.0f;
    engine::RectTransform* border = _popupBorder.Get();
    if (border == nullptr)
        return;
    const engine::Vector2 position =
        offer ? _popupBorderPositionWithEndGameOffer : _popupBorderPositionWithoutEndGameOffer;
    engine::RectTransform* offerRect =
        offer && _endGameOfferItem ? _endGameOfferItem->GetComponent<engine::RectTransform>() : nullptr;
    const float top = position.y + border->SizeDelta().y / 2.0f;
    // With the offer showing, the lowest edge to be kept on screen is the offer's, since it hangs
    // below the frame. The positions are treated as centres, hence the half heights.
    const float bottom = offerRect != nullptr ? _endGameOfferPosition.y - offerRect->SizeDelta().y / 2.0f
                                              : position.y - border->SizeDelta().y / 2.0f;
    const float half = border->ParentSize().y / 2.0f;
    float scale = 1.0f;
    // A parent without a height leaves the scale at 1; the formula would turn negative there.
    if (half > 0.0f) {
        // An edge limits the scale just when it lies on its own side of the centre, which also
        // rules out a division by zero. Starting from 1 and taking minimums means that a tall
        // screen does not enlarge the popup.
        if (top > 0.0f)
            scale = std::min(scale, (half - kRoomAbove) / top);
        if (bottom < 0.0f)
            scale = std::min(scale, (half - kRoomBelow) / -bottom);
    }
    // Position and size shrink by the same factor, so the edges move towards the centre in
    // proportion and the gap between frame and offer keeps its relation to them.
    border->SetAnchoredPosition(position * scale);
    border->GetTransform().SetLocalScale({scale, scale, 1.0f});
    if (offerRect != nullptr) {
        offerRect->SetAnchoredPosition(_endGameOfferPosition * scale);
        offerRect->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}

// Until the store is ready the label keeps the template's text. OnPurchaseInitialized calls this
// again when prices can be read.
void RevivePopup::UpdatePriceTexts() {
    const S::PurchaseController* purchases = _purchaseController.Get();
    if (purchases == nullptr || !purchases->IsInitialized())
        return;
    if (engine::Label* price = _endGameOfferPriceText.Get())
        price->SetText(purchases->GetProductPriceStringFromProductType(S::ProductTypes::EndGameOffer));
}

// The waiting sign is the opposite of the button's state, so a disabled offer shows the player
// that something is still going on.
void RevivePopup::SetEndGameOfferButtonInteractableStatus(bool interactable) {
    if (engine::Button* button = _endGameOfferButton.Get())
        button->SetInteractable(interactable);
    SetActive(_endGameOfferPreloader, !interactable);
}

// Acts on the whole canvas group, so the close and revive buttons are blocked together with the
// offer's own button.
void RevivePopup::SetInputStatus(bool status) {
    if (engine::CanvasGroup* group = _canvasGroup.Get())
        group->SetInteractable(status);
}

// At a tier above 0 the revive is paid in gold, and a payment that fails leads to the shop. At 0
// or below it costs a video. The button's own interactable state is checked too, because it is off
// while a video is being waited for.
void RevivePopup::OnReviveButtonClicked() {
    if (_isPopupAlreadyClosed || IsPaymentRunning() || !_reviveButton.IsInteractable())
        return;
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log("OnReviveButtonClicked", typeid(RevivePopup), S::SupportLogType::INFO);
    PlayClickButtonAudio();
    if (_reviveTier > 0) {
        if (PayWithGold()) {
            // Set before the popup finishes, so a store answer that arrives while it is closing is
            // ignored by the purchase handlers.
            _isRevived = true;
            FinishRevive(_onRevive);
            return;
        }
        ShowStoreGoldPage();
        return;
    }
    StartAdRevive();
}

// Starts the purchase of the end-game offer. It is refused while the offer is hidden, even though
// the click handler stays connected.
void RevivePopup::OnEndGameOfferButtonClicked() {
    if (_isPopupAlreadyClosed || IsPaymentRunning() || !IsEndGameOfferShown())
        return;
    PlayClickButtonAudio();
    SetEndGameOfferButtonInteractableStatus(false);
    // From here until the store answers, the popup takes no other answer.
    _isEndGameOfferPurchaseRunning = true;
    // The running flag is already set, so an answer given during BuyProduct itself can clear it
    // without being overwritten. With no purchase controller, the ordinary failure path runs,
    // which frees the button and tells the player.
    if (S::PurchaseController* purchases = _purchaseController.Get())
        purchases->BuyProduct(S::ProductTypes::EndGameOffer);
    else
        OnPurchaseItemStartFailed(platform::PurchaseFailureReason::PurchasingUnavailable);
}

// Purchases of other products are ignored. The bar is frozen so that its number does not jump when
// the gold is credited; the flying coins bring it up later.
void RevivePopup::OnPurchaseItemStarted(S::ProductTypes productType) {
    if (productType != S::ProductTypes::EndGameOffer || _isPopupAlreadyClosed || IsPopupClosed())
        return;
    _isEndGameOfferPurchaseRunning = true;
    SetEndGameOfferButtonInteractableStatus(false);
    SetInputStatus(false);
    if (S::BaseGoldBarUI* bar = _goldBarUI.Get())
        bar->SetGoldBarFreezeStatus(true);
}

// Completes the revive that was paid for in the store. The _isRevived check makes a repeated
// success event do nothing, so the revive is reported once.
void RevivePopup::OnPurchaseItemSucceed(S::ProductTypes productType) {
    if (productType != S::ProductTypes::EndGameOffer || _isPopupAlreadyClosed || IsPopupClosed() ||
        _isRevived)
        return;
    _isRevived = true;
    _isEndGameOfferPurchaseRunning = false;
    // Input stays off from here to the close, so the player cannot press close or revive while the
    // gold is still flying.
    SetInputStatus(false);
    VornActionExtension::SafeInvoke(_onReviveWithEndGameOffer);
    // The product's gold is already in the ledger; it flies into the frozen bar, then the popup closes.
    S::BaseGoldBarUI* bar = _goldBarUI.Get();
    // Without a bar there is nowhere for the gold to fly, so the popup closes straight away, with
    // the same callback as after the animation.
    if (bar == nullptr) {
        ClosePopup(true, _onClose);
        return;
    }
    bar->SetGoldBarFreezeStatus(true);
    // The animation may outlast the popup, so its end callback asks a handle and does nothing if
    // the popup has gone.
    engine::Handle<RevivePopup> self(this);
    bar->CollectGold(true, {0, -4}, [self] {
        if (RevivePopup* popup = self.Get()) {
            popup->SetGoldBarUIStatus(false);
            popup->ClosePopup(true, popup->_onClose);
        }
    });
}

// Undoes what the click and the started event switched off, so the popup can be answered again.
// The freeze of the gold bar is left to OnPurchaseItemFailed.
void RevivePopup::EndOfferPurchase() {
    _isEndGameOfferPurchaseRunning = false;
    SetInputStatus(true);
    SetEndGameOfferButtonInteractableStatus(true);
}

// Serves a purchase that did not begin, including the click without a purchase controller.
// Unavailable purchasing is shown as a missing connection, and other reasons as a failed purchase.
void RevivePopup::OnPurchaseItemStartFailed(platform::PurchaseFailureReason reason) {
    if (_isPopupAlreadyClosed || IsPopupClosed() || _isRevived)
        return;
    EndOfferPurchase();
    if (S::InformationTextController* toast = _informationTextController.Get())
        toast->ShowInfoText(reason == platform::PurchaseFailureReason::PurchasingUnavailable
                                ? "No Connection"
                                : "Purchase Failed",
                            S::InformationTextTypes::Error, -80, 30, true);
}

// Serves a purchase that had begun and then failed, so besides freeing the popup it releases the
// bar that OnPurchaseItemStarted froze.
void RevivePopup::OnPurchaseItemFailed(platform::PurchaseFailureReason) {
    if (_isPopupAlreadyClosed || IsPopupClosed() || _isRevived)
        return;
    EndOfferPurchase();
    if (S::BaseGoldBarUI* bar = _goldBarUI.Get())
        bar->SetGoldBarFreezeStatus(false);
}

void RevivePopup::OnPurchaseInitialized() {
    if (!_isPopupAlreadyClosed && !IsPopupClosed())
        UpdatePriceTexts();
}

// Packs the popup's present state into an action that can queue it again later. The state is
// copied now, because this popup closes before the shop does.
std::function<void()> RevivePopup::ReopenAction() const {
    auto reopen = std::make_shared<RevivePopupArgs>();
    FillBaseArgs(*reopen);
    reopen->IsReviveWithEndGameOfferUsed = _isReviveWithEndGameOfferUsed;
    reopen->OnRevive = _onRevive;
    reopen->OnReviveWithEndGameOffer = _onReviveWithEndGameOffer;
    // Copied to a local so that the action holds the controller's handle and the arguments, and
    // nothing of this popup.
    engine::Handle<S::PopupController> popups = _popupController;
    return [reopen, popups] {
        if (S::PopupController* queue = popups.Get())
            queue->ShowRevivePopup(reopen);
    };
}

// ---- Controller ------------------------------------------------------------------------------------

void ReviveGameplayController::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
    }
}

// Refuses in one case alone: light mode is active and the game's revive has been used. The tier
// has no say, and with no user known the revive is offered.
bool ReviveGameplayController::ShouldShowRevive(bool isReviveUsed, int) const {
    const S::UserController* user = _userController.Get();
    return !(user != nullptr && user->GetIsLightModeActive() && isReviveUsed);
}

void ReviveGameplayController::ShowRevive(
    bool isReviveUsed, bool isReviveWithEndGameOfferUsed, bool isStageRewardProgressABActive, int reviveTier,
    int collectedWeeklyChallengeObjectiveAmount, int stageRewardProgressTier,
    const ScoreRewardProgressReward& scoreRewardProgressReward, engine::Handle<S::BaseGoldBarUI> goldBarUI,
    std::function<void(int)> onRevive, Action onShowStorePage, Action onOpen, CloseCallback onClose) {
    S::UserController* user = _userController.Get();
    // Marked before the check below, so it is set even when no popup appears.
    if (user != nullptr)
        user->SetIsFreeReviveUsed(true);
    S::PopupController* popups = _popupController.Get();
    // The caller waits for a close to carry on, so open and close are reported at once, with no
    // revive used and the tier unchanged. The parameters are called directly because the fields
    // still belong to an earlier offer.
    if (!ShouldShowRevive(isReviveUsed, reviveTier) || popups == nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose, false, false, false, reviveTier);
        return;
    }
    // Asked for its side effect: a new day renews the daily video revive.
    if (const S::ControllerManager* registry = S::ControllerManager::Instance())
        if (S::DailyReviveWithAdController* daily = registry->DailyReviveWithAdController.Get())
            daily->IsDailyReviveWithAdFinished();
    // Outside light mode a revive is not paid with a video: tier 0 becomes 1, which selects the
    // gold button at the start price. In light mode tier 0 stays and gives the video button.
    if ((user == nullptr || !user->GetIsLightModeActive()) && reviveTier <= 0)
        reviveTier += 1;
    // The results of an earlier offer are cleared before the popup is queued, since its callbacks
    // add to these fields and the close reports them.
    _isReviveUsed = false;
    _isFreeReviveUsed = false;
    _isReviveWithEndGameOfferUsed = false;
    _isInStoreDetour = false;
    _reviveTier = reviveTier;
    _onRevive = std::move(onRevive);
    _onShowStorePage = std::move(onShowStorePage);
    _onOpen = std::move(onOpen);
    _onClose = std::move(onClose);
    engine::Handle<ReviveGameplayController> self(this);
    // Wraps a member function in a callback that goes through a handle, so a popup that outlives
    // the controller calls into nothing.
    auto relay = [self](void (ReviveGameplayController::*step)()) {
        return [self, step] {
            if (ReviveGameplayController* controller = self.Get())
                (controller->*step)();
        };
    };
    // The three leading false values are the warning flags, so a new offer begins on the revive
    // panel.
    auto args = std::make_shared<RevivePopupArgs>(
        false, false, false, isStageRewardProgressABActive, isReviveWithEndGameOfferUsed, reviveTier,
        collectedWeeklyChallengeObjectiveAmount, stageRewardProgressTier, scoreRewardProgressReward,
        goldBarUI, relay(&ReviveGameplayController::OnRevivePopupReviveCallback),
        relay(&ReviveGameplayController::OnRevivePopupReviveWithEndGameOfferCallback),
        relay(&ReviveGameplayController::OnRevivePopupShowStorePageCallback),
        relay(&ReviveGameplayController::OnRevivePopupOpenCallback),
        relay(&ReviveGameplayController::OnRevivePopupCloseCallback));
    // Both closes lead to the same relay, and FillBaseArgs picks this one when it rebuilds the
    // arguments for a return from the shop.
    args->OnOfferClose = args->OnPopupClose;
    popups->ShowRevivePopup(std::move(args));
}

// The tier rises before the callbacks run, so the caller receives the tier of the next revive.
// After a revive at tier 1 it gets 2, and the next one costs one interval more.
void ReviveGameplayController::OnRevivePopupReviveCallback() {
    _isReviveUsed = true;
    _reviveTier += 1;
    VornActionExtension::SafeInvoke(_onRevive, _reviveTier);
    VornActionExtension::SafeInvoke(OnRevivePopupRevive, _reviveTier);
}

// A revive bought with the end-game offer leaves the tier alone, so it does not raise the next
// gold price. Its own flag is reported at the close.
void ReviveGameplayController::OnRevivePopupReviveWithEndGameOfferCallback() {
    _isReviveUsed = true;
    _isReviveWithEndGameOfferUsed = true;
    VornActionExtension::SafeInvoke(_onRevive, _reviveTier);
    VornActionExtension::SafeInvoke(OnRevivePopupRevive, _reviveTier);
}

// Counts towards the daily number of video revives and leaves the tier, and with it the gold
// price, unchanged.
void ReviveGameplayController::OnRevivePopupReviveWithAdCallbackAB() {
    _isReviveUsed = true;
    if (S::UserController* user = _userController.Get())
        user->IncreaseDailyReviveWithAdUsageCount();
    VornActionExtension::SafeInvoke(_onRevive, _reviveTier);
    VornActionExtension::SafeInvoke(OnRevivePopupRevive, _reviveTier);
}

void ReviveGameplayController::OnRevivePopupReviveWithGoldCallbackAB() {
    OnRevivePopupReviveCallback();
}

void ReviveGameplayController::OnRevivePopupShowStorePageCallback() {
    // The popup gives way to the shop and comes back: its close on the way out is not the end of the offer.
    _isInStoreDetour = true;
    VornActionExtension::SafeInvoke(_onShowStorePage);
}

void ReviveGameplayController::OnRevivePopupOpenCallback() {
    VornActionExtension::SafeInvoke(_onOpen);
    VornActionExtension::SafeInvoke(OnRevivePopupOpen);
}

void ReviveGameplayController::OnRevivePopupCloseCallback() {
    // The mark is spent on a single close, so the close after the player's return from the shop is
    // reported normally.
    if (_isInStoreDetour) {
        _isInStoreDetour = false;
        return;
    }
    // The callback is taken out of the field before it runs. If the caller starts a new offer from
    // within it, the new _onClose is not wiped afterwards, and a second close finds nothing to
    // call. A moved-from function has no guaranteed content, hence the explicit null.
    CloseCallback onClose = std::move(_onClose);
    _onClose = nullptr;
    VornActionExtension::SafeInvoke(onClose, _isReviveUsed, _isFreeReviveUsed, _isReviveWithEndGameOfferUsed,
                                    _reviveTier);
    VornActionExtension::SafeInvoke(OnRevivePopupClose, _isReviveUsed, _isFreeReviveUsed,
                                    _isReviveWithEndGameOfferUsed, _reviveTier);
}

// ---- Template --------------------------------------------------------------------------------------

namespace {
// The four step panels share one place in the dialog, which works because ShowOnlyPanel leaves
// just one of them visible.
engine::GameObject& PanelNode(engine::GameObject& box, const char* name) {
    return Ui::Node(box, name, Ui::Place::Center({860, 560}, {0, 60}));
}

// Builds a picture with an amount under it and returns the label through the reference, so the
// popup can fill it in later. For the ring shape the gold icon is drawn and the colour argument is
// not used.
engine::GameObject& RewardGroup(engine::GameObject& parent, engine::Vector2 at, engine::IconShape shape,
                                engine::Color color, engine::Handle<engine::Label>& amount) {
    auto& group = Ui::Node(parent, "Reward", Ui::Place::Center({300, 200}, at));
    const Ui::Place picture = Ui::Place::Center({110, 110}, {0, 40});
    if (shape == engine::IconShape::Ring)
        Ui::GoldIcon(group, picture); // gold is the game's coin
    else
        Ui::Icon(group, picture, shape, color);
    amount = &Ui::Text(group, Ui::Place::Center({300, 80}, {0, -60}), "0", Ui::TextStyle::Amount());
    return group;
}
} // namespace

// Builds the parts shared by revive popups and stores their handles in the popup. It returns the
// box, to which the caller adds its own revive buttons.
engine::GameObject& BuildRevivePopupPanels(BaseRevivePopup& popup, engine::GameObject& box) {
    popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });

    auto& revive = PanelNode(box, "RevivePanel");
    Ui::Icon(revive, Ui::Place::Center({220, 220}, {0, 110}), engine::IconShape::Heart, Ui::Palette::Danger);
    Ui::Text(revive, Ui::Place::Center({800, 140}, {0, -100}),
             "No more moves. Clear some blocks and keep your score!", Ui::TextStyle::Body());
    popup._revivePanel = &revive;

    auto& rewards = PanelNode(box, "RewardsPanel");
    Ui::Text(rewards, Ui::Place::Center({800, 120}, {0, 200}), "Are you sure? You will lose",
             Ui::TextStyle::Heading());
    popup._goldRewardGroup = &RewardGroup(rewards, {-180, -20}, engine::IconShape::Ring, Ui::Palette::Gold,
                                          popup._goldRewardAmountText);
    popup._starRewardGroup = &RewardGroup(rewards, {180, -20}, engine::IconShape::Star, Ui::Palette::Star,
                                          popup._starRewardAmountText);
    popup._rewardSeparator =
        &Ui::Panel(rewards, Ui::Place::Center({11, 160}, {0, -20}), Ui::PanelStyle::Inset()).GetGameObject();
    popup._rewardsPanel = &rewards;

    auto& weekly = PanelNode(box, "WeeklyPanel");
    Ui::Text(weekly, Ui::Place::Center({800, 120}, {0, 200}), "Your weekly objectives will be lost",
             Ui::TextStyle::Heading());
    // The diamond is a fallback that stays until ArrangeAppropriateUI finds an icon for the
    // current week.
    popup._weeklyChallengeObjectiveImage = &Ui::Icon(weekly, Ui::Place::Center({160, 160}, {0, 20}),
                                                     engine::IconShape::Diamond, Ui::Palette::Secondary);
    popup._weeklyChallengeObjectiveCollectAmountText =
        &Ui::Text(weekly, Ui::Place::Center({400, 90}, {0, -130}), "0", Ui::TextStyle::Amount());
    popup._weeklyPanel = &weekly;

    auto& stage = PanelNode(box, "StagePanel");
    Ui::Text(stage, Ui::Place::Center({800, 120}, {0, 200}), "Your stage progress will be lost",
             Ui::TextStyle::Heading());
    auto& barRoot = Ui::Node(stage, "StageBar", Ui::Place::Center({700, 90}, {0, 0}));
    auto& bar = barRoot.AddComponent<ReviveStageRewardProgressBarUI>();
    Ui::Panel(barRoot, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    auto& fill = Ui::Node(barRoot, "Fill", Ui::Place::Fill(8));
    // Fixes the fill's lower left corner to the parent. SetProgressFillAmount moves the other
    // anchor alone, so the bar empties towards the left.
    fill.GetComponent<engine::RectTransform>()->SetAnchorMin({0, 0});
    bar._fillImage = &fill.AddComponent<engine::Image>();
    bar._checkpointStageIndicatorStageIdText =
        &Ui::Text(stage, Ui::Place::Center({120, 100}, {-340, 0}), "1", Ui::TextStyle::Heading());
    // On the bar's filled end: a dark rim keeps the number readable.
    auto& stageRim =
        bar._checkpointStageIndicatorStageIdText->GetGameObject().AddComponent<engine::Outline>();
    stageRim.SetEffectColor(Ui::Palette::TextDark);
    stageRim.SetEffectDistance({3.0f, -3.0f});
    auto& next =
        Ui::Panel(stage, Ui::Place::Center({130, 130}, {350, 0}),
                  {Ui::Hex(0xFFFFFF), Ui::Hex(0xFFFFFF, 0.3f), 6.0f, 30.0f, {0, -8}, Ui::Palette::Shadow});
    bar._nextStageIndicatorCheckpointBackgroundImage = &next;
    bar._nextStageIndicatorStandardBackgroundColor = Ui::Hex(0x256C31);
    bar._nextStageIndicatorCheckpointBackgroundColor = Ui::Hex(0x9A6100);
    // The number is a placeholder, like the one at the other end; UpdateProgressBar writes the
    // real stages when the panel is prepared.
    bar._nextStageIndicatorStageIdText =
        &Ui::Text(next.GetGameObject(), Ui::Place::Fill(), "2", Ui::TextStyle::Heading());
    bar._nextStageIndicatorCrown =
        &Ui::Icon(stage, Ui::Place::Center({80, 80}, {350, 100}), engine::IconShape::Star).GetGameObject();
    popup._stageBar = &bar;
    popup._stagePanel = &stage;
    return box;
}

engine::Template RevivePopupTemplate() {
    return {"RevivePopup", [](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<RevivePopup>(root);
                auto& dialog = Ui::Dialog(root, {920, 1200}, "Continue?");
                // FitToScreenHeight moves and scales this rectangle, and the panels and the revive
                // button inside it follow.
                popup._popupBorder = &dialog.GetRectTransform();
                engine::GameObject& box = BuildRevivePopupPanels(popup, dialog.GetGameObject());

                // The button has no text of its own, because ArrangeReviveButtons switches between
                // two contents placed on it.
                engine::Button& button =
                    Ui::TextButton(box, Ui::Place::Bottom({620, 170}, 80), "", Ui::ButtonStyle::Primary,
                                   [&popup] { popup.OnReviveButtonClicked(); });
                engine::GameObject& b = button.GetGameObject();
                popup._reviveButton.button = &button;
                engine::Image& video = Ui::Icon(b, Ui::Place::Center({80, 80}, {-150, 0}),
                                                engine::IconShape::Play, Ui::Palette::Text);
                popup._videoIcon = &video.GetGameObject();
                popup._reviveButton.badge = &video;
                popup._reviveLabel =
                    &Ui::Text(b, Ui::Place::Center({360, 100}, {40, 0}), "Revive", Ui::TextStyle::Heading())
                         .GetGameObject();
                auto& goldContent = Ui::Node(b, "GoldContent", Ui::Place::Fill());
                Ui::GoldIcon(goldContent, Ui::Place::Center({80, 80}, {-130, 0}));
                // A placeholder that is replaced by the tier's price before the gold content is
                // shown.
                popup._revivePriceText = &Ui::Text(goldContent, Ui::Place::Center({300, 100}, {50, 0}), "900",
                                                   Ui::TextStyle::Heading());
                popup._goldContent = &goldContent;
                popup._reviveButton.preloader = &BuildWaitingSign(b, {250, 0});

                // The end-game offer sits under the frame, which moves up to make room for it.
                auto& offer = Ui::Panel(root, Ui::Place::Center({920, 300}, popup._endGameOfferPosition),
                                        Ui::PanelStyle::Dialog());
                // The offer hangs on the root beside the dialog, so it does not inherit the
                // dialog's scale. That is why FitToScreenHeight positions and scales it
                // separately.
                engine::GameObject& item = offer.GetGameObject();
                Ui::Icon(item, Ui::Place::Center({120, 120}, {-330, 40}), engine::IconShape::Heart,
                         Ui::Palette::Danger);
                Ui::Text(item, Ui::Place::Center({560, 120}, {60, 60}), "Revive now with a pack of gold",
                         Ui::TextStyle::Body());
                engine::Button& buy =
                    Ui::TextButton(item, Ui::Place::Bottom({460, 120}, 24), "", Ui::ButtonStyle::Gold,
                                   [&popup] { popup.OnEndGameOfferButtonClicked(); });
                popup._endGameOfferButton = &buy;
                // This word stays on the button until the store has delivered a price.
                popup._endGameOfferPriceText =
                    &Ui::Text(buy.GetGameObject(), Ui::Place::Fill(), "Buy",
                              {Ui::FontSize::Heading, Ui::ColorsOf(Ui::ButtonStyle::Gold).text, true});
                popup._endGameOfferPreloader = &BuildWaitingSign(buy.GetGameObject(), {190, 0});
                // Hidden until ArrangeReviveButtons decides. IsEndGameOfferShown reads this same
                // active state, so the offer cannot be bought before then.
                item.SetActive(false);
                popup._endGameOfferItem = &item;
            }};
}

} // namespace Assets::VornGames::Game::Scripts
