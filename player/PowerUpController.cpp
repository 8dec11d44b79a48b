/*
 * Checks, spends and grants power-ups against the stock kept in UserController, and tells views
 * and analytics about it. Every stock read goes through GetAppropriatePowerUpDataFromType, which
 * creates a missing entry, so even a check can change the record. The public Earn methods differ
 * only in amount, source text and analytics event and meet in EarnPowerUp. Start must run first,
 * since it fetches the controller handles and builds the configuration map from them.
 */
#include "player/PowerUpController.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/config/ConfigController.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/constants/GameConstants.h"
#include "framework/registry/ControllerManager.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Game::Scripts::GameConstants;
using VornLog::VornLogLevels;

void PowerUpController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _configController = registry->ConfigController;
        _projectConfigController = registry->ProjectConfigController;
        _analyticsController = registry->AnalyticsController;
        _serverSyncController = registry->ServerSyncController;
    }
    // Needs the configuration handle set above; without it all types would be left with no entry.
    ReInitializeConfigDict();
    if (UserController* user = _userController.Get()) {
        _userAuthFlowCompleted =
            user->OnUserAuthFlowCompleted.Subscribe([this] { RaisePowerUpAmountChange(); });
    }
    // The server's power-up amounts arrive with a level-end sync answer.
    if (ServerSyncController* sync = _serverSyncController.Get()) {
        _levelEndServerSyncSuccess =
            sync->OnLevelEndServerSyncSuccess.Subscribe([this] { RaisePowerUpAmountChange(); });
    }
}

void PowerUpController::OnDestroy() {
    // Both lambdas capture `this`, so neither subscription may outlive the component.
    _userAuthFlowCompleted.Reset();
    _levelEndServerSyncSuccess.Reset();
}

void PowerUpController::RaisePowerUpAmountChange() {
    // Carries no type or amount; listeners have to read the values again themselves.
    VornActionExtension::SafeInvoke(OnPowerUpAmountChange);
}

// --- Stock ---------------------------------------------------------------------------------------------

PowerUpController::PowerUpData
PowerUpController::GetAppropriatePowerUpDataFromType(PowerUpTypes powerUpType) {
    UserController* user = _userController.Get();
    if (user == nullptr) {
        // Without a user the answer is an entry with amount 0, so PreparePowerUp and UsePowerUp
        // stop at their stock check.
        return {powerUpType, 0, 0};
    }
    // Kept as a lambda because the lookup runs twice: adding an entry can move the list's
    // elements, so a pointer from before the add must not be reused.
    const auto find = [&]() -> const PowerUpData* {
        const auto& list = user->GetPowerUps();
        const auto found = std::find_if(list.begin(), list.end(), [powerUpType](const PowerUpData& e) {
            return e.PowerUpType == powerUpType;
        });
        return found != list.end() ? &*found : nullptr;
    };
    if (const PowerUpData* entry = find()) {
        // Returned by value: the caller holds a snapshot, and later changes to the stock do not
        // show in it.
        return *entry;
    }
    _logController.Log(VornLogLevels::Warning, fmt::format("{} power up is null for user -> {}",
                                                           ToString(powerUpType), user->GetUserId()));
    user->AddPowerUpToPowerUps({powerUpType, GameConstants::TOKEN_POWER_UP_DEFAULT_AMOUNT, 0});
    // Relies on the add having put an entry of this type into the list that GetPowerUps returns.
    // Reading it back hands out what the record really stored.
    return *find();
}

void PowerUpController::PreparePowerUp(PowerUpTypes powerUpType) {
    // Only the stock is checked here; nothing is reserved, so UsePowerUp checks again when the
    // power-up is really spent.
    if (GetAppropriatePowerUpDataFromType(powerUpType).PowerUpAmount <= 0) {
        _logController.Log(VornLogLevels::Warning,
                           fmt::format("Power Up Not Enough -> {}", ToString(powerUpType)));
        return;
    }
    _logController.Log(VornLogLevels::Log, fmt::format("Power Up Prepared -> {}", ToString(powerUpType)));
    VornActionExtension::SafeInvoke(OnPowerUpPrepare, powerUpType);
}

void PowerUpController::UsePowerUp(PowerUpTypes powerUpType, bool fromTutorial) {
    // Applies to the tutorial too: a tutorial use takes nothing, yet it is refused while the stock
    // is 0.
    if (GetAppropriatePowerUpDataFromType(powerUpType).PowerUpAmount <= 0) {
        _logController.Log(VornLogLevels::Warning,
                           fmt::format("Power Up Not Enough -> {}", ToString(powerUpType)));
        return;
    }
    // The tutorial's uses are free and not counted.
    if (!fromTutorial) {
        if (UserController* user = _userController.Get()) {
            // Three separate figures move together: the stock, the change amount and the usage
            // count. From a stock of 3, one normal use leaves 2 and adds 1 to the usage, while a
            // tutorial use leaves all three alone.
            user->DecreasePowerUpAmount(powerUpType, 1);
            user->DecreasePowerUpChangeAmount(powerUpType, 1);
            user->IncreasePowerUpUsageAmount(powerUpType, 1);
        }
    }
    _logController.Log(VornLogLevels::Log, fmt::format("Power Up Used -> {}", ToString(powerUpType)));
    SendAnalytics(&AnalyticsController::SendPowerUpUseEvent, powerUpType);
    // Raised after the record is updated, so a listener that reads the stock sees the amount left
    // after this use.
    VornActionExtension::SafeInvoke(OnPowerUpUse, powerUpType);
}

// --- Grants --------------------------------------------------------------------------------------------

void PowerUpController::EarnPowerUp(PowerUpTypes powerUpType, int earnPowerUpAmount, std::string_view source,
                                    AnalyticsEvent event) {
    // Called for its side effect, the result is dropped: it makes sure the type has an entry
    // before the increases below. A type the record lacks thus starts from the default amount and
    // the grant comes on top.
    GetAppropriatePowerUpDataFromType(powerUpType);
    if (UserController* user = _userController.Get()) {
        // The change amount must grow along with the stock, as UsePowerUp lowers both. Buying 5
        // with a stock of 2 gives a stock of 7 and a change amount 5 higher.
        user->IncreasePowerUpAmount(powerUpType, earnPowerUpAmount);
        user->IncreasePowerUpChangeAmount(powerUpType, earnPowerUpAmount);
    }
    _logController.Log(VornLogLevels::Log, fmt::format("Power Up Earned From {} -> Type: {} - Amount: {}",
                                                       source, ToString(powerUpType), earnPowerUpAmount));
    SendAnalytics(event, powerUpType);
    // Comes last so that listeners find the new stock. It is raised even when there is no user and
    // nothing was stored.
    VornActionExtension::SafeInvoke(OnPowerUpEarn, powerUpType);
}

void PowerUpController::EarnPowerUpFromRewardedAd(PowerUpTypes powerUpType) {
    // For Type3 the amount is 0: the stock does not grow, but the analytics event and
    // OnPowerUpEarn still go out.
    EarnPowerUp(powerUpType, GetAppropriatePowerUpEarnFromRewardedAdAmount(powerUpType), "Rewarded Ad",
                &AnalyticsController::SendPowerUpEarnFromRewardedAdEvent);
}

void PowerUpController::EarnPowerUpFromGold(PowerUpTypes powerUpType) {
    EarnPowerUp(powerUpType, GetAppropriatePowerUpEarnFromGoldAmount(powerUpType), "Gold",
                &AnalyticsController::SendPowerUpEarnFromGoldEvent);
}

void PowerUpController::EarnPowerUpFromCheckpointRewardedAd(PowerUpTypes powerUpType) {
    EarnPowerUp(powerUpType, GetAppropriatePowerUpEarnFromCheckpointRewardedAdAmount(powerUpType),
                "Checkpoint Rewarded Ad", &AnalyticsController::SendPowerUpEarnFromCheckpointRewardedAdEvent);
}

void PowerUpController::EarnPowerUpFromInAppPurchase(PowerUpTypes powerUpType, int earnPowerUpAmount) {
    // The amount comes from the caller and is passed on unchecked against any table, as for the
    // chest and challenge grants below.
    EarnPowerUp(powerUpType, earnPowerUpAmount, "In App Purchase",
                &AnalyticsController::SendPowerUpEarnFromInAppPurchaseEvent);
}

void PowerUpController::EarnPowerUpFromChest(PowerUpTypes powerUpType, int earnPowerUpAmount) {
    EarnPowerUp(powerUpType, earnPowerUpAmount, "Chest", &AnalyticsController::SendPowerUpEarnFromChestEvent);
}

void PowerUpController::EarnPowerUpFromDailyChallengeChest(PowerUpTypes powerUpType, int earnPowerUpAmount) {
    EarnPowerUp(powerUpType, earnPowerUpAmount, "Daily Challenge Chest",
                &AnalyticsController::SendPowerUpEarnFromDailyChallengeEvent);
}

void PowerUpController::EarnPowerUpFromWeeklyChallenge(PowerUpTypes powerUpType, int earnPowerUpAmount) {
    EarnPowerUp(powerUpType, earnPowerUpAmount, "Weekly Challenge",
                &AnalyticsController::SendPowerUpEarnFromWeeklyChallengeEvent);
}

void PowerUpController::InfinitePowerUpFromWeeklyChallenge(PowerUpTypes powerUpType, int infiniteMinutes) {
    // As in EarnPowerUp, makes sure an entry exists before the period is written to it.
    GetAppropriatePowerUpDataFromType(powerUpType);
    if (UserController* user = _userController.Get()) {
        user->InfinitePowerUpAmount(powerUpType, infiniteMinutes);
        user->InfinitePowerUpChangeAmount(powerUpType, infiniteMinutes);
    }
    _logController.Log(VornLogLevels::Log,
                       fmt::format("Power Up Infinited From Weekly Challenge -> Type: {} - Amount: {}",
                                   ToString(powerUpType), infiniteMinutes));
    SendAnalytics(&AnalyticsController::SendPowerUpInfiniteFromWeeklyChallengeEvent, powerUpType);
    // Shares the event of the ordinary grants, so a listener cannot tell from it whether the stock
    // or the unlimited period changed.
    VornActionExtension::SafeInvoke(OnPowerUpEarn, powerUpType);
}

void PowerUpController::SendAnalytics(AnalyticsEvent event, PowerUpTypes powerUpType) const {
    // Without analytics the call does nothing, and the callers still raise their events.
    AnalyticsController* analytics = _analyticsController.Get();
    if (analytics == nullptr) {
        return;
    }
    // The member pointer chosen by the caller selects the event; a missing project configuration
    // sends an empty name instead of dropping the event.
    const ProjectConfigController* project = _projectConfigController.Get();
    (analytics->*event)(project != nullptr ? project->ProjectConfig.AnalyticsNameLowercase : std::string(),
                        powerUpType);
}

int PowerUpController::GetAppropriatePowerUpEarnFromGoldAmount(PowerUpTypes powerUpType) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a type is added; until handled, such a type gives 0.
    switch (powerUpType) {
    case PowerUpTypes::Type1:
        return GameConstants::TOKEN_POWER_UP_TYPE_1_EARN_FROM_GOLD_AMOUNT;
    case PowerUpTypes::Type2:
        return GameConstants::TOKEN_POWER_UP_TYPE_2_EARN_FROM_GOLD_AMOUNT;
    case PowerUpTypes::Type3:
        return GameConstants::TOKEN_POWER_UP_TYPE_3_EARN_FROM_GOLD_AMOUNT;
    }
    return 0;
}

int PowerUpController::GetAppropriatePowerUpEarnFromCheckpointRewardedAdAmount(PowerUpTypes powerUpType) {
    // Tied to the gold amounts on purpose of one source of truth: changing a gold constant changes
    // the checkpoint grant as well.
    return GetAppropriatePowerUpEarnFromGoldAmount(powerUpType);
}

int PowerUpController::GetAppropriatePowerUpEarnFromRewardedAdAmount(PowerUpTypes powerUpType) {
    switch (powerUpType) {
    case PowerUpTypes::Type1:
        return GameConstants::TOKEN_POWER_UP_TYPE_1_EARN_FROM_REWARDED_AD_AMOUNT;
    case PowerUpTypes::Type2:
        return GameConstants::TOKEN_POWER_UP_TYPE_2_EARN_FROM_REWARDED_AD_AMOUNT;
    // Listed explicitly although it gives nothing, which keeps all three types visible in the
    // switch.
    case PowerUpTypes::Type3:
        break;
    }
    return 0;
}

void PowerUpController::PowerUpButtonClicked(PowerUpTypes powerUpType) {
    VornActionExtension::SafeInvoke(OnPowerUpButtonClicked, powerUpType);
}

// --- Configuration -------------------------------------------------------------------------------------

const PowerUpController::PowerUpConfig*
PowerUpController::GetAppropriatePowerUpConfigFromType(PowerUpTypes powerUpType) const {
    // Two cases end in null: no slot for the type, as before the first build, and a slot whose
    // optional is empty because the configuration has no entry. The pointer refers into the map,
    // so do not keep it across ReInitializeConfigDict.
    const auto found = _powerUpConfigDict.find(powerUpType);
    return found != _powerUpConfigDict.end() && found->second ? &*found->second : nullptr;
}

void PowerUpController::ReInitializeConfigDict() {
    // Clearing first drops entries the new configuration no longer has, and ends the life of
    // pointers handed out earlier.
    _powerUpConfigDict.clear();
    const ConfigController* config = _configController.Get();
    for (PowerUpTypes type : {PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3}) {
        // Indexing creates the slot at once, so after a rebuild each of the three types has one,
        // empty when the configuration or its entry is absent.
        std::optional<PowerUpConfig>& value = _powerUpConfigDict[type];
        if (config == nullptr) {
            continue;
        }
        const auto& list = config->PowerUpConfig.PowerUpsConfigABList;
        // The first match wins if the list names a type twice. The entry is copied, so later edits
        // to the configuration need another rebuild to show.
        const auto found = std::find_if(list.begin(), list.end(),
                                        [type](const PowerUpConfig& c) { return c.PowerUpType == type; });
        if (found != list.end()) {
            value = *found;
        }
    }
}

bool PowerUpController::GetIsTutorialCompleted(PowerUpTypes powerUpType) const {
    const UserController* user = _userController.Get();
    // Without a user the tutorial counts as not completed.
    if (user == nullptr) {
        return false;
    }
    switch (powerUpType) {
    case PowerUpTypes::Type1:
        return user->GetIsHammerTutorialCompleted();
    case PowerUpTypes::Type2:
        return user->GetIsSwapTutorialCompleted();
    case PowerUpTypes::Type3:
        return user->GetIsMagnetTutorialCompleted();
    }
    return false;
}

} // namespace Assets::Scripts
