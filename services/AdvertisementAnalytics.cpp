// The analytics controller's advertisement and cross-promotion events.

#include "framework/registry/ControllerManager.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"
#include "services/AnalyticsController.h"
#include "services/AppsFlyerController.h"
#include "services/FacebookController.h"

namespace Assets::Scripts {

namespace {

// Gives null when there is no registry or no such controller in it, so callers test the result and
// skip that service. It is looked up again for each event instead of being stored.
AppsFlyerController* Attribution() {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? registry->AppsFlyerController.Get() : nullptr;
}

FacebookController* Social() {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? registry->FacebookController.Get() : nullptr;
}

} // namespace

// The state itself serves as the event name.
void AnalyticsController::SendAdvertisementEvent(const std::string& state) {
    SendFirebaseCustomEvent(state);
}

// The location becomes part of the event name, so each place is counted as its own event:
// "show_rewarded" at "shop" is sent as "show_rewarded_shop".
void AnalyticsController::SendAdvertisementWithLocationEvent(const std::string& state,
                                                             const std::string& showLocation) {
    SendFirebaseCustomEvent(state + "_" + Lower(showLocation));
}

// Here the location travels as a parameter with its spelling unchanged, so the event name stays
// the same for every place.
void AnalyticsController::SendRewardedVideoShowLocationEvent(const std::string& location) {
    SendFirebaseCustomEvent("rewarded_video", {{"rewarded_video_show_location", location}});
}

// The amount goes under "value" next to the currency it was given in, while the two revenue events
// below fix the currency to USD.
void AnalyticsController::SendAdImpressionEvent(const std::string& adPlatform, const std::string& adSource,
                                                const std::string& adUnitName, const std::string& adFormat,
                                                double revenue, const std::string& currency) {
    SendFirebaseCustomEvent("ad_impression", {{"ad_platform", adPlatform},
                                              {"ad_source", adSource},
                                              {"ad_unit_name", adUnitName},
                                              {"ad_format", adFormat},
                                              {"value", revenue},
                                              {"currency", currency}});
}

// Reports the amount to up to three services. The Firebase event is sent in any case; the other
// two follow only when their controllers are registered. The cast widens the float for the
// parameter and adds no precision.
void AnalyticsController::SendVornTotalRevenueEvent(float revenueUsd) {
    SendFirebaseCustomEvent("vorn_total_revenue",
                            {{"value", static_cast<double>(revenueUsd)}, {"currency", std::string("USD")}});
    if (AppsFlyerController* attribution = Attribution()) {
        attribution->SendVornTotalRevenueEvent(revenueUsd);
    }
    if (FacebookController* social = Social()) {
        social->LogVornTotalRevenueEvent(revenueUsd);
    }
}

// Advertising revenue has an event of its own in each service, which keeps it apart from the total
// revenue.
void AnalyticsController::SendVornAdvertisementRevenueEvent(float revenueUsd) {
    SendFirebaseCustomEvent("vorn_ad_revenue",
                            {{"value", static_cast<double>(revenueUsd)}, {"currency", std::string("USD")}});
    if (AppsFlyerController* attribution = Attribution()) {
        attribution->SendVornAdvertisementRevenueEvent(revenueUsd);
    }
    if (FacebookController* social = Social()) {
        social->LogVornAdvertisementRevenueEvent(revenueUsd);
    }
}

// Reports the one and three dollar marks once each, with the last reported mark kept in the
// player's data. Both tests use the mark as it was on entry, so a value that jumps from 0 to 4
// sends both events and leaves the mark at 3. Without player data nothing can be remembered, so
// nothing is sent.
void AnalyticsController::SendTotalLifeTimeValueEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
    if (user == nullptr) {
        return;
    }
    const float value = user->GetTotalLifeTimeValue();
    const int sent = user->GetLastLifeTimeValueSendPrice();
    if (value >= 1.0f && sent <= 0) {
        // The mark is stored before the event goes out, so a further call no longer passes this
        // test.
        user->SetLastLifeTimeValueSendPrice(1);
        SendFirebaseCustomEvent("one_dollar");
        if (FacebookController* social = Social()) {
            social->LogLifeTimeValueOneDollarEvent();
        }
    }
    // With a mark of 1, a value of 2.5 sends nothing and a value of 3 sends the second event; a
    // mark of 3 closes this branch for good.
    if (sent <= 2 && value >= 3.0f) {
        user->SetLastLifeTimeValueSendPrice(3);
        SendFirebaseCustomEvent("three_dollar");
        if (FacebookController* social = Social()) {
            social->LogLifeTimeValueThreeDollarEvent();
        }
    }
}

// The event is sent from a routine that goes on after this call returns, so the parameters are
// moved into it rather than referred to.
void AnalyticsController::SendAdvertisementFreezeEvent(const std::string& adType,
                                                       const std::string& networkName,
                                                       const std::string& creativeIdentifier) {
    std::vector<platform::AnalyticsParameter> parameters{
        {"ad_type", adType}, {"network_name", networkName}, {"creative_identifier", creativeIdentifier}};
    // Always a second after the cloud backend is up, even when it already is.
    StartRoutine(SendWhenFirebaseInitialized("ad_freeze", std::move(parameters), 1.0));
}

// The type is part of the event name, so each promotion type is counted separately.
void AnalyticsController::SendCrossPromoShowedEvent(const std::string& typeName) {
    SendToCloudAndSocial("cross_promo_show_" + Lower(typeName));
}

void AnalyticsController::SendCrossPromoClickedEvent(const std::string& typeName) {
    SendToCloudAndSocial("cross_promo_click_" + Lower(typeName));
}

// At the end of a level the type comes as a number: type 2 gives "cross_promo_show_2_level_end".
void AnalyticsController::SendCrossPromoLevelEndShowedEvent(int crossPromotionType) {
    SendToCloudAndSocial("cross_promo_show_" + std::to_string(crossPromotionType) + "_level_end");
}

// Differs from the show event in one word, which lets the two be paired by type: type 2 gives
// "cross_promo_click_2_level_end".
void AnalyticsController::SendCrossPromoLevelEndClickedEvent(int crossPromotionType) {
    SendToCloudAndSocial("cross_promo_click_" + std::to_string(crossPromotionType) + "_level_end");
}

} // namespace Assets::Scripts
