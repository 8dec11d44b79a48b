/*
 * Passes game events on to an attribution SDK and turns referral data from it into analytics
 * events. StartInitializeAppsFlyer runs a coroutine that waits, starts the SDK, sets
 * _isInitialized and reports the first app opening. Until that flag is set, the event, purchase
 * and ad-revenue methods drop what they are given instead of queueing it. Start subscribes to
 * three ad-revenue events, which feed the ad-revenue log. The two cross-promotion requests go over
 * HTTP instead, so they depend on the configuration switch and not on the flag.
 */
#include "services/AppsFlyerController.h"

#include <fmt/format.h>

#include "framework/config/SDKConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "platform/AdMediation.h"
#include "platform/AttributionSdk.h"
#include "platform/HttpClient.h"
#include "platform/JsonRecord.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

namespace {

ControllerManager* Registry() {
    return ControllerManager::Instance();
}

// Null when there is no registry or its handle is empty, so callers need to test only this one
// pointer.
AnalyticsController* Analytics() {
    ControllerManager* registry = Registry();
    return registry != nullptr ? registry->AnalyticsController.Get() : nullptr;
}

// How the attribution SDK names the ad mediation the game uses.
constexpr const char* kMediationNetwork = "ad_mediation";

// The "ref_user_id" of callback data as text; empty when the data is no object or lacks it.
std::string ReferrerOf(const platform::Json& data) {
    auto found = data.find("ref_user_id");
    if (found == data.end()) {
        return {};
    }
    // An id that is not a string is serialised, so the number 42 becomes the text "42".
    return found->is_string() ? found->get<std::string>() : found->dump();
}

} // namespace

std::string AppsFlyerController::FormatAmount(double amount) {
    // fmt ignores the process locale: always a point and two decimals.
    return fmt::format("{:.2f}", amount);
}

// Without a clock this is 0, which makes the difference in ShouldSendAppOpenEvent zero or
// negative, so a focus change then sends nothing.
long long AppsFlyerController::NowSeconds() const {
    ControllerManager* registry = Registry();
    TimeController* time = registry != nullptr ? registry->TimeController.Get() : nullptr;
    return time != nullptr ? time->GetClientUTCTimestampInSeconds() : 0;
}

// Returns a copy that callers may change or keep across a wait. Without a registry or
// configuration controller it is a default-constructed record.
AppsFlyerSDKConfig AppsFlyerController::Config() const {
    ControllerManager* registry = Registry();
    if (registry != nullptr && registry->SDKConfigController) {
        return registry->SDKConfigController->AppsFlyerSDKConfig;
    }
    return {};
}

// The routine handle is also the guard: while it is set, further calls do nothing.
// StopInitializeAppsFlyer resets it.
void AppsFlyerController::StartInitializeAppsFlyer() {
    if (_startRoutine.IsSet()) {
        return;
    }
    ControllerManager* registry = Registry();
    AppsFlyerSDKConfig config = Config();
    // Changes only the local copy; the record held by the registry keeps its value.
    config.IsAppsFlyerDebugActive = false;
    UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
    // Without a user controller the run counts as a later one, so the SDK starts after one frame.
    const bool firstRun = user != nullptr && user->GetSessionCount() == 1;
    // The configuration is passed by value because a coroutine keeps its parameters in its frame,
    // while a reference to this local would dangle after the first wait.
    _startRoutine = StartRoutine(InitializeAppsFlyerWithDelay(std::move(config), firstRun));
}

// Ends a start that is still waiting. It does not clear _isInitialized, so an SDK that has already
// started goes on receiving events.
void AppsFlyerController::StopInitializeAppsFlyer() {
    if (_startRoutine.IsSet()) {
        StopRoutine(_startRoutine);
        _startRoutine.Reset();
    }
}

engine::Routine AppsFlyerController::InitializeAppsFlyerWithDelay(AppsFlyerSDKConfig config, bool firstRun) {
    // Leaving here keeps _isInitialized false, so later events are dropped. The SDK must therefore
    // be handed over before the routine is started.
    if (!config.IsAppsFlyerEnabled || _sdk == nullptr) {
        co_return;
    }
    if (firstRun) {
        // Counts real time, so a paused or slowed game does not stretch the delay.
        co_await engine::WaitForSecondsRealtime(5.0);
    } else {
        co_await engine::NextFrame{};
    }
    _sdk->Start(config.AppsFlyerDevelopmentKey, config.AppsFlyerIosAppId,
                config.IsAppsFlyerGetConversionDataActive);
    // Must come before the app-open event, because SendCustomEvent tests this flag and would
    // otherwise drop that first event.
    _isInitialized = true;
    SendAppOpenEvent();
}

void AppsFlyerController::SendCustomEvent(const std::string& key,
                                          const std::map<std::string, std::string>& values) {
    if (_isInitialized && _sdk != nullptr) {
        _sdk->LogEvent(key, values);
    }
}

void AppsFlyerController::SendVornTotalRevenueEvent(float revenueUsd) {
    SendCustomEvent("vorn_total_revenue", {{"vorn_revenue", FormatAmount(revenueUsd)}});
}

void AppsFlyerController::SendVornAdvertisementRevenueEvent(float revenueUsd) {
    SendCustomEvent("vorn_ad_revenue", {{"vorn_revenue", FormatAmount(revenueUsd)}});
}

// The share is taken before rounding: 9.99 * 0.7 = 6.993, which is sent as "6.99".
void AppsFlyerController::SendPurchaseEvent(double localPrice, const std::string& currencyCode) {
    if (_isInitialized && _sdk != nullptr) {
        _sdk->LogPurchase(FormatAmount(localPrice * 0.7), currencyCode);
    }
}

// The time is stored even if the event is then dropped because the SDK has not started. The start
// routine calls this directly, without the time check, so its event does not depend on that stored
// time.
void AppsFlyerController::SendAppOpenEvent() {
    _lastAppOpenTime = NowSeconds();
    SendCustomEvent("vorn_app_opened");
}

// The comparison is strict and in whole seconds: after an opening at 100, focus at 104 sends
// nothing and focus at 105 sends again. This keeps quick focus changes from counting as new
// openings.
bool AppsFlyerController::ShouldSendAppOpenEvent() const {
    return NowSeconds() - _lastAppOpenTime > 4;
}

void AppsFlyerController::OnApplicationFocus(bool focused) {
    if (focused && ShouldSendAppOpenEvent()) {
        SendAppOpenEvent();
    }
}

// Without an advertisement controller at this moment nothing is subscribed, and there is no later
// attempt.
void AppsFlyerController::Start() {
    ControllerManager* registry = Registry();
    AdvertisementController* ads = registry != nullptr ? registry->AdvertisementController.Get() : nullptr;
    if (ads == nullptr) {
        return;
    }
    // One handler serves all three ad formats, since the format travels in the ad info. It holds a
    // raw this, which is why OnDestroy empties the subscriptions.
    auto log = [this](const std::string& unit, const platform::AdInfo& info) {
        SendLogRevenueEventFromApplovinMax(unit, info);
    };
    _bannerRevenuePaid = ads->OnBannerRevenuePaidEvent.Subscribe(log);
    _interstitialRevenuePaid = ads->OnInterstitialRevenuePaidEvent.Subscribe(log);
    _rewardedRevenuePaid = ads->OnRewardedVideoRevenuePaidEvent.Subscribe(log);
}

void AppsFlyerController::SendLogRevenueEventFromApplovinMax(const std::string& adUnitId,
                                                             const platform::AdInfo& adInfo) {
    // The desktop mediation reports no placement with its ad info.
    SendLogRevenueEvent(kMediationNetwork, adInfo.NetworkName, adInfo.Revenue, "USD",
                        {{"ad_unit", adUnitId}, {"ad_type", adInfo.Format}, {"placement", ""}});
}

// Revenue is passed on as an unrounded number, so an impression worth 0.0012 keeps its value,
// where FormatAmount would give "0.00".
void AppsFlyerController::SendLogRevenueEvent(const std::string& mediationNetwork,
                                              const std::string& monetizationNetwork, double revenue,
                                              const std::string& currency,
                                              const std::map<std::string, std::string>& values) {
    if (_isInitialized && _sdk != nullptr) {
        _sdk->LogAdRevenue(mediationNetwork, monetizationNetwork, revenue, currency, values);
    }
}

// ---- Cross-promotion requests ------------------------------------------------------------------

std::string AppsFlyerController::PrepareAppsFlyerRequestUri(const std::string& address,
                                                            const std::string& promotedAppId) {
    // The parts are joined as they stand, without URL encoding, so the address should come without
    // a trailing slash.
    return address + "/" + promotedAppId + "?pid=af_cross_promotion&af_siteid=quintara";
}

void AppsFlyerController::SendAppsFlyerRequest(
    const std::string& uri, std::function<void(const platform::HttpResponse&)> onResponse) {
    // With no client the callback runs at once, before this method returns, so the caller still
    // gets an answer.
    if (_http == nullptr) {
        platform::HttpResponse none;
        none.error = platform::HttpError::Cancelled;
        onResponse(none);
        return;
    }
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    request.url = uri;
    _http->Send(std::move(request), std::move(onResponse));
}

// The completion is named by a pointer to its field and read when the answer arrives, so the one
// called is whichever the field holds at that time.
void AppsFlyerController::SendCrossPromotionRequest(const std::string& address,
                                                    const std::string& promotedAppId,
                                                    Completion AppsFlyerController::*completion,
                                                    ResponseLogs logs) {
    // The configuration's switch keeps the attribution service out of the game altogether, these two
    // requests too: they fail at once, and nothing is sent.
    if (!Config().IsAppsFlyerEnabled) {
        if (this->*completion) {
            (this->*completion)(false);
        }
        return;
    }
    // The answer may arrive after this component is gone. The handle then yields null and the
    // answer is dropped, where a captured this would dangle.
    engine::Handle<AppsFlyerController> self(this);
    SendAppsFlyerRequest(PrepareAppsFlyerRequestUri(address, promotedAppId),
                         [self, completion, logs](const platform::HttpResponse& response) {
                             AppsFlyerController* controller = self.Get();
                             if (controller == nullptr) {
                                 return;
                             }
                             // Other success codes do not count: 204 logs the error line and
                             // reports false, just as 404 does.
                             const bool ok = response.HasResponse() && response.status == 200;
                             controller->_logController.Log(!response.HasResponse() ? logs.none
                                                            : ok                    ? logs.success
                                                                                    : logs.error);
                             // Calling an empty std::function throws, and callers may leave the
                             // completion out.
                             if (controller->*completion) {
                                 (controller->*completion)(ok);
                             }
                         });
}

// The completion is stored before the request is made, because with the service switched off or no
// HTTP client it is called before this method returns.
void AppsFlyerController::AttributeAndOpenStoreViaRequest(Completion onComplete) {
    _onAttributeAndOpenStoreComplete = std::move(onComplete);
    const AppsFlyerSDKConfig config = Config();
    SendCrossPromotionRequest(config.AppsFlyerCrossPromotionClickAddress,
                              config.AppsFlyerCrossPromotionAttributeClickIosPromotedAppId,
                              &AppsFlyerController::_onAttributeAndOpenStoreComplete,
                              {"Attribute and open store response success!",
                               "Attribute and open store response error!",
                               "Attribute and open store response null!"});
}

// Uses its own completion field, so an impression and a store click can be under way together
// without replacing each other's completion.
void AppsFlyerController::RecordCrossPromoteImpressionViaRequest(Completion onComplete) {
    _onRecordCrossPromoteImpressionComplete = std::move(onComplete);
    const AppsFlyerSDKConfig config = Config();
    SendCrossPromotionRequest(config.AppsFlyerCrossPromotionImpressionAddress,
                              config.AppsFlyerCrossPromotionAttributeImpressionPromotedAppId,
                              &AppsFlyerController::_onRecordCrossPromoteImpressionComplete,
                              {"Record cross promotion response success!",
                               "Record cross promotion response error!",
                               "Record cross promotion response null!"});
}

// Dropping the subscriptions and the waiting start routine keeps both from calling into a
// destroyed controller.
void AppsFlyerController::OnDestroy() {
    _bannerRevenuePaid = {};
    _interstitialRevenuePaid = {};
    _rewardedRevenuePaid = {};
    StopInitializeAppsFlyer();
}

// Returns empty text for unreadable JSON, a non-object, an empty object or a launch that is not
// the first, so callers treat empty as "no referrer".
std::string
AppsFlyerController::GetAppropriateReferrerUserIdFromConversionData(const std::string& conversionData) {
    auto parsed = platform::ParseJson(conversionData);
    if (!parsed || !parsed.Value().is_object() || parsed.Value().empty()) {
        return {};
    }
    const platform::Json& data = parsed.Value();
    auto firstLaunch = data.find("is_first_launch");
    // The type is tested before the value is read, so the text "true" or the number 1 does not
    // count as a first launch.
    if (firstLaunch == data.end() || !firstLaunch->is_boolean() || !firstLaunch->get<bool>()) {
        return {};
    }
    return ReferrerOf(data);
}

// Has no first-launch condition, so a link opened in an installed game can count as well.
std::string
AppsFlyerController::GetAppropriateReferrerUserIdFromAttributionData(const std::string& attributionData) {
    auto parsed = platform::ParseJson(attributionData);
    if (!parsed || !parsed.Value().is_object() || parsed.Value().empty()) {
        return {};
    }
    return ReferrerOf(parsed.Value());
}

// The referrer's id only decides whether to report; it is not passed on. An install through a
// referral counts as an accepted invitation too, hence two events.
void AppsFlyerController::onConversionDataSuccess(const std::string& conversionData) {
    if (GetAppropriateReferrerUserIdFromConversionData(conversionData).empty()) {
        return;
    }
    if (AnalyticsController* analytics = Analytics()) {
        analytics->SendReferralInvitationInstallEvent();
        analytics->SendReferralInvitationAcceptEvent();
    }
}

// Reports only the acceptance, since opening a link says nothing about a new install.
void AppsFlyerController::onAppOpenAttribution(const std::string& attributionData) {
    if (GetAppropriateReferrerUserIdFromAttributionData(attributionData).empty()) {
        return;
    }
    if (AnalyticsController* analytics = Analytics()) {
        analytics->SendReferralInvitationAcceptEvent();
    }
}

} // namespace Assets::Scripts
