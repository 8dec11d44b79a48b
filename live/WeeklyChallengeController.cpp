/*
 * Runs the weekly challenge: it keeps the week's objectives and end time in the user's data, fills
 * and claims objectives, grants rewards and opens the challenge's screens. The getters read the
 * user's record afresh on each call, so pointers they return hold only until that record is
 * replaced. Start has to run first, since it fetches the other controllers; without them the
 * methods do nothing or give empty answers. The end of a week is noticed by polling: the countdown
 * routine asks once a second, and that question itself resets the week and raises the finish
 * event.
 */
#include "live/WeeklyChallengeController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "live/LifeController.h"
#include "live/WeeklyChallengeArgs.h"
#include "live/WeeklyChallengePopups.h"
#include "live/WeeklyChallengeRewardPage.h"
#include "live/WeeklyChallengeRules.h"
#include "player/CurrencyDataController.h"
#include "player/NetworkController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

namespace {

using ::Assets::Plugins::Vorn::VornExtensions::VornActionExtension;
using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;
using RT = WeeklyChallengeRewardTypes;

// The themes' art, in theme order: a round concept badge and the objective icon drawn on blocks.
struct ThemeLook {
    const char* name;
    engine::IconShape icon;
    std::uint32_t colour;
};
// Theme values start at 1 while this table and the art array start at 0, so theme 1 is the first
// row. The constructor walks the art array over this table, which therefore needs a row for each
// slot.
constexpr ThemeLook kThemeLooks[10] = {
    {"donut", engine::IconShape::Ring, 0xF48FB1},     {"diamond", engine::IconShape::Diamond, 0x4FC3F7},
    {"sushi", engine::IconShape::Heart, 0xFF8A65},    {"candy", engine::IconShape::Star, 0xF06292},
    {"baseball", engine::IconShape::Ring, 0xECEFF1},  {"bear", engine::IconShape::Heart, 0xA1887F},
    {"pizza", engine::IconShape::Triangle, 0xFFB74D}, {"duck", engine::IconShape::Star, 0xFFEB3B},
    {"ufo", engine::IconShape::Diamond, 0x81C784},    {"egg", engine::IconShape::Triangle, 0xFFF3E0},
};

// Splits a 0xRRGGBB value into channels from 0 to 1, fully opaque: 0xF48FB1 gives 244, 143 and
// 177, that is about 0.96, 0.56 and 0.69.
engine::Color Rgb(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

} // namespace

WeeklyChallengeController::WeeklyChallengeController() {
    for (std::size_t i = 0; i < _themeArt.size(); ++i) {
        const ThemeLook& look = kThemeLooks[i];
        const std::string name = std::string("weekly_") + look.name;
        _themeArt[i] = {engine::Sprite::Ellipse(name + "_concept", Rgb(look.colour)),
                        engine::Sprite::Icon(name + "_icon_shadow", look.icon, Rgb(look.colour)),
                        engine::Sprite::Icon(name + "_icon_outline", look.icon, Rgb(look.colour))};
    }
}

// The controllers are taken first because the subscriptions need them. Both events lead to the
// same recomputed status: the network's own bool is ignored, as being online also needs the server
// time to be set.
void WeeklyChallengeController::Start() {
    TakeControllers();
    _isWeeklyChallengeFinishActionInvoked = false;
    if (NetworkController* network = _networkController.Get())
        _networkStatusChanged =
            network->OnNetworkConnectionStatusChanged.Subscribe([this](bool) { RaiseOnlineStatus(); });
    if (TimeController* time = _timeController.Get())
        _serverDeltaSet = time->OnIsServerDeltaTimestampSetUpdated.Subscribe([this] { RaiseOnlineStatus(); });
}

// The handlers capture this object by raw pointer, so they must be dropped before it goes.
void WeeklyChallengeController::OnDestroy() {
    _networkStatusChanged.Reset();
    _serverDeltaSet.Reset();
}

// Without a registry the handles stay empty. The screens' templates are put in only where none is
// set, so one already chosen is kept.
void WeeklyChallengeController::TakeControllers() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr)
        return;
    _userController = registry->UserController;
    _timeController = registry->TimeController;
    _pageController = registry->PageController;
    _popupController = registry->PopupController;
    _powerUpController = registry->PowerUpController;
    _currencyDataController = registry->CurrencyDataController;
    _lifeController = registry->LifeController;
    _networkController = registry->NetworkController;
    // The challenge's own screens, for the queues that show them.
    if (PopupController* popups = _popupController.Get()) {
        if (!popups->_weeklyChallengeInfoPopup.IsValid())
            popups->_weeklyChallengeInfoPopup = WeeklyChallengeInfoPopupTemplate();
        if (!popups->_weeklyChallengeProgressPopup.IsValid())
            popups->_weeklyChallengeProgressPopup = WeeklyChallengeProgressPopupTemplate();
    }
    if (PageController* pages = _pageController.Get()) {
        if (!pages->_weeklyChallengeRewardPage.IsValid())
            pages->_weeklyChallengeRewardPage = WeeklyChallengeRewardPageTemplate();
    }
}

void WeeklyChallengeController::RaiseOnlineStatus() {
    VornActionExtension::SafeInvoke(OnWeeklyChallengeOnlineStatusUpdated, IsWeeklyChallengeOnline());
}

// Gives 0 when there is no time controller, which makes an end time look far away: the remaining
// time is then the whole end timestamp.
int64_t WeeklyChallengeController::ServerNow() const {
    const TimeController* time = _timeController.Get();
    return time != nullptr ? time->GetServerUTCTimestampInSeconds() : 0;
}

// Points straight into the user's record, so a write through it changes the live data; the methods
// that write this way call Save afterwards. Do not keep the pointer across a reset, which sets a
// new record.
WeeklyChallengeData* WeeklyChallengeController::Data() const {
    UserController* user = _userController.Get();
    return user != nullptr ? &user->GetWeeklyChallengeData() : nullptr;
}

void WeeklyChallengeController::Save() const {
    if (UserController* user = _userController.Get())
        user->SaveUserDataToLocal();
}

// --- The week -----------------------------------------------------------------------------------

int64_t WeeklyChallengeController::GetWeeklyChallengeFinishTimestamp() const {
    const WeeklyChallengeData* data = Data();
    return data != nullptr ? data->WeeklyChallengeFinishTimestamp : 0;
}

// Clamped at 0: with an end of 1000 and a now of 1030 the answer is 0, not -30. A missing record
// counts as an end of 0.
int64_t WeeklyChallengeController::GetRemainingTimestampToWeeklyChallengeFinish() const {
    return std::max<int64_t>(0, GetWeeklyChallengeFinishTimestamp() - ServerNow());
}

bool WeeklyChallengeController::IsWeeklyChallengeAvailable() const {
    return WeeklyChallengeRules::IsRunning(GetRemainingTimestampToWeeklyChallengeFinish());
}

bool WeeklyChallengeController::IsRemainingTimestampToWeeklyChallengeFinishMoreThanOneWeek() const {
    return GetRemainingTimestampToWeeklyChallengeFinish() > WeeklyChallengeRules::kWeekSeconds;
}

// A question with side effects. While a week runs it re-arms the flag and answers false. The first
// call after the end tries the reset and raises the finish event; later calls answer true without
// repeating either. That first call answers true even when the reset has already begun a new week;
// the next call then sees it running, answers false and re-arms.
bool WeeklyChallengeController::IsWeeklyChallengeFinished() {
    if (IsWeeklyChallengeAvailable()) {
        _isWeeklyChallengeFinishActionInvoked = false;
        return false;
    }
    if (_isWeeklyChallengeFinishActionInvoked)
        return true;
    _isWeeklyChallengeFinishActionInvoked = true;
    ResetWeeklyChallengeDataIfNecessary();
    VornActionExtension::SafeInvoke(OnWeeklyChallengeFinish);
    return true;
}

void WeeklyChallengeController::ResetWeeklyChallengeDataIfNecessary() {
    if (IsWeeklyChallengeAvailable() || Data() == nullptr)
        return;
    // Until a server answer has set the server time, "now" is only the device's clock: a clock a week
    // off would end the week being played, so the week stays as it is.
    const TimeController* time = _timeController.Get();
    if (time == nullptr || !time->IsServerDeltaTimestampSet())
        return;
    _logController.Log(VornLog::VornLogLevels::Warning, "-- Resetting current weekly challenge on local!");
    ResetWeeklyChallengeData();
}

// Builds a whole new record and only then hands it over, so no half-made week is seen. Just the
// required amount and the reward are taken from the table's rows; the rest of each objective
// starts as a new one has it. A double bonus left from the old week ends here too, as its finish
// is set to 0. A type without a table leaves the list empty.
void WeeklyChallengeController::ResetWeeklyChallengeData() {
    UserController* user = _userController.Get();
    if (user == nullptr)
        return;
    const TimeController* time = _timeController.Get();
    const int64_t deviceNow = time != nullptr ? time->GetClientUTCTimestampInSeconds() : 0;
    WeeklyChallengeData data;
    data.WeeklyChallengeType = WeeklyChallengeRules::ThemeAt(deviceNow);
    data.WeeklyChallengeFinishTimestamp = WeeklyChallengeRules::WeekFinishTimestamp(ServerNow());
    data.WeeklyChallengeObjectiveX2FinishTimestamp = 0;
    if (const auto* table = GetWeeklyChallengeTypeObjectives(data.WeeklyChallengeType)) {
        for (const WeeklyChallengeObjective& row : *table)
            data.WeeklyChallengeObjectives.emplace_back(row.RequiredCollectAmount, row.Reward);
    }
    user->SetWeeklyChallengeData(std::move(data));
}

WeeklyChallengeTypes WeeklyChallengeController::GetWeeklyChallengeType() const {
    const WeeklyChallengeData* data = Data();
    return data != nullptr ? data->WeeklyChallengeType : WeeklyChallengeTypes::None;
}

// The valid themes share one ladder; the type only decides whether there is one. Values below 1 or
// above the theme count give null.
const std::vector<WeeklyChallengeObjective>*
WeeklyChallengeController::GetWeeklyChallengeTypeObjectives(WeeklyChallengeTypes type) const {
    const int value = static_cast<int>(type);
    if (value < 1 || value > WeeklyChallengeRules::kThemeCount)
        return nullptr;
    return &WeeklyChallengeRules::ObjectiveLadder();
}

// --- Unlock and status ----------------------------------------------------------------------------

bool WeeklyChallengeController::IsWeeklyChallengeUnlockScorePassed() const {
    const UserController* user = _userController.Get();
    return user != nullptr && user->GetAllTimeMinigameLeaderboardHighScore() >= _weeklyChallengeUnlockScore;
}

bool WeeklyChallengeController::IsWeeklyChallengeCollectObjectiveAvailable() const {
    return IsWeeklyChallengeUnlocked() && !AreWeeklyChallengeObjectivesCompleted();
}

// A connection alone is not enough: the server time must have been set as well.
bool WeeklyChallengeController::IsWeeklyChallengeOnline() const {
    const NetworkController* network = _networkController.Get();
    const TimeController* time = _timeController.Get();
    return network != nullptr && network->IsNetworkConnectionAvailable() && time != nullptr &&
           time->IsServerDeltaTimestampSet();
}

// --- Objectives -------------------------------------------------------------------------------------

const std::vector<WeeklyChallengeObjective>* WeeklyChallengeController::GetWeeklyChallengeObjectives() const {
    const WeeklyChallengeData* data = Data();
    return data != nullptr ? &data->WeeklyChallengeObjectives : nullptr;
}

const WeeklyChallengeObjective* WeeklyChallengeController::GetWeeklyChallengeObjective(int index) const {
    const auto* list = GetWeeklyChallengeObjectives();
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

// The current objective is the first in list order whose reward is unclaimed, filled or not. A
// filled one therefore stays current until it is claimed. Null means there is no user, no list or
// nothing left to claim.
WeeklyChallengeObjective* WeeklyChallengeController::CurrentObjective() const {
    WeeklyChallengeData* data = Data();
    if (data == nullptr)
        return nullptr;
    for (WeeklyChallengeObjective& objective : data->WeeklyChallengeObjectives) {
        if (!objective.IsRewardClaimed)
            return &objective;
    }
    return nullptr;
}

const WeeklyChallengeObjective* WeeklyChallengeController::GetWeeklyChallengeCurrentObjective() const {
    return CurrentObjective();
}

// The index is the pointer's distance from the start of the list, which works because both point
// into the same vector. It is 0 for the first objective and also when there is none, so a caller
// that must tell these apart checks the current objective first.
int WeeklyChallengeController::GetWeeklyChallengeCurrentObjectiveIndex() const {
    const WeeklyChallengeObjective* current = CurrentObjective();
    const auto* list = GetWeeklyChallengeObjectives();
    return current != nullptr ? static_cast<int>(current - list->data()) : 0;
}

int WeeklyChallengeController::GetWeeklyChallengeCurrentObjectiveCollectAmount() const {
    const WeeklyChallengeObjective* current = CurrentObjective();
    return current != nullptr ? current->CollectAmount : 0;
}

int WeeklyChallengeController::GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount() const {
    const WeeklyChallengeObjective* current = CurrentObjective();
    return current != nullptr ? current->RequiredCollectAmount : 0;
}

const WeeklyChallengeController::WeeklyChallengeReward*
WeeklyChallengeController::GetWeeklyChallengeCurrentObjectiveReward() const {
    const WeeklyChallengeObjective* current = CurrentObjective();
    return current != nullptr ? &current->Reward : nullptr;
}

// Checks for a current objective first, as the index of none is 0 and would make the second
// objective look like the next one. With three objectives and only the first claimed, the index is
// 1 and the next is 2; once the third is current, index 3 is out of range and gives null.
const WeeklyChallengeObjective* WeeklyChallengeController::GetWeeklyChallengeNextObjective() const {
    if (CurrentObjective() == nullptr)
        return nullptr;
    return GetWeeklyChallengeObjective(GetWeeklyChallengeCurrentObjectiveIndex() + 1);
}

int WeeklyChallengeController::GetWeeklyChallengeNextObjectiveRequiredCollectAmount() const {
    const WeeklyChallengeObjective* next = GetWeeklyChallengeNextObjective();
    return next != nullptr ? next->RequiredCollectAmount : 0;
}

const WeeklyChallengeController::WeeklyChallengeReward*
WeeklyChallengeController::GetWeeklyChallengeNextObjectiveReward() const {
    const WeeklyChallengeObjective* next = GetWeeklyChallengeNextObjective();
    return next != nullptr ? &next->Reward : nullptr;
}

bool WeeklyChallengeController::IsWeeklyChallengeCurrentObjectiveCollected() const {
    const WeeklyChallengeObjective* current = CurrentObjective();
    return current != nullptr && current->CollectAmount >= current->RequiredCollectAmount;
}

// The pointer is used without a check of its own: the collected test comes first and is true only
// when there is a current objective.
bool WeeklyChallengeController::IsWeeklyChallengeCurrentObjectiveClaimable() const {
    const WeeklyChallengeObjective* current = CurrentObjective();
    return IsWeeklyChallengeCurrentObjectiveCollected() && !current->IsRewardClaimed;
}

bool WeeklyChallengeController::IsWeeklyChallengeCurrentObjectiveClaimed() const {
    const WeeklyChallengeObjective* current = CurrentObjective();
    return current != nullptr && current->IsRewardClaimed;
}

bool WeeklyChallengeController::AreWeeklyChallengeObjectivesCompleted() const {
    const WeeklyChallengeData* data = Data();
    if (data == nullptr)
        return false;
    // A record that never held a week has no list; it is not a completed week.
    if (data->WeeklyChallengeObjectives.empty())
        return data->WeeklyChallengeFinishTimestamp != 0;
    return std::all_of(data->WeeklyChallengeObjectives.begin(), data->WeeklyChallengeObjectives.end(),
                       [](const WeeklyChallengeObjective& o) {
                           return o.CollectAmount >= o.RequiredCollectAmount && o.IsRewardClaimed;
                       });
}

// Claiming does not lower a collected amount, so the sum covers claimed objectives as well:
// amounts of 10, 10 and 4 give 24.
int WeeklyChallengeController::GetWeeklyChallengeTotalObjectiveCollectAmount() const {
    int total = 0;
    if (const auto* list = GetWeeklyChallengeObjectives()) {
        for (const WeeklyChallengeObjective& objective : *list)
            total += objective.CollectAmount;
    }
    return total;
}

// --- Changes ------------------------------------------------------------------------------------------

void WeeklyChallengeController::IncreaseWeeklyChallengeObjectivesCollectAmount(int increaseAmount) {
    WeeklyChallengeData* data = Data();
    // The filling works on the live list, and the data is saved only when it returns true.
    if (data != nullptr &&
        WeeklyChallengeRules::FillObjectives(data->WeeklyChallengeObjectives, increaseAmount))
        Save();
}

bool WeeklyChallengeController::ClaimWeeklyChallengeReward(const WeeklyChallengeObjective& objective) {
    WeeklyChallengeObjective* current = CurrentObjective();
    // Only the objective the page was opened for, filled and not yet claimed: a second press, a second
    // page queued for the same objective, or a page left over from an ended week grants nothing.
    if (current == nullptr || current->IsRewardClaimed ||
        current->CollectAmount < current->RequiredCollectAmount || !(*current == objective))
        return false;
    // The claim is marked and saved before the reward is granted, so a repeat that arrives during
    // the grant is already refused. The reward is copied first, so the grant does not lean on a
    // record that may change under it.
    current->IsRewardClaimed = true;
    const WeeklyChallengeReward reward = current->Reward;
    Save();
    GrantReward(reward);
    return true;
}

// The old week's record has been replaced by now, so the caller's flag takes the place of the
// claimed mark: it is set before the grant, and a second press returns false. The objective is
// judged by the page's own copy.
bool WeeklyChallengeController::ClaimObjectiveOfEndedWeek(const WeeklyChallengeObjective& objective,
                                                          bool& paid) {
    if (paid || objective.IsRewardClaimed || objective.CollectAmount < objective.RequiredCollectAmount)
        return false;
    paid = true;
    GrantReward(objective.Reward);
    return true;
}

// Does not check whether the reward was earned; both claim paths do that before calling. A reward
// without a usable amount, or whose controller is absent, is passed over silently, and the claim
// still counts.
void WeeklyChallengeController::GrantReward(const WeeklyChallengeReward& reward) {
    switch (reward.RewardType) {
    case RT::Gold:
        if (reward.RewardAmount >= 1) {
            if (CurrencyDataController* currency = _currencyDataController.Get())
                currency->EarnGoldFromWeeklyChallenge(reward.RewardAmount);
        }
        break;
    case RT::PowerUp1:
    case RT::PowerUp2: {
        PowerUpController* powerUps = _powerUpController.Get();
        if (powerUps == nullptr)
            break;
        const PowerUpTypes type =
            reward.RewardType == RT::PowerUp1 ? PowerUpTypes::Type1 : PowerUpTypes::Type2;
        // Minutes win over the amount: a reward with 30 minutes and an amount of 2 grants the 30
        // minutes and not the 2 pieces.
        if (reward.RewardInfiniteMinutes > 0)
            powerUps->InfinitePowerUpFromWeeklyChallenge(type, reward.RewardInfiniteMinutes);
        else
            powerUps->EarnPowerUpFromWeeklyChallenge(type, reward.RewardAmount);
        break;
    }
    case RT::ObjectiveX2:
        if (reward.RewardInfiniteMinutes >= 1)
            EarnWeeklyChallengeObjectiveX2(reward.RewardInfiniteMinutes);
        break;
    case RT::Life:
        // The lives are switched off in this game: the life controller takes the reward and keeps 5 of 5.
        if (LifeController* lives = _lifeController.Get()) {
            if (reward.RewardInfiniteMinutes > 0)
                lives->InfiniteLifeWithoutFullLife(reward.RewardInfiniteMinutes);
            else
                lives->EarnLife(reward.RewardAmount);
        }
        break;
    // The other kinds grant nothing.
    case RT::PowerUp3:
    case RT::PowerUp4:
    case RT::None:
        break;
    }
}

// The new end is worked out from both the present time and the stored end, then saved. Zero or
// negative minutes leave the bonus untouched.
void WeeklyChallengeController::EarnWeeklyChallengeObjectiveX2(int minutes) {
    if (minutes <= 0)
        return;
    SetWeeklyChallengeObjectiveX2FinishTimestamp(WeeklyChallengeRules::ExtendDoubleBonus(
        ServerNow(), GetWeeklyChallengeObjectiveX2FinishTimestamp(), minutes));
}

int64_t WeeklyChallengeController::GetWeeklyChallengeObjectiveX2FinishTimestamp() const {
    const WeeklyChallengeData* data = Data();
    return data != nullptr ? data->WeeklyChallengeObjectiveX2FinishTimestamp : 0;
}

void WeeklyChallengeController::SetWeeklyChallengeObjectiveX2FinishTimestamp(int64_t timestamp) {
    if (WeeklyChallengeData* data = Data()) {
        data->WeeklyChallengeObjectiveX2FinishTimestamp = timestamp;
        Save();
    }
}

// The bonus is over at the very second of its end: with an end of 1000 it is on at 999 and off at
// 1000.
bool WeeklyChallengeController::IsWeeklyChallengeObjectiveX2Available() const {
    return GetWeeklyChallengeObjectiveX2FinishTimestamp() - ServerNow() > 0;
}

// Claimed objectives get the new amount as well, so raising it above what was collected makes a
// completed week count as uncompleted again.
void WeeklyChallengeController::SetAllObjectivesRequiredCollectAmount(int requiredCollectAmount) {
    WeeklyChallengeData* data = Data();
    if (data == nullptr || data->WeeklyChallengeObjectives.empty())
        return;
    for (WeeklyChallengeObjective& objective : data->WeeklyChallengeObjectives)
        objective.RequiredCollectAmount = requiredCollectAmount;
    Save();
}

// --- Screens ------------------------------------------------------------------------------------------

bool WeeklyChallengeController::ShouldShowWeeklyChallengeInfoPopupAutomatic() const {
    const UserController* user = _userController.Get();
    // It waits for a week to show: offline no week is ever made, and the popup would explain none.
    return user != nullptr && !user->GetIsWeeklyChallengeInfoPopupAutomaticShown() &&
           IsWeeklyChallengeAvailable() && IsWeeklyChallengeUnlockScorePassed() &&
           !AreWeeklyChallengeObjectivesCompleted();
}

// The popup is marked as shown before it is queued, so the check above already gives false while
// it waits its turn. onClose is passed on as the popup's close callback, or run at once when there
// is no popup controller, so that a caller waiting on it can go on.
void WeeklyChallengeController::ShowWeeklyChallengeInfoPopupAutomatic(Action onClose) {
    if (UserController* user = _userController.Get())
        user->SetIsWeeklyChallengeInfoPopupAutomaticShown(true);
    PopupController* popups = _popupController.Get();
    if (popups == nullptr) {
        VornActionExtension::SafeInvoke(onClose);
        return;
    }
    popups->ShowWeeklyChallengeInfoPopup(std::make_shared<WeeklyChallengeInfoPopupArgs>(
        Action{}, [onClose = std::move(onClose)] { VornActionExtension::SafeInvoke(onClose); }));
}

// Hands the page copies of the current and next objective, so it keeps what it was opened for even
// when the week's record is replaced underneath it. Without a page controller onClose runs at
// once.
void WeeklyChallengeController::ShowWeeklyChallengeRewardPage(Action onClose) {
    PageController* pages = _pageController.Get();
    if (pages == nullptr) {
        VornActionExtension::SafeInvoke(onClose);
        return;
    }
    std::optional<WeeklyChallengeObjective> current;
    std::optional<WeeklyChallengeObjective> next;
    if (const WeeklyChallengeObjective* objective = GetWeeklyChallengeCurrentObjective())
        current = *objective;
    if (const WeeklyChallengeObjective* objective = GetWeeklyChallengeNextObjective())
        next = *objective;
    // The page's callbacks may outlive this controller, so each checks the token before it touches
    // a member.
    auto life = LifeToken();
    // The week's end time is captured when the page is queued and serves to recognise the week. If
    // it was 1000 then and the stored end is 2000 at the press, the claim takes the ended-week
    // path. The paid flag sits behind a shared pointer, so copies of the callback agree on it.
    pages->ShowWeeklyChallengeRewardPage(std::make_shared<PageArgs::WeeklyChallengeRewardPageArgs>(
        std::move(current), std::move(next),
        [this, life, week = GetWeeklyChallengeFinishTimestamp(),
         paid = std::make_shared<bool>(false)](const WeeklyChallengeObjective& objective) {
            if (life.expired())
                return;
            // A page left open over the end of its week: the objective it shows was filled in the old
            // week and is paid as it stands, once; the new week's objectives are not touched.
            const bool granted = GetWeeklyChallengeFinishTimestamp() == week
                                     ? ClaimWeeklyChallengeReward(objective)
                                     : ClaimObjectiveOfEndedWeek(objective, *paid);
            if (granted)
                VornActionExtension::SafeInvoke(OnWeeklyChallengeRewardClaim, objective);
        },
        [this, life] {
            if (!life.expired())
                VornActionExtension::SafeInvoke(OnWeeklyChallengeRewardPageOpen);
        },
        [this, life, onClose = std::move(onClose)] {
            // The caller's own callback needs nothing from this controller, so it runs even when
            // the controller is gone, and ahead of the close event.
            VornActionExtension::SafeInvoke(onClose);
            if (!life.expired())
                VornActionExtension::SafeInvoke(OnWeeklyChallengeRewardPageClose);
        }));
}

// --- Theme art ------------------------------------------------------------------------------------------

const WeeklyChallengeController::ThemeArt* WeeklyChallengeController::ArtOf(WeeklyChallengeTypes type) const {
    // The range test keeps the subtraction below from leaving the array: theme 3 uses slot 2, and
    // a value of 0 gives null instead of slot -1.
    const int value = static_cast<int>(type);
    if (value < 1 || value > WeeklyChallengeRules::kThemeCount)
        return nullptr;
    return &_themeArt[static_cast<std::size_t>(value - 1)];
}

std::optional<engine::Sprite>
WeeklyChallengeController::GetWeeklyChallengeConceptSprite(WeeklyChallengeTypes type) const {
    const ThemeArt* art = ArtOf(type);
    return art != nullptr ? std::optional(art->conceptArt) : std::nullopt;
}

std::optional<engine::Sprite>
WeeklyChallengeController::GetWeeklyChallengeObjectiveIconWithShadowSprite(WeeklyChallengeTypes type) const {
    const ThemeArt* art = ArtOf(type);
    return art != nullptr ? std::optional(art->iconWithShadow) : std::nullopt;
}

std::optional<engine::Sprite>
WeeklyChallengeController::GetWeeklyChallengeObjectiveIconWithOutlineSprite(WeeklyChallengeTypes type) const {
    const ThemeArt* art = ArtOf(type);
    return art != nullptr ? std::optional(art->iconWithOutline) : std::nullopt;
}

std::optional<engine::Sprite> WeeklyChallengeController::GetCurrentWeeklyChallengeConceptSprite() const {
    return GetWeeklyChallengeConceptSprite(GetWeeklyChallengeType());
}

std::optional<engine::Sprite>
WeeklyChallengeController::GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite() const {
    return GetWeeklyChallengeObjectiveIconWithShadowSprite(GetWeeklyChallengeType());
}

std::optional<engine::Sprite>
WeeklyChallengeController::GetCurrentWeeklyChallengeObjectiveIconWithOutlineSprite() const {
    return GetWeeklyChallengeObjectiveIconWithOutlineSprite(GetWeeklyChallengeType());
}

// The handles are taken by value so that they live in the coroutine across its waits, and each
// tick looks them up again. With the controller gone a tick does nothing; with the label gone it
// still checks the week. The waits use real time, so a paused or slowed game clock does not hold
// the countdown.
engine::Routine RunWeeklyChallengeCountdown(engine::Time& time,
                                            engine::Handle<WeeklyChallengeController> weekly,
                                            engine::Handle<engine::Label> label) {
    const auto tick = [&] {
        WeeklyChallengeController* controller = weekly.Get();
        if (controller == nullptr)
            return;
        if (engine::Label* text = label.Get())
            text->SetText(TimeController::GetPrettyTimeTextV3(
                controller->GetRemainingTimestampToWeeklyChallengeFinish(), true));
        // Called for its side effects, with the answer dropped: this ends the week while a
        // countdown is running. It comes after the text, so the tick that finds the end has shown
        // no time left, and the next one shows the new week's time if there is one.
        controller->IsWeeklyChallengeFinished();
    };
    tick();
    double whole = 0.0;
    co_await engine::WaitForSecondsRealtime(std::modf(time.UnscaledTimeSinceStartup(), &whole));
    while (true) {
        tick();
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

} // namespace Assets::Scripts
