/*
 * Resets the session's values when the component awakes and fetches the advertising identifier,
 * whose answer may come later. Success, failure and a refused request all end in
 * OnAdvertisingIdentifier, which logs the outcome, stores the identifier and tells the registered
 * callback.
 */
#include "framework/session/SessionDataController.h"

#include "engine/Console.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "platform/AdvertisingIdService.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Assets::Plugins::Vorn::VornExtensions::VornActionExtension;

SessionDataController::SessionDataController() = default;
SessionDataController::~SessionDataController() = default;

void SessionDataController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _supportLogController = registry->SupportLogController;
    }
    // The log handle and the cleared values come before the request: an answer given during the
    // call is then logged, and its identifier is not wiped afterwards.
    InitializeVariables();
    GetAdvertisingIdentifier({});
}

void SessionDataController::InitializeVariables() {
    _lastSelectedGameMode = GameModes::Standard;
    _lastStarChestQuestStarCollectAmount = 0;
    _lastStarChestQuestStarCollectTextAmount = 0;
    _lastPiggyBankQuestGoldCollectAmount = 0;
    _lastPiggyBankQuestGoldCollectTextAmount = 0;
    _lastWeeklyChallengeCurrentObjectiveCollectAmount = 0;
    _lastWeeklyChallengeGameplayObjectiveCollectAmount = 0;
    _menuTotalShowCount = 0;
    _sessionMinigameTotalPlayCount = 0;
    _advertisingIdentifier.clear();
    _isRateUsShowed = false;
    _isWeeklyChallengeAfterUnlockLevel = false;
    _isDailyChallengeCompleted = false;
}

platform::AdvertisingIdService& SessionDataController::AdvertisingIds() {
    if (_advertisingIds == nullptr) {
        throw std::logic_error("SessionDataController: no advertising-identifier service was handed over");
    }
    return *_advertisingIds;
}

void SessionDataController::GetAdvertisingIdentifier(
    AdvertisingIdentifierCallback onGetAdvertisingIdentifier) {
    // Stored before asking, so that an answer arriving within the request already finds its
    // callback.
    _onGetAdvertisingIdentifier = std::move(onGetAdvertisingIdentifier);
    // The answer can outlive this component, so the callback checks the token before it touches
    // this.
    std::weak_ptr<const void> life = LifeToken();
    const bool asked = AdvertisingIds().RequestAdvertisingIdentifier(
        [this, life](const platform::AdvertisingIdAnswer& answer) {
            if (life.expired())
                return;
            if (answer.Error.empty()) {
                OnAdvertisingIdentifier(true, answer.Identifier, "IDFA fetched -> " + answer.Identifier);
            } else {
                OnAdvertisingIdentifier(false, {}, "IDFA could not be fetched -> " + answer.Error);
            }
        });
    if (!asked) {
        // No answer is to be expected after a refusal, so the failure is reported from here.
        OnAdvertisingIdentifier(false, {}, "IDFA could not request!");
    }
}

void SessionDataController::OnAdvertisingIdentifier(bool success, std::string identifier,
                                                    const std::string& line) {
    engine::Console::LogWarning(line);
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(line, typeid(SessionDataController), SupportLogType::INFO);
    }
    // A failure passes an empty identifier, which replaces one fetched earlier. The callback stays
    // registered afterwards, until the next request replaces it.
    _advertisingIdentifier = std::move(identifier);
    VornActionExtension::SafeInvoke(_onGetAdvertisingIdentifier, success, _advertisingIdentifier);
}

} // namespace Assets::Scripts
