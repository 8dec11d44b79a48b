/*
 * Ties separately built controllers together through one component that holds a typed handle for
 * each. Wiring code creates a controller and stores its handle in the matching field; other code
 * goes from Instance() to that field to reach it. Awake publishes the registry before announcing
 * it, and LateUpdate carries out the destruction that RestartGame asked for. A lookup therefore
 * depends on two things: a current registry, and a field that has already been filled, since a
 * handle stays empty until its controller is attached or writes itself in.
 */
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

namespace Assets::Scripts {

// Every service controller of the application, each defined in the folder of its subsystem.
class GameInitializationController;
// These declarations are enough for the Handle fields below, so this header includes no
// controller's definition. Code that calls a controller through its field has to include that
// controller's own header. A new service needs both a declaration here and a field in
// ControllerManager.
class ServerInfoController;
class ServerSyncController;
class UserController;
class FacebookController;
class AudienceNetworkController;
class AppleSignInController;
class GoogleSignInController;
class FirebaseController;
class AuthenticationController;
class NetworkController;
class ConfigController;
class ProjectConfigController;
class ServerConfigController;
class InAppPurchaseConfigController;
class InAppPurchaseRewardController;
class CrossPromotionConfigController;
class SDKConfigController;
class SceneLoadingController;
class AudioController;
class SettingsController;
class NotificationController;
class WarningController;
class PopupController;
class PageController;
class InformationTextController;
class TimeController;
class PlayTimeController;
class SessionDataController;
class LifeController;
class RemoteNotificationController;
class AppsFlyerController;
class GameAnalyticsController;
class ChestQuestController;
class PiggyBankQuestController;
class WelcomeOfferController;
class SpecialOfferController;
class VibrationController;
// Declared in Assets::Scripts because framework/performance/PerformanceController.h defines it
// there. A controller defined in another namespace would be a different type from the one its
// field names.
class PerformanceController;
class PowerUpController;
class GDPRController;
class ReCaptchaController;
class SupportLogController;
class IosSupportController;
class GoogleUMPController;
class DailyLimitController;
class DailyGiftController;
class DailyReviveWithAdController;
class DailyChallengeController;
class WeeklyChallengeController;
class AccountDataController;
class CurrencyDataController;
class LeaderboardController;
class WeeklyMinigameLeaderboardController;
class ScoreRewardProgressConfigController;
class GameplayProgressController;
class IosInAppReviewController;
class AndroidInAppReviewController;
class CrossPromotionController;
class AnalyticsController;
class AdvertisementController;
class PurchaseController;

// The registry through which every service controller finds the others. It lives in the starter
// scene beside one component per controller; the scene wires each field, and controllers copy the
// references they need out of Instance() when they come to life. The analytics, advertisement and
// purchase controllers outlive restarts and write their own fields when a registry raises
// OnInitialized. Any field may hold a test double derived from the controller's class.
class ControllerManager : public engine::Component {
public:
    // The registry in use; null when there is none or its object has been destroyed.
    static ControllerManager* Instance();
    // Raised by a registry right after it made itself Instance().
    static engine::Event<>& OnInitialized();

    // Loads the loader scene and destroys this registry, with its object, at the next late update.
    void RestartGame();

    // Applied once when the registry comes to life.
    void ApplyAppropriateGameSettings();
    // Scales the resolution by 0.75 on screens at least 1000 pixels wide.
    void ReArrangeGameResolution();

    // RestartGame loads the scene by this name. The text is written separately from
    // SceneConstants::TOKEN_SCENE_NAME_GAME_LOADER, so the two must be kept equal.
    static constexpr const char* kLoaderSceneName = "GameLoaderScene";

    // Field and class share one name. Inside ControllerManager the short name means the field, so
    // the type is spelled in full from the global namespace; without that, one name would have two
    // meanings within the class.
    engine::Handle<::Assets::Scripts::GameInitializationController> GameInitializationController;
    // AttachController takes such a field by reference and can deduce from it which class to
    // build: given this field, it creates a ServerInfoController on a child object and stores its
    // handle here. Changing a field's type then also changes what is built.
    engine::Handle<::Assets::Scripts::ServerInfoController> ServerInfoController;
    engine::Handle<::Assets::Scripts::ServerSyncController> ServerSyncController;
    engine::Handle<::Assets::Scripts::UserController> UserController;
    engine::Handle<::Assets::Scripts::FacebookController> FacebookController;
    engine::Handle<::Assets::Scripts::AudienceNetworkController> AudienceNetworkController;
    engine::Handle<::Assets::Scripts::AppleSignInController> AppleSignInController;
    engine::Handle<::Assets::Scripts::GoogleSignInController> GoogleSignInController;
    engine::Handle<::Assets::Scripts::FirebaseController> FirebaseController;
    engine::Handle<::Assets::Scripts::AuthenticationController> AuthenticationController;
    engine::Handle<::Assets::Scripts::NetworkController> NetworkController;
    engine::Handle<::Assets::Scripts::ConfigController> ConfigController;
    engine::Handle<::Assets::Scripts::ProjectConfigController> ProjectConfigController;
    engine::Handle<::Assets::Scripts::ServerConfigController> ServerConfigController;
    engine::Handle<::Assets::Scripts::InAppPurchaseConfigController> InAppPurchaseConfigController;
    engine::Handle<::Assets::Scripts::InAppPurchaseRewardController> InAppPurchaseRewardController;
    engine::Handle<::Assets::Scripts::CrossPromotionConfigController> CrossPromotionConfigController;
    engine::Handle<::Assets::Scripts::SDKConfigController> SDKConfigController;
    engine::Handle<::Assets::Scripts::SceneLoadingController> SceneLoadingController;
    engine::Handle<::Assets::Scripts::AudioController> AudioController;
    engine::Handle<::Assets::Scripts::SettingsController> SettingsController;
    engine::Handle<::Assets::Scripts::NotificationController> NotificationController;
    engine::Handle<::Assets::Scripts::WarningController> WarningController;
    engine::Handle<::Assets::Scripts::PopupController> PopupController;
    engine::Handle<::Assets::Scripts::PageController> PageController;
    engine::Handle<::Assets::Scripts::InformationTextController> InformationTextController;
    engine::Handle<::Assets::Scripts::TimeController> TimeController;
    engine::Handle<::Assets::Scripts::PlayTimeController> PlayTimeController;
    engine::Handle<::Assets::Scripts::SessionDataController> SessionDataController;
    engine::Handle<::Assets::Scripts::LifeController> LifeController;
    engine::Handle<::Assets::Scripts::RemoteNotificationController> RemoteNotificationController;
    engine::Handle<::Assets::Scripts::AppsFlyerController> AppsFlyerController;
    engine::Handle<::Assets::Scripts::GameAnalyticsController> GameAnalyticsController;
    engine::Handle<::Assets::Scripts::ChestQuestController> ChestQuestController;
    engine::Handle<::Assets::Scripts::PiggyBankQuestController> PiggyBankQuestController;
    engine::Handle<::Assets::Scripts::WelcomeOfferController> WelcomeOfferController;
    engine::Handle<::Assets::Scripts::SpecialOfferController> SpecialOfferController;
    engine::Handle<::Assets::Scripts::VibrationController> VibrationController;
    // Until this controller's Start has read the preference store, its CurrentPerformanceLevel()
    // answers High, whatever level is stored.
    engine::Handle<::Assets::Scripts::PerformanceController> PerformanceController;
    engine::Handle<::Assets::Scripts::PowerUpController> PowerUpController;
    engine::Handle<::Assets::Scripts::GDPRController> GDPRController;
    engine::Handle<::Assets::Scripts::ReCaptchaController> ReCaptchaController;
    engine::Handle<::Assets::Scripts::SupportLogController> SupportLogController;
    engine::Handle<::Assets::Scripts::IosSupportController> IosSupportController;
    engine::Handle<::Assets::Scripts::GoogleUMPController> GoogleUMPController;
    engine::Handle<::Assets::Scripts::DailyLimitController> DailyLimitController;
    engine::Handle<::Assets::Scripts::DailyGiftController> DailyGiftController;
    engine::Handle<::Assets::Scripts::DailyReviveWithAdController> DailyReviveWithAdController;
    engine::Handle<::Assets::Scripts::DailyChallengeController> DailyChallengeController;
    engine::Handle<::Assets::Scripts::WeeklyChallengeController> WeeklyChallengeController;
    engine::Handle<::Assets::Scripts::AccountDataController> AccountDataController;
    engine::Handle<::Assets::Scripts::CurrencyDataController> CurrencyDataController;
    engine::Handle<::Assets::Scripts::LeaderboardController> LeaderboardController;
    engine::Handle<::Assets::Scripts::WeeklyMinigameLeaderboardController>
        WeeklyMinigameLeaderboardController;
    engine::Handle<::Assets::Scripts::ScoreRewardProgressConfigController>
        ScoreRewardProgressConfigController;
    engine::Handle<::Assets::Scripts::GameplayProgressController> GameplayProgressController;
    engine::Handle<::Assets::Scripts::IosInAppReviewController> IosInAppReviewController;
    engine::Handle<::Assets::Scripts::AndroidInAppReviewController> AndroidInAppReviewController;
    engine::Handle<::Assets::Scripts::CrossPromotionController> CrossPromotionController;
    // The controllers of these last three fields live longer than a registry, so the same objects
    // are entered again into each new one. That happens while OnInitialized is being raised, so a
    // handler that runs earlier in the same event can still find these fields empty.
    engine::Handle<::Assets::Scripts::AnalyticsController> AnalyticsController;
    engine::Handle<::Assets::Scripts::AdvertisementController> AdvertisementController;
    engine::Handle<::Assets::Scripts::PurchaseController> PurchaseController;

protected:
    // Makes this the current registry unless a living one already is. A later one neither replaces
    // it nor raises OnInitialized.
    void Awake() override;
    // Does nothing unless RestartGame has marked this registry for destruction.
    void LateUpdate() override;

private:
    // Set by RestartGame and cleared before the object is destroyed, so repeated restart calls
    // before one late update lead to a single destruction. While it is set, Instance() does not
    // change, and a registry that wakes in that time does not take over.
    bool _isDestroyPending = false;
};

} // namespace Assets::Scripts
