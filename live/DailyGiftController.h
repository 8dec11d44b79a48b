#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/DailyGiftTypes.h"
#include "live/DailyReset.h"
#include "player/model/ReturnCodes.h"
#include "player/model/dto/RewardDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class TimeController;
class NetworkController;
class AnalyticsController;
class SupportLogController;

// Which gift is still open today, from the day's usage counts (the server's counts after a claim).
struct DailyGiftRules {
    static constexpr int kThreeTimeWithAdUsesPerDay = 3;

    static bool IsAvailable(DailyGiftTypes type, const Model::DTO::Reward::DailyGiftDataDTO& data);
    // Uses of the three-times gift left today; a count below 0 (no record) counts as none used.
    static int ThreeTimeWithAdRemainingUsageCount(const Model::DTO::Reward::DailyGiftDataDTO& data);
};

// Three kinds of daily gift with per-day limits, reset at the start of each server-local day and
// claimed through the game server, which keeps the counts.
class DailyGiftController : public engine::Component {
public:
    using ClaimDailyGiftResponseDTO = Model::DTO::Reward::ClaimDailyGiftResponseDTO;
    // (return code, the server's answer; null when the claim changed nothing here)
    using ClaimCallback = std::function<void(ReturnCodes, const ClaimDailyGiftResponseDTO*)>;

    // The gift day ended (raised once, by the first finished test after the end).
    engine::Event<> OnDailyGiftFinish;
    // A claim was accepted, or the server found it already made.
    engine::Event<DailyGiftTypes> OnClaimDailyGift;

    bool IsDailyGiftOfferAvailable(DailyGiftTypes type) const;
    bool IsOneTimeFreeDailyGiftAvailable() const {
        return IsDailyGiftOfferAvailable(DailyGiftTypes::OneTimeFree);
    }
    bool IsThreeTimeWithAdDailyGiftAvailable() const {
        return IsDailyGiftOfferAvailable(DailyGiftTypes::ThreeTimeWithAd);
    }
    bool IsOneTimeWithAdDailyGiftAvailable() const {
        return IsDailyGiftOfferAvailable(DailyGiftTypes::OneTimeWithAd);
    }
    bool IsAnyDailyGiftAvailable() const;
    int GetThreeTimeWithAdDailyGiftRemainingUsageCount() const;

    // The stored next reset is still ahead.
    bool IsDailyGiftAvailable() const;
    int64_t GetRemainingTimestampToDailyGiftFinish() const;
    // Whether the gift day had ended; the first such answer resets the day and raises OnDailyGiftFinish.
    bool IsDailyGiftFinished();
    // A day whose reset is due starts again: counts 0 and the next reset at the next day's start,
    // saved together.
    void ResetDailyGiftVariablesIfNecessary();

    // Asks the game server for the gift. Every claim answers its own callback once, however many are
    // out at a time.
    void ClaimDailyGift(DailyGiftTypes type, ClaimCallback callback);

protected:
    void Start() override;

private:
    int64_t Now() const;
    void OnClaimDailyGiftRequestFinished(DailyGiftTypes type, const ClaimDailyGiftResponseDTO& answer,
                                         const ClaimCallback& callback);
    void SupportLog(const std::string& line) const;

    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<SupportLogController> _supportLogController;
    DailyFinishLatch _dailyGiftFinish;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "DailyGiftController"};
};

} // namespace Assets::Scripts
