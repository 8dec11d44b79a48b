/*
 * Declares a store of session values that scenes use to pass results to one another, along with
 * the advertising identifier. Some getters empty their field as they read it, while the others
 * leave it alone, so the two kinds cannot be swapped without changing what the next reader sees.
 * The identifier arrives by a separate path: Awake or a caller starts a request, and the answer
 * fills the field and reaches the callback.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/models/GameModes.h"

namespace platform {
class AdvertisingIdService;
}

namespace Assets::Scripts {

class SupportLogController;

// Values one scene leaves for the next within one run; nothing here is kept across runs. The amounts
// and flags marked "read and reset" give their content and go back to 0 (or false) in the same step.
class SessionDataController : public engine::Component {
public:
    using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;
    // (success, identifier)
    using AdvertisingIdentifierCallback = std::function<void(bool, const std::string&)>;

    SessionDataController();
    ~SessionDataController() override;

    // The platform's advertising-identifier service (polled by its owner); required before Awake.
    void UseAdvertisingIdService(platform::AdvertisingIdService& service) { _advertisingIds = &service; }

    // Reading leaves the mode in place; it stays until it is set again or InitializeVariables puts
    // back Standard.
    GameModes LastSelectedGameMode() const { return _lastSelectedGameMode; }
    void SetLastSelectedGameMode(GameModes mode) { _lastSelectedGameMode = mode; }

    // Read and reset.
    int32_t LastStarChestQuestStarCollectAmount() {
        // std::exchange returns the old amount and stores 0: after a set to 7, the first call
        // gives 7 and the second 0. A caller that needs the amount twice has to keep it, and even
        // a logging call would use it up.
        return std::exchange(_lastStarChestQuestStarCollectAmount, 0);
    }
    // Overwrites instead of adding: setting 3 and then 5 before a read leaves 5, so a caller that
    // wants a sum must build it first.
    void SetLastStarChestQuestStarCollectAmount(int32_t value) {
        _lastStarChestQuestStarCollectAmount = value;
    }
    // A field of its own, beside the collect amount: reading one does not reset the other, and
    // each has to be set separately.
    int32_t LastStarChestQuestStarCollectTextAmount() {
        return std::exchange(_lastStarChestQuestStarCollectTextAmount, 0);
    }
    void SetLastStarChestQuestStarCollectTextAmount(int32_t value) {
        _lastStarChestQuestStarCollectTextAmount = value;
    }
    // Emptied by the read, independently of the text amount below.
    int32_t LastPiggyBankQuestGoldCollectAmount() {
        return std::exchange(_lastPiggyBankQuestGoldCollectAmount, 0);
    }
    void SetLastPiggyBankQuestGoldCollectAmount(int32_t value) {
        _lastPiggyBankQuestGoldCollectAmount = value;
    }
    int32_t LastPiggyBankQuestGoldCollectTextAmount() {
        return std::exchange(_lastPiggyBankQuestGoldCollectTextAmount, 0);
    }
    void SetLastPiggyBankQuestGoldCollectTextAmount(int32_t value) {
        _lastPiggyBankQuestGoldCollectTextAmount = value;
    }
    // The current and the gameplay objective amounts are likewise two fields, each reset by its
    // own getter only.
    int32_t LastWeeklyChallengeCurrentObjectiveCollectAmount() {
        return std::exchange(_lastWeeklyChallengeCurrentObjectiveCollectAmount, 0);
    }
    void SetLastWeeklyChallengeCurrentObjectiveCollectAmount(int32_t value) {
        _lastWeeklyChallengeCurrentObjectiveCollectAmount = value;
    }
    int32_t LastWeeklyChallengeGameplayObjectiveCollectAmount() {
        return std::exchange(_lastWeeklyChallengeGameplayObjectiveCollectAmount, 0);
    }
    void SetLastWeeklyChallengeGameplayObjectiveCollectAmount(int32_t value) {
        _lastWeeklyChallengeGameplayObjectiveCollectAmount = value;
    }

    // The counters below are kept on reading, and the setters store a total: to count one more,
    // the caller reads the value and sets it plus one.
    int32_t MenuTotalShowCount() const { return _menuTotalShowCount; }
    void SetMenuTotalShowCount(int32_t value) { _menuTotalShowCount = value; }
    int32_t SessionMinigameTotalPlayCount() const { return _sessionMinigameTotalPlayCount; }
    void SetSessionMinigameTotalPlayCount(int32_t value) { _sessionMinigameTotalPlayCount = value; }
    // Empty until a request has succeeded, and empty again after one that failed. The reference
    // shows later changes, so copy the text to keep it.
    const std::string& AdvertisingIdentifier() const { return _advertisingIdentifier; }
    bool IsRateUsShowed() const { return _isRateUsShowed; }
    void SetIsRateUsShowed(bool value) { _isRateUsShowed = value; }
    bool IsWeeklyChallengeAfterUnlockLevel() const { return _isWeeklyChallengeAfterUnlockLevel; }
    void SetIsWeeklyChallengeAfterUnlockLevel(bool value) { _isWeeklyChallengeAfterUnlockLevel = value; }

    // Read and reset.
    bool IsDailyChallengeCompleted() { return std::exchange(_isDailyChallengeCompleted, false); }
    // Setting true twice before a read still gives a single true.
    void SetIsDailyChallengeCompleted(bool value) { _isDailyChallengeCompleted = value; }

    // Asks the platform for the advertising identifier; the callback (which replaces the one of an
    // earlier request, and may be empty) hears whether it came and what it is.
    void GetAdvertisingIdentifier(AdvertisingIdentifierCallback onGetAdvertisingIdentifier);

protected:
    void Awake() override;

private:
    // Repeats the initial values of the fields below, so a new session value needs its default in
    // both places.
    void InitializeVariables();
    // Common end of each request's outcome: identifier is empty when success is false, and line is
    // the text for the console and the support log.
    void OnAdvertisingIdentifier(bool success, std::string identifier, const std::string& line);
    // Throws std::logic_error if no service has been handed over, instead of returning null.
    platform::AdvertisingIdService& AdvertisingIds();

    GameModes _lastSelectedGameMode = GameModes::Standard;
    int32_t _lastStarChestQuestStarCollectAmount = 0;
    int32_t _lastStarChestQuestStarCollectTextAmount = 0;
    int32_t _lastPiggyBankQuestGoldCollectAmount = 0;
    int32_t _lastPiggyBankQuestGoldCollectTextAmount = 0;
    int32_t _lastWeeklyChallengeCurrentObjectiveCollectAmount = 0;
    int32_t _lastWeeklyChallengeGameplayObjectiveCollectAmount = 0;
    int32_t _menuTotalShowCount = 0;
    int32_t _sessionMinigameTotalPlayCount = 0;
    std::string _advertisingIdentifier;
    bool _isRateUsShowed = false;
    bool _isWeeklyChallengeAfterUnlockLevel = false;
    bool _isDailyChallengeCompleted = false;

    // Looked up in Awake; it stays empty without a registry, and then only the console gets the
    // outcome.
    engine::Handle<SupportLogController> _supportLogController;
    AdvertisingIdentifierCallback _onGetAdvertisingIdentifier;
    // Not owned: whoever hands the service over must keep it alive as long as requests can be
    // made.
    platform::AdvertisingIdService* _advertisingIds = nullptr;
};

} // namespace Assets::Scripts
