/*
 * Builds the main menu, plays back what the last game earned, and keeps the page in step with
 * purchases. Start resolves the shared controllers first, because the arranging code and the
 * routines read those handles, then arranges the scene and subscribes to the events that rearrange
 * it. Positions come from one function of screen shape, ads state and weekly bar, so the layout
 * can be reapplied whenever one of them changes. The opening routines wait on member flags that
 * callbacks change, so a flag has to be set before its page or popup is shown.
 */
#include "menu/MenuSceneController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "framework/audio/AudioController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/SessionDataController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/CollectItems.h"
#include "framework/utils/CommonUtil.h"
#include "menu/MenuScoreProgressBarUI.h"
#include "menu/MenuUI.h"
#include "player/LedgerGoldBarUI.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

using ::Assets::VornGames::Common::Scripts::CommonUtil;

namespace {

// Null is accepted so that callers can pass a handle's Get() straight in; a scene part that is not
// there is skipped.
void SetScale(engine::RectTransform* rect, float scale) {
    if (rect != nullptr) {
        rect->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void SetPosition(engine::RectTransform* rect, engine::Vector2 position) {
    if (rect != nullptr) {
        rect->SetAnchoredPosition(position);
    }
}

} // namespace

// Works from its three arguments alone, without touching the scene. Both screen shapes fill every
// field, so a new field needs a value in each branch. The weekly bar takes room from the rest: on
// a phone with ads on, the score bar goes from scale 1.33 at y 198 to scale 1.22 at y 72.1 when it
// shows.
MenuLayout MenuLayoutFor(bool tablet, bool adsRemoved, bool weekly) {
    MenuLayout l;
    if (tablet) {
        l.playButtonScale = 0.9262377f;
        l.removeAdsButtonScale = 0.5948315f;
        l.stagePathBarScale = 0.85f;
        l.stagePathBarPosition = {0, 520};
        l.welcomeOfferBarPosition =
            adsRemoved ? engine::Vector2{-81.12991f, -227} : engine::Vector2{-81.12991f, -149.805f};
        // On a tablet the ads state changes the score bar's scale as well as the positions:
        // without the weekly bar it grows from 1.00586 to 1.129782 once ads are removed, while the
        // play button keeps its scale and drops from about -331 to -431.
        if (!adsRemoved) {
            l.scoreBarScale = weekly ? 0.84f : 1.00586f;
            l.scoreBarPosition = weekly ? engine::Vector2{0, 62} : engine::Vector2{0, 188.7303f};
            l.playButtonPosition = weekly ? engine::Vector2{0, -369.2374f} : engine::Vector2{0, -331.2374f};
            l.removeAdsButtonPosition =
                weekly ? engine::Vector2{0, -522.2791f} : engine::Vector2{0, -484.2791f};
        } else {
            l.scoreBarScale = weekly ? 0.95f : 1.129782f;
            l.scoreBarPosition = weekly ? engine::Vector2{0, 24.2f} : engine::Vector2{0, 123};
            l.playButtonPosition = weekly ? engine::Vector2{0, -475} : engine::Vector2{0, -431.4324f};
            l.removeAdsButtonPosition = {0, -588.5323f};
        }
    } else {
        l.stagePathBarScale = 1.0f;
        l.stagePathBarPosition = {0, 535};
        l.welcomeOfferBarPosition = adsRemoved ? engine::Vector2{0, -238.2f} : engine::Vector2{0, -194.2f};
        l.scoreBarScale = weekly ? 1.22f : 1.33f;
        l.playButtonScale = weekly ? 1.0065f : 1.09f;
        l.removeAdsButtonScale = weekly ? 0.693812f : 0.7f;
        // The weekly case is tested before the ads state, so on a phone with the weekly bar the
        // three main pieces stay put when ads are removed; only the welcome offer bar moves, from
        // -194.2 to -238.2.
        if (weekly) {
            l.scoreBarPosition = {0, 72.1f};
            l.playButtonPosition = {0, -502.1f};
            l.removeAdsButtonPosition = {0, -657.5f};
        } else if (!adsRemoved) {
            l.scoreBarPosition = {0, 198};
            l.playButtonPosition = {0, -460.9f};
            l.removeAdsButtonPosition = {0, -641};
        } else {
            l.scoreBarPosition = {0, 143.9f};
            l.playButtonPosition = {0, -515};
            l.removeAdsButtonPosition = {0, -828};
        }
    }
    l.sideBarsY = weekly ? -324.0f : -146.4f;
    return l;
}

// Prefers the stage's own screen and falls back to the runtime settings when there is no stage. A
// height of zero or less answers false before the division. A 1536 by 2048 screen passes 0.75 on
// to the ratio test, and 1080 by 1920 passes 0.5625.
bool IsTabletScreen(engine::Runtime& runtime) {
    const engine::Stage* stage = engine::Stage::Of(runtime);
    const int width = stage != nullptr ? stage->GetScreen().width : runtime.Settings().ScreenWidth;
    const int height = stage != nullptr ? stage->GetScreen().height : runtime.Settings().ScreenHeight;
    return height > 0 && CommonUtil::IsTablet(static_cast<float>(width) / static_cast<float>(height));
}

// --- Scene start ---------------------------------------------------------------------------------------

void MenuSceneController::Start() {
    // Without a registry the handles stay empty, and the code below checks each one it uses, so
    // the menu still gets laid out.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _sceneLoadingController = registry->SceneLoadingController;
        _audioController = registry->AudioController;
        _sessionDataController = registry->SessionDataController;
        _supportLogController = registry->SupportLogController;
        _pageController = registry->PageController;
        _popupController = registry->PopupController;
        _informationTextController = registry->InformationTextController;
        _advertisementController = registry->AdvertisementController;
    }
    if (SupportLogController* log = _supportLogController.Get()) {
        log->Log(kScreenLogLine, typeid(MenuSceneController), SupportLogType::INFO);
    }
    // Comes before the arranging, because the first layout asks whether the weekly bar shows
    // before ShowAppropriateBars runs its own reset.
    if (_weeklyChallenge) {
        _weeklyChallenge->ResetWeeklyChallengeDataIfNecessary();
    }
    if (AdvertisementController* ads = _advertisementController.Get()) {
        ads->HideBanner();
        ads->ResetInterstitialShowCountPerDayIfNecessary();
    }
    if (AnalyticsController* analytics = AnalyticsController::Current()) {
        analytics->SendRetentionEvents();
        analytics->SendPlayValueEvent();
    }
    if (SessionDataController* session = _sessionDataController.Get()) {
        session->SetMenuTotalShowCount(session->MenuTotalShowCount() + 1);
    }
    ArrangeMenuScene();
    if (ControllerManager* registry = ControllerManager::Instance()) {
        if (PurchaseController* purchases = registry->PurchaseController.Get()) {
            // The callbacks hold a bare this, so the subscriptions are kept in the vector for
            // OnDestroy to drop. They are made after the menu is arranged, so that a purchase
            // event meets a page already laid out.
            _purchaseEvents.push_back(purchases->OnPurchaseItemStarted.Subscribe(
                [this](ProductTypes p) { OnPurchaseItemStarted(p); }));
            _purchaseEvents.push_back(purchases->OnPurchaseItemSucceed.Subscribe(
                [this](ProductTypes p, const std::string&, const std::string&, const std::string&,
                       const std::string&, double, float, bool) { OnPurchaseItemSucceed(p); }));
            // Failing to start and failing later lead to the same handler. Neither passes the
            // product on; the handler takes it from what OnPurchaseItemStarted remembered.
            _purchaseEvents.push_back(
                purchases->OnPurchaseItemStartFailed.Subscribe([this](auto) { OnPurchaseItemFailed(); }));
            _purchaseEvents.push_back(
                purchases->OnPurchaseItemFailed.Subscribe([this](auto) { OnPurchaseItemFailed(); }));
        }
    }
    if (_welcomeOffer) {
        // The feature may hand back no event, in which case there is nothing to subscribe to.
        if (engine::Event<>* finish = _welcomeOffer->OnWelcomeOfferFinish()) {
            _welcomeOfferFinish = finish->Subscribe([this] { OnWelcomeOfferFinish(); });
        }
    }
}

// Subscriptions go first, since their callbacks capture this directly and must not fire once the
// component is gone.
void MenuSceneController::OnDestroy() {
    _welcomeOfferFinish.Reset();
    _purchaseEvents.clear();
    StopRoutine(_rewardPagesRoutine);
    StopRoutine(_automaticPopupsRoutine);
}

// Can be called again: a chain that still runs is stopped before the new one starts, so two never
// drive the same bars. Input is locked here and released only at the end of OpeningChain, so code
// that stops the chain must start another or release input itself.
void MenuSceneController::ArrangeMenuScene() {
    ArrangeAppropriateUI();
    ShowAppropriateBars();
    if (MenuScoreProgressBarUI* bar = _menuScoreProgressBarUI.Get()) {
        bar->PrepareScoreProgressUI();
    }
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(false);
    }
    if (MenuUI* pager = _menuUI.Get()) {
        pager->SetDragActiveStatus(false);
    }
    StopRoutine(_openingChain);
    _openingChain = StartRoutine(OpeningChain());
}

bool MenuSceneController::IsTablet() const {
    return IsTabletScreen(GetRuntime());
}

// Asks the feature's rule, not the scene object, so layout code gets the right answer even before
// the bar has been switched on or off.
bool MenuSceneController::IsWeeklyBarShown() const {
    return _weeklyChallenge && _weeklyChallenge->ShouldShowWeeklyChallengeBarUI();
}

// Applies the pieces that depend on the ads state, which is why it is separate from the stage path
// bar's placing and can run again after a purchase. The welcome offer bar belongs to its feature
// and is reached through it.
void MenuSceneController::PlaceMainPage(const MenuLayout& layout) {
    SetScale(_scoreProgressBar.Get(), layout.scoreBarScale);
    SetPosition(_scoreProgressBar.Get(), layout.scoreBarPosition);
    SetScale(_playButton.Get(), layout.playButtonScale);
    SetPosition(_playButton.Get(), layout.playButtonPosition);
    SetScale(_removeAdsButton.Get(), layout.removeAdsButtonScale);
    SetPosition(_removeAdsButton.Get(), layout.removeAdsButtonPosition);
    if (_welcomeOffer) {
        if (engine::GameObject* bar = _welcomeOffer->BarObject.Get()) {
            if (auto* rect = bar->GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition(layout.welcomeOfferBarPosition);
            }
        }
    }
}

void MenuSceneController::ArrangeAppropriateUI() {
    if (MenuUI* pager = _menuUI.Get()) {
        pager->InitializeMenuUI();
    }
    if (engine::RectTransform* bar = _scoreProgressBar.Get()) {
        bar->GetGameObject().SetActive(true);
    }
    for (engine::RectTransform* hidden : {_stageProgressBar.Get(), _stagePathBar.Get()}) {
        if (hidden != nullptr) {
            hidden->GetGameObject().SetActive(false);
        }
    }
    // Ads are taken as not removed for this first pass; ArrangeAppropriateRemoveAdsUI places the
    // page again with the user's real state when ShowAppropriateBars runs. On a phone without the
    // weekly bar, a user who removed ads has the play button put at -460.9 here and then at -515.
    const MenuLayout layout = MenuLayoutFor(IsTablet(), false, IsWeeklyBarShown());
    SetScale(_stagePathBar.Get(), layout.stagePathBarScale);
    SetPosition(_stagePathBar.Get(), layout.stagePathBarPosition);
    if (engine::RectTransform* play = _playButton.Get()) {
        play->SetSizeDelta({682, 170.8f});
    }
    PlaceMainPage(layout);
}

// The weekly bar goes first because arranging it resets its data when needed, and both side bars
// and the main page then position themselves by whether it shows.
void MenuSceneController::ShowAppropriateBars() {
    SetGoldBarUIStatus(true);
    ArrangeAppropriateWeeklyChallengeBarUI();
    ArrangeLeftSideBars();
    ArrangeRightSideBars();
}

// Hiding returns early and leaves the add button's settings as they were; showing sets them again
// before the bar appears.
void MenuSceneController::SetGoldBarUIStatus(bool status) {
    GoldBarUI* bar = _goldBarUI.Get();
    if (bar == nullptr) {
        return;
    }
    if (!status) {
        bar->HideGoldBarUI();
        return;
    }
    bar->SetAddParentStatus(true);
    bar->SetAddButtonInteractableStatus(true);
    bar->ShowGoldBarUI(false);
}

void MenuSceneController::SetBarActive(MenuBarFeature* feature, bool active) {
    if (feature != nullptr) {
        if (engine::GameObject* bar = feature->BarObject.Get()) {
            bar->SetActive(active);
        }
    }
}

// Looks at the scene object, so a bar that is switched on under an inactive parent counts as off.
// This differs from IsWeeklyBarShown, which asks the feature's rule. A missing feature also gives
// false, so a true answer lets the caller use the feature pointer.
bool MenuSceneController::IsBarActiveInHierarchy(const MenuBarFeature* feature) {
    const engine::GameObject* bar = feature != nullptr ? feature->BarObject.Get() : nullptr;
    return bar != nullptr && bar->ActiveInHierarchy();
}

void MenuSceneController::ArrangeAppropriateWeeklyChallengeBarUI() {
    if (!_weeklyChallenge) {
        return;
    }
    _weeklyChallenge->ResetWeeklyChallengeDataIfNecessary();
    SetBarActive(_weeklyChallenge.get(), _weeklyChallenge->ShouldShowWeeklyChallengeBarUI());
}

void MenuSceneController::ArrangeLeftSideBars() {
    if (engine::RectTransform* left = _leftBar.Get()) {
        // Only y is set; x is kept from the scene. The two heights match those that MenuLayoutFor
        // gives for sideBarsY and those used for the right bar, so they need to change together.
        left->SetAnchoredPosition({left->AnchoredPosition().x, IsWeeklyBarShown() ? -324.0f : -146.4f});
    }
    ArrangeAppropriateStarChestQuestBarUI();
    ArrangeAppropriatePiggyBankQuestBarUI();
}

void MenuSceneController::ArrangeRightSideBars() {
    if (engine::RectTransform* right = _rightBar.Get()) {
        right->SetAnchoredPosition({right->AnchoredPosition().x, IsWeeklyBarShown() ? -324.0f : -146.4f});
    }
    ArrangeAppropriateRemoveAdsUI();
    ArrangeAppropriateWelcomeOfferUI();
}

// The reset comes before the question, so that the bar's visibility is judged on the quest's
// current state.
void MenuSceneController::ArrangeAppropriateStarChestQuestBarUI() {
    if (_starChest) {
        _starChest->ResetStarChestQuestIfNecessary();
        SetBarActive(_starChest.get(), _starChest->ShouldShowStarChestQuestBarUI());
    }
}

void MenuSceneController::ArrangeAppropriatePiggyBankQuestBarUI() {
    if (_piggyBank) {
        SetBarActive(_piggyBank.get(), _piggyBank->ShouldShowPiggyBankQuestBarUI());
    }
}

// A missing user counts as one who still has ads, so the button stays visible. The whole main page
// is placed again because the other pieces shift when the button goes: on a phone without the
// weekly bar, the score bar moves from y 198 to 143.9.
void MenuSceneController::ArrangeAppropriateRemoveAdsUI() {
    const UserController* user = _userController.Get();
    const bool adsRemoved = user != nullptr && user->GetIsAdsRemoved();
    if (engine::RectTransform* button = _removeAdsButton.Get()) {
        button->GetGameObject().SetActive(!adsRemoved);
    }
    PlaceMainPage(MenuLayoutFor(IsTablet(), adsRemoved, IsWeeklyBarShown()));
}

void MenuSceneController::ArrangeAppropriateWelcomeOfferUI() {
    if (_welcomeOffer) {
        SetBarActive(_welcomeOffer.get(), _welcomeOffer->ShouldShowMenuWelcomeOfferUI());
    }
}

// --- Opening chain -------------------------------------------------------------------------------------

bool MenuSceneController::ShouldShowAppropriatePages() {
    // The chain asks this twice, once to choose its pause and once just before the pages, so the
    // answer has to reflect the quest's state at that moment.
    return _starChest && _starChest->IsStarChestQuestFinished() &&
           _starChest->ShouldShowStarChestQuestRewardPage();
}

bool MenuSceneController::ShouldShowAppropriatePopups() {
    // One due popup is enough here; AutomaticPopupsRoutine tests each popup again on its own
    // before showing it.
    return (_welcomeOffer && _welcomeOffer->ShouldShowWelcomeOfferPopupAutomatic()) ||
           (_weeklyChallenge && _weeklyChallenge->ShouldShowWeeklyChallengeInfoPopupAutomatic());
}

// Runs the stages strictly one after another, so a stage that never finishes keeps the menu
// locked. Later conditions are read only when their stage is reached, because an earlier page may
// have changed them.
engine::Routine MenuSceneController::OpeningChain() {
    // The weekly bar starts from the objective's amount before the last game, when that game collected
    // objective items; the cycle below then flies them in.
    SessionDataController* session = _sessionDataController.Get();
    const int lastGameAmount =
        session != nullptr ? session->LastWeeklyChallengeGameplayObjectiveCollectAmount() : 0;
    int startAmount = 0;
    if (_weeklyChallenge) {
        // If the objective stood at 12 before the game and the game collected 5, the bar starts at
        // 12 and the cycle later fills it to the present amount. With nothing collected it starts
        // at the present amount. A missing session reads as zero collected, so the other branch
        // has a session to use.
        startAmount = lastGameAmount <= 0 || session == nullptr
                          ? _weeklyChallenge->GetWeeklyChallengeCurrentObjectiveCollectAmount()
                          : session->LastWeeklyChallengeCurrentObjectiveCollectAmount();
        const int required = _weeklyChallenge->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount();
        _weeklyChallenge->SetProgressBarText(startAmount, required);
        _weeklyChallenge->SetProgressBarFillAmount(startAmount, required);
    }

    // The score bar.
    _scoreBarPlayed = -1;
    // The flag has three states: -1 while waiting, 1 when the animation played, 0 when it did not.
    // It is set to -1 before this call so that a callback arriving at once is not overwritten. The
    // callback holds a handle, so one that arrives after the scene has gone does nothing.
    if (MenuScoreProgressBarUI* bar = _menuScoreProgressBarUI.Get()) {
        bar->PlayScoreProgressAnimations([self = engine::Handle<MenuSceneController>(this)](bool p) {
            if (MenuSceneController* menu = self.Get()) {
                menu->_scoreBarPlayed = p ? 1 : 0;
            }
        });
    } else {
        // With no bar nobody would call back, and the wait below would never end.
        _scoreBarPlayed = 0;
    }
    co_await engine::WaitUntil([this] { return _scoreBarPlayed >= 0; });
    co_await engine::WaitForSeconds(_scoreBarPlayed == 1 ? 0.4 : 0.25);

    // The weekly fill-and-claim cycle.
    if (IsBarActiveInHierarchy(_weeklyChallenge.get()) &&
        (lastGameAmount != 0 || _weeklyChallenge->IsWeeklyChallengeCurrentObjectiveCollected())) {
        // Reached only with the weekly bar visible, which also proves that the feature exists, as
        // the routine needs. An objective that is already full gets its claim even when the last
        // game added nothing.
        StopRoutine(_weeklyChallengeFillClaimRoutine);
        _weeklyChallengeFillClaimRoutine =
            StartRoutine(WeeklyChallengeFillClaimRoutine(startAmount, lastGameAmount));
        co_await _weeklyChallengeFillClaimRoutine;
    }

    // The side bars' flights.
    const bool due = ShouldShowAppropriatePages() || ShouldShowAppropriatePopups();
    engine::Sequence stars;
    engine::Sequence gold;
    if (IsBarActiveInHierarchy(_starChest.get())) {
        stars = _starChest->PlayStarAnimations();
    }
    if (IsBarActiveInHierarchy(_piggyBank.get())) {
        gold = _piggyBank->PlayGoldAnimations();
    }
    const bool sidePlayed = stars.IsAlive() || gold.IsAlive();
    // Both flights run at the same time, and the wait ends with the longer one. A bar that is off
    // contributes an empty sequence.
    _sideBarSequences = {stars, gold};
    if (sidePlayed) {
        co_await engine::WaitWhile(
            [this] { return _sideBarSequences[0].IsAlive() || _sideBarSequences[1].IsAlive(); });
    }
    // The long pause needs both a flight and something to follow it; in every other case 0.25
    // seconds is enough.
    co_await engine::WaitForSeconds(due && sidePlayed ? 1.0 : 0.25);

    // The star-chest reward pages, then the automatic popups.
    if (ShouldShowAppropriatePages()) {
        StopRoutine(_rewardPagesRoutine);
        _rewardPagesRoutine = StartRoutine(RewardPagesRoutine());
        co_await _rewardPagesRoutine;
    }
    // Asked afresh instead of reusing the earlier answer, since the reward pages may have changed
    // what is due.
    if (ShouldShowAppropriatePopups()) {
        StopRoutine(_automaticPopupsRoutine);
        _automaticPopupsRoutine = StartRoutine(AutomaticPopupsRoutine());
        co_await _automaticPopupsRoutine;
    }

    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(true);
    }
    if (MenuUI* pager = _menuUI.Get()) {
        pager->SetDragActiveStatus(true);
    }
}

// Each pass fills the bar for one objective, and a completed one goes on to its claim and the next
// pass. Starting at 12 with 5 collected and 15 required, the first pass flies the items and fills
// from 12; if the objective is complete, the bar is emptied, the page shown, and the second pass
// fills the new objective from 0.
engine::Routine MenuSceneController::WeeklyChallengeFillClaimRoutine(int startAmount, int lastGameAmount) {
    // The reference is held across every wait below, so the feature must exist on entry and must
    // not be replaced while this runs.
    MenuWeeklyChallengeFeature& weekly = *_weeklyChallenge;
    for (;;) {
        const int current = weekly.GetWeeklyChallengeCurrentObjectiveCollectAmount();
        const int required = weekly.GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount();
        // Read together with the other amounts before any animation or page, so one pass works
        // from a single snapshot even if a claim moves the objectives on meanwhile.
        const int next = weekly.GetWeeklyChallengeNextObjectiveRequiredCollectAmount();
        const bool collected = weekly.IsWeeklyChallengeCurrentObjectiveCollected();
        if (lastGameAmount > 0) {
            engine::Sequence flight = weekly.StartCollectObjectiveItemSequence(lastGameAmount);
            // Cleared so that the items fly in the first pass only, however many objectives
            // follow.
            lastGameAmount = 0;
            if (flight.IsAlive()) {
                co_await flight;
            }
        }
        if (engine::Sequence fill = weekly.StartFillProgressBarSequence(startAmount, current, required);
            fill.IsAlive()) {
            co_await fill;
        }
        if (!collected) {
            co_return;
        }
        if (engine::Sequence claim = weekly.StartMoveRewardToClaimPageSequence(); claim.IsAlive()) {
            co_await claim;
        }
        weekly.DespawnRewardUI();
        weekly.SetProgressBarText(0, next);
        weekly.SetProgressBarFillAmount(0, next);
        const bool pageShown = weekly.ShouldShowWeeklyChallengeRewardPage();
        if (pageShown) {
            // WaitingStep raises the flag while the arguments are evaluated, before the page is
            // asked to open, so the wait below cannot slip past on an old false value.
            weekly.ShowWeeklyChallengeRewardPage(WaitingStep(&MenuSceneController::_isWeeklyRewardPageOpen));
            co_await engine::WaitWhile([this] { return _isWeeklyRewardPageOpen; });
        }
        weekly.UpdateRewardUI();
        if (engine::Sequence back = weekly.StartMoveNewRewardToBarSequence(); back.IsAlive()) {
            co_await back;
        }
        startAmount = 0;
        // With every objective done the weekly bar may no longer show, so the bars are arranged
        // again; the right side also re-places the main page to use the freed room.
        if (weekly.AreWeeklyChallengeObjectivesCompleted()) {
            ArrangeAppropriateWeeklyChallengeBarUI();
            ArrangeLeftSideBars();
            ArrangeRightSideBars();
            co_return;
        }
        // Without a claim the objective stays where it is, and another pass would only repeat this one.
        if (!pageShown) {
            co_return;
        }
    }
}

engine::Routine MenuSceneController::RewardPagesRoutine() {
    // Starts as closed, so that when no page is queued the wait further down passes at once.
    _isRewardPageOpen = false;
    if (_starChest && _starChest->IsStarChestQuestFinished()) {
        // Every full chest queues its page now, each with the reward fixed at queue time; the chain waits
        // for the last one to close.
        const int chests = _starChest->GetStarChestQuestFillAmount();
        // Only the last page carries the callback. With three chests, the first and second get an
        // empty action and the third clears the flag; with none, the loop is skipped and the flag
        // stays false.
        for (int i = 1; i <= chests; ++i) {
            _starChest->ShowStarChestQuestRewardPage(
                i == chests ? WaitingStep(&MenuSceneController::_isRewardPageOpen) : Action{});
        }
        ArrangeAppropriateStarChestQuestBarUI();
    }
    co_await engine::WaitWhile([this] { return _isRewardPageOpen; });
    // A closed page does not mean the rewards have landed, so the chain also waits for the
    // collecting to end. The feature is tested again inside the wait because it is looked at on
    // each check.
    if (_starChest) {
        co_await engine::WaitWhile(
            [this] { return _starChest && _starChest->IsCollectRewardsCoroutineActive(); });
    }
    // The extra gap is spent only when a popup comes next.
    if (ShouldShowAppropriatePopups()) {
        co_await engine::WaitForSeconds(0.75);
    }
}

// The two popups can share one open flag because the first is awaited before the second raises it.
engine::Routine MenuSceneController::AutomaticPopupsRoutine() {
    if (_welcomeOffer && _welcomeOffer->ShouldShowWelcomeOfferPopupAutomatic()) {
        _welcomeOffer->ShowWelcomeOfferPopup(_goldBarUI.Get(),
                                             WaitingStep(&MenuSceneController::_isPopupOpen));
        ArrangeAppropriateWelcomeOfferUI();
        co_await engine::WaitWhile([this] { return _isPopupOpen; });
    }
    if (_weeklyChallenge && _weeklyChallenge->ShouldShowWeeklyChallengeInfoPopupAutomatic()) {
        Action closed = WaitingStep(&MenuSceneController::_isPopupOpen);
        // The callback gets its own copy of the handle, so it can lift the dark layer without
        // touching this component, which may have gone by then.
        engine::Handle<PopupController> popups = _popupController;
        _weeklyChallenge->ShowWeeklyChallengeInfoPopupAutomatic([popups, closed] {
            if (PopupController* p = popups.Get()) {
                p->SetDarkStatus(false);
            }
            closed();
        });
        co_await engine::WaitWhile([this] { return _isPopupOpen; });
    }
}

// The pointer to member lets one helper serve the weekly page, reward page and popup flags.
// Whoever receives the callback has to call it once the view closes; otherwise the matching wait,
// and with it the input lock, stays.
Action MenuSceneController::WaitingStep(bool MenuSceneController::*flag) {
    // A callback that comes after the scene has gone writes nothing.
    this->*flag = true;
    return [self = engine::Handle<MenuSceneController>(this), flag] {
        if (MenuSceneController* menu = self.Get()) {
            menu->*flag = false;
        }
    };
}

// The action is taken by value so that it lives in the coroutine across the wait. An empty one is
// allowed and does nothing.
engine::Routine MenuSceneController::InvokeActionAfterGivenTime(float seconds, Action action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) {
        action();
    }
}

// --- Purchases -----------------------------------------------------------------------------------------

void MenuSceneController::OnPurchaseItemStarted(ProductTypes product) {
    // Remembered for OnPurchaseItemFailed, which is not told the product.
    _purchasing = product;
    // These are the same two products for which a failure lifts the freeze, so the two conditions
    // must stay alike.
    if (product == ProductTypes::PiggyBank || product == ProductTypes::WelcomeOffer) {
        if (GoldBarUI* bar = _goldBarUI.Get()) {
            bar->SetGoldBarFreezeStatus(true);
        }
    }
}

void MenuSceneController::OnPurchaseItemSucceed(ProductTypes product) {
    // Forgotten here, so that a stray failure event afterwards does not act on a purchase that
    // went through.
    _purchasing.reset();
    switch (product) {
    case ProductTypes::RemoveAds:
        if (AnalyticsController* analytics = AnalyticsController::Current()) {
            analytics->SendPurchaseRemoveAdsFromMenuEvent();
        }
        ArrangeAppropriateRemoveAdsUI();
        ArrangeAppropriateWelcomeOfferUI();
        break;
    case ProductTypes::PiggyBank:
        if (_piggyBank) {
            _piggyBank->ShowPiggyBankQuestRewardPage();
        }
        break;
    case ProductTypes::WelcomeOffer:
        // Both are arranged again because buying the offer can change its own bar as well as the
        // user's ads state, which the second call reads anew.
        ArrangeAppropriateWelcomeOfferUI();
        ArrangeAppropriateRemoveAdsUI();
        if (GoldBarUI* bar = _goldBarUI.Get()) {
            bar->CollectGold(true, {0.0f, 0.1f}, {});
        }
        break;
    default:
        break;
    }
}

void MenuSceneController::OnPurchaseItemFailed() {
    // Takes the product and clears it in one step. If both failure events arrive for one purchase,
    // the first restores the gold bar and the second finds nothing; an empty value equals neither
    // product.
    const std::optional<ProductTypes> product = std::exchange(_purchasing, std::nullopt);
    if (product == ProductTypes::PiggyBank || product == ProductTypes::WelcomeOffer) {
        if (GoldBarUI* bar = _goldBarUI.Get()) {
            bar->SetGoldBarFreezeStatus(false);
            bar->UpdateGoldText();
        }
    }
}

// The ending offer can lose its bar, and the main page is then placed again from the current
// state.
void MenuSceneController::OnWelcomeOfferFinish() {
    ArrangeAppropriateWelcomeOfferUI();
    ArrangeAppropriateRemoveAdsUI();
}

// --- Flying items --------------------------------------------------------------------------------------

namespace {
// Shared by star and gold items. Returns null when the container is missing or the pooled object
// lacks the component, so callers must check the result.
template <class TItem>
TItem* SpawnItem(engine::ObjectPool& pool, engine::GameObject* container, int amount,
                 engine::RectTransform& target) {
    if (container == nullptr) {
        return nullptr;
    }
    engine::GameObject& object = pool.Spawn(container);
    TItem* item = object.GetComponent<TItem>();
    if (item == nullptr) {
        // Goes back to the pool at once, since the caller gets no pointer with which to return it.
        pool.Despawn(object);
        return nullptr;
    }
    // A pooled object may still carry the rotation and scale of its last flight, so both are set
    // on each spawn.
    object.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    object.GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
    const engine::Vector2 anchored = target.AnchoredPosition();
    const engine::Vector3 world = target.GetTransform().TransformPoint({anchored.x, anchored.y, 0.0f});
    const engine::Vector3 local = container->GetTransform().InverseTransformPoint(world);
    // Chosen at compile time, so each item type needs only its own prepare method. Every type
    // other than the star item takes the gold branch.
    if constexpr (std::is_same_v<TItem, CollectStarItem>) {
        item->PrepareCollectStarItem(amount, local, &target);
    } else {
        item->PrepareCollectGoldItem(amount, local, &target);
    }
    return item;
}
} // namespace

CollectStarItem* MenuSceneController::SpawnCollectStarItem(int starAmount, engine::RectTransform& target) {
    return SpawnItem<CollectStarItem>(_starItemPool, _starItemContainer.Get(), starAmount, target);
}

CollectGoldItem* MenuSceneController::SpawnCollectGoldItem(int goldAmount, engine::RectTransform& target) {
    return SpawnItem<CollectGoldItem>(_goldItemPool, _goldItemContainer.Get(), goldAmount, target);
}

// Takes a handle because a flight may end after its item has gone, in which case nothing is
// despawned. The item must return to the pool it was spawned from, hence one method for each kind.
void MenuSceneController::DespawnCollectStarItem(engine::Handle<CollectStarItem> handle) {
    if (CollectStarItem* item = handle.Get()) {
        _starItemPool.Despawn(item->GetGameObject());
    }
}

void MenuSceneController::DespawnCollectGoldItem(engine::Handle<CollectGoldItem> handle) {
    if (CollectGoldItem* item = handle.Get()) {
        _goldItemPool.Despawn(item->GetGameObject());
    }
}

// --- Connection ----------------------------------------------------------------------------------------

void MenuConnectionController::OnApplicationPause(bool paused) {
    // Only going into pause is recorded; on resume the value stays, so it still tells when the
    // last pause began.
    if (paused) {
        _lastPauseTime = GetTime().RealtimeSinceStartup();
    }
}

void MenuConnectionController::RestartGame() {
    // Does nothing while the flag is off or when the registry is already gone.
    if (_isRestartActive) {
        if (ControllerManager* registry = ControllerManager::Instance()) {
            registry->RestartGame();
        }
    }
}

} // namespace Assets::Scripts
