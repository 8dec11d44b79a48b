#include "services/AnalyticsController.h"

#include <cctype>

#include "framework/registry/ControllerManager.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

void AnalyticsController::BindInto(ControllerManager& registry) {
    registry.AnalyticsController = this;
}

void AnalyticsController::SendLocalUserDataInitializedEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent("local_user_data_initialized");
    }
    SendAppsFlyerCustomEvent("local_user_data_initialized");
}

void AnalyticsController::SendFirebaseTokenInitializedEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent("firebase_token_initialized");
    }
    SendAppsFlyerCustomEvent("firebase_token_initialized");
}

void AnalyticsController::SendChangeNicknameEvent(const std::string& oldName, const std::string& newName) {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent("change_nickname", {{"old_name", oldName}, {"new_name", newName}});
    }
}

void AnalyticsController::SenButtonClicked(const std::string& buttonName) {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent("button_clicked", {{"button_name", buttonName}});
    }
}

void AnalyticsController::SendPlainEvent(const std::string& eventName) {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent(eventName);
    }
}

void AnalyticsController::SendPiggyBankFullEvent() {
    SendPlainEvent("piggy_bank_full");
}
void AnalyticsController::SendClaimDailyGiftEvent(DailyGiftTypes dailyGiftType) {
    const char* name = "";
    switch (dailyGiftType) {
    case DailyGiftTypes::OneTimeFree:
        name = "onetimefree";
        break;
    case DailyGiftTypes::ThreeTimeWithAd:
        name = "threetimewithad";
        break;
    case DailyGiftTypes::OneTimeWithAd:
        name = "onetimewithad";
        break;
    }
    SendPlainEvent(std::string("daily_gift_claim_") + name);
}
void AnalyticsController::EarnGoldWithAdPanelEarnWithRewardedAdClickedEvent() {
    SendPlainEvent("earn_gold_with_ad_panel_rewarded_ad");
}
void AnalyticsController::EarnPowerUpWithGoldClickedEvent() {
    SendPlainEvent("earn_power_up_popup_earn_with_gold");
}
void AnalyticsController::CrystalPopupClaimX1ClickedEvent() {
    SendPlainEvent("crystal_popup_claim_x1");
}
void AnalyticsController::CrystalPopupClaimX2ClickedEvent() {
    SendPlainEvent("crystal_popup_claim_x2");
}

void AnalyticsController::SendFirebaseInitializedEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent("firebase_initialized");
    }
    SendAppsFlyerCustomEvent("firebase_initialized");
}

void AnalyticsController::SendSlidingMainMenuSceneOpenedEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr;
    if (firebase != nullptr && firebase->IsInitialized()) {
        firebase->CustomEvent("sliding_main_menu_scene_opened");
        return;
    }
    StartRoutine(SendWhenFirebaseInitialized("sliding_main_menu_scene_opened"));
}

engine::Routine
AnalyticsController::SendWhenFirebaseInitialized(std::string eventName,
                                                 std::vector<platform::AnalyticsParameter> parameters) {
    co_await engine::WaitUntil([] {
        ControllerManager* registry = ControllerManager::Instance();
        FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr;
        return firebase != nullptr && firebase->IsInitialized();
    });
    ControllerManager::Instance()->FirebaseController->CustomEvent(eventName, parameters);
}

void AnalyticsController::SendSignupEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    FirebaseController* firebase = registry->FirebaseController.Get();
    UserController* user = registry->UserController.Get();
    if (firebase == nullptr || user == nullptr || !firebase->IsInitialized() ||
        user->GetIsSignupEventSent()) {
        return;
    }
    user->SetIsSignupEventSent(true);
    firebase->CustomEvent("signup");
}

void AnalyticsController::SendPowerUpEvent(std::string_view eventName, std::string_view gameParameterName,
                                           const std::string& gameId, PowerUpTypes powerUpType) {
    ControllerManager* registry = ControllerManager::Instance();
    FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr;
    if (firebase == nullptr) {
        return;
    }
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    firebase->CustomEvent(eventName, {{std::string(gameParameterName), lower(gameId)},
                                      {"power_up_type", lower(ToString(powerUpType))}});
}

void AnalyticsController::SendPowerUpUseEvent(const std::string& gameId, PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_use", "minigame_type", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpEarnFromRewardedAdEvent(const std::string& gameId,
                                                             PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_earn_from_rewarded_ad", "minigame_type", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpEarnFromGoldEvent(const std::string& gameId, PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_earn_from_gold", "minigame_type", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpEarnFromCheckpointRewardedAdEvent(const std::string& gameId,
                                                                       PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_earn_from_checkpoint_rewarded_ad", "minigame_type", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpEarnFromInAppPurchaseEvent(const std::string& gameId,
                                                                PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_earn_from_in_app_purchase", "minigame_type", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpEarnFromChestEvent(const std::string& gameId, PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_earn_from_chest", "minigame_type", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpEarnFromDailyChallengeEvent(const std::string& gameId,
                                                                 PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_earn_from_daily_challenge", "minigame_type", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpEarnFromWeeklyChallengeEvent(const std::string& gameId,
                                                                  PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_earn_from_weekly_challenge", "game_id", gameId, powerUpType);
}
void AnalyticsController::SendPowerUpInfiniteFromWeeklyChallengeEvent(const std::string& gameId,
                                                                      PowerUpTypes powerUpType) {
    SendPowerUpEvent("power_up_infinite_from_weekly_challenge", "game_id", gameId, powerUpType);
}

// ---- The game's own events ------------------------------------------------------------------------

void AnalyticsController::SendReachBlockNumberEvent(const std::string& eventName) {
    SendToAllSinks(eventName);
}

} // namespace Assets::Scripts
