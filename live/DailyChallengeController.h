#pragma once

#include <chrono>
#include <optional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/DailyChallengeDayStatusTypes.h"
#include "framework/models/DailyChallengeRewardTypes.h"
#include "framework/models/RewardModels.h"
#include "live/DailyChallengeRules.h"
#include "player/model/DailyChallengeData.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class PageController;
class ConfigController;
class PowerUpController;
class CurrencyDataController;
class TimeController;

// One special game a day on a monthly calendar. Each day of the month is Available, Completed (its
// daily game was won) or Failed (it passed without a win); exactly 1, 3, 10 and 24 wins in a month
// open a chest of gold and power-ups, once each. Dates are the device's local date. The month record
// lives in the player record and rolls over lazily, at the first update in a new month.
//
// A device clock moved back into an earlier month keeps both stored months as they are: the later
// month stays current, nothing in it is failed or reset, and no chest opens again; the calendar goes
// on once the clock is back in that month or later.
class DailyChallengeController : public engine::Component {
public:
    using DailyChallengeReward = VornGames::Common::Scripts::DailyChallengeReward;

    static constexpr int kDefaultUnlockScore = 20000;
    static constexpr const char* kSwitchKey = "daily_challenge_v2_ab";
    static constexpr const char* kUnlockScoreKey = "daily_challenge_unlock_score";

    // Next was pressed on the reward page; raised before the reward is credited.
    engine::Event<const DailyChallengeReward&> OnDailyChallengeRewardChestOpen;
    engine::Event<> OnDailyChallengeRewardPageOpen;
    engine::Event<> OnDailyChallengeRewardPageClose;

    // --- Switch and unlock -----------------------------------------------------------------------
    int GetDailyChallengeV2ABStatus() const;
    bool IsDailyChallengeV2ABActive() const { return GetDailyChallengeV2ABStatus() == 1; }
    // The remote value while the switch is on and the key has a default; 20000 otherwise.
    int GetDailyChallengeUnlockScore() const;
    bool IsDailyChallengeUnlockScorePassed() const;
    bool IsDailyChallengeUnlocked() const {
        return IsDailyChallengeV2ABActive() && IsDailyChallengeUnlockScorePassed();
    }

    // --- Month record and days --------------------------------------------------------------------
    // Rolls the month over when the local month moved on and fails the Available days before today;
    // saves the record.
    void UpdateDailyChallengeData();
    void ResetDailyChallengeDataIfNecessary();
    void ResetDailyChallengeData();
    // The 1-based day's status in a record; Failed for a day outside it or no record.
    static DailyChallengeDayStatusTypes GetDailyChallengeDayStatus(int day, const DailyChallengeData* record);
    // Writes the 1-based day's status (nothing outside the month); does not save.
    static void SetDailyChallengeDayStatus(int day, DailyChallengeDayStatusTypes status,
                                           DailyChallengeData* record);
    DailyChallengeDayStatusTypes GetCurrentDailyChallengeDayStatus(int day) const;
    void SetCurrentDailyChallengeDayStatus(int day, DailyChallengeDayStatusTypes status);
    int GetDailyChallengeWinCount() const;

    // The device's local date now, and whether the current record is of its month.
    std::chrono::year_month_day GetLocalDate() const;
    int GetTodayDayOfMonth() const;
    bool IsCurrentRecordOfThisMonth() const;
    // Today's status in the current record; Failed while that record is of another month.
    DailyChallengeDayStatusTypes GetTodayDailyChallengeDayStatus() const;
    // A won daily game: today becomes Completed when it is Available. Answers whether it changed.
    bool CompleteToday();

    // --- Milestones and rewards -------------------------------------------------------------------
    DailyChallengeRewardTypes GetDailyChallengeRewardTypeFromWinCount() const;
    bool GetIsRewardClaimed(DailyChallengeRewardTypes type) const;
    void SetIsRewardClaimed(DailyChallengeRewardTypes type, bool value);
    bool IsDailyChallengeRewardClaimable() const;
    bool ShouldShowDailyChallengeRewardPage() const {
        return IsDailyChallengeV2ABActive() && IsDailyChallengeRewardClaimable();
    }
    // The chest the win count opens now; none below the first goal and between goals.
    std::optional<DailyChallengeReward> GetAppropriateDailyChallengeReward() const;
    // Queues the reward page for the chest that is due.
    void ShowDailyChallengeRewardPage();
    // Credits the chest and marks it claimed; a chest already claimed (or none) grants nothing.
    bool ClaimDailyChallengeReward(const DailyChallengeReward& reward);

    static constexpr int GetFirstGoalWinCount() { return DailyChallengeRules::kFirstGoalWinCount; }
    static constexpr int GetSecondGoalWinCount() { return DailyChallengeRules::kSecondGoalWinCount; }
    static constexpr int GetThirdGoalWinCount() { return DailyChallengeRules::kThirdGoalWinCount; }
    static constexpr int GetFourthGoalWinCount() { return DailyChallengeRules::kFourthGoalWinCount; }

    void TakeControllers();

protected:
    void Start() override;

private:
    DailyChallengeData* Current() const;
    std::chrono::year_month LocalMonth() const;
    void OnDailyChallengePageChestOpenCallback(const DailyChallengeReward& reward);

    engine::Handle<UserController> _userController;
    engine::Handle<PageController> _pageController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<CurrencyDataController> _currencyDataController;
    engine::Handle<TimeController> _timeController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "DailyChallengeController"};
};

} // namespace Assets::Scripts
