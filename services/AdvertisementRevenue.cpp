// The advertisement controller's bookkeeping beside its show rules: paid impressions, the marker left
// while an ad is on screen, the ad break in front of an interstitial, and the pause shift of the
// interstitial spacing.

#include <cmath>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "platform/PreferenceStore.h"
#include "player/CurrencyDataController.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"
#include "services/AdBreakPageArgs.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

namespace {

// Looks a controller up through the current registry at the moment of the call, so callers keep no
// pointer from one registry to the next. The field argument names which handle to read. Null means
// either that there is no registry or that its handle gives nothing, and the callers below treat
// both as "skip this step".
template <class T> T* From(engine::Handle<T> ControllerManager::*field) {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? (registry->*field).Get() : nullptr;
}

// A missing controller counts as not initialised, so callers need just this one check.
bool IsFirebaseInitialized() {
    const FirebaseController* firebase = From(&ControllerManager::FirebaseController);
    return firebase != nullptr && firebase->IsInitialized();
}

// The static lives inside the function, so it is built on first use and does not depend on the
// order in which other files' globals are set up. It holds an empty function until
// SetAdBreakProgressSaver fills it, and ShowAdBreakPage tests for that.
AdvertisementController::ProgressSaverFactory& ProgressSaverSlot() {
    static AdvertisementController::ProgressSaverFactory factory;
    return factory;
}

constexpr const char* kAdPlatformName = "ad_mediation";

} // namespace

// Replaces the factory for the whole process. ShowAdBreakPage calls it as a break starts, so a
// change made during a running break applies from the next one.
void AdvertisementController::SetAdBreakProgressSaver(ProgressSaverFactory factory) {
    ProgressSaverSlot() = std::move(factory);
}

// ---- Paid impressions ----------------------------------------------------------------------------

void AdvertisementController::OnRevenuePaid(Format format, const std::string& unit,
                                            const platform::AdInfo& info) {
    const double reported = info.Revenue;
    // The comparison is false for negative values and for NaN, so both count as 0: a reported -1
    // adds nothing, while 0.004 is added as it is. Without this, a bad value would distort the
    // totals in the player record.
    const float revenue = reported > 0.0 ? static_cast<float>(reported) : 0.0f;
    // Numbers in these lines never follow the player's locale.
    const char* handler = format == Format::Banner         ? "MAXBannerOnAdRevenuePaidEvent"
                          : format == Format::Interstitial ? "MAXInterstitialOnAdRevenuePaidEvent"
                                                           : "MAXRewardedVideoOnAdRevenuePaidEvent";
    LogAd(fmt::format("{} -> AdUnitId: {} - Network -> {} - Revenue -> {}", handler, unit,
                      info.NetworkName.empty() ? "Unknown" : info.NetworkName, revenue));
    // The three sums must be raised before the two Send calls below, since the first of them reads
    // the pending sum to decide whether a report is due. Without a player record the sums are
    // skipped, but the impression event and the subscribers still get their data.
    if (UserController* user = From(&ControllerManager::UserController)) {
        user->AddTotalLifeTimeValue(revenue);
        user->AddTotalAdLifeTimeValue(revenue);
        user->AddCurrentAdLifeTimeValue(revenue);
    }
    SendAdvertisementRevenueEventIfNecessary();
    SendTotalLifeTimeValueEventIfNecessary();
    if (AnalyticsController* analytics = From(&ControllerManager::AnalyticsController)) {
        // Sends the network name as reported, even when empty; "Unknown" is used for the log line
        // alone. The revenue is the value already limited to 0 or more.
        analytics->SendAdImpressionEvent(kAdPlatformName, info.NetworkName, info.AdUnitIdentifier,
                                         info.Format, revenue, "USD");
    }
    // Subscribers run last, so a listener that reads the player record finds this impression
    // already counted.
    switch (format) {
    case Format::Banner:
        OnBannerRevenuePaidEvent.Invoke(unit, info);
        break;
    case Format::Interstitial:
        OnInterstitialRevenuePaidEvent.Invoke(unit, info);
        break;
    case Format::Rewarded:
        OnRewardedVideoRevenuePaidEvent.Invoke(unit, info);
        break;
    }
}

void AdvertisementController::SendAdvertisementRevenueEventIfNecessary() {
    UserController* user = From(&ControllerManager::UserController);
    // Leaves before anything is reset, so revenue earned while Firebase is not ready stays in the
    // record and goes out with a later impression.
    if (user == nullptr || !IsFirebaseInitialized()) {
        return;
    }
    const float pending = user->GetCurrentAdLifeTimeValue();
    // A sum equal to the threshold is sent. The report carries the whole pending amount, not a
    // multiple of the threshold: at two and a half times the threshold, one report covers all of
    // it.
    if (pending < kRevenueReportThresholdUsd) {
        return; // waits in the record for later impressions
    }
    if (AnalyticsController* analytics = From(&ControllerManager::AnalyticsController)) {
        analytics->SendVornTotalRevenueEvent(pending);
        analytics->SendVornAdvertisementRevenueEvent(pending);
    }
    // Starts a new batch. Without the reset, the next impression would report the same revenue
    // again.
    user->ResetCurrentAdLifeTimeValue();
}

void AdvertisementController::SendTotalLifeTimeValueEventIfNecessary() {
    if (!IsFirebaseInitialized()) {
        return;
    }
    // Runs after each impression and keeps no state here; which milestone is due is decided by the
    // analytics controller.
    if (AnalyticsController* analytics = From(&ControllerManager::AnalyticsController)) {
        analytics->SendTotalLifeTimeValueEvent();
    }
}

// ---- The freeze marker ---------------------------------------------------------------------------

void AdvertisementController::SetAdvertisementFreezeVariables(const std::string& adType,
                                                              const std::string& networkName,
                                                              const std::string& creativeIdentifier) {
    if (_store == nullptr) {
        return;
    }
    // The time controller may be missing; the marker is then still written, with 0 as its time.
    const TimeController* time = From(&ControllerManager::TimeController);
    platform::Preferences& prefs = _store->Plain();
    prefs.SetInt(kFreezeStatusKey, 1);
    prefs.SetString(kFreezeAdTypeKey, adType);
    prefs.SetString(kFreezeNetworkNameKey, networkName);
    prefs.SetString(kFreezeCreativeIdentifierKey, creativeIdentifier);
    prefs.SetInt(kFreezeTimestampKey,
                 static_cast<int32_t>(time != nullptr ? time->GetClientTimestampInSeconds() : 0));
}

void AdvertisementController::ClearAdvertisementFreezeVariables() {
    if (_store == nullptr) {
        return;
    }
    platform::Preferences& prefs = _store->Plain();
    for (const char* key : {kFreezeStatusKey, kFreezeAdTypeKey, kFreezeNetworkNameKey,
                            kFreezeCreativeIdentifierKey, kFreezeTimestampKey}) {
        // The five keys are removed together, so details of an earlier ad cannot mix with those of
        // a later marker. Keys that were not written are passed over.
        if (prefs.HasKey(key)) {
            prefs.DeleteKey(key);
        }
    }
}

// A marker still present here means that no clear followed the last
// SetAdvertisementFreezeVariables call. The details are copied into local strings first, so
// removing the keys at the end does not affect the event.
void AdvertisementController::SendAdvertisementFreezeEventIfNecessary() {
    if (_store == nullptr) {
        return;
    }
    platform::Preferences& prefs = _store->Plain();
    if (prefs.HasKey(kFreezeStatusKey) && prefs.GetInt(kFreezeStatusKey) == 1) {
        const TimeController* time = From(&ControllerManager::TimeController);
        const int64_t now = time != nullptr ? time->GetClientTimestampInSeconds() : 0;
        const std::string adType = prefs.GetString(kFreezeAdTypeKey, "UnknownAdType");
        const std::string network = prefs.GetString(kFreezeNetworkNameKey, "UnknownNetworkName");
        const std::string creative =
            prefs.GetString(kFreezeCreativeIdentifierKey, "UnknownCreativeIdentifier");
        // A marker without a stored time takes the present as its start, which makes its age 0.
        const int64_t since = prefs.HasKey(kFreezeTimestampKey) ? prefs.GetInt(kFreezeTimestampKey) : now;
        // The limit is inclusive: a marker exactly kFreezeReportWindowSeconds old is still
        // reported, one a second older is not.
        if (now - since <= kFreezeReportWindowSeconds) {
            const std::string line = fmt::format(
                "Sending Advertisement Freeze Event -> Ad Type: {} - Network Name: {} - Identifier: {}",
                adType, network, creative);
            engine::Console::LogWarning(line);
            LogAd(line);
            if (AnalyticsController* analytics = From(&ControllerManager::AnalyticsController)) {
                analytics->SendAdvertisementFreezeEvent(adType, network, creative);
            }
        }
    }
    // Stands outside the condition so that a marker too old to report is dropped as well, and a
    // reported one is not sent again by the next call.
    ClearAdvertisementFreezeVariables();
}

// ---- The ad break --------------------------------------------------------------------------------

void AdvertisementController::ShowAdBreakPage(const std::string& placement, std::function<void()> showAction,
                                              BaseGoldBarUI* goldBar,
                                              BaseGameplaySceneController* sceneController) {
    const ConfigController* config = From(&ControllerManager::ConfigController);
    // Only the value 1 turns the break on; a missing configuration counts as off.
    const bool breakOn = config != nullptr && config->GetIntConfig("interstitial_break_ab") == 1;
    if (!breakOn || placement != kAdBreak) {
        // Without a break, the ad action runs at once, inside this call, and no gold callback is
        // set up here.
        showAction();
        return;
    }
    if (PageController* pages = From(&ControllerManager::PageController)) {
        pages->ShowAdBreakPage(std::make_shared<PageArgs::AdBreakPageArgs>());
    }
    std::function<void()> save;
    // The save function is built now, while the caller's scene controller is at hand; the routine
    // carries the resulting function and not the raw pointer. It stays empty without a scene or a
    // factory.
    if (sceneController != nullptr && ProgressSaverSlot()) {
        save = ProgressSaverSlot()(sceneController);
    }
    // Stops a break still waiting, so that two routines cannot each show an ad and replace the
    // other's callback.
    StopRoutine(_adBreakRoutine);
    _adBreakRoutine = StartRoutine(
        AdBreakAfterPage(std::move(showAction), engine::Handle<BaseGoldBarUI>(goldBar), std::move(save)));
}

// Parameters are taken by value because the routine outlives the call that started it; references
// would dangle after the first wait. The bar travels as a handle and is looked up again after each
// delay.
engine::Routine AdvertisementController::AdBreakAfterPage(std::function<void()> showAction,
                                                          engine::Handle<BaseGoldBarUI> goldBar,
                                                          std::function<void()> saveProgress) {
    co_await engine::WaitForSeconds(kAdBreakPageSeconds);
    if (BaseGoldBarUI* bar = goldBar.Get()) {
        bar->SetGoldBarUIStatus(true);
    }
    // Stored before showAction runs, so the callback is in place even if the ad closes
    // immediately. The life token is tested before this is touched, because the closing may come
    // after the controller is gone.
    _onAdBreakInterstitialClosed = [this, life = LifeToken(), goldBar, saveProgress](bool) {
        if (!life.expired()) {
            PayAdBreak(goldBar, saveProgress);
        }
    };
    showAction();
    if (PageController* pages = From(&ControllerManager::PageController)) {
        pages->CloseActivePage(true, nullptr);
    }
    if (PopupController* popups = From(&ControllerManager::PopupController)) {
        popups->ShowPopupFromQueue();
    }
}

void AdvertisementController::PayAdBreak(engine::Handle<BaseGoldBarUI> goldBar,
                                         std::function<void()> saveProgress) {
    // The gold is the player's whatever became of the scene: it goes through the ledger first, and
    // the bar, when it is still there, only shows the coins arrive.
    BaseGoldBarUI* bar = goldBar.Get();
    if (bar != nullptr) {
        bar->SetGoldBarFreezeStatus(true);
    }
    if (CurrencyDataController* currency = From(&ControllerManager::CurrencyDataController)) {
        currency->EarnGoldFromAdBreak(kAdBreakGold);
    }
    // Captures the handle instead of the pointer, since the bar may disappear before CollectGold
    // calls back.
    auto finish = [goldBar, saveProgress] {
        if (BaseGoldBarUI* shown = goldBar.Get()) {
            shown->SetGoldBarUIStatus(false);
        }
        if (saveProgress) {
            saveProgress();
        }
    };
    // With no bar there is no animation to wait for, so the closing step runs directly and the
    // progress is still saved.
    if (bar == nullptr) {
        finish();
        return;
    }
    bar->CollectGold(kAdBreakGold, true, engine::Vector2{0.0f, 0.0f}, finish);
}

void AdvertisementController::CallAdBreakCallback(bool result) {
    // Forwards to the function that AdBreakAfterPage stored, which pays without looking at the
    // result.
    Call(_onAdBreakInterstitialClosed, result);
}

// ---- Time away from the game ---------------------------------------------------------------------

void AdvertisementController::OnApplicationPause(bool paused) {
    const double now = GetRuntime().GetTime().RealtimeSinceStartup();
    if (paused) {
        _lastApplicationPauseTimestamp = now;
        return;
    }
    // Halves go to the even second.
    const auto away = static_cast<int64_t>(std::nearbyint(now - _lastApplicationPauseTimestamp));
    if (UserController* user = From(&ControllerManager::UserController)) {
        // Moving both timestamps forward by the time away keeps it out of the gaps measured from
        // them: a watch at 1000 with 31 seconds away becomes 1031.
        user->IncreaseLastInterstitialWatchTimestamp(away);
        user->IncreaseLastRewardedVideoWatchTimestamp(away);
    }
}

} // namespace Assets::Scripts
