/*
 * Plain records for the settings of six SDKs, each present in two shapes whose field names differ
 * in the case of the first letter. SDKConfigController holds the upper-case records and loads each
 * one from its own section, so one SDK's settings can fail to load without touching another's.
 * Every switch starts false and every string starts empty, which leaves an SDK marked as disabled
 * until a section has been read. The records check nothing themselves: an enabled SDK with an
 * empty key is a state they can hold.
 */
#pragma once

#include <string>

#include "platform/RecordFields.h"

namespace Assets::Scripts {

// Switches and keys of the attribution SDK.
struct AppsFlyerSDKConfig {
    // The five switches are independent values. Nothing here clears the narrower ones when this
    // one is false, so a record can hold debug as true while the SDK is disabled.
    bool IsAppsFlyerEnabled = false;
    bool IsAppsFlyerGetConversionDataActive = false;
    bool IsAppsFlyerDebugActive = false;
    bool IsAppsFlyerCrossPromotionAttributeClickActive = false;
    bool IsAppsFlyerCrossPromotionAttributeImpressionActive = false;
    std::string AppsFlyerDevelopmentKey;
    std::string AppsFlyerIosAppId;
    std::string AppsFlyerGooglePublicKey;
    std::string AppsFlyerAppInviteOneLinkId;
    // The click settings are split by platform: two iOS app ids and one Android package name, with
    // a single campaign name shared by both.
    std::string AppsFlyerCrossPromotionAttributeClickIosAppId;
    std::string AppsFlyerCrossPromotionAttributeClickIosPromotedAppId;
    std::string AppsFlyerCrossPromotionAttributeClickAndroidPackageName;
    std::string AppsFlyerCrossPromotionAttributeClickCampaignName;
    // Unlike the click settings, the impression settings have one promoted app id with no platform
    // split.
    std::string AppsFlyerCrossPromotionAttributeImpressionPromotedAppId;
    std::string AppsFlyerCrossPromotionAttributeImpressionCampaignName;
    // The attribution service's cross-promotion click and impression addresses (https); the promoted
    // app's id and the query follow them.
    std::string AppsFlyerCrossPromotionClickAddress;
    // Kept apart from the click address, so the two can point to different endpoints.
    std::string AppsFlyerCrossPromotionImpressionAddress;
    // The list must stay in step with the seventeen members above, the two addresses at its end
    // included.
    RECORD_FIELDS(IsAppsFlyerEnabled, IsAppsFlyerGetConversionDataActive, IsAppsFlyerDebugActive,
                  IsAppsFlyerCrossPromotionAttributeClickActive,
                  IsAppsFlyerCrossPromotionAttributeImpressionActive, AppsFlyerDevelopmentKey,
                  AppsFlyerIosAppId, AppsFlyerGooglePublicKey, AppsFlyerAppInviteOneLinkId,
                  AppsFlyerCrossPromotionAttributeClickIosAppId,
                  AppsFlyerCrossPromotionAttributeClickIosPromotedAppId,
                  AppsFlyerCrossPromotionAttributeClickAndroidPackageName,
                  AppsFlyerCrossPromotionAttributeClickCampaignName,
                  AppsFlyerCrossPromotionAttributeImpressionPromotedAppId,
                  AppsFlyerCrossPromotionAttributeImpressionCampaignName, AppsFlyerCrossPromotionClickAddress,
                  AppsFlyerCrossPromotionImpressionAddress)
};

// Switches and keys of the social SDK.
struct FacebookSDKConfig {
    bool IsFacebookEnabled = false;
    std::string FacebookAppName;
    std::string FacebookAppId;
    std::string FacebookClientToken;
    // Both collection switches start false, so a failed first load leaves automatic event logging
    // and advertiser id collection off in the record.
    bool IsFacebookAutoLoggingAppEventsActive = false;
    bool IsFacebookAdvertiserIdCollectionActive = false;
    RECORD_FIELDS(IsFacebookEnabled, FacebookAppName, FacebookAppId, FacebookClientToken,
                  IsFacebookAutoLoggingAppEventsActive, IsFacebookAdvertiserIdCollectionActive)
};

// Only a switch is kept, with no key or app id: Firebase normally takes those from its own
// platform configuration files.
struct FirebaseSDKConfig {
    bool IsFirebaseEnabled = false;
    RECORD_FIELDS(IsFirebaseEnabled)
};

struct GameAnalyticsSDKConfig {
    bool IsGameAnalyticsEnabled = false;
    // Keys come in pairs by platform: a game key belongs with the secret key of the same platform.
    // All four are plain strings, so the compiler can't catch a mixed pair.
    std::string GameAnalyticsIosGameKey;
    std::string GameAnalyticsIosSecretKey;
    std::string GameAnalyticsAndroidGameKey;
    std::string GameAnalyticsAndroidSecretKey;
    RECORD_FIELDS(IsGameAnalyticsEnabled, GameAnalyticsIosGameKey, GameAnalyticsIosSecretKey,
                  GameAnalyticsAndroidGameKey, GameAnalyticsAndroidSecretKey)
};

// Switches and ad units of the ad-mediation SDK.
struct MaxSDKConfig {
    bool IsMaxEnabled = false;
    // One key covers both platforms, while the ad units below are split between them.
    std::string MaxSDKKey;
    // Three ad formats on two platforms give six ad unit ids. An id belongs to one format and one
    // platform, so a new format needs an iOS and an Android field, plus entries in the list below.
    std::string MaxIosBannerAdUnitId;
    std::string MaxIosInterstitialAdUnitId;
    std::string MaxIosRewardedVideoAdUnitId;
    std::string MaxAndroidBannerAdUnitId;
    std::string MaxAndroidInterstitialAdUnitId;
    std::string MaxAndroidRewardedVideoAdUnitId;
    // The last two ids name the app itself, once for each platform, and are not ad units.
    std::string MaxIosGoogleAdManagerAppId;
    std::string MaxAndroidGoogleAdManagerAppId;
    RECORD_FIELDS(IsMaxEnabled, MaxSDKKey, MaxIosBannerAdUnitId, MaxIosInterstitialAdUnitId,
                  MaxIosRewardedVideoAdUnitId, MaxAndroidBannerAdUnitId, MaxAndroidInterstitialAdUnitId,
                  MaxAndroidRewardedVideoAdUnitId, MaxIosGoogleAdManagerAppId, MaxAndroidGoogleAdManagerAppId)
};

// The push-notification settings; the title and text serve the reminder notifications.
struct OneSignalSDKConfig {
    bool IsOneSignalEnabled = false;
    std::string OneSignalAppId;
    // There is one title and one text, so the record has no room for variants by language.
    std::string OneSignalNotificationTitle;
    std::string OneSignalNotificationText;
    RECORD_FIELDS(IsOneSignalEnabled, OneSignalAppId, OneSignalNotificationTitle, OneSignalNotificationText)
};

// Lower-camel twins of the SDK records.
struct AppsFlyerSDKConfigJSON {
    // This twin has fifteen of the seventeen fields of AppsFlyerSDKConfig: it ends at the
    // impression campaign name and has no click or impression address. Code that copies from it
    // has to leave those two addresses as they are or take them from elsewhere.
    bool isAppsFlyerEnabled = false;
    bool isAppsFlyerGetConversionDataActive = false;
    bool isAppsFlyerDebugActive = false;
    bool isAppsFlyerCrossPromotionAttributeClickActive = false;
    bool isAppsFlyerCrossPromotionAttributeImpressionActive = false;
    std::string appsFlyerDevelopmentKey;
    std::string appsFlyerIosAppId;
    std::string appsFlyerGooglePublicKey;
    std::string appsFlyerAppInviteOneLinkId;
    std::string appsFlyerCrossPromotionAttributeClickIosAppId;
    std::string appsFlyerCrossPromotionAttributeClickIosPromotedAppId;
    std::string appsFlyerCrossPromotionAttributeClickAndroidPackageName;
    std::string appsFlyerCrossPromotionAttributeClickCampaignName;
    std::string appsFlyerCrossPromotionAttributeImpressionPromotedAppId;
    std::string appsFlyerCrossPromotionAttributeImpressionCampaignName;
    RECORD_FIELDS(isAppsFlyerEnabled, isAppsFlyerGetConversionDataActive, isAppsFlyerDebugActive,
                  isAppsFlyerCrossPromotionAttributeClickActive,
                  isAppsFlyerCrossPromotionAttributeImpressionActive, appsFlyerDevelopmentKey,
                  appsFlyerIosAppId, appsFlyerGooglePublicKey, appsFlyerAppInviteOneLinkId,
                  appsFlyerCrossPromotionAttributeClickIosAppId,
                  appsFlyerCrossPromotionAttributeClickIosPromotedAppId,
                  appsFlyerCrossPromotionAttributeClickAndroidPackageName,
                  appsFlyerCrossPromotionAttributeClickCampaignName,
                  appsFlyerCrossPromotionAttributeImpressionPromotedAppId,
                  appsFlyerCrossPromotionAttributeImpressionCampaignName)
};

// Matches FacebookSDKConfig field for field, defaults included. The two are separate types, so
// moving values between them takes a member-by-member copy.
struct FacebookSDKConfigJSON {
    bool isFacebookEnabled = false;
    std::string facebookAppName;
    std::string facebookAppId;
    std::string facebookClientToken;
    bool isFacebookAutoLoggingAppEventsActive = false;
    bool isFacebookAdvertiserIdCollectionActive = false;
    RECORD_FIELDS(isFacebookEnabled, facebookAppName, facebookAppId, facebookClientToken,
                  isFacebookAutoLoggingAppEventsActive, isFacebookAdvertiserIdCollectionActive)
};

// Mirrors the single switch of FirebaseSDKConfig; a setting added there needs its counterpart
// here.
struct FirebaseSDKConfigJSON {
    bool isFirebaseEnabled = false;
    RECORD_FIELDS(isFirebaseEnabled)
};

// Keeps the platform pairing of GameAnalyticsSDKConfig, with the iOS keys before the Android keys.
struct GameAnalyticsSDKConfigJSON {
    bool isGameAnalyticsEnabled = false;
    std::string gameAnalyticsIosGameKey;
    std::string gameAnalyticsIosSecretKey;
    std::string gameAnalyticsAndroidGameKey;
    std::string gameAnalyticsAndroidSecretKey;
    RECORD_FIELDS(isGameAnalyticsEnabled, gameAnalyticsIosGameKey, gameAnalyticsIosSecretKey,
                  gameAnalyticsAndroidGameKey, gameAnalyticsAndroidSecretKey)
};

// Only the first letter changes case: MaxSDKKey becomes maxSDKKey, with the inner capitals kept. A
// converter that lowers a whole leading word or acronym would miss such names.
struct MaxSDKConfigJSON {
    bool isMaxEnabled = false;
    std::string maxSDKKey;
    std::string maxIosBannerAdUnitId;
    std::string maxIosInterstitialAdUnitId;
    std::string maxIosRewardedVideoAdUnitId;
    std::string maxAndroidBannerAdUnitId;
    std::string maxAndroidInterstitialAdUnitId;
    std::string maxAndroidRewardedVideoAdUnitId;
    std::string maxIosGoogleAdManagerAppId;
    std::string maxAndroidGoogleAdManagerAppId;
    RECORD_FIELDS(isMaxEnabled, maxSDKKey, maxIosBannerAdUnitId, maxIosInterstitialAdUnitId,
                  maxIosRewardedVideoAdUnitId, maxAndroidBannerAdUnitId, maxAndroidInterstitialAdUnitId,
                  maxAndroidRewardedVideoAdUnitId, maxIosGoogleAdManagerAppId, maxAndroidGoogleAdManagerAppId)
};

// Has the same four fields as OneSignalSDKConfig, in the same order.
struct OneSignalSDKConfigJSON {
    bool isOneSignalEnabled = false;
    std::string oneSignalAppId;
    std::string oneSignalNotificationTitle;
    std::string oneSignalNotificationText;
    RECORD_FIELDS(isOneSignalEnabled, oneSignalAppId, oneSignalNotificationTitle, oneSignalNotificationText)
};

} // namespace Assets::Scripts
