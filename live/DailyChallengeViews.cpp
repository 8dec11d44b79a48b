/*
 * Draws the daily challenge in the menu: a month calendar, a win bar, one action at the foot and
 * the chest page that shows the reward. Free functions turn the controller's data into a page
 * state and a look for each day, and the views apply the result to widgets built in code further
 * down. Awake fetches the controllers and brings the challenge data up to date, so it has to run
 * before PreparePage fills the calendar and the bar. A claim runs through controller events:
 * opening the chest stores the reward and freezes the gold bar, and closing the chest page then
 * sends the coins and after them the power-up icons. Nearly all widgets are held through handles
 * that are tested before use, so a missing one is skipped.
 */
#include "live/DailyChallengeViews.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/tween/TweenManager.h"
#include "framework/audio/AudioController.h"
#include "framework/models/GameModes.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"
#include "live/DailyChallengeArgs.h"
#include "live/DailyChallengeController.h"
#include "live/WeeklyChallengeRewardUI.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuUI.h"
#include "player/LedgerGoldBarUI.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

namespace {

using engine::Vector2;
using engine::Vector3;
using Status = DailyChallengeDayStatusTypes;
using Reward = VornGames::Common::Scripts::DailyChallengeReward;
using PowerUpReward = VornGames::Common::Scripts::PowerUpReward;

// Scales the calendar down (never up) to the height the page leaves it between the title and the win
// bar: the page is laid out for a phone's height, and a tablet's screen is shorter in reference pixels.
class FitToPageHeight : public engine::Component {
public:
    float top = 0.0f;    // the element's top, from the page's top
    float bottom = 0.0f; // what the page keeps under it
    // Runs each frame, so the calendar follows a change in the parent's height. With the values
    // set in BuildDailyChallengeMenuPage (height 960, top 320, bottom 640), a parent 1600 high
    // leaves 640 and gives a scale of about 0.67, while 1920 or more gives 1. Under 1440 the scale
    // stays at 0.5, even if the calendar then no longer fits.
    void LateUpdate() override {
        const auto* rect = GetComponent<engine::RectTransform>();
        // The height is the divisor below, so an element without a positive height is left as it
        // is.
        if (rect == nullptr || rect->SizeDelta().y <= 0.0f)
            return;
        const float room = rect->ParentSize().y - top - bottom;
        const float scale = std::clamp(room / rect->SizeDelta().y, 0.5f, 1.0f);
        // The x scale stands for both axes because they are set together. Comparing first avoids
        // writing the transform in frames where nothing changed.
        if (GetTransform().LocalScale().x != scale)
            GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
};
using PowerUpTypes = VornGames::Common::Scripts::PowerUpTypes;

constexpr engine::Color kGoalPassed{254 / 255.0f, 254 / 255.0f, 254 / 255.0f, 1.0f};
constexpr engine::Color kGoalNotPassed{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1.0f}; // readable when dim
// The order matters: goal i belongs to label i, number i and star i of the win bar.
constexpr int kGoals[4] = {DailyChallengeRules::kFirstGoalWinCount, DailyChallengeRules::kSecondGoalWinCount,
                           DailyChallengeRules::kThirdGoalWinCount, DailyChallengeRules::kFourthGoalWinCount};
// Seconds of real time before each reward's icons start, by position in the reward list. The
// second entry waits less, so its icons leave 0.35 seconds ahead of the first one's.
constexpr double kPowerUpFlightDelays[2] = {0.55, 0.2};

// Looks for the configured sprite first and falls back to a drawn icon when there is no
// controller, no config for the type or an empty sprite name. Callers therefore get a picture in
// each of these cases. In the fallback, every type other than Type1 shares the arrow icon.
engine::Sprite PowerUpSprite(PowerUpTypes type, const PowerUpController* powerUps, bool medium) {
    if (powerUps != nullptr) {
        if (const auto* config = powerUps->GetAppropriatePowerUpConfigFromType(type)) {
            const std::string& name = medium ? config->PowerUpSpriteMedium : config->PowerUpSpriteSmall;
            if (!name.empty())
                return engine::SpriteLibrary::Get(name);
        }
    }
    return type == PowerUpTypes::Type1
               ? engine::Sprite::Icon("hammer", engine::IconShape::Gear, Ui::Hex(0xFFA726))
               : engine::Sprite::Icon("swap", engine::IconShape::ArrowRight, Ui::Hex(0x4FC3F7));
}

// Both anchors sit on one point and the pivot is the centre, so the position is the offset of the
// element's middle from that point. A 100 wide button at x 90 from the left edge covers 40 to 140.
Ui::Place Corner(Vector2 anchor, Vector2 position, Vector2 size) {
    return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

} // namespace

// --- Rules --------------------------------------------------------------------------------------------

DailyChallengePageState DailyChallengePageStateOf(const DailyChallengeController& daily) {
    // The first test that matches decides, so the order is part of the rule. A missing unlock
    // score hides everything else, and a claimable chest comes before today's status: after a win
    // the page offers Claim while the chest is due and turns to Solved once it is not.
    if (!daily.IsDailyChallengeUnlockScorePassed())
        return DailyChallengePageState::Locked;
    if (!daily.IsDailyChallengeV2ABActive())
        return DailyChallengePageState::ComingSoon;
    if (daily.IsDailyChallengeRewardClaimable())
        return DailyChallengePageState::Claim;
    // Any status but Available counts as played, which includes a failed day.
    if (daily.GetTodayDailyChallengeDayStatus() != Status::Available)
        return DailyChallengePageState::Solved;
    return DailyChallengePageState::Play;
}

// The results are, in order, whether the tick shows, whether the number shows, the number's colour
// and the background. Day 0 marks a calendar cell outside the month, which shows neither tick nor
// number.
DailyChallengeDayLook DailyChallengeDayLookOf(int day, Status status, int today, bool featureOpen) {
    if (day == 0)
        return {false, false, kDailyPlayableNumber, kDailyUnavailableBackground};
    switch (status) {
    case Status::Completed:
        // A completed day gives up its number for the tick, and the tick also needs the feature to
        // be open.
        return {featureOpen, false, kDailyPlayableNumber, kDailyAvailableBackground};
    case Status::Failed:
        return {false, true, kDailyFailedNumber, kDailyAvailableBackground};
    case Status::Available:
        break;
    }
    // Today's background is used just for a day that is still open; once today is completed or
    // failed, the cases above give it the ordinary one.
    return {false, true, kDailyPlayableNumber,
            day == today ? kDailyCurrentDayBackground : kDailyAvailableBackground};
}

std::string DailyChallengeDateText(const DailyChallengeData& record) {
    static constexpr const char* kMonths[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
    // The range test guards the array index. Month 3 of 2025 gives "MARCH 2025"; a month outside 1
    // to 12 gives an empty name, leaving a space and the year.
    const char* month = record.Month >= 1 && record.Month <= 12 ? kMonths[record.Month - 1] : "";
    return std::string(month) + " " + std::to_string(record.Year);
}

// --- Calendar -----------------------------------------------------------------------------------------

void MenuDailyChallengeCalendarUI::InitializeUI(DailyChallengeController* daily, UserController* user) {
    _daily = engine::Handle<DailyChallengeController>(daily);
    _userController = engine::Handle<UserController>(user);
    // This is a pointer into the user's own record, not a copy. UpdateArrows relies on that, as it
    // finds out which month is on view by comparing addresses. Each call also brings the view back
    // to the current month.
    _selectedDailyChallengeData = user != nullptr ? &user->GetCurrentDailyChallengeData() : nullptr;
    UpdateUI();
}

// Redraws everything from the selected record. The early return leaves the previous picture in
// place when there is no record, no controller or a month outside 1 to 12, since such a month
// could not be laid out as a calendar.
void MenuDailyChallengeCalendarUI::UpdateUI() {
    const DailyChallengeData* record = _selectedDailyChallengeData;
    const DailyChallengeController* daily = _daily.Get();
    if (record == nullptr || daily == nullptr || record->Month < 1 || record->Month > 12)
        return;
    if (_dateText)
        _dateText->SetText(DailyChallengeDateText(*record));
    const auto days = DailyChallengeRules::CalendarDays(
        std::chrono::year{record->Year} / std::chrono::month{static_cast<unsigned>(record->Month)});
    // Computed once for the whole month: while the feature is closed, completed days lose their
    // ticks.
    const bool open = daily->IsDailyChallengeV2ABActive() && daily->IsDailyChallengeUnlockScorePassed();
    const int today = daily->GetTodayDayOfMonth();
    for (std::size_t i = 0; i < _dayBlockItems.size(); ++i) {
        DayCell& cell = _dayBlockItems[i];
        // Cell i takes entry i of the computed days, so the list must be at least as long as the
        // cell array. The cell keeps its day and status, and the look is derived from these two
        // along with today's number.
        cell.day = days[i];
        cell.status = DailyChallengeController::GetDailyChallengeDayStatus(cell.day, record);
        const DailyChallengeDayLook look = DailyChallengeDayLookOf(cell.day, cell.status, today, open);
        if (cell.background)
            cell.background->SetColor(look.background);
        if (cell.tick)
            cell.tick->GetGameObject().SetActive(look.tick);
        if (engine::Label* number = cell.number.Get()) {
            number->GetGameObject().SetActive(look.number);
            number->SetText(std::to_string(cell.day));
            number->SetColor(look.numberColour);
        }
    }
    UpdateArrows();
}

// Both arrows start hidden, and at most one is shown, because the user has just two records to
// move between. With the current month on view only the left arrow appears, with the previous
// month only the right one.
void MenuDailyChallengeCalendarUI::UpdateArrows() {
    UserController* user = _userController.Get();
    bool left = false, right = false;
    if (user != nullptr && _selectedDailyChallengeData != nullptr) {
        const DailyChallengeData& current = user->GetCurrentDailyChallengeData();
        const DailyChallengeData& previous = user->GetPreviousDailyChallengeData();
        // Paging needs two filled records of different months. An empty record has no days to
        // draw, and two records of the same month would show the same calendar twice.
        if (!current.DayStatusArray.empty() && !previous.DayStatusArray.empty() &&
            !(current.Month == previous.Month && current.Year == previous.Year)) {
            left = _selectedDailyChallengeData == &current;
            right = _selectedDailyChallengeData == &previous;
        }
    }
    if (_leftArrowButton)
        _leftArrowButton->GetGameObject().SetActive(left);
    if (_rightArrowButton)
        _rightArrowButton->GetGameObject().SetActive(right);
}

void MenuDailyChallengeCalendarUI::OnLeftArrowButtonClicked() {
    UserController* user = _userController.Get();
    // The selection moves only to a record that has days. If there is none the selection stays,
    // and UpdateUI redraws the same month.
    if (user != nullptr && !user->GetPreviousDailyChallengeData().DayStatusArray.empty())
        _selectedDailyChallengeData = &user->GetPreviousDailyChallengeData();
    UpdateUI();
}

void MenuDailyChallengeCalendarUI::OnRightArrowButtonClicked() {
    UserController* user = _userController.Get();
    if (user != nullptr && !user->GetCurrentDailyChallengeData().DayStatusArray.empty())
        _selectedDailyChallengeData = &user->GetCurrentDailyChallengeData();
    UpdateUI();
}

// --- Win bar --------------------------------------------------------------------------------------

void MenuDailyChallengeRewardProgressBarUI::InitializeUI(const DailyChallengeController& daily,
                                                         SessionDataController* session) {
    // Labels and numbers are coloured by comparing the win count with each goal, so a goal that is
    // exactly met already counts as passed.
    const int wins = daily.GetDailyChallengeWinCount();
    for (std::size_t i = 0; i < 4; ++i) {
        const int goal = kGoals[i];
        if (engine::Label* label = _goalLabels[i].Get()) {
            label->SetText(goal < 2 ? "WIN" : "WINS");
            label->SetColor(wins >= goal ? kGoalPassed : kGoalNotPassed);
        }
        if (engine::Label* number = _goalNumbers[i].Get()) {
            number->SetText(std::to_string(goal));
            number->SetColor(wins >= goal ? kGoalPassed : kGoalNotPassed);
        }
    }
    engine::Image* fill = _fillImage.Get();
    if (fill == nullptr)
        return;
    // An animation still running from an earlier call would go on writing the fill amount over the
    // values set below, so it is stopped first.
    _fillTween.Kill();
    const float target = DailyChallengeRules::ProgressFill(wins);
    // Without a challenge just completed in this session there is nothing to celebrate, and the
    // bar goes straight to its value.
    if (session == nullptr || !session->IsDailyChallengeCompleted()) {
        fill->SetFillAmount(target);
        return;
    }
    // Starts the bar one win back and lets it grow for half a second. With 7 wins it begins at the
    // fill for 6 and ends at the fill for 7, so the player sees what the last win added.
    fill->SetFillAmount(DailyChallengeRules::ProgressFill(wins - 1));
    // The tween reads and writes through a handle instead of the raw pointer, so a step that comes
    // after the image is gone does nothing.
    engine::Handle<engine::Image> filled(fill);
    _fillTween = GetRuntime()
                     .Tweens()
                     .To<float>([filled] { return filled ? filled->FillAmount() : 0.0f; },
                                [filled](float v) {
                                    if (filled)
                                        filled->SetFillAmount(v);
                                },
                                target, 0.5)
                     .SetEase(engine::Ease::OutQuad)
                     .SetLink(LifeToken());
}

// --- Page -----------------------------------------------------------------------------------------

void DailyChallengeMenuPage::SetGoldBarUI(BaseGoldBarUI* goldBar) {
    _goldBarUI = engine::Handle<BaseGoldBarUI>(goldBar);
}

void DailyChallengeMenuPage::Awake() {
    BaseMenuPage::Awake();
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _daily = registry->DailyChallengeController;
        _powerUps = registry->PowerUpController;
    }
    // Each visit of the menu rolls the month over and fails the days that passed.
    if (DailyChallengeController* daily = _daily.Get())
        daily->UpdateDailyChallengeData();
}

void DailyChallengeMenuPage::Start() {
    if (DailyChallengeController* daily = _daily.Get()) {
        // Both callbacks capture this page, so the subscriptions are kept in members and dropped
        // in OnDestroy. Otherwise the controller could call into a destroyed page.
        _chestOpen = daily->OnDailyChallengeRewardChestOpen.Subscribe(
            [this](const Reward& r) { OnRewardChestOpen(r); });
        _pageClose = daily->OnDailyChallengeRewardPageClose.Subscribe([this] { OnRewardPageClose(); });
    }
}

void DailyChallengeMenuPage::OnDestroy() {
    _chestOpen.Reset();
    _pageClose.Reset();
}

void DailyChallengeMenuPage::PreparePage() {
    // Forgets the reward of an earlier visit. Without this, a chest page closed unopened could
    // replay the old coins and icons, because OnRewardPageClose acts on whatever reward is stored.
    _claimedDailyChallengeReward.reset();
    ArrangeAppropriateUI();
    if (MenuDailyChallengeCalendarUI* calendar = _menuDailyChallengeCalendarUI.Get())
        calendar->InitializeUI(_daily.Get(), _userController.Get());
    if (MenuDailyChallengeRewardProgressBarUI* bar = _menuDailyChallengeRewardProgressBarUI.Get()) {
        if (_daily)
            bar->InitializeUI(*_daily, _sessionDataController.Get());
    }
    SetInteractableStatus(true);
}

void DailyChallengeMenuPage::ShowPage() {
    DailyChallengeController* daily = _daily.Get();
    UserController* user = _userController.Get();
    // The flag is written once, on the first showing after the unlock; a page seen while still
    // locked does not use it up.
    if (daily != nullptr && user != nullptr && daily->IsDailyChallengeUnlocked() &&
        !user->GetIsFirstUnlockedDailyChallengeMenuPageShown())
        user->SetIsFirstUnlockedDailyChallengeMenuPageShown(true);
}

// Recomputes the state and shows exactly one of the three actions, which share the same place at
// the foot. It runs when the page is prepared, on each allowed press of Play and after the chest
// page closes. Without a controller the widgets and the last state stay as they were.
void DailyChallengeMenuPage::ArrangeAppropriateUI() {
    const DailyChallengeController* daily = _daily.Get();
    if (daily == nullptr)
        return;
    _state = DailyChallengePageStateOf(*daily);
    const bool lock =
        _state == DailyChallengePageState::Locked || _state == DailyChallengePageState::ComingSoon;
    if (_lockLayer)
        _lockLayer->SetActive(lock);
    if (engine::Label* warning = _warningText.Get()) {
        if (_state == DailyChallengePageState::Locked) {
            warning->SetText("UNLOCK AT\n" + std::to_string(daily->GetDailyChallengeUnlockScore()) +
                             " SCORE");
            // The two-line unlock text sits lower than the single line of the other message, which
            // is centred.
            warning->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -77.1f});
        } else if (_state == DailyChallengePageState::ComingSoon) {
            warning->SetText("COMING SOON");
            warning->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
    // Play also stays visible under the lock, so a locked page does not have an empty space at its
    // foot.
    if (_playButton)
        _playButton->GetGameObject().SetActive(lock || _state == DailyChallengePageState::Play);
    if (_claimButton)
        _claimButton->GetGameObject().SetActive(_state == DailyChallengePageState::Claim);
    if (_puzzleSolvedButton)
        _puzzleSolvedButton->SetActive(_state == DailyChallengePageState::Solved);
}

void DailyChallengeMenuPage::OnPlayButtonClicked() {
    // Only today's open game starts: under the lock, with a chest due or today already played, Play
    // does nothing, whatever reaches the button.
    if (!IsPressAllowed())
        return;
    // The state may be older than the press, for example when the day changed while the page stood
    // open, so it is worked out again before it is trusted.
    ArrangeAppropriateUI();
    if (_state != DailyChallengePageState::Play || _isLeaving)
        return;
    PlayClickButtonAudio();
    // Set before the scene is asked to load, so a second press during the loading is turned away
    // by the test above. The game mode is stored first too, so that it is already in the session
    // when the gameplay scene opens.
    _isLeaving = true;
    if (SessionDataController* session = _sessionDataController.Get())
        session->SetLastSelectedGameMode(VornGames::Common::Scripts::GameModes::DailyChallenge);
    if (SceneLoadingController* scenes = _sceneLoadingController.Get())
        scenes->OpenScene(SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY, true);
}

void DailyChallengeMenuPage::OnClaimButtonClicked() {
    DailyChallengeController* daily = _daily.Get();
    if (daily == nullptr || !IsPressAllowed())
        return;
    PlayClickButtonAudio();
    // Claimability is asked again at the press, because the button may have been shown for a state
    // that no longer holds.
    if (daily->IsDailyChallengeRewardClaimable() && daily->ShouldShowDailyChallengeRewardPage())
        daily->ShowDailyChallengeRewardPage();
}

void DailyChallengeMenuPage::OnRewardChestOpen(const Reward& reward) {
    // Keeps a copy for OnRewardPageClose, which comes later and gets no reward of its own.
    _claimedDailyChallengeReward = reward;
    if (!_goldBarUI && _menuSceneController)
        _goldBarUI = engine::Handle<BaseGoldBarUI>(_menuSceneController->GetGoldBarUI());
    // Freezing keeps the displayed gold from changing before the coins fly. With no gold in the
    // reward no coins will follow, so the bar is left alone.
    if (reward.GoldRewardAmount > 0) {
        if (BaseGoldBarUI* gold = _goldBarUI.Get())
            gold->SetGoldBarFreezeStatus(true);
    }
}

void DailyChallengeMenuPage::OnRewardPageClose() {
    // The chest has been dealt with by now, so the action is refreshed before any animation
    // begins, for instance from Claim to Solved.
    ArrangeAppropriateUI();
    if (!_claimedDailyChallengeReward || _claimedDailyChallengeReward->GoldRewardAmount <= 0)
        return;
    const int gold = _claimedDailyChallengeReward->GoldRewardAmount;
    auto life = LifeToken();
    // The gold bar may call this after the page is destroyed, so the life token is tested before
    // the captured page is touched.
    auto afterCoins = [this, life] {
        if (!life.expired())
            CollectPowerUps();
    };
    if (BaseGoldBarUI* bar = _goldBarUI.Get())
        bar->CollectGold(gold, true, {0, 0}, afterCoins);
    else
        afterCoins();
}

void DailyChallengeMenuPage::CollectPowerUps() {
    if (!_claimedDailyChallengeReward)
        return;
    const auto& list = _claimedDailyChallengeReward->PowerUpRewards;
    // Stops at two entries, the number of start delays. A flight routine still running in the same
    // slot is stopped before its replacement starts, so one slot does not run two routines.
    for (std::size_t i = 0; i < std::min<std::size_t>(list.size(), 2); ++i) {
        StopRoutine(_powerUpFlights[i]);
        _powerUpFlights[i] =
            StartRoutine(CollectPowerUpRoutine(static_cast<int>(i), list[i], kPowerUpFlightDelays[i]));
    }
}

// Handles of icons already destroyed can still be in the list, so the live ones are counted
// instead of taking the list's size.
int DailyChallengeMenuPage::FlyingPowerUpCount() const {
    return static_cast<int>(
        std::count_if(_flyingPowerUps.begin(), _flyingPowerUps.end(),
                      [](const engine::Handle<engine::GameObject>& h) { return static_cast<bool>(h); }));
}

// The reward is taken by value on purpose: the routine sleeps between steps, and the stored reward
// it came from may be reset by PreparePage in the meantime. All waits and tweens run on unscaled
// time, so a changed time scale does not hold them up.
engine::Routine DailyChallengeMenuPage::CollectPowerUpRoutine(int index, PowerUpReward reward, double delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    engine::GameObject* parent = _powerUpCollectParent.Get();
    if (reward.PowerUpAmount < 1 || parent == nullptr)
        co_return;
    engine::TweenManager& tweens = GetRuntime().Tweens();
    // Used when the home button cannot be found: a point 600 below the centre of the parent.
    Vector3 home{0.0f, -600.0f, 0.0f};
    if (!_bottomBarHomeButtonRectTransform && _menuUI) {
        if (MenuScrollItemUI* item = _menuUI->_bottomBarItems[PageIndex(MenuPages::MainMenu)].Get())
            _bottomBarHomeButtonRectTransform = item->GetComponent<engine::RectTransform>();
    }
    // The icons are children of this parent and move in its local space, so the button's world
    // position has to be converted before it can serve as the target.
    if (engine::RectTransform* target = _bottomBarHomeButtonRectTransform.Get())
        home = parent->GetTransform().InverseTransformPoint(target->GetTransform().Position());
    // The first reward starts left of the centre and the second right of it, which keeps the two
    // groups apart.
    const float startX = index == 0 ? -120.0f : 120.0f;
    auto& text = Ui::Text(*parent, Ui::Place::Center({200, 80}, {startX, 60}),
                          "+" + std::to_string(reward.PowerUpAmount),
                          {Ui::FontSize::Heading, Ui::Palette::Text, true});
    engine::Handle<engine::Label> amount(&text);
    text.GetTransform().SetLocalScale({0, 0, 0});
    // The amount grows from nothing in 0.2 seconds, stays until 1.25 and fades by 1.5, when the
    // label destroys itself.
    tweens
        .To<Vector3>([amount] { return amount ? amount->GetTransform().LocalScale() : Vector3::One(); },
                     [amount](Vector3 s) {
                         if (amount)
                             amount->GetTransform().SetLocalScale(s);
                     },
                     Vector3::One(), 0.2)
        .SetEase(engine::Ease::OutQuad)
        .SetTimeMode(engine::TimeMode::Unscaled)
        .SetLink(text.GetGameObject().LifeToken());
    tweens
        .To<float>([amount] { return amount ? amount->GetAlpha() : 0.0f; },
                   [amount](float a) {
                       if (amount)
                           amount->SetAlpha(a);
                   },
                   0.0f, 0.25)
        .SetDelay(1.25)
        .SetEase(engine::Ease::InCubic)
        .SetTimeMode(engine::TimeMode::Unscaled)
        .SetLink(text.GetGameObject().LifeToken())
        .OnComplete([amount] {
            if (amount)
                engine::Destroy(amount->GetGameObject());
        });
    // The icons stand for the amount without matching it above five: a reward of 7 reads "+7" but
    // sends five icons.
    const int icons = std::min(reward.PowerUpAmount, 5);
    const engine::Sprite sprite = PowerUpSprite(reward.PowerUpType, _powerUps.Get(), false);
    for (int i = 0; i < icons; ++i) {
        // The remainder spreads the starts over three columns 20 apart. For the first reward, five
        // icons begin at x -140, -120, -100, -140 and -120.
        auto& icon = SpriteImage(
            *parent, Ui::Place::Center({110, 110}, {startX + 20.0f * static_cast<float>(i % 3 - 1), 0.0f}),
            sprite);
        engine::Handle<engine::GameObject> flying(&icon.GetGameObject());
        _flyingPowerUps.push_back(flying);
        icon.GetTransform().SetLocalScale({0, 0, 0});
        engine::Sequence flight = tweens.CreateSequence();
        auto scale = [&tweens, flying](float to, double seconds) {
            return tweens.To<Vector3>(
                [flying] { return flying ? flying->GetTransform().LocalScale() : Vector3::One(); },
                [flying](Vector3 s) {
                    if (flying)
                        flying->GetTransform().SetLocalScale(s);
                },
                {to, to, to}, seconds);
        };
        // The steps are placed by absolute time: growth to 1.75 until 0.15, then shrinking to 1.25
        // until 0.95, while the move home ends at 0.7. The icon therefore rests on its target for
        // a quarter of a second before OnComplete destroys it.
        flight.Insert(0.0, scale(1.75f, 0.15));
        flight.Insert(0.15, scale(1.25f, 0.8));
        flight.Insert(
            0.0,
            tweens
                .To<Vector3>([flying] { return flying ? flying->GetTransform().LocalPosition() : Vector3{}; },
                             [flying](Vector3 p) {
                                 if (flying)
                                     flying->GetTransform().SetLocalPosition(p);
                             },
                             home, 0.7)
                .SetEase(engine::Ease::InBack, 1.0));
        flight.SetTimeMode(engine::TimeMode::Unscaled)
            .SetLink(icon.GetGameObject().LifeToken())
            .OnComplete([flying] {
                if (flying)
                    engine::Destroy(*flying.Get());
            });
        // Launches the icons one after another instead of in a single clump; the fifth leaves 0.2
        // seconds after the first.
        co_await engine::WaitForSecondsRealtime(0.05);
    }
    // The last icon needs 0.95 seconds and 0.05 have already passed, so the routine ends after the
    // last flight has landed.
    co_await engine::WaitForSecondsRealtime(1.0);
}

// Builds the whole tree under the parent and stores handles to the parts the page and its views
// will change later. Texts that depend on data start empty and are filled by PreparePage, so the
// page should be prepared before it is seen.
DailyChallengeMenuPage& BuildDailyChallengeMenuPage(engine::GameObject& parent) {
    auto& root = Ui::Node(parent, "DailyChallengeMenuPage", Ui::Place::Fill());
    root.AddComponent<engine::CanvasGroup>();
    auto& page = root.AddComponent<DailyChallengeMenuPage>();
    Ui::Text(root, Ui::Place::Top({900, 110}, 190), "DAILY CHALLENGE", Ui::TextStyle::Title());

    // The month's wins stand right above the action, which keeps to the page's foot.
    constexpr float kWinBarFromBottom = 455.0f;
    // The calendar: title with arrows, the weekdays, six weeks of cells.
    auto& calendarBox = Ui::Panel(root, Ui::Place::Top({960, 960}, 320)).GetGameObject();
    auto& fit = calendarBox.AddComponent<FitToPageHeight>();
    fit.top = 320.0f;
    // Comes to 640: the bar's distance from the foot plus its height of 200, less the 15 it may
    // overlap.
    fit.bottom = kWinBarFromBottom + 200.0f - 15.0f; // its foot may meet the bar's stars
    auto& calendar = calendarBox.AddComponent<MenuDailyChallengeCalendarUI>();
    page._menuDailyChallengeCalendarUI = engine::Handle<MenuDailyChallengeCalendarUI>(&calendar);
    calendar._dateText = engine::Handle<engine::Label>(
        &Ui::Text(calendarBox, Ui::Place::Top({600, 90}, 30), "", Ui::TextStyle::Heading()));
    // The click handlers hold the calendar by reference. That works because the buttons are
    // children of the object that owns the calendar.
    calendar._leftArrowButton = engine::Handle<engine::Button>(&Ui::IconButton(
        calendarBox, Corner({0.0f, 1.0f}, {90.0f, -75.0f}, {100, 100}), engine::IconShape::ArrowLeft,
        Ui::ButtonStyle::Secondary, [&calendar] { calendar.OnLeftArrowButtonClicked(); }));
    calendar._rightArrowButton = engine::Handle<engine::Button>(&Ui::IconButton(
        calendarBox, Corner({1.0f, 1.0f}, {-90.0f, -75.0f}, {100, 100}), engine::IconShape::ArrowRight,
        Ui::ButtonStyle::Secondary, [&calendar] { calendar.OnRightArrowButtonClicked(); }));
    static constexpr const char* kWeekdays[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    constexpr float kCell = 122.0f;
    // Three cells left of the centre, so the seven columns run from -366 to 366 around the middle.
    // The weekday captions use the same offsets and stay above their columns.
    const float left = -3.0f * kCell;
    for (int column = 0; column < 7; ++column)
        Ui::Text(calendarBox,
                 Ui::Place::Top({kCell, 60}, 140).Moved(left + static_cast<float>(column) * kCell, 0),
                 kWeekdays[column], Ui::TextStyle::Caption());
    for (int i = 0; i < DailyChallengeRules::kCalendarCellCount; ++i) {
        // Cells are filled row by row: index 9 is row 1, column 2. The same index picks the entry
        // in _dayBlockItems, which is how UpdateUI matches days to places.
        const int row = i / 7, column = i % 7;
        auto& cell =
            Ui::Node(calendarBox, "Day",
                     Ui::Place::Top({kCell - 10.0f, kCell - 10.0f}, 210.0f + static_cast<float>(row) * kCell)
                         .Moved(left + static_cast<float>(column) * kCell, 0));
        auto& background = cell.AddComponent<engine::Image>();
        background.SetSprite(engine::Sprite::RoundedRect("day", 0.2f));
        background.RaycastTarget = false;
        MenuDailyChallengeCalendarUI::DayCell& item = calendar._dayBlockItems[static_cast<std::size_t>(i)];
        item.background = engine::Handle<engine::Image>(&background);
        // Number and tick are both created in every cell, and UpdateUI switches them on or off by
        // the day's look.
        item.number = engine::Handle<engine::Label>(
            &Ui::Text(cell, Ui::Place::Fill(), "", {Ui::FontSize::Body, Ui::Palette::Text, true}));
        item.tick = engine::Handle<engine::Image>(&Ui::Icon(
            cell, Ui::Place::Center({80, 80}), engine::IconShape::Check, kDailyCurrentDayBackground));
    }

    // The month's wins toward the four chests.
    auto& barNode = Ui::Node(root, "WinBar", Ui::Place::Bottom({900, 200}, kWinBarFromBottom));
    auto& bar = barNode.AddComponent<MenuDailyChallengeRewardProgressBarUI>();
    page._menuDailyChallengeRewardProgressBarUI = engine::Handle<MenuDailyChallengeRewardProgressBarUI>(&bar);
    // The inset and the fill share this place, so a full bar covers the track exactly.
    const Ui::Place track = Ui::Place::Top({860, 50}, 20);
    Ui::Panel(barNode, track, Ui::PanelStyle::Inset());
    auto& fill = Ui::Node(barNode, "Fill", track).AddComponent<engine::Image>();
    fill.SetSprite(engine::Sprite::RoundedRect("fill", 0.5f));
    fill.SetColor(Ui::Palette::Gold);
    // The bar grows by its fill amount, which takes effect on an image of the filled type.
    fill.SetImageType(engine::Image::Type::Filled);
    fill.RaycastTarget = false;
    bar._fillImage = engine::Handle<engine::Image>(&fill);
    constexpr float kBoxEnds[4] = {0.15f, 0.4295f, 0.72f, 1.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        // Each value is the share of the 860 wide track at which a star's right edge lies, and the
        // 40 is half a star's width. For 0.15 the centre is at -341 and the edge at -301; for 1.0
        // the edge is at 430, the end of the track.
        const float x = -430.0f + 860.0f * kBoxEnds[i] - 40.0f;
        Ui::Icon(barNode, Ui::Place::Top({80, 80}, 5).Moved(x, 0), engine::IconShape::Star,
                 Ui::Palette::GoldDeep);
        bar._goalNumbers[i] =
            engine::Handle<engine::Label>(&Ui::Text(barNode, Ui::Place::Top({120, 60}, 90).Moved(x, 0), "",
                                                    {Ui::FontSize::Body, Ui::Palette::Text, true}));
        bar._goalLabels[i] = engine::Handle<engine::Label>(
            &Ui::Text(barNode, Ui::Place::Top({140, 50}, 140).Moved(x, 0), "", Ui::TextStyle::Caption()));
    }

    // The one action.
    const Ui::Place action = Ui::Place::Bottom({600, 160}, 290);
    page._playButton = engine::Handle<engine::Button>(&Ui::TextButton(
        root, action, "Play", Ui::ButtonStyle::Primary, [&page] { page.OnPlayButtonClicked(); }));
    page._claimButton = engine::Handle<engine::Button>(&Ui::TextButton(
        root, action, "Claim", Ui::ButtonStyle::Gold, [&page] { page.OnClaimButtonClicked(); }));
    auto& solved = Ui::Node(root, "PuzzleSolved", action);
    Ui::Panel(solved, Ui::Place::Fill(),
              {Ui::Palette::Disabled, Ui::Palette::Disabled, 0.0f, 40.0f, {0, -10}, Ui::Palette::Shadow});
    Ui::Text(solved, Ui::Place::Fill(), "Puzzle solved!", {Ui::FontSize::Button, Ui::Palette::Text, true});
    page._puzzleSolvedButton = engine::Handle<engine::GameObject>(&solved);

    // The lock over the whole page; it takes the touches.
    auto& lock = Ui::Node(root, "Lock", Ui::Place::Fill());
    Ui::AllowOverlap(Ui::Overlay(lock).GetGameObject(), "the lock's veil over the page it locks");
    Ui::Icon(lock, Ui::Place::Center({240, 240}, {0, 160}), engine::IconShape::Lock, Ui::Palette::TextMuted);
    page._warningText = engine::Handle<engine::Label>(
        &Ui::Text(lock, Ui::Place::Center({900, 200}), "", {Ui::FontSize::Title, Ui::Palette::Text, true}));
    page._lockLayer = engine::Handle<engine::GameObject>(&lock);

    // Sits at the page's centre, so the start offsets and the target of the flights are measured
    // from there.
    engine::GameObject& flights = Ui::Node(root, "PowerUpFlights", Ui::Place::Center({10, 10}));
    Ui::AllowOverlap(flights, "the earned power-ups fly over the calendar to the player's stock");
    page._powerUpCollectParent = engine::Handle<engine::GameObject>(&flights);
    return page;
}

// --- Chest page -----------------------------------------------------------------------------------

int DailyChallengeRewardPage::GetRewardCount(const Reward& reward) {
    int count = reward.GoldRewardAmount > 0 ? 1 : 0;
    for (const PowerUpReward& powerUp : reward.PowerUpRewards)
        count += powerUp.PowerUpAmount > 0 ? 1 : 0;
    return count;
}

void DailyChallengeRewardPage::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance())
        _powerUpController = registry->PowerUpController;
}

void DailyChallengeRewardPage::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    // The arguments must not be null, as they are read at once. The close callback belongs to the
    // base arguments and is taken from any kind; the reward and the chest callback come only with
    // the daily reward's own type.
    _onClose = pageArgs->OnPageClose;
    if (auto args = std::dynamic_pointer_cast<PageArgs::DailyChallengeRewardPageArgs>(pageArgs)) {
        _dailyChallengeReward = args->DailyChallengeReward;
        _onRewardChestOpen = args->OnRewardChestOpen;
    }
    ArrangeAppropriateUI();
}

void DailyChallengeRewardPage::ArrangeAppropriateUI() {
    SetNextButtonInteractableStatus(true);
    if (_goldRewardAmountText)
        _goldRewardAmountText->SetText("+" + std::to_string(_dailyChallengeReward.GoldRewardAmount));
    const auto& list = _dailyChallengeReward.PowerUpRewards;
    const std::pair<engine::Image*, engine::Label*> slots[2] = {
        {_firstPowerUpRewardImage.Get(), _firstPowerUpRewardAmountText.Get()},
        {_secondPowerUpRewardImage.Get(), _secondPowerUpRewardAmountText.Get()}};
    // Bounded by both the two slots and the list, so a shorter list leaves the remaining slot's
    // picture and text untouched. Whether a slot is visible is decided by the layout below.
    for (std::size_t i = 0; i < 2 && i < list.size(); ++i) {
        if (slots[i].first != nullptr)
            slots[i].first->SetSprite(PowerUpSprite(list[i].PowerUpType, _powerUpController.Get(), true));
        if (slots[i].second != nullptr)
            slots[i].second->SetText("+" + std::to_string(list[i].PowerUpAmount));
    }
    struct Layout {
        Vector2 gold, first, second;
        bool showFirst, showSecond;
    };
    const int count = GetRewardCount(_dailyChallengeReward);
    // Three kinds put the gold centred below the two power-ups, two put gold and the first
    // power-up side by side, and anything less shows the gold alone in the middle. The gold group
    // is shown in every layout.
    const Layout layout = count >= 3 ? Layout{{0.0f, -245.7f}, {-168.0f, 34.0f}, {182.0f, 34.0f}, true, true}
                          : count == 2 ? Layout{{-160.0f, -188.0f}, {230.0f, -188.0f}, {}, true, false}
                                       : Layout{{0.0f, -188.0f}, {}, {}, false, false};
    auto place = [](engine::GameObject* group, bool shown, Vector2 at) {
        if (group == nullptr)
            return;
        group->SetActive(shown);
        group->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
        group->GetTransform().SetLocalScale(Vector3::One());
    };
    place(_goldRewardParent.Get(), true, layout.gold);
    place(_firstPowerUpRewardParent.Get(), layout.showFirst, layout.first);
    place(_secondPowerUpRewardParent.Get(), layout.showSecond, layout.second);
}

void DailyChallengeRewardPage::SetNextButtonInteractableStatus(bool status) {
    if (_nextButton)
        _nextButton->SetInteractable(status);
}

void DailyChallengeRewardPage::OnNextButtonClicked() {
    // One press opens the chest; a double tap opens nothing more.
    if (_isOpened)
        return;
    _isOpened = true;
    SetNextButtonInteractableStatus(false);
    PlayClickButtonAudio();
    // The chest callback has to come before the close. The menu page stores the reward and freezes
    // its gold bar when the chest opens, and its close handler returns early if no reward was
    // stored.
    if (_onRewardChestOpen)
        _onRewardChestOpen(_dailyChallengeReward);
    ClosePage(true, _onClose);
}

engine::Template DailyChallengeRewardPageTemplate() {
    return {
        "DailyChallengeRewardPage", [](engine::GameObject& root) {
            auto& page = MakeViewRoot<DailyChallengeRewardPage>(root);
            auto& frame = Ui::PageFrame(root, "Daily chest").GetGameObject();
            Ui::Text(frame, Ui::Place::Center({900, 120}, {0, 380}), "Your rewards!", Ui::TextStyle::Title());
            auto& rewards = Ui::Node(frame, "Rewards", Ui::Place::Center({900, 700}, {0, 100}));
            // All three groups are created at the same centre; ArrangeAppropriateUI moves them
            // apart and hides the ones the reward does not need.
            auto group = [&rewards](const char* name) -> engine::GameObject& {
                return Ui::Node(rewards, name, Ui::Place::Center({300, 300}));
            };
            auto& gold = group("Gold");
            Ui::GoldIcon(gold, Ui::Place::Center({200, 200}, {0, 40}));
            page._goldRewardAmountText = engine::Handle<engine::Label>(
                &Ui::Text(gold, Ui::Place::Bottom({300, 80}, 0), "", Ui::TextStyle::Amount()));
            page._goldRewardParent = engine::Handle<engine::GameObject>(&gold);
            auto& first = group("FirstPowerUp");
            // The icon here is a starting picture, replaced by the power-up's own sprite once a
            // reward with a first entry is arranged.
            page._firstPowerUpRewardImage = engine::Handle<engine::Image>(
                &SpriteImage(first, Ui::Place::Center({200, 200}, {0, 40}),
                             engine::Sprite::Icon("p1", engine::IconShape::Gear)));
            page._firstPowerUpRewardAmountText = engine::Handle<engine::Label>(
                &Ui::Text(first, Ui::Place::Bottom({300, 80}, 0), "", Ui::TextStyle::Heading()));
            page._firstPowerUpRewardParent = engine::Handle<engine::GameObject>(&first);
            auto& second = group("SecondPowerUp");
            page._secondPowerUpRewardImage = engine::Handle<engine::Image>(
                &SpriteImage(second, Ui::Place::Center({200, 200}, {0, 40}),
                             engine::Sprite::Icon("p2", engine::IconShape::ArrowRight)));
            page._secondPowerUpRewardAmountText = engine::Handle<engine::Label>(
                &Ui::Text(second, Ui::Place::Bottom({300, 80}, 0), "", Ui::TextStyle::Heading()));
            page._secondPowerUpRewardParent = engine::Handle<engine::GameObject>(&second);
            page._nextButton = engine::Handle<engine::Button>(
                &Ui::TextButton(frame, Ui::Place::Bottom({560, 170}, 260), "Next", Ui::ButtonStyle::Primary,
                                [&page] { page.OnNextButtonClicked(); }));
        }};
}

} // namespace Assets::Scripts
