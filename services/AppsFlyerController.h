#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "framework/config/SDKConfigs.h"

namespace platform {
class AttributionSdk;
}

namespace Assets::Scripts {

// The attribution glue: starts the attribution SDK during start-up (five seconds late on the first
// run), reports app openings, custom events, revenue and purchases, and turns install and deep-link
// data carrying a referrer into the referral events. Nothing reaches the SDK before it was started,
// and it is never started while the configuration switches it off.
class AppsFlyerController : public engine::Component {
public:
    void UseAttributionSdk(platform::AttributionSdk& sdk) { _sdk = &sdk; }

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

    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    engine::Routine InitializeAppsFlyerWithDelay(AppsFlyerSDKConfig config, bool firstRun);
    void SendAppOpenEvent();
    bool ShouldSendAppOpenEvent() const;
    long long NowSeconds() const;

    platform::AttributionSdk* _sdk = nullptr;
    bool _isInitialized = false;
    long long _lastAppOpenTime = 0;
    engine::RoutineHandle _startRoutine;
};

} // namespace Assets::Scripts
