#include "gameplay_popups/RevivePopup.h"

#include <string>

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/constants/GameConstants.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/ArgumentRecords.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "player/CurrencyDataController.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AdvertisementController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;
using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;

int GetReviveGoldPriceByTier(int reviveTier) {
    return GameConstants::TOKEN_GOLD_REVIVE_PRICE_START +
           GameConstants::TOKEN_GOLD_REVIVE_PRICE_INTERVAL * std::max(0, reviveTier - 1);
}

namespace {
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(active);
}

engine::Color ToColor(engine::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
} // namespace

// ---- Stage bar -------------------------------------------------------------------------------------

void ReviveStageRewardProgressBarUI::PrepareStageRewardProgressBarUI(int stageRewardProgressTier) {
    _currentStageRewardProgressTier = stageRewardProgressTier <= 0 ? 1 : stageRewardProgressTier;
    UpdateProgressBar();
    ResetProgressFillImage();
}

void ReviveStageRewardProgressBarUI::UpdateProgressBar() {
    const int tier = _currentStageRewardProgressTier;
    // The checkpoint behind the player: the stage itself on a checkpoint (or stage 1), else the last
    // multiple of five, or 1 before the first.
    int checkpoint = tier;
    if (tier != 1 && tier % 5 != 0)
        checkpoint = (tier / 5) * 5 == 0 ? 1 : (tier / 5) * 5;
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

void ReviveStageRewardProgressBarUI::ResetProgressFillImage() {
    SetProgressFillAmount(kFullFill);
    SetProgressFillColor(_drainProgressBarSequenceFillColorTweenStartColor);
}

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
                              if (engine::Image* image = _fillImage.Get())
                                  image->SetColor(c);
                          },
                          start, end, _drainProgressBarSequenceFillColorTweenDuration)
                      .SetEase(engine::Ease::Linear);
    _drainProgressBarSequence = tweens.CreateSequence();
    _drainProgressBarSequence.InsertCallback(0.0, [this] { ResetProgressFillImage(); })
        .Insert(0.0, fill)
        .Insert(0.0, colour)
        .SetLoops(-1)
        .SetLink(GetGameObject().LifeToken());
}

void ReviveStageRewardProgressBarUI::StopDrainProgressBarSequence() {
    if (_drainProgressBarSequence.IsAlive())
        _drainProgressBarSequence.Kill(false);
    _drainProgressBarSequence = {};
}

// ---- Popup -----------------------------------------------------------------------------------------

void RevivePopup::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _currencyDataController = registry->CurrencyDataController;
        _serverSyncController = registry->ServerSyncController;
        _popupController = registry->PopupController;
        _pageController = registry->PageController;
        _supportLogController = registry->SupportLogController;
        _sessionDataController = registry->SessionDataController;
        _advertisementController = registry->AdvertisementController;
    }
    const S::SessionDataController* session = _sessionDataController.Get();
    _isStandardMode = session == nullptr || session->LastSelectedGameMode() == GameModes::Standard;
}

void RevivePopup::OnDestroy() {
    _goldBarAddButton = {};
    StopRoutine(_adCheckRoutine);
    for (engine::Sequence* s : {&_areYouSureSequence, &_weeklyChallengeProgressAreYouSureSequence,
                                &_stageProgressAreYouSureSequence})
        if (s->IsAlive())
            s->Kill(false);
    Popup::OnDestroy();
}

void RevivePopup::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<RevivePopupArgs>(popupArgs)) {
        _isInAreYouSureState = args->IsInAreYouSureState;
        _isInWeeklyChallengeProgressAreYouSureState = args->IsInWeeklyChallengeProgressAreYouSureState;
        _isInStageProgressAreYouSureState = args->IsInStageProgressAreYouSureState;
        _isStageRewardProgressABActive = args->IsStageRewardProgressABActive;
        _isReviveWithEndGameOfferUsed = args->IsReviveWithEndGameOfferUsed;
        _reviveTier = args->ReviveTier;
        _collectedWeeklyChallengeObjectiveAmount = args->CollectedWeeklyChallengeObjectiveAmount;
        _stageRewardProgressTier = args->StageRewardProgressTier;
        _loseScoreRewardProgressReward = args->LoseScoreRewardProgressReward;
        _goldBarUI = args->GoldBarUI;
        _onRevive = args->OnRevive;
        _onReviveWithEndGameOffer = args->OnReviveWithEndGameOffer;
        _onShowStorePage = args->OnShowStorePage;
    }
    _onOpen = popupArgs->OnPopupOpen;
    _onClose = popupArgs->OnPopupClose;
    VornActionExtension::SafeInvoke(_onOpen);
    ResetUI();
    ArrangeAppropriateUI();
    if (S::BaseGoldBarUI* bar = _goldBarUI.Get())
        _goldBarAddButton =
            bar->OnAddButtonClicked.Subscribe([this] { OnMinigameGoldBarUIAddButtonClicked(); });
}

void RevivePopup::ResetUI() {
    SetActive(_goldRewardGroup, false);
    SetActive(_starRewardGroup, false);
    SetActive(_rewardSeparator, false);
    for (auto* panel : {&_revivePanel, &_rewardsPanel, &_weeklyPanel, &_stagePanel}) {
        if (engine::GameObject* p = panel->Get()) {
            p->GetTransform().SetLocalScale({1, 1, 1});
            p->SetActive(false);
        }
    }
    SetActive(_videoIcon, false);
    SetActive(_reviveLabel, false);
    SetActive(_goldContent, false);
}

void RevivePopup::ShowOnlyPanel(engine::GameObject* target) {
    for (auto* panel : {&_revivePanel, &_rewardsPanel, &_weeklyPanel, &_stagePanel})
        if (engine::GameObject* p = panel->Get())
            p->SetActive(p == target);
}

int RevivePopup::CurrentStep() const {
    if (_isInStageProgressAreYouSureState)
        return 3;
    if (_isInWeeklyChallengeProgressAreYouSureState)
        return 2;
    return _isInAreYouSureState ? 1 : 0;
}

void RevivePopup::ArrangeAppropriateUI() {
    if (engine::GameObject* close = _closeButton.Get() ? &_closeButton->GetGameObject() : nullptr)
        close->SetActive(true);
    switch (CurrentStep()) {
    case 3:
        ShowOnlyPanel(_stagePanel.Get());
        if (ReviveStageRewardProgressBarUI* bar = _stageBar.Get()) {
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
    if (_reviveTier <= 0) {
        SetGoldBarUIStatus(false);
        SetActive(_videoIcon, true);
        SetActive(_reviveLabel, true);
    } else {
        SetActive(_goldContent, true);
        SetGoldBarUIStatus(true);
        if (engine::Label* price = _revivePriceText.Get())
            price->SetText(std::to_string(GetReviveGoldPriceByTier()));
    }
    const int gold = _loseScoreRewardProgressReward.GoldRewardAmount;
    const int stars = _loseScoreRewardProgressReward.StarRewardAmount;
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
    SetActive(_rewardSeparator, gold > 0 && stars > 0);
    if (engine::Label* text = _weeklyChallengeObjectiveCollectAmountText.Get())
        text->SetText(std::to_string(_collectedWeeklyChallengeObjectiveAmount));
}

void RevivePopup::SetGoldBarUIStatus(bool status) {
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
}

void RevivePopup::OnReviveButtonClicked() {
    if (_isPopupAlreadyClosed || !_reviveButton.IsInteractable())
        return;
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log("OnReviveButtonClicked", typeid(RevivePopup), S::SupportLogType::INFO);
    PlayClickButtonAudio();
    if (_reviveTier > 0) {
        const int price = GetReviveGoldPriceByTier();
        S::UserController* user = _userController.Get();
        S::CurrencyDataController* currency = _currencyDataController.Get();
        if (user != nullptr && currency != nullptr && user->GetGold() >= price &&
            currency->ConsumeGoldInMinigame(price)) {
            if (S::ServerSyncController* sync = _serverSyncController.Get())
                sync->AddGoldTransactionServerSyncItem(S::CoinTransactionTypes::Consume, price);
            VornActionExtension::SafeInvoke(_onRevive);
            SetGoldBarUIStatus(false);
            ClosePopup(true, _onClose);
            return;
        }
        ShowStoreGoldPage();
        return;
    }
    S::AdvertisementController* ads = _advertisementController.Get();
    _reviveButton.SetInteractable(false);
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
        if (_canvasGroup.Get() != nullptr)
            _canvasGroup->Alpha = 0.0f;
        engine::Handle<RevivePopup> self(this);
        ads->ShowRewardedVideo(kPlacement, {}, [self](bool isSuccessful) {
            if (RevivePopup* popup = self.Get())
                popup->OnRewardedClosed(isSuccessful);
        });
        return;
    }
    StopRoutine(_adCheckRoutine);
    _adCheckRoutine = StartRoutine(
        RewardedAdCheck(_advertisementController, [this] { _reviveButton.SetInteractable(true); }));
}

void RevivePopup::OnRewardedClosed(bool isSuccessful) {
    if (_isPopupAlreadyClosed || IsPopupClosed())
        return;
    if (!isSuccessful) {
        if (_canvasGroup.Get() != nullptr)
            _canvasGroup->Alpha = 1.0f;
        _reviveButton.SetInteractable(true);
        return;
    }
    if (S::SupportLogController* log = _supportLogController.Get()) {
        const S::UserController* user = _userController.Get();
        log->Log("Revive Popup Rewarded Success -> User Gold Amount: " +
                     std::to_string(user ? user->GetGold() : 0),
                 typeid(RevivePopup), S::SupportLogType::INFO);
    }
    VornActionExtension::SafeInvoke(_onRevive);
    SetGoldBarUIStatus(false);
    ClosePopup(true, _onClose);
}

std::shared_ptr<RevivePopupArgs> RevivePopup::CurrentArgs() const {
    return std::make_shared<RevivePopupArgs>(
        _isInAreYouSureState, _isInWeeklyChallengeProgressAreYouSureState, _isInStageProgressAreYouSureState,
        _isStageRewardProgressABActive, _isReviveWithEndGameOfferUsed, _reviveTier,
        _collectedWeeklyChallengeObjectiveAmount, _stageRewardProgressTier, _loseScoreRewardProgressReward,
        _goldBarUI, _onRevive, _onReviveWithEndGameOffer, _onShowStorePage, _onOpen, _onClose);
}

void RevivePopup::ShowStoreGoldPage() {
    if (_isPopupAlreadyClosed)
        return;
    const int price = GetReviveGoldPriceByTier();
    VornActionExtension::SafeInvoke(_onShowStorePage);
    // When the shop closes the offer comes back in the step it was left in.
    std::shared_ptr<RevivePopupArgs> reopen = CurrentArgs();
    engine::Handle<S::PopupController> popups = _popupController;
    auto onShopClosed = [reopen, popups] {
        if (S::PopupController* queue = popups.Get())
            queue->ShowRevivePopup(reopen);
    };
    if (S::PageController* pages = _pageController.Get())
        pages->ShowShopPage(
            std::make_shared<S::PageArgs::ShopPageArgs>(_goldBarUI, price, Action{}, onShopClosed));
    else
        onShopClosed();
    ClosePopup(true, {});
}

bool RevivePopup::IsTransitionRunning() const {
    return _areYouSureSequence.IsAlive() || _weeklyChallengeProgressAreYouSureSequence.IsAlive() ||
           _stageProgressAreYouSureSequence.IsAlive();
}

void RevivePopup::OnCloseButtonClicked() {
    if (_isPopupAlreadyClosed || IsTransitionRunning())
        return;
    PlayClickButtonAudio();
    if (!_isStandardMode) {
        SetGoldBarUIStatus(false);
        ClosePopup(true, _onClose);
        return;
    }
    if (!_isInAreYouSureState) {
        _isInAreYouSureState = true;
        StartTransition(_areYouSureSequence, _rewardsPanel.Get(), false);
        return;
    }
    if (!_isInWeeklyChallengeProgressAreYouSureState && _collectedWeeklyChallengeObjectiveAmount > 0) {
        _isInWeeklyChallengeProgressAreYouSureState = true;
        StartTransition(_weeklyChallengeProgressAreYouSureSequence, _weeklyPanel.Get(), false);
        return;
    }
    if (_isInStageProgressAreYouSureState || !_isStageRewardProgressABActive) {
        SetGoldBarUIStatus(false);
        ClosePopup(true, _onClose);
        return;
    }
    _isInStageProgressAreYouSureState = true;
    StartTransition(_stageProgressAreYouSureSequence, _stagePanel.Get(), true);
}

void RevivePopup::StartTransition(engine::Sequence& sequence, engine::GameObject* target, bool stage) {
    if (engine::Button* close = _closeButton.Get())
        close->SetInteractable(false);
    if (sequence.IsAlive())
        sequence.Kill(false);
    ReviveStageRewardProgressBarUI* bar = _stageBar.Get();
    if (stage && bar != nullptr) {
        bar->StopDrainProgressBarSequence();
        bar->PrepareStageRewardProgressBarUI(_stageRewardProgressTier);
    }
    engine::TweenManager& tweens = GetRuntime().Tweens();
    sequence = tweens.CreateSequence();
    std::vector<engine::GameObject*> others;
    for (auto* panel : {&_revivePanel, &_rewardsPanel, &_weeklyPanel, &_stagePanel})
        if (engine::GameObject* p = panel->Get(); p != nullptr && p != target)
            others.push_back(p);
    for (engine::GameObject* p : others) {
        engine::Transform* t = &p->GetTransform();
        t->SetLocalScale({1, 1, 1});
        sequence.Insert(0.2, tweens
                                 .FromTo<engine::Vector3>([t](engine::Vector3 s) { t->SetLocalScale(s); },
                                                          {1, 1, 1}, {0.2f, 0.2f, 0.2f}, 0.2)
                                 .SetEase(engine::Ease::OutQuad));
    }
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
        sequence.Insert(0.4, tweens
                                 .FromTo<engine::Vector3>([t](engine::Vector3 s) { t->SetLocalScale(s); },
                                                          {0.2f, 0.2f, 0.2f}, {1, 1, 1}, 0.2)
                                 .SetEase(engine::Ease::OutBack));
    }
    if (stage)
        sequence.AppendCallback([this] {
            if (ReviveStageRewardProgressBarUI* b = _stageBar.Get())
                b->StartDrainProgressBarSequence();
        });
    sequence.OnComplete([this] {
        if (engine::Button* close = _closeButton.Get())
            close->SetInteractable(true);
    });
    sequence.SetLink(GetGameObject().LifeToken());
}

// ---- Controller ------------------------------------------------------------------------------------

void ReviveGameplayController::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
    }
}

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
    if (user != nullptr)
        user->SetIsFreeReviveUsed(true);
    S::PopupController* popups = _popupController.Get();
    if (!ShouldShowRevive(isReviveUsed, reviveTier) || popups == nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose, false, false, false, reviveTier);
        return;
    }
    if ((user == nullptr || !user->GetIsLightModeActive()) && reviveTier <= 0)
        reviveTier += 1;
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
    auto relay = [self](void (ReviveGameplayController::*step)()) {
        return [self, step] {
            if (ReviveGameplayController* controller = self.Get())
                (controller->*step)();
        };
    };
    popups->ShowRevivePopup(std::make_shared<RevivePopupArgs>(
        false, false, false, isStageRewardProgressABActive, isReviveWithEndGameOfferUsed, reviveTier,
        collectedWeeklyChallengeObjectiveAmount, stageRewardProgressTier, scoreRewardProgressReward,
        goldBarUI, relay(&ReviveGameplayController::OnRevivePopupReviveCallback),
        relay(&ReviveGameplayController::OnRevivePopupReviveWithEndGameOfferCallback),
        relay(&ReviveGameplayController::OnRevivePopupShowStorePageCallback),
        relay(&ReviveGameplayController::OnRevivePopupOpenCallback),
        relay(&ReviveGameplayController::OnRevivePopupCloseCallback)));
}

void ReviveGameplayController::OnRevivePopupReviveCallback() {
    _isReviveUsed = true;
    _reviveTier += 1;
    VornActionExtension::SafeInvoke(_onRevive, _reviveTier);
    VornActionExtension::SafeInvoke(OnRevivePopupRevive, _reviveTier);
}

void ReviveGameplayController::OnRevivePopupReviveWithEndGameOfferCallback() {
    _isReviveUsed = true;
    _isReviveWithEndGameOfferUsed = true;
    VornActionExtension::SafeInvoke(_onRevive, _reviveTier);
    VornActionExtension::SafeInvoke(OnRevivePopupRevive, _reviveTier);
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
    if (_isInStoreDetour) {
        _isInStoreDetour = false;
        return;
    }
    CloseCallback onClose = std::move(_onClose);
    _onClose = nullptr;
    VornActionExtension::SafeInvoke(onClose, _isReviveUsed, _isFreeReviveUsed, _isReviveWithEndGameOfferUsed,
                                    _reviveTier);
    VornActionExtension::SafeInvoke(OnRevivePopupClose, _isReviveUsed, _isFreeReviveUsed,
                                    _isReviveWithEndGameOfferUsed, _reviveTier);
}

// ---- Template --------------------------------------------------------------------------------------

namespace {
engine::GameObject& PanelNode(engine::GameObject& box, const char* name) {
    return Ui::Node(box, name, Ui::Place::Center({860, 560}, {0, 60}));
}

engine::GameObject& RewardGroup(engine::GameObject& parent, engine::Vector2 at, engine::IconShape shape,
                                engine::Color color, engine::Handle<engine::Label>& amount) {
    auto& group = Ui::Node(parent, "Reward", Ui::Place::Center({300, 200}, at));
    Ui::Icon(group, Ui::Place::Center({110, 110}, {0, 40}), shape, color);
    amount = &Ui::Text(group, Ui::Place::Center({300, 80}, {0, -60}), "0", Ui::TextStyle::Amount());
    return group;
}
} // namespace

engine::Template RevivePopupTemplate() {
    return {"RevivePopup", [](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<RevivePopup>(root);
                auto& box = Ui::Dialog(root, {920, 1200}, "Continue?").GetGameObject();
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });

                auto& revive = PanelNode(box, "RevivePanel");
                Ui::Icon(revive, Ui::Place::Center({220, 220}, {0, 110}), engine::IconShape::Heart,
                         Ui::Palette::Danger);
                Ui::Text(revive, Ui::Place::Center({800, 140}, {0, -100}),
                         "No more moves. Clear some blocks and keep your score!", Ui::TextStyle::Body());
                popup._revivePanel = &revive;

                auto& rewards = PanelNode(box, "RewardsPanel");
                Ui::Text(rewards, Ui::Place::Center({800, 120}, {0, 200}), "Are you sure? You will lose",
                         Ui::TextStyle::Heading());
                popup._goldRewardGroup = &RewardGroup(rewards, {-180, -20}, engine::IconShape::Ring,
                                                      Ui::Palette::Gold, popup._goldRewardAmountText);
                popup._starRewardGroup = &RewardGroup(rewards, {180, -20}, engine::IconShape::Star,
                                                      Ui::Palette::Star, popup._starRewardAmountText);
                popup._rewardSeparator =
                    &Ui::Panel(rewards, Ui::Place::Center({11, 160}, {0, -20}), Ui::PanelStyle::Inset())
                         .GetGameObject();
                popup._rewardsPanel = &rewards;

                auto& weekly = PanelNode(box, "WeeklyPanel");
                Ui::Text(weekly, Ui::Place::Center({800, 120}, {0, 200}),
                         "Your weekly objectives will be lost", Ui::TextStyle::Heading());
                Ui::Icon(weekly, Ui::Place::Center({160, 160}, {0, 20}), engine::IconShape::Diamond,
                         Ui::Palette::Secondary);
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
                fill.GetComponent<engine::RectTransform>()->SetAnchorMin({0, 0});
                bar._fillImage = &fill.AddComponent<engine::Image>();
                bar._checkpointStageIndicatorStageIdText =
                    &Ui::Text(stage, Ui::Place::Center({120, 100}, {-340, 0}), "1", Ui::TextStyle::Heading());
                auto& next = Ui::Panel(
                    stage, Ui::Place::Center({130, 130}, {350, 0}),
                    {Ui::Hex(0xFFFFFF), Ui::Hex(0xFFFFFF, 0.3f), 6.0f, 30.0f, {0, -8}, Ui::Palette::Shadow});
                bar._nextStageIndicatorCheckpointBackgroundImage = &next;
                bar._nextStageIndicatorStandardBackgroundColor = Ui::Hex(0x256C31);
                bar._nextStageIndicatorCheckpointBackgroundColor = Ui::Hex(0x9A6100);
                bar._nextStageIndicatorStageIdText =
                    &Ui::Text(next.GetGameObject(), Ui::Place::Fill(), "2", Ui::TextStyle::Heading());
                bar._nextStageIndicatorCrown =
                    &Ui::Icon(stage, Ui::Place::Center({80, 80}, {350, 100}), engine::IconShape::Star)
                         .GetGameObject();
                popup._stageBar = &bar;
                popup._stagePanel = &stage;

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
                Ui::Icon(goldContent, Ui::Place::Center({80, 80}, {-130, 0}), engine::IconShape::Ring,
                         Ui::Palette::Gold);
                popup._revivePriceText = &Ui::Text(goldContent, Ui::Place::Center({300, 100}, {50, 0}), "900",
                                                   Ui::TextStyle::Heading());
                popup._goldContent = &goldContent;
                auto& waiting = Ui::Node(b, "Preloader", Ui::Place::Center({60, 60}, {250, 0}));
                Ui::Icon(waiting, Ui::Place::Fill(), engine::IconShape::Ring, Ui::Palette::Text);
                waiting.SetActive(false);
                popup._reviveButton.preloader = &waiting;
            }};
}

} // namespace Assets::VornGames::Game::Scripts
