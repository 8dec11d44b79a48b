/*
 * Answers which daily gifts are open from the usage counts in the user record, starts a new gift
 * day once the stored reset time has passed, and sends claims to the game server. Nothing here
 * adds to a count: the counts change when a server answer replaces the record or when a new day
 * empties it. Start looks the other controllers up once, and each method then checks its handle
 * before use, so a missing user reads as no gift and no time left.
 */
#include "live/DailyGiftController.h"

#include <algorithm>

#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

using Model::DTO::Reward::DailyGiftDataDTO;
using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;

// The one-time gifts need a count of exactly 0. The three-times gift is open at 0, 1 and 2, and
// closed at 3 or more and below 0. A type outside the switch is closed.
bool DailyGiftRules::IsAvailable(DailyGiftTypes type, const DailyGiftDataDTO& data) {
    switch (type) {
    case DailyGiftTypes::OneTimeFree:
        return data.oneTimeFreeUsageCount == 0;
    case DailyGiftTypes::ThreeTimeWithAd:
        return data.threeTimeWithAdUsageCount >= 0 &&
               data.threeTimeWithAdUsageCount < kThreeTimeWithAdUsesPerDay;
    case DailyGiftTypes::OneTimeWithAd:
        return data.oneTimeWithAdUsageCount == 0;
    }
    return false;
}

int DailyGiftRules::ThreeTimeWithAdRemainingUsageCount(const DailyGiftDataDTO& data) {
    // The outer max keeps a count above the limit from giving a negative number: 1 used gives 2
    // left, 5 used gives 0.
    return std::max(0, kThreeTimeWithAdUsesPerDay - std::max(0, data.threeTimeWithAdUsageCount));
}

void DailyGiftController::Start() {
    _dailyGiftFinish.Clear();
    ControllerManager* registry = ControllerManager::Instance();
    // With no registry the handles stay unset: the queries then answer false or 0, and a claim
    // ends with InternalError.
    if (registry == nullptr) {
        return;
    }
    _userController = registry->UserController;
    _timeController = registry->TimeController;
    _networkController = registry->NetworkController;
    _analyticsController = registry->AnalyticsController;
    _supportLogController = registry->SupportLogController;
}

int64_t DailyGiftController::Now() const {
    TimeController* time = _timeController.Get();
    // Without a time controller the time is 0, so a stored reset above 0 still counts as ahead and
    // the day is not started again.
    return time != nullptr ? time->GetServerLocalTimestampInSeconds() : 0;
}

bool DailyGiftController::IsDailyGiftOfferAvailable(DailyGiftTypes type) const {
    UserController* user = _userController.Get();
    return user != nullptr && DailyGiftRules::IsAvailable(type, user->GetDailyGiftData());
}

bool DailyGiftController::IsAnyDailyGiftAvailable() const {
    return IsOneTimeFreeDailyGiftAvailable() || IsThreeTimeWithAdDailyGiftAvailable() ||
           IsOneTimeWithAdDailyGiftAvailable();
}

int DailyGiftController::GetThreeTimeWithAdDailyGiftRemainingUsageCount() const {
    UserController* user = _userController.Get();
    return user != nullptr ? DailyGiftRules::ThreeTimeWithAdRemainingUsageCount(user->GetDailyGiftData()) : 0;
}

bool DailyGiftController::IsDailyGiftAvailable() const {
    UserController* user = _userController.Get();
    // Strictly above 0, so the day is over in the very second of its reset, in step with the test
    // in ResetDailyGiftVariablesIfNecessary.
    return user != nullptr && user->GetClaimDailyGiftNextResetTimestamp() - Now() > 0;
}

int64_t DailyGiftController::GetRemainingTimestampToDailyGiftFinish() const {
    UserController* user = _userController.Get();
    return user != nullptr ? DailyReset::Remaining(user->GetClaimDailyGiftNextResetTimestamp(), Now()) : 0;
}

bool DailyGiftController::IsDailyGiftFinished() {
    // The remaining time is worked out before the latch runs, so the call that resets the day
    // still returns true. With the reset at 86400 and now at 86410, 0 is left: the record moves on
    // to 172800, the event is raised and true comes back. The next call finds 86390 left, returns
    // false and re-arms the latch. The reset runs before the event, so listeners already read the
    // new day's counts.
    return _dailyGiftFinish.Test(
        GetRemainingTimestampToDailyGiftFinish(), [this] { ResetDailyGiftVariablesIfNecessary(); },
        [this] { VornActionExtension::SafeInvoke(OnDailyGiftFinish); });
}

void DailyGiftController::ResetDailyGiftVariablesIfNecessary() {
    UserController* user = _userController.Get();
    const int64_t now = Now();
    // Returning while the reset is still ahead makes this harmless to call at any time; without
    // it, a call during the day would give back used gifts.
    if (user == nullptr || user->GetClaimDailyGiftNextResetTimestamp() > now) {
        return;
    }
    // The empty day and its reset time go into the record in one save, so a restart before the next
    // save of the record still knows when the day ends.
    DailyGiftDataDTO day;
    // Counted from now and not from the old reset time, so one call catches up after several
    // missed days. At 200000, which is in day 2, the next reset is 259200, the start of day 3.
    day.claimDailyGiftNextResetTimestamp = DailyReset::NextResetAfter(now);
    user->SetDailyGiftData(day);
}

void DailyGiftController::ClaimDailyGift(DailyGiftTypes type, ClaimCallback callback) {
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        const std::string line =
            "OnClaimDailyGiftRequestFinished Code -> " + ToString(ReturnCodes::InternalError);
        _logController.Log(VornLogLevels::Warning, line);
        SupportLog(line);
        // With no network controller the caller gets its answer before this method returns, so a
        // callback must be ready to run inside the call.
        VornActionExtension::SafeInvoke(callback, ReturnCodes::InternalError,
                                        static_cast<const ClaimDailyGiftResponseDTO*>(nullptr));
        return;
    }
    // Type and callback travel inside the closure, so claims that overlap share no state. The
    // handle is resolved when the answer comes; if the controller is gone by then, the answer is
    // dropped and the callback does not run.
    network->ClaimDailyGiftRequest(type,
                                   [self = engine::Handle<DailyGiftController>(this), type,
                                    callback = std::move(callback)](const ClaimDailyGiftResponseDTO& answer) {
                                       if (DailyGiftController* alive = self.Get()) {
                                           alive->OnClaimDailyGiftRequestFinished(type, answer, callback);
                                       }
                                   });
}

void DailyGiftController::OnClaimDailyGiftRequestFinished(DailyGiftTypes type,
                                                          const ClaimDailyGiftResponseDTO& answer,
                                                          const ClaimCallback& callback) {
    _logController.Log(VornLogLevels::Warning, "OnClaimDailyGift Code -> " + ToString(answer.returnCode));
    const bool accepted = answer.returnCode == ReturnCodes::OK;
    // DailyGiftAlreadyClaimed goes on with the accepted case, because its answer can bring a
    // lagging local record up to the server's counts. Only an accepted claim is sent to analytics.
    if (!accepted && answer.returnCode != ReturnCodes::DailyGiftAlreadyClaimed) {
        VornActionExtension::SafeInvoke(callback, answer.returnCode,
                                        static_cast<const ClaimDailyGiftResponseDTO*>(nullptr));
        return;
    }
    if (accepted) {
        if (AnalyticsController* analytics = _analyticsController.Get()) {
            analytics->SendClaimDailyGiftEvent(type);
        }
    }
    // An answer without the gift record reads as an all-zero one (no reset time), which the server
    // never sends: it leaves the local record as it is.
    UserController* user = _userController.Get();
    if (user != nullptr && answer.dailyGiftData != DailyGiftDataDTO{}) {
        user->AssignDailyGiftDataToLocalUserData(answer.dailyGiftData);
    }
    // Raised after the record is stored, since listeners such as the offer widget read the counts
    // again at once. The callback comes last and also gets a non-null answer for an already
    // claimed gift, so it must look at the code to tell the two apart.
    VornActionExtension::SafeInvoke(OnClaimDailyGift, type);
    VornActionExtension::SafeInvoke(callback, answer.returnCode, &answer);
}

void DailyGiftController::SupportLog(const std::string& line) const {
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(line, typeid(DailyGiftController), SupportLogType::INFO);
    }
}

} // namespace Assets::Scripts
