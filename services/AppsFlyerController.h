#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "framework/config/SDKConfigs.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class AttributionSdk;
class HttpClient;
struct AdInfo;
struct HttpResponse;
} // namespace platform

namespace Assets::Scripts {

// The attribution glue: starts the attribution SDK during start-up (five seconds late on the first
// run), reports app openings, custom events, revenue and purchases, and turns install and deep-link
// data carrying a referrer into the referral events. The revenue of every paid advertisement goes
// to the SDK's ad-revenue log. Nothing reaches the SDK before it was started,
// and it is never started while the configuration switches it off.
class AppsFlyerController : public engine::Component {
public:
    void UseAttributionSdk(platform::AttributionSdk& sdk) { _sdk = &sdk; }
    void UseHttpClient(platform::HttpClient& http) { _http = &http; }

    bool IsInitialized() const { return _isInitialized; }

    // At most once per life of the controller; reads the SDK configuration from the registry.
    void StartInitializeAppsFlyer();
    void StopInitializeAppsFlyer();

    // Each is dropped while the SDK is not started.
    void SendCustomEvent(const std::string& key, const std::map<std::string, std::string>& values = {});
    // "vorn_total_revenue" / "vorn_ad_revenue" with "vorn_revenue" = the amount as "0.00".
    void SendVornTotalRevenueEvent(float revenueUsd);
    void SendVornAdvertisementRevenueEvent(float revenueUsd);
    // The store's purchase: 70 % of the local price, two decimals with a point, and its currency.
    void SendPurchaseEvent(double localPrice, const std::string& currencyCode);

    // The SDK's install and deep-link callbacks (their data as JSON text).
    void onConversionDataSuccess(const std::string& conversionData);
    void onAppOpenAttribution(const std::string& attributionData);

    // The referrer of install data: its "ref_user_id" when "is_first_launch" is a boolean true.
    static std::string GetAppropriateReferrerUserIdFromConversionData(const std::string& conversionData);
    static std::string GetAppropriateReferrerUserIdFromAttributionData(const std::string& attributionData);
    // Two decimals with a point, whatever the player's locale.
    static std::string FormatAmount(double amount);

    // The SDK's ad-revenue log: the paying network, the revenue in US dollars, "USD" and the ad
    // unit, its format and placement.
    void SendLogRevenueEventFromApplovinMax(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void SendLogRevenueEvent(const std::string& mediationNetwork, const std::string& monetizationNetwork,
                             double revenue, const std::string& currency,
                             const std::map<std::string, std::string>& values);

    // The cross promotion's store click and impression, each one GET to the attribution service's
    // address for the promoted app, sent whether or not the SDK has started yet, but never while the
    // configuration switches the SDK off (the completion then hears false at once). The completion (may
    // be empty) hears true only for status 200; nothing is retried.
    using Completion = std::function<void(bool)>;
    void AttributeAndOpenStoreViaRequest(Completion onComplete = {});
    void RecordCrossPromoteImpressionViaRequest(Completion onComplete = {});
    // "{address}/{promoted app id}?pid=af_cross_promotion&af_siteid=quintara".
    static std::string PrepareAppsFlyerRequestUri(const std::string& address,
                                                  const std::string& promotedAppId);

    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    engine::Routine InitializeAppsFlyerWithDelay(AppsFlyerSDKConfig config, bool firstRun);
    void SendAppOpenEvent();
    bool ShouldSendAppOpenEvent() const;
    long long NowSeconds() const;
    AppsFlyerSDKConfig Config() const;
    void SendAppsFlyerRequest(const std::string& uri,
                              std::function<void(const platform::HttpResponse&)> onResponse);
    // One cross-promotion request: the log line of its answer (status 200, another status, none),
    // then the completion kept in the given field.
    struct ResponseLogs {
        const char* success;
        const char* error;
        const char* none;
    };
    void SendCrossPromotionRequest(const std::string& address, const std::string& promotedAppId,
                                   Completion AppsFlyerController::*completion, ResponseLogs logs);

    platform::AttributionSdk* _sdk = nullptr;
    platform::HttpClient* _http = nullptr;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "AppsFlyerController"};
    Completion _onAttributeAndOpenStoreComplete, _onRecordCrossPromoteImpressionComplete;
    bool _isInitialized = false;
    long long _lastAppOpenTime = 0;
    engine::RoutineHandle _startRoutine;
    engine::Subscription _bannerRevenuePaid, _interstitialRevenuePaid, _rewardedRevenuePaid;
};

} // namespace Assets::Scripts
