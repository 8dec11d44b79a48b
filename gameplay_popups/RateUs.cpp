/*
 * Decides when to ask the player for a rating, shows the popup that asks and records the answer.
 * The controller checks the saved state, keeps the caller's callbacks and opens the popup with
 * callbacks of its own. A click in the popup locks further input, calls back into the controller
 * and closes the popup. The rating callback has to come before the close, because the close
 * callback reports the flag and amount that the rating left behind.
 */
#include "gameplay_popups/RateUs.h"

#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay_popups/RateUsArgs.h"
#include "platform/PreferenceStore.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AnalyticsController.h"
#include "services/InAppReviewController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;
using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;

bool ShouldAskForRating(const RateUsState& state) {
    if (state.gameMode == GameModes::DailyChallenge || state.isGameRated)
        return false;
    if (!state.isFirstRateUsShown)
        return state.totalPlayCount > 0;
    // Later asks need a daily play count above 0 and a new day: after an opening on day 120, day
    // 120 gives 0 and stays quiet, day 121 gives 1 and may ask.
    return state.dailyPlayCount > 0 && state.passedDaysNow - state.passedDaysAtLastOpen > 0;
}

// ---- Popup -----------------------------------------------------------------------------------------

void RateUsPopup::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    // With arguments of another type the three button callbacks keep their earlier values, but
    // open and close still come from the base class. popupArgs must not be null.
    if (auto args = std::dynamic_pointer_cast<S::RateUsPopupArgs>(popupArgs)) {
        _onLaterButtonClicked = args->OnLaterButtonClicked;
        _onStarButtonClicked = args->OnStarButtonClicked;
        _onRateButtonClicked = args->OnRateButtonClicked;
    }
    _onClose = popupArgs->OnPopupClose;
    // This popup runs its own open callback; the queue does not.
    VornActionExtension::SafeInvoke(popupArgs->OnPopupOpen);
    ResetFillStars();
}

// An amount of 3 paints indexes 0 to 2 as selected and 3 and 4 as unselected; 0 clears the row.
void RateUsPopup::FillStars(int amount) {
    for (int i = 0; i < 5; ++i)
        if (engine::Image* star = _fillStars[i].Get())
            star->SetColor(i < amount ? _selectedStarColor : _unselectedStarColor);
}

// Doubles as the mark that a choice was made: Taken reads the same flag, so a second click while
// the popup is closing does nothing.
void RateUsPopup::TakeInputAway() {
    if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>())
        group->SetInteractable(false);
}

namespace {
bool Taken(const engine::Component& popup) {
    const engine::CanvasGroup* group = popup.GetComponent<engine::CanvasGroup>();
    return group != nullptr && !group->Interactable();
}
} // namespace

void RateUsPopup::OnStarButtonClicked(int starAmount) {
    if (Taken(*this) || _isPopupAlreadyClosed)
        return;
    PlayClickButtonAudio();
    TakeInputAway();
    _currentStarAmount = starAmount;
    FillStars(starAmount);
    VornActionExtension::SafeInvoke(_onStarButtonClicked, static_cast<float>(starAmount));
    // The two-frame wait lets the filled stars be drawn before the popup goes. With 4 or 5 stars
    // the review request is made first; with 3 or fewer the popup just closes.
    StartRoutine(InvokeActionAfterTwoFrames([this] {
        if (_currentStarAmount > 3)
            OpenStore();
        ClosePopup(true, _onClose);
    }));
}

void RateUsPopup::OnRateButtonClicked() {
    if (Taken(*this) || _isPopupAlreadyClosed)
        return;
    PlayClickButtonAudio();
    TakeInputAway();
    // Rate counts as a full 5 stars and, unlike a star click, makes the review request at once,
    // before the callback.
    _currentStarAmount = 5;
    FillStars(5);
    OpenStore();
    VornActionExtension::SafeInvoke(_onRateButtonClicked, 5.0f);
    ClosePopup(true, _onClose);
}

void RateUsPopup::OnCloseButtonClicked() {
    if (Taken(*this) || _isPopupAlreadyClosed)
        return;
    PlayClickButtonAudio();
    TakeInputAway();
    // Only the later callback runs, so the controller's rated flag stays false and the close
    // reports no rating.
    VornActionExtension::SafeInvoke(_onLaterButtonClicked);
    ClosePopup(true, _onClose);
}

void RateUsPopup::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance())
        _androidInAppReviewController = registry->AndroidInAppReviewController;
    // Preparation starts when the popup is created, ahead of any request made by OpenStore.
    if (S::AndroidInAppReviewController* review = _androidInAppReviewController.Get())
        review->PrepareInAppReview(nullptr);
}

void RateUsPopup::OpenStore() {
    if (S::AndroidInAppReviewController* review = _androidInAppReviewController.Get())
        review->RequestInAppReview(nullptr);
}

engine::Template RateUsPopupTemplate() {
    return {"RateUsPopup", [](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<RateUsPopup>(root);
                auto& box = Ui::Dialog(root, {900, 820}, "Enjoying the game?").GetGameObject();
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::Text(box, Ui::Place::Center({780, 110}, {0, 150}), "Tap a star to rate it.",
                         Ui::TextStyle::Muted());
                popup._unselectedStarColor = Ui::Palette::Inset;
                popup._selectedStarColor = Ui::Palette::Star;
                // Centres run from -320 to 320 in steps of 160, so buttons 140 wide leave gaps of
                // 20. The index is captured by value and passed as i + 1: the middle star (i = 2,
                // x = 0) means 3.
                for (int i = 0; i < 5; ++i) {
                    engine::Button& star =
                        Ui::IconButton(box, Ui::Place::Center({140, 140}, {-320.0f + 160.0f * i, 0}),
                                       engine::IconShape::Star, Ui::ButtonStyle::Secondary,
                                       [&popup, i] { popup.OnStarButtonClicked(i + 1); });
                    popup._fillStars[i] = &Ui::Icon(star.GetGameObject(), Ui::Place::Fill(14),
                                                    engine::IconShape::Star, Ui::Palette::Inset);
                }
                popup._rateButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 70), "Rate", Ui::ButtonStyle::Gold,
                                    [&popup] { popup.OnRateButtonClicked(); });
            }};
}

// ---- Controller ------------------------------------------------------------------------------------

void RateUsGameplayController::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
        _timeController = registry->TimeController;
    }
    InitializeVariables();
}

void RateUsGameplayController::InitializeVariables() {
    const S::ControllerManager* registry = S::ControllerManager::Instance();
    const S::SessionDataController* session =
        registry != nullptr ? registry->SessionDataController.Get() : nullptr;
    // The mode is read here and kept, so ShouldShowRateUs does not see a later change. Without a
    // session, Standard leaves the question allowed.
    _gameMode = session != nullptr ? session->LastSelectedGameMode() : GameModes::Standard;
    _isRated = false;
    _rateStarAmount = 5.0f;
    _onLater = _onOpen = nullptr;
    _onRate = nullptr;
    _onClose = nullptr;
}

int64_t RateUsGameplayController::PassedDaysNow() const {
    const S::TimeController* time = _timeController.Get();
    // The fallback of 0 cannot exceed a stored day of 0 or more, so without a time controller no
    // repeat ask comes up.
    return time != nullptr ? time->GetPassedDaysUntilNow() : 0;
}

bool RateUsGameplayController::ShouldShowRateUs() const {
    S::UserController* user = _userController.Get();
    if (user == nullptr)
        return false;
    platform::PreferenceStore* store = user->GetPreferenceStore();
    RateUsState state{_gameMode,
                      user->GetIsGameRated(),
                      user->GetIsFirstRateUsShown(),
                      user->GetMinigameTotalPlayCount(),
                      user->GetDailyMinigameTotalPlayCount(),
                      PassedDaysNow(),
                      store != nullptr ? store->Secure().GetInt(kLastOpenDayKey, 0) : 0};
    return ShouldAskForRating(state);
}

void RateUsGameplayController::ShowRateUs(std::function<void()> onLater, std::function<void(float)> onRate,
                                          std::function<void()> onOpen,
                                          std::function<void(bool, float)> onClose) {
    S::PopupController* popups = _popupController.Get();
    // When the popup is not shown the caller still gets its open and close callbacks, so a flow
    // waiting for the close goes on. The amount -1 marks this case.
    if (!ShouldShowRateUs() || popups == nullptr) {
        VornActionExtension::SafeInvoke(onOpen);
        VornActionExtension::SafeInvoke(onClose, false, -1.0f);
        return;
    }
    // Stored before the popup is requested, because the popup's callbacks read these fields and
    // could run as early as that call.
    _isRated = false;
    _onLater = std::move(onLater);
    _onRate = std::move(onRate);
    _onOpen = std::move(onOpen);
    _onClose = std::move(onClose);
    // The callbacks hold a handle and look it up on each call, so one that arrives after the
    // controller is gone is dropped.
    engine::Handle<RateUsGameplayController> self(this);
    popups->ShowRateUsPopup(std::make_shared<S::RateUsPopupArgs>(
        [self] {
            if (RateUsGameplayController* c = self.Get())
                c->OnRateUsPopupLaterCallback();
        },
        [self](float stars) {
            if (RateUsGameplayController* c = self.Get())
                c->OnRateUsPopupStarCallback(stars);
        },
        [self](float stars) {
            if (RateUsGameplayController* c = self.Get())
                c->OnRateUsPopupRateCallback(stars);
        },
        [self] {
            if (RateUsGameplayController* c = self.Get())
                c->OnRateUsPopupOpenCallback();
        },
        [self] {
            if (RateUsGameplayController* c = self.Get())
                c->OnRateUsPopupCloseCallback();
        }));
}

void RateUsGameplayController::OnRateUsPopupOpenCallback() {
    // The day is saved on opening, not on rating, so a dismissed popup also uses up that day's
    // ask. Setting the first-shown flag moves ShouldAskForRating on to its daily rule.
    if (S::UserController* user = _userController.Get()) {
        if (!user->GetIsFirstRateUsShown())
            user->SetIsFirstRateUsShown(true);
        if (platform::PreferenceStore* store = user->GetPreferenceStore())
            store->Secure().SetInt(kLastOpenDayKey, static_cast<int32_t>(PassedDaysNow()));
    }
    VornActionExtension::SafeInvoke(_onOpen);
    VornActionExtension::SafeInvoke(OnRateUsPopupOpen);
}

void RateUsGameplayController::OnRateUsPopupStarCallback(float starAmount) {
    if (S::AnalyticsController* analytics = S::AnalyticsController::Current())
        analytics->SendRateUsStarAmountClickedEvent(starAmount);
    Rated(starAmount);
}

void RateUsGameplayController::OnRateUsPopupRateCallback(float rateStarAmount) {
    if (S::AnalyticsController* analytics = S::AnalyticsController::Current())
        analytics->SendRateUsRateButtonClickedEvent();
    Rated(rateStarAmount);
}

// Star and Rate clicks both end here. Any amount marks the game as rated, so even 1 star stops
// further asks while that flag stays set.
void RateUsGameplayController::Rated(float starAmount) {
    _isRated = true;
    _rateStarAmount = starAmount;
    if (S::UserController* user = _userController.Get())
        user->SetIsGameRated(true);
    VornActionExtension::SafeInvoke(_onRate, _rateStarAmount);
    VornActionExtension::SafeInvoke(OnRateUsPopupRate, _rateStarAmount);
}

void RateUsGameplayController::OnRateUsPopupLaterCallback() {
    VornActionExtension::SafeInvoke(_onLater);
    VornActionExtension::SafeInvoke(OnRateUsPopupLater);
}

// The flag decides whether the amount means anything: on a fresh controller, closing without
// rating passes false together with the initial 5.
void RateUsGameplayController::OnRateUsPopupCloseCallback() {
    VornActionExtension::SafeInvoke(_onClose, _isRated, _rateStarAmount);
    VornActionExtension::SafeInvoke(OnRateUsPopupClose, _isRated, _rateStarAmount);
}

} // namespace Assets::VornGames::Game::Scripts
