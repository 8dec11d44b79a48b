/*
 * Runs the daily challenge month on top of a record that UserController owns. Controllers are
 * looked up once through the registry, and until that has happened queries answer with defaults
 * and changes to the record are dropped. Date decisions go through GetLocalDate, so the rollover,
 * today's status and a win all follow the same clock. A win passes through CompleteToday, which
 * brings the month up to date before marking the day. The number of completed days then picks the
 * chest, the queued page reports back through callbacks, and the claim flag in the record stops a
 * second grant.
 */
#include "live/DailyChallengeController.h"

#include <algorithm>
#include <memory>

#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "live/DailyChallengeArgs.h"
#include "live/DailyChallengeViews.h"
#include "player/CurrencyDataController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

namespace {

using ::Assets::Plugins::Vorn::VornExtensions::VornActionExtension;
using Status = DailyChallengeDayStatusTypes;

// Division in C++ truncates toward zero, which would put the last second before the epoch on day
// 0. Rounding down gives -1 / 86400 = -1, the day before. The divisor must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Month is stored 1-based, as chrono counts it. The result compares by year first and then by
// month.
std::chrono::year_month MonthOf(const DailyChallengeData& record) {
    return std::chrono::year{record.Year} / std::chrono::month{static_cast<unsigned>(record.Month)};
}

} // namespace

void DailyChallengeController::Start() {
    TakeControllers();
}

// Can be called again: the handles are simply looked up anew. Without a registry they stay as they
// were, and the other methods check each handle before using it.
void DailyChallengeController::TakeControllers() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr)
        return;
    _userController = registry->UserController;
    _pageController = registry->PageController;
    _configController = registry->ConfigController;
    _powerUpController = registry->PowerUpController;
    _currencyDataController = registry->CurrencyDataController;
    _timeController = registry->TimeController;
    if (PageController* pages = _pageController.Get()) {
        // A page template that is already set is kept, so this one only fills a gap.
        if (!pages->_dailyChallengeRewardPage.IsValid())
            pages->_dailyChallengeRewardPage = DailyChallengeRewardPageTemplate();
    }
}

// Points at the live record, not at a copy, so a write through it changes the current month
// directly. Null while there is no user controller.
DailyChallengeData* DailyChallengeController::Current() const {
    UserController* user = _userController.Get();
    return user != nullptr ? &user->GetCurrentDailyChallengeData() : nullptr;
}

// --- Switch and unlock ------------------------------------------------------------------------------

int DailyChallengeController::GetDailyChallengeV2ABStatus() const {
    const ConfigController* config = _configController.Get();
    // A missing config controller reads as 0. Only the value 1 turns the feature on, so 0 and 2
    // both leave it off.
    return config != nullptr ? config->GetIntConfig(kSwitchKey) : 0;
}

int DailyChallengeController::GetDailyChallengeUnlockScore() const {
    const ConfigController* config = _configController.Get();
    if (IsDailyChallengeV2ABActive() && config != nullptr && config->HasIntConfig(kUnlockScoreKey))
        return config->GetIntConfig(kUnlockScoreKey);
    return kDefaultUnlockScore;
}

bool DailyChallengeController::IsDailyChallengeUnlockScorePassed() const {
    const UserController* user = _userController.Get();
    // The limit itself counts as passed: with the default, a high score of exactly 20000 unlocks.
    return user != nullptr &&
           user->GetAllTimeMinigameLeaderboardHighScore() >= GetDailyChallengeUnlockScore();
}

// --- Dates --------------------------------------------------------------------------------------------

std::chrono::year_month_day DailyChallengeController::GetLocalDate() const {
    // The timestamp is cut into days with no zone shift, so it has to carry the local offset
    // already. 90000 seconds, for example, is day 1, the 2nd of January 1970. Without a time
    // controller the date is the epoch day.
    const TimeController* time = _timeController.Get();
    const int64_t local = time != nullptr ? time->GetClientTimestampInSeconds() : 0;
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{FloorDiv(local, 86400)}}};
}

std::chrono::year_month DailyChallengeController::LocalMonth() const {
    const auto date = GetLocalDate();
    return date.year() / date.month();
}

int DailyChallengeController::GetTodayDayOfMonth() const {
    return static_cast<int>(static_cast<unsigned>(GetLocalDate().day()));
}

bool DailyChallengeController::IsCurrentRecordOfThisMonth() const {
    const DailyChallengeData* current = Current();
    // A record with no days belongs to no month, even if its Year and Month match.
    return current != nullptr && !current->DayStatusArray.empty() && MonthOf(*current) == LocalMonth();
}

// --- Month record and days ------------------------------------------------------------------------------

void DailyChallengeController::ResetDailyChallengeDataIfNecessary() {
    const DailyChallengeData* current = Current();
    if (current == nullptr)
        return;
    const std::chrono::year_month month = LocalMonth();
    if (current->Month == static_cast<int>(static_cast<unsigned>(month.month())) &&
        current->Year == static_cast<int>(month.year()))
        return;
    // The test for days matters: an empty record holds nothing worth keeping and is replaced
    // whatever its date. With a filled April record, a clock in March returns here, while a clock
    // in May goes on to the reset.
    if (!current->DayStatusArray.empty() && MonthOf(*current) > month)
        return; // the clock went back: both months are kept as they stand
    _logController.Log(VornLog::VornLogLevels::Warning, "-- Resetting current daily challenge on local!");
    ResetDailyChallengeData();
}

// Starts a new month without asking whether one is due; ResetDailyChallengeDataIfNecessary makes
// that decision.
void DailyChallengeController::ResetDailyChallengeData() {
    UserController* user = _userController.Get();
    if (user == nullptr)
        return;
    const std::chrono::year_month month = LocalMonth();
    DailyChallengeData fresh(month);
    // A copy, so the live record stays whole until the fresh one replaces it below.
    DailyChallengeData old = user->GetCurrentDailyChallengeData();
    // The year decides before the month: December of one year is older than January of the next,
    // although 12 is greater than 1. A record that is not older never becomes the previous month;
    // a blank record of this month takes that place.
    const bool olderMonth = old.Year < fresh.Year || (old.Year == fresh.Year && old.Month < fresh.Month);
    user->SetPreviousDailyChallengeData(olderMonth ? std::move(old) : DailyChallengeData(month));
    user->SetCurrentDailyChallengeData(std::move(fresh));
}

void DailyChallengeController::UpdateDailyChallengeData() {
    ResetDailyChallengeDataIfNecessary();
    UserController* user = _userController.Get();
    if (user == nullptr)
        return;
    // After the clock went back, the record is of a later month and its days must not be measured
    // against today. On the 31st of March, an April record would otherwise have all its Available
    // days failed.
    if (IsCurrentRecordOfThisMonth()) {
        DailyChallengeData& current = user->GetCurrentDailyChallengeData();
        const int today = GetTodayDayOfMonth();
        for (std::size_t i = 0; i < current.DayStatusArray.size(); ++i) {
            // Index 0 is day 1. With today = 5, indices 0 to 3 are checked, so days 1 to 4 can
            // fail while today stays open. Completed days are left alone.
            if (static_cast<int>(i) + 1 < today && current.DayStatusArray[i] == Status::Available)
                current.DayStatusArray[i] = Status::Failed;
        }
    }
    // The loop edits the record in place; handing it back is what saves it. This happens even when
    // no day changed.
    user->SetCurrentDailyChallengeData(user->GetCurrentDailyChallengeData());
}

DailyChallengeDayStatusTypes
DailyChallengeController::GetDailyChallengeDayStatus(int day, const DailyChallengeData* record) {
    if (record == nullptr || day < 1 || day > static_cast<int>(record->DayStatusArray.size()))
        return Status::Failed;
    return record->DayStatusArray[static_cast<std::size_t>(day - 1)];
}

void DailyChallengeController::SetDailyChallengeDayStatus(int day, DailyChallengeDayStatusTypes status,
                                                          DailyChallengeData* record) {
    if (record == nullptr || day < 1 || day > static_cast<int>(record->DayStatusArray.size()))
        return;
    record->DayStatusArray[static_cast<std::size_t>(day - 1)] = status;
}

DailyChallengeDayStatusTypes DailyChallengeController::GetCurrentDailyChallengeDayStatus(int day) const {
    return GetDailyChallengeDayStatus(day, Current());
}

void DailyChallengeController::SetCurrentDailyChallengeDayStatus(int day,
                                                                 DailyChallengeDayStatusTypes status) {
    UserController* user = _userController.Get();
    if (user == nullptr)
        return;
    // The static setter only writes to memory, so the save has to follow. A day outside the month
    // changes nothing, but the record is still saved.
    SetDailyChallengeDayStatus(day, status, &user->GetCurrentDailyChallengeData());
    user->SetCurrentDailyChallengeData(user->GetCurrentDailyChallengeData());
}

int DailyChallengeController::GetDailyChallengeWinCount() const {
    const DailyChallengeData* current = Current();
    if (current == nullptr)
        return 0;
    // Counts over the whole record without looking at the clock. Each day holds one status, so a
    // day adds at most one win, and this count alone selects the milestone.
    return static_cast<int>(
        std::count(current->DayStatusArray.begin(), current->DayStatusArray.end(), Status::Completed));
}

DailyChallengeDayStatusTypes DailyChallengeController::GetTodayDailyChallengeDayStatus() const {
    // Without this check, today's day number would pick a day from another month's record.
    if (!IsCurrentRecordOfThisMonth())
        return Status::Failed;
    return GetCurrentDailyChallengeDayStatus(GetTodayDayOfMonth());
}

bool DailyChallengeController::CompleteToday() {
    // Must come before the status check. On the first day of a new month the old record would make
    // today read as Failed, and the win would not count.
    UpdateDailyChallengeData();
    // A second win on the same day finds Completed and answers false, so the count cannot rise
    // twice in a day.
    if (GetTodayDailyChallengeDayStatus() != Status::Available)
        return false;
    SetCurrentDailyChallengeDayStatus(GetTodayDayOfMonth(), Status::Completed);
    return true;
}

// --- Milestones and rewards ----------------------------------------------------------------------------

DailyChallengeRewardTypes DailyChallengeController::GetDailyChallengeRewardTypeFromWinCount() const {
    return DailyChallengeRules::RewardTypeForWinCount(GetDailyChallengeWinCount());
}

// None and a missing record both answer false, which reads like an unclaimed chest. Callers
// therefore test for None themselves.
bool DailyChallengeController::GetIsRewardClaimed(DailyChallengeRewardTypes type) const {
    const DailyChallengeData* current = Current();
    if (current == nullptr)
        return false;
    switch (type) {
    case DailyChallengeRewardTypes::FirstReward:
        return current->IsFirstRewardClaimed;
    case DailyChallengeRewardTypes::SecondReward:
        return current->IsSecondRewardClaimed;
    case DailyChallengeRewardTypes::ThirdReward:
        return current->IsThirdRewardClaimed;
    case DailyChallengeRewardTypes::FourthReward:
        return current->IsFourthRewardClaimed;
    case DailyChallengeRewardTypes::None:
        break;
    }
    return false;
}

void DailyChallengeController::SetIsRewardClaimed(DailyChallengeRewardTypes type, bool value) {
    UserController* user = _userController.Get();
    if (user == nullptr)
        return;
    DailyChallengeData& current = user->GetCurrentDailyChallengeData();
    switch (type) {
    case DailyChallengeRewardTypes::FirstReward:
        current.IsFirstRewardClaimed = value;
        break;
    case DailyChallengeRewardTypes::SecondReward:
        current.IsSecondRewardClaimed = value;
        break;
    case DailyChallengeRewardTypes::ThirdReward:
        current.IsThirdRewardClaimed = value;
        break;
    case DailyChallengeRewardTypes::FourthReward:
        current.IsFourthRewardClaimed = value;
        break;
    case DailyChallengeRewardTypes::None:
        break;
    }
    // Saves in every case, also for None, which changes no flag.
    user->SetCurrentDailyChallengeData(current);
}

// Looks only at the chest of the exact win count. At 3 wins that is the second chest; at 4 wins
// the type is None and nothing is claimable, whatever the earlier flags say.
bool DailyChallengeController::IsDailyChallengeRewardClaimable() const {
    const DailyChallengeRewardTypes type = GetDailyChallengeRewardTypeFromWinCount();
    return IsDailyChallengeV2ABActive() && type != DailyChallengeRewardTypes::None &&
           !GetIsRewardClaimed(type);
}

std::optional<DailyChallengeController::DailyChallengeReward>
DailyChallengeController::GetAppropriateDailyChallengeReward() const {
    const DailyChallengeRewardTypes type = GetDailyChallengeRewardTypeFromWinCount();
    if (type == DailyChallengeRewardTypes::None)
        return std::nullopt;
    return DailyChallengeRules::RewardOf(type);
}

void DailyChallengeController::ShowDailyChallengeRewardPage() {
    PageController* pages = _pageController.Get();
    const std::optional<DailyChallengeReward> reward = GetAppropriateDailyChallengeReward();
    // Also guards the dereference of the reward below, which is empty when the win count is not on
    // a goal.
    if (pages == nullptr || !reward)
        return;
    // The page runs these callbacks later, when this component may be gone. They capture a bare
    // this, so each one checks the token before touching it.
    auto life = LifeToken();
    pages->ShowDailyChallengeRewardPage(std::make_shared<PageArgs::DailyChallengeRewardPageArgs>(
        *reward,
        [this, life](DailyChallengeReward opened) {
            if (!life.expired())
                OnDailyChallengePageChestOpenCallback(opened);
        },
        [this, life] {
            if (!life.expired())
                VornActionExtension::SafeInvoke(OnDailyChallengeRewardPageOpen);
        },
        [this, life] {
            if (!life.expired())
                VornActionExtension::SafeInvoke(OnDailyChallengeRewardPageClose);
        }));
}

void DailyChallengeController::OnDailyChallengePageChestOpenCallback(const DailyChallengeReward& reward) {
    // A second page queued for the same chest opens nothing.
    if (reward.RewardType == DailyChallengeRewardTypes::None || GetIsRewardClaimed(reward.RewardType))
        return;
    // Listeners run while the chest is still unclaimed and nothing has been credited. If one of
    // them claims it, the check at the top of ClaimDailyChallengeReward stops the second grant.
    VornActionExtension::SafeInvoke(OnDailyChallengeRewardChestOpen, reward);
    ClaimDailyChallengeReward(reward);
}

bool DailyChallengeController::ClaimDailyChallengeReward(const DailyChallengeReward& reward) {
    if (reward.RewardType == DailyChallengeRewardTypes::None || GetIsRewardClaimed(reward.RewardType))
        return false;
    // Marked first: whatever the grants raise, the chest cannot be opened a second time.
    SetIsRewardClaimed(reward.RewardType, true);
    if (reward.GoldRewardAmount > 0) {
        if (CurrencyDataController* currency = _currencyDataController.Get())
            currency->EarnGoldFromChest(reward.GoldRewardAmount);
    }
    if (PowerUpController* powerUps = _powerUpController.Get()) {
        // One call for each kind of power-up. The second chest, for example, credits 200 gold and
        // then one Type1 and one Type2.
        for (const auto& powerUp : reward.PowerUpRewards) {
            if (powerUp.PowerUpAmount > 0)
                powerUps->EarnPowerUpFromDailyChallengeChest(powerUp.PowerUpType, powerUp.PowerUpAmount);
        }
    }
    return true;
}

} // namespace Assets::Scripts
