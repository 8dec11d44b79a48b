#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/PowerUpData.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/models/PowerUpsConfig.h"
#include "plugins/VornLog/VornLogController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

class UserController;
class ConfigController;
class ProjectConfigController;
class ServerSyncController;

// The power-up entry point of the game: arms and uses power-ups on the board, grants them from each
// source (one analytics event per source), and holds the presentation entry of each type. The stock
// itself lives in the player record (UserController).
class PowerUpController : public engine::Component {
public:
    using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;
    using PowerUpData = ::Assets::VornGames::Common::Scripts::PowerUpData;
    using PowerUpConfig = ::Assets::VornGames::Common::Scripts::PowerUpConfig;

    // The views re-read their amounts (after sign-in; after a level-end sync).
    engine::Event<> OnPowerUpAmountChange;
    engine::Event<PowerUpTypes> OnPowerUpPrepare;
    engine::Event<PowerUpTypes> OnPowerUpUse;
    engine::Event<PowerUpTypes> OnPowerUpEarn; // every grant, also one of 0
    engine::Event<PowerUpTypes> OnPowerUpButtonClicked;

    // The player's entry of the type, as it stands now. A missing entry is created with
    // TOKEN_POWER_UP_DEFAULT_AMOUNT (saved, with a warning).
    PowerUpData GetAppropriatePowerUpDataFromType(PowerUpTypes powerUpType);

    // Raises OnPowerUpPrepare when the stock is above 0; changes no amount.
    void PreparePowerUp(PowerUpTypes powerUpType);
    // With a stock above 0: takes one from the stock and the change amount and counts the use (not
    // for a tutorial use), then logs, reports the use and raises OnPowerUpUse. Else only warns.
    void UsePowerUp(PowerUpTypes powerUpType, bool fromTutorial);

    // Grants: the stock and the change amount grow by the amount (nothing for 0 or less); the log
    // line, the analytics event and OnPowerUpEarn follow in every case.
    void EarnPowerUpFromRewardedAd(PowerUpTypes powerUpType);
    void EarnPowerUpFromGold(PowerUpTypes powerUpType);
    void EarnPowerUpFromCheckpointRewardedAd(PowerUpTypes powerUpType);
    void EarnPowerUpFromInAppPurchase(PowerUpTypes powerUpType, int earnPowerUpAmount);
    void EarnPowerUpFromChest(PowerUpTypes powerUpType, int earnPowerUpAmount);
    void EarnPowerUpFromDailyChallengeChest(PowerUpTypes powerUpType, int earnPowerUpAmount);
    void EarnPowerUpFromWeeklyChallenge(PowerUpTypes powerUpType, int earnPowerUpAmount);
    // Extends the type's unlimited-use period (in both the inventory and the change list); the stock
    // stays as it is.
    void InfinitePowerUpFromWeeklyChallenge(PowerUpTypes powerUpType, int infiniteMinutes);

    // How many a grant of that source gives: 3 of each type for gold and for a checkpoint video, 1 of
    // Type1 or Type2 for a rewarded video; 0 otherwise.
    static int GetAppropriatePowerUpEarnFromGoldAmount(PowerUpTypes powerUpType);
    static int GetAppropriatePowerUpEarnFromCheckpointRewardedAdAmount(PowerUpTypes powerUpType);
    static int GetAppropriatePowerUpEarnFromRewardedAdAmount(PowerUpTypes powerUpType);

    void PowerUpButtonClicked(PowerUpTypes powerUpType);

    // The type's entry of the configuration's A/B list; null when it has none. Valid until the map
    // is rebuilt.
    const PowerUpConfig* GetAppropriatePowerUpConfigFromType(PowerUpTypes powerUpType) const;
    // Rebuilds the type-to-entry map from the configuration.
    void ReInitializeConfigDict();

    // The one-time tutorial flag of the type: hammer, swap, magnet.
    bool GetIsTutorialCompleted(PowerUpTypes powerUpType) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using AnalyticsEvent = void (AnalyticsController::*)(const std::string&, PowerUpTypes);

    void EarnPowerUp(PowerUpTypes powerUpType, int earnPowerUpAmount, std::string_view source,
                     AnalyticsEvent event);
    void SendAnalytics(AnalyticsEvent event, PowerUpTypes powerUpType) const;
    void RaisePowerUpAmountChange();

    engine::Handle<UserController> _userController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<ProjectConfigController> _projectConfigController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<ServerSyncController> _serverSyncController;
    engine::Subscription _userAuthFlowCompleted;
    engine::Subscription _levelEndServerSyncSuccess;

    std::map<PowerUpTypes, std::optional<PowerUpConfig>> _powerUpConfigDict;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "PowerUpController"};
};

} // namespace Assets::Scripts
