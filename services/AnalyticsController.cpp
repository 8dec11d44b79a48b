/*
 * Turns game happenings into named analytics events and hands them to the sinks. Binding to a
 * registry subscribes to its configuration and scene controllers, which trigger the sign-up and
 * main menu events; the other events are sent when game code calls their methods. Most of these
 * methods just choose a name and parameters, and the power-up family shares one helper that fixes
 * the parameter layout. The sign-up event differs in that it depends on a flag in the player
 * record, which keeps it from being sent twice.
 */
#include "services/AnalyticsController.h"

#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

void AnalyticsController::BindInto(ControllerManager& registry) {
    registry.AnalyticsController = this;
    // Both subscriptions are emptied before the lookups, so that a registry lacking one of these
    // controllers does not leave the member holding a subscription to the previous registry's
    // controller.
    _remoteConfigFetched = {};
    _sceneChanging = {};
    if (ConfigController* config = registry.ConfigController.Get()) {
        // Each fetch leads to an attempt; SendSignupEvent itself decides whether anything is sent,
        // so repeated fetches do no harm.
        _remoteConfigFetched = config->OnRemoteConfigFetched.Subscribe([this] { SendSignupEvent(); });
    }
    if (SceneLoadingController* scenes = registry.SceneLoadingController.Get()) {
        _sceneChanging =
            scenes->SceneChanging.Subscribe([this](const std::string&, const std::string& sceneName) {
                // The second argument is the one compared; the first is not used. Other scenes
                // pass without an event.
                if (sceneName == SceneConstants::TOKEN_SCENE_NAME_MENU) {
                    SendSlidingMainMenuSceneOpenedEvent();
                }
            });
    }
}

// Looks the controller up anew on each call, so callers should test the result for null and not
// keep it across a change of registry.
AnalyticsController* AnalyticsController::Current() {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? registry->AnalyticsController.Get() : nullptr;
}

std::string AnalyticsController::Lower(std::string text) {
    for (char& c : text) {
        // Just the letters A to Z change, so "Type1" becomes "type1", while digits, underscores
        // and the bytes of non-ASCII characters stay as they are. The text is a copy, so the
        // caller's string is untouched.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void AnalyticsController::SendLocalUserDataInitializedEvent() {
    SendFirebaseCustomEvent("local_user_data_initialized");
    SendAppsFlyerCustomEvent("local_user_data_initialized");
}

void AnalyticsController::SendFirebaseTokenInitializedEvent() {
    SendFirebaseCustomEvent("firebase_token_initialized");
    SendAppsFlyerCustomEvent("firebase_token_initialized");
}

void AnalyticsController::SendChangeNicknameEvent(const std::string& oldName, const std::string& newName) {
    // Both names go out as typed, without the lower-casing that game ids get.
    SendFirebaseCustomEvent("change_nickname", {{"old_name", oldName}, {"new_name", newName}});
}

void AnalyticsController::SenButtonClicked(const std::string& buttonName) {
    SendFirebaseCustomEvent("button_clicked", {{"button_name", buttonName}});
}

void AnalyticsController::SendPiggyBankFullEvent() {
    SendFirebaseCustomEvent("piggy_bank_full");
}
void AnalyticsController::SendClaimDailyGiftEvent(DailyGiftTypes dailyGiftType) {
    // A value outside the listed cases would leave this empty and the event would be named
    // "daily_gift_claim_". A new gift type therefore needs its own case here.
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
    SendFirebaseCustomEvent(std::string("daily_gift_claim_") + name);
}
void AnalyticsController::EarnGoldWithAdPanelEarnWithRewardedAdClickedEvent() {
    SendFirebaseCustomEvent("earn_gold_with_ad_panel_rewarded_ad");
}
void AnalyticsController::EarnPowerUpWithGoldClickedEvent() {
    SendFirebaseCustomEvent("earn_power_up_popup_earn_with_gold");
}
void AnalyticsController::CrystalPopupClaimX1ClickedEvent() {
    SendFirebaseCustomEvent("crystal_popup_claim_x1");
}
void AnalyticsController::CrystalPopupClaimX2ClickedEvent() {
    SendFirebaseCustomEvent("crystal_popup_claim_x2");
}

void AnalyticsController::SendFirebaseInitializedEvent() {
    SendFirebaseCustomEvent("firebase_initialized");
    SendAppsFlyerCustomEvent("firebase_initialized");
}

void AnalyticsController::SendSlidingMainMenuSceneOpenedEvent() {
    // Takes the waiting path because a scene change can begin before Firebase is ready, and a
    // direct send would lose the event.
    SendFirebaseWhenReady("sliding_main_menu_scene_opened");
}

void AnalyticsController::SendSignupEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    FirebaseController* firebase = registry->FirebaseController.Get();
    UserController* user = registry->UserController.Get();
    // The null tests come first, so the later calls are reached only with both controllers
    // present. Leaving here does not touch the flag: if Firebase is not ready at one fetch, the
    // next fetch tries again.
    if (firebase == nullptr || user == nullptr || !firebase->IsInitialized() ||
        user->GetIsSignupEventSent()) {
        return;
    }
    // Marked before sending, so a second call that arrives during the send already finds the flag
    // set. The event then goes straight to the controller, whose readiness was checked above.
    user->SetIsSignupEventSent(true);
    firebase->CustomEvent("signup");
}

// The first parameter's name is an argument because the weekly challenge events use a different
// one. Both values are lower-cased: a game id "Blocks" with the type "Type1" is sent as "blocks"
// and "type1". Event and parameter names are sent unchanged, so callers must pass them in their
// final form.
void AnalyticsController::SendPowerUpEvent(std::string_view eventName, std::string_view gameParameterName,
                                           const std::string& gameId, PowerUpTypes powerUpType) {
    SendFirebaseCustomEvent(std::string(eventName),
                            {{std::string(gameParameterName), Lower(gameId)},
                             {"power_up_type", Lower(std::string(ToString(powerUpType)))}});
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
    // Leaves cloudWaits at its default of false, so the cloud event is not held back for a later
    // start of Firebase. The name is passed on exactly as the board supplied it.
    SendToAllSinks(eventName);
}

} // namespace Assets::Scripts
