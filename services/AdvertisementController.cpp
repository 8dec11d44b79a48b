/*
 * Runs banner, interstitial and rewarded ads through one mediation SDK, from the delayed start to
 * the answers its callers wait for. Once the SDK reports ready, the event handlers are registered
 * and each format gets a load cycle; for the two full-screen formats, a failed load, a failed
 * display or a close starts the next one. A show request stores its two callbacks, and later SDK
 * events answer them. The show rules read watch times and ad removal from the player's data, so
 * the closing handlers must update these. UseServices has to supply the SDK before the start-up
 * routine looks for it.
 */
#include "services/AdvertisementController.h"

#include <cctype>
#include <cmath>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/Runtime.h"
#include "framework/config/ConfigController.h"
#include "framework/config/SDKConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "platform/PreferenceStore.h"
#include "player/CurrencyDataController.h"
#include "player/FirebaseController.h"
#include "player/PlayTimeController.h"
#include "player/UserController.h"
#include "services/AnalyticsController.h"
#include "services/CrossPromotionController.h"
#include "services/GoogleUMPController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

namespace {

ControllerManager* Registry() {
    return ControllerManager::Instance();
}

// Takes a pointer to a registry member, so one helper serves the different controllers. The result
// is null when the registry or the controller is missing, and callers have to test it.
template <class T> T* From(engine::Handle<T> ControllerManager::*field) {
    ControllerManager* registry = Registry();
    return registry != nullptr ? (registry->*field).Get() : nullptr;
}

UserController* Player() {
    return From(&ControllerManager::UserController);
}

AnalyticsController* Analytics() {
    return From(&ControllerManager::AnalyticsController);
}

CrossPromotionController* CrossPromotion() {
    return From(&ControllerManager::CrossPromotionController);
}

// Without a time controller the time is 0, so differences between two readings are 0 as well.
int64_t UtcNow() {
    const TimeController* time = From(&ControllerManager::TimeController);
    return time != nullptr ? time->GetClientUTCTimestampInSeconds() : 0;
}

// A missing configuration counts as switched off.
bool IsAdBreakSwitchedOn() {
    const ConfigController* config = From(&ControllerManager::ConfigController);
    return config != nullptr && config->GetIntConfig("interstitial_break_ab") == 1;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold for non-ASCII text.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string NameOrUnknown(const std::string& name) {
    return name.empty() ? "Unknown" : name;
}

} // namespace

// The purchase handler holds a bare this, so the subscription must not outlive the controller.
AdvertisementController::~AdvertisementController() {
    UnregisterEvents();
}

void AdvertisementController::BindInto(ControllerManager& registry) {
    registry.AdvertisementController = this;
    if (auto* services = registry.GetGameObject().GetComponent<AdvertisementDeviceServices>()) {
        // Both services are needed; with only one of them the controller stays without an SDK
        // until UseServices is called.
        if (services->Mediation != nullptr && services->Store != nullptr) {
            UseServices(*services->Mediation, *services->Store);
        }
    }
}

void AdvertisementController::UseServices(platform::AdMediation& mediation,
                                          platform::PreferenceStore& store) {
    // UnregisterEvents clears the callbacks of the SDK that _mediation points at, so it has to run
    // before the pointer changes.
    if (_mediation != &mediation) {
        UnregisterEvents();
    }
    _mediation = &mediation;
    _store = &store;
    // An SDK that is already up gets its handlers now; otherwise they wait until the start-up has
    // initialized it.
    if (_mediation->IsInitialized()) {
        RegisterEvents();
    }
}

void AdvertisementController::OnDestroy() {
    UnregisterEvents();
    StopInitializeAdvertisement();
}

void AdvertisementController::LogAd(const std::string& line) const {
    if (SupportLogController* log = From(&ControllerManager::SupportLogController)) {
        log->Log(line, typeid(AdvertisementController), SupportLogType::INFO);
    }
}

// Empties the slot before running the callback. A callback that starts a new request can then
// store its own callback in the same slot without losing it, and a second Call on an answered slot
// does nothing.
void AdvertisementController::Call(BoolCallback& callback, bool value) {
    BoolCallback once = std::move(callback);
    callback = nullptr;
    if (once) {
        once(value);
    }
}

// ---- Start-up ------------------------------------------------------------------------------------

void AdvertisementController::StartInitializeAdvertisement() {
    // A set handle means that the start-up has already begun, so repeated calls do not start a
    // second one.
    if (_initializeRoutine.IsSet()) {
        return;
    }
    const SDKConfigController* sdk = From(&ControllerManager::SDKConfigController);
    if (sdk != nullptr) {
        _isMaxEnabled = sdk->MaxSDKConfig.IsMaxEnabled;
        _bannerAdUnitId = sdk->MaxSDKConfig.MaxAndroidBannerAdUnitId;
        _interstitialAdUnitId = sdk->MaxSDKConfig.MaxAndroidInterstitialAdUnitId;
        _rewardedVideoAdUnitId = sdk->MaxSDKConfig.MaxAndroidRewardedVideoAdUnitId;
    }
    UserController* user = Player();
    if (user != nullptr) {
        // Stamping both watch times at the start makes the interstitial spacing count from the
        // launch, so an ordinary interstitial cannot come up right away.
        const int64_t now = UtcNow();
        user->SetLastInterstitialWatchTimestamp(now);
        user->SetLastRewardedVideoWatchTimestamp(now);
    }
    // A session count of 1 marks the player's first run, which gets the longer delay. Without
    // player data the short one is used.
    _initializeRoutine =
        StartRoutine(InitializeAdvertisementWithDelay(user != nullptr && user->GetSessionCount() == 1));
    if (!_initializeRoutine.IsSet()) {
        // Started on an inactive object: still once per run.
        _isMaxEnabled = false;
    }
}

void AdvertisementController::StopInitializeAdvertisement() {
    if (_initializeRoutine.IsSet()) {
        StopRoutine(_initializeRoutine);
    }
}

engine::Routine AdvertisementController::InitializeAdvertisementWithDelay(bool firstRun) {
    // The routine ends here, before any SDK call, when ads are disabled in the configuration or no
    // SDK was supplied.
    if (!_isMaxEnabled || _mediation == nullptr) {
        co_return;
    }
    if (firstRun) {
        // Waits in real time, so a paused or slowed game does not stretch the delay.
        co_await engine::WaitForSecondsRealtime(kFirstRunStartDelaySeconds);
    } else {
        co_await engine::NextFrame();
    }
    InitializeMAX();
    // Runs as soon as InitializeMAX returns and does not wait for the SDK's ready callback.
    SendAdvertisementFreezeEventIfNecessary();
}

void AdvertisementController::InitializeMAX() {
    const GoogleUMPController* ump = From(&ControllerManager::GoogleUMPController);
    // Consent is read before the SDK starts and kept until OnMAXSdkInitializedEvent passes it on.
    // A missing consent controller counts as no consent.
    _hasUserConsent = ump != nullptr && ump->HasConsentForAds();
    if (!_mediation->IsInitialized()) {
        const SDKConfigController* sdk = From(&ControllerManager::SDKConfigController);
        _mediation->SetSdkKey(sdk != nullptr ? sdk->MaxSDKConfig.MaxSDKKey : std::string());
        // The SDK can answer after this controller is gone. The life token has then expired, and
        // the callback returns without touching the object.
        _mediation->Initialize([this, life = LifeToken()] {
            if (!life.expired()) {
                OnMAXSdkInitializedEvent();
            }
        });
        return;
    }
    // For an SDK that was already initialized, only the handlers remain to be attached.
    RegisterEvents();
}

void AdvertisementController::OnMAXSdkInitializedEvent() {
    LogAd("MAX Sdk Initialized");
    _isInitialized = true;
    OnAdvertisementInitialized.Invoke(true);
    // Consent is handed over before the load cycles start, so it is in place by the first ad
    // request.
    _mediation->SetHasUserConsent(_hasUserConsent);
    _mediation->SetDoNotSell(false);
    RegisterEvents();
    // The delays of 6, 8 and 10 seconds keep the three first loads apart.
    StartLoadCycle(Format::Banner, 6.0);
    StartLoadCycle(Format::Interstitial, 8.0);
    StartLoadCycle(Format::Rewarded, 10.0);
}

void AdvertisementController::RegisterEvents() {
    // UseServices, InitializeMAX and the ready callback can each lead here; the flag keeps a
    // second pass from subscribing again.
    if (_isEventsRegistered || _mediation == nullptr) {
        return;
    }
    // Buying the ad removal takes the banner away at once; other products that remove ads take effect
    // at the next request.
    if (PurchaseController* purchases = From(&ControllerManager::PurchaseController)) {
        _purchaseSucceeded = purchases->OnPurchaseItemSucceed.Subscribe(
            [this](ProductTypes product, const std::string&, const std::string&, const std::string&,
                   const std::string&, double, float, bool) {
                if (product == ProductTypes::RemoveAds) {
                    DestroyBanner();
                }
            });
    }
    _isEventsRegistered = true;
    auto life = LifeToken();
    // Wraps a handler that takes the unit and one more argument in the life token check. Callbacks
    // of another shape are written out below: display failures bring a third argument, and the
    // revenue handler also needs the format.
    auto guard = [this, life](auto handler) {
        return [this, life, handler](const std::string& unit, const auto& arg) {
            if (!life.expired()) {
                (this->*handler)(unit, arg);
            }
        };
    };
    platform::AdFormatCallbacks& banner = _mediation->Banner;
    banner.Loaded = guard(&AdvertisementController::OnBannerLoaded);
    banner.LoadFailed = [this, life](const std::string& unit, const platform::AdError& error) {
        if (!life.expired()) {
            LogAd(fmt::format(
                "MAXBannerOnAdLoadFailedEvent -> AdUnitId: {} - ErrorCode: {} - Error Message: {}", unit,
                error.Code, error.Message));
        }
    };
    banner.RevenuePaid = [this, life](const std::string& unit, const platform::AdInfo& info) {
        if (!life.expired()) {
            OnRevenuePaid(Format::Banner, unit, info);
        }
    };

    platform::AdFormatCallbacks& interstitial = _mediation->Interstitial;
    interstitial.Loaded = guard(&AdvertisementController::OnInterstitialLoaded);
    interstitial.LoadFailed = guard(&AdvertisementController::OnInterstitialLoadFailed);
    interstitial.Displayed = guard(&AdvertisementController::OnInterstitialDisplayed);
    interstitial.DisplayFailed = [this, life](const std::string& unit, const platform::AdError& error,
                                              const platform::AdInfo&) {
        if (!life.expired()) {
            OnInterstitialDisplayFailed(unit, error);
        }
    };
    interstitial.Hidden = guard(&AdvertisementController::OnInterstitialHidden);
    interstitial.RevenuePaid = [this, life](const std::string& unit, const platform::AdInfo& info) {
        if (!life.expired()) {
            OnRevenuePaid(Format::Interstitial, unit, info);
        }
    };

    platform::AdFormatCallbacks& rewarded = _mediation->Rewarded;
    rewarded.Loaded = guard(&AdvertisementController::OnRewardedLoaded);
    rewarded.LoadFailed = guard(&AdvertisementController::OnRewardedLoadFailed);
    rewarded.Displayed = guard(&AdvertisementController::OnRewardedDisplayed);
    rewarded.DisplayFailed = [this, life](const std::string& unit, const platform::AdError& error,
                                          const platform::AdInfo&) {
        if (!life.expired()) {
            OnRewardedDisplayFailed(unit, error);
        }
    };
    rewarded.Hidden = guard(&AdvertisementController::OnRewardedHidden);
    rewarded.RewardReceived = guard(&AdvertisementController::OnRewardedReceivedReward);
    rewarded.RevenuePaid = [this, life](const std::string& unit, const platform::AdInfo& info) {
        if (!life.expired()) {
            OnRevenuePaid(Format::Rewarded, unit, info);
        }
    };
}

// Replaces the SDK's three callback sets with empty ones, which also drops anything that others
// stored in them. Without an SDK only the flag is lowered.
void AdvertisementController::UnregisterEvents() {
    if (!_isEventsRegistered || _mediation == nullptr) {
        _isEventsRegistered = false;
        return;
    }
    _isEventsRegistered = false;
    _purchaseSucceeded.Reset();
    _mediation->Banner = {};
    _mediation->Interstitial = {};
    _mediation->Rewarded = {};
}

// ---- Loading -------------------------------------------------------------------------------------

engine::RoutineHandle& AdvertisementController::LoadHandle(Format format) {
    // One handle for each format lets the formats wait side by side, while each has at most one
    // cycle waiting.
    switch (format) {
    case Format::Banner:
        return _bannerLoadRoutine;
    case Format::Interstitial:
        return _interstitialLoadRoutine;
    case Format::Rewarded:
        break;
    }
    return _rewardedLoadRoutine;
}

void AdvertisementController::StartLoadCycle(Format format, double seconds) {
    engine::RoutineHandle& handle = LoadHandle(format);
    // A call made while a cycle is waiting is dropped and does not shorten the wait: with a 10
    // second retry pending, a request for 0.2 seconds changes nothing.
    if (handle.IsSet()) {
        return;
    }
    handle = StartRoutine(LoadCycle(format, seconds));
}

engine::Routine AdvertisementController::LoadCycle(Format format, double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // The handle is cleared before the load, because a load that is not possible yet calls
    // StartLoadCycle again, and that call would be dropped while the handle is set.
    LoadHandle(format) = {};
    switch (format) {
    case Format::Banner:
        LoadBanner();
        break;
    case Format::Interstitial:
        LoadInterstitial();
        break;
    case Format::Rewarded:
        LoadRewardedVideo();
        break;
    }
}

bool AdvertisementController::IsBannerLoadAvailable() const {
    return IsMAXInitialized() && !IsAdsRemoved();
}

bool AdvertisementController::IsInterstitialLoadAvailable() const {
    return IsMAXInitialized() && !IsAdsRemoved();
}

void AdvertisementController::LoadBanner() {
    if (!IsBannerLoadAvailable()) {
        // Asks again every 3 seconds for as long as the SDK is not ready or the player's ads are
        // removed.
        StartLoadCycle(Format::Banner, 3.0);
        return;
    }
    _mediation->CreateBanner(_bannerAdUnitId, platform::AdMediation::BannerPosition::BottomCenter);
    _mediation->SetBannerExtraParameter(_bannerAdUnitId, "adaptive_banner", "false");
    SetTransparentBannerBackground();
    // HideBanner also resets the wish to show, so on a first load only a ShowBanner call made
    // after this point is carried out when the banner arrives.
    HideBanner();
}

void AdvertisementController::LoadInterstitial() {
    if (!IsInterstitialLoadAvailable()) {
        StartLoadCycle(Format::Interstitial, 3.0);
        return;
    }
    _mediation->LoadInterstitial(_interstitialAdUnitId);
}

void AdvertisementController::LoadRewardedVideo() {
    // Rewarded ads stay available to players who removed ads.
    if (_mediation != nullptr && _mediation->IsInitialized()) {
        // Unlike the other two formats, no retry is queued when the SDK is not ready. Once it is,
        // a ShowRewardedVideo call that finds no ad starts a new cycle.
        _mediation->LoadRewardedAd(_rewardedVideoAdUnitId);
    }
}

// ---- Banner --------------------------------------------------------------------------------------

void AdvertisementController::SetTransparentBannerBackground() {
    // White with an alpha of 0, so nothing is drawn behind the ad.
    _mediation->SetBannerBackgroundColor(_bannerAdUnitId, {1.0f, 1.0f, 1.0f, 0.0f});
}

void AdvertisementController::ShowBanner() {
    if (IsAdsRemoved()) {
        return;
    }
    // Set before the cross-promotion check, so the flag tells that a banner is wanted even while
    // the promotion keeps it off the screen.
    IsBannerShown = true;
    if (const CrossPromotionController* promotion = CrossPromotion();
        promotion != nullptr && promotion->IsCrossPromotionShowing) {
        return; // the video puts the banner back when it closes
    }
    // If the banner has not loaded yet, this flag makes OnBannerLoaded call ShowBanner again.
    _showBannerAfterLoad = true;
    if (_isBannerLoaded) {
        LogAd("Show Banner Ad");
        SetTransparentBannerBackground();
        _mediation->ShowBanner(_bannerAdUnitId);
        // Refreshing is tied to visibility: it starts here and HideBanner stops it, so a hidden
        // banner does not go on fetching ads.
        _mediation->StartBannerAutoRefresh(_bannerAdUnitId);
    }
}

void AdvertisementController::HideBanner() {
    IsBannerShown = false;
    _showBannerAfterLoad = false;
    // Before the first load there is no banner to hide, and resetting the flags is enough.
    if (_isBannerLoaded) {
        SetTransparentBannerBackground();
        _mediation->HideBanner(_bannerAdUnitId);
        _mediation->StopBannerAutoRefresh(_bannerAdUnitId);
    }
}

void AdvertisementController::DestroyBanner() {
    IsBannerShown = false;
    _showBannerAfterLoad = false;
    if (_isBannerLoaded) {
        // _isBannerLoadHandled stays set, so a later load event does not bring the banner back;
        // ShowBanner then only sets its flags.
        _isBannerLoaded = false;
        SetTransparentBannerBackground();
        _mediation->DestroyBanner(_bannerAdUnitId);
    }
}

void AdvertisementController::OnBannerLoaded(const std::string& unit, const platform::AdInfo& info) {
    if (_isBannerLoadHandled) {
        return; // only the first banner of a run
    }
    _isBannerLoadHandled = true;
    LogAd(fmt::format("MAXBannerOnAdLoadedEvent -> {} - Network -> {} - Creative Identifier -> {}", unit,
                      NameOrUnknown(info.NetworkName), NameOrUnknown(info.CreativeIdentifier)));
    // Has to be set before ShowBanner is called below, which would otherwise just note the wish
    // again.
    _isBannerLoaded = true;
    OnBannerAdLoaded.Invoke();
    if (_showBannerAfterLoad) {
        ShowBanner();
    }
}

// ---- Interstitial --------------------------------------------------------------------------------

bool AdvertisementController::IsAdsRemoved() const {
    // Without player data, ads count as not removed.
    const UserController* user = Player();
    return user != nullptr && user->GetIsAdsRemoved();
}

bool AdvertisementController::IsMAXInitialized() const {
    return _mediation != nullptr && _mediation->IsInitialized();
}

bool AdvertisementController::IsInterstitialLoaded() const {
    return IsMAXInitialized() && _mediation->IsInterstitialReady(_interstitialAdUnitId);
}

bool AdvertisementController::IsRewardedVideoLoaded() const {
    return IsMAXInitialized() && _mediation->IsRewardedAdReady(_rewardedVideoAdUnitId);
}

// Leaves out the cross-promotion, first-show and spacing rules, and takes no account of the
// placement.
bool AdvertisementController::IsInterstitialShowAvailableWithoutTimeCheck(const std::string&) const {
    return IsMAXInitialized() && !IsAdsRemoved();
}

// Applies the rules from general to special: SDK, ad removal and a running cross-promotion block
// every placement, then two placements pass without further checks, and the rest must meet the
// play time and spacing rules.
bool AdvertisementController::IsInterstitialShowAvailable(const std::string& placement) const {
    const CrossPromotionController* promotion = CrossPromotion();
    if (!IsMAXInitialized() || IsAdsRemoved() ||
        (promotion != nullptr && promotion->IsCrossPromotionShowing)) {
        return false;
    }
    if (placement == kAdBreak || placement == kReturnGameplay) {
        return true; // the gameplay scene applies its own rule to these
    }
    const UserController* user = Player();
    if (user == nullptr) {
        return false;
    }
    const PlayTimeController* playTime = From(&ControllerManager::PlayTimeController);
    const int totalPlay = playTime != nullptr ? playTime->GetCurrentTotalPlayTime() : 0;
    // A player who has not had an interstitial yet must first reach a total play time.
    // ShowMAXInterstitial sets the flag, after which the spacing alone decides.
    if (!user->GetIsFirstInterstitialShown() && totalPlay < kFirstInterstitialPlayTimeSeconds) {
        return false;
    }
    // The limit is inclusive: if the spacing were 60 seconds, an ad closed at second 1000 would
    // allow the next from second 1060.
    return UtcNow() >= user->GetLastInterstitialWatchTimestamp() + kInterstitialSpacingSeconds;
}

void AdvertisementController::ShowInterstitial(const std::string& placement, BoolCallback onOpened,
                                               BoolCallback onClosed, BaseGoldBarUI* goldBar,
                                               BaseGameplaySceneController* sceneController) {
    // A refused request is still answered, with false to both callbacks, so the caller can go on
    // without waiting for an ad.
    if (!IsInterstitialShowAvailable(placement)) {
        Call(onOpened, false);
        Call(onClosed, false);
        return;
    }
    std::function<void()> showAction;
    CrossPromotionController* promotion = CrossPromotion();
    // A loaded daily cross-promotion goes before the SDK's ad and is used even when the SDK has
    // none ready.
    if (promotion != nullptr && promotion->IsCrossPromotionDailyInterstitialLoaded()) {
        showAction = [this] { ShowCrossPromotionDailyInterstitial(); };
    } else if (!IsInterstitialLoaded()) {
        Call(onOpened, false);
        Call(onClosed, false);
        if (IsInterstitialLoadAvailable()) {
            // This request has failed, but the early load gives a later one a chance. The call has
            // no effect if a cycle is already waiting.
            StartLoadCycle(Format::Interstitial, 0.2);
        }
        return;
    } else {
        showAction = [this] { ShowMAXInterstitial(); };
    }
    // The callbacks are stored before the ad break page gets the action, because the action
    // answers them through these members if the ad cannot be shown.
    _onInterstitialOpened = std::move(onOpened);
    _onInterstitialClosed = std::move(onClosed);
    // Placement events name the placement the request came with.
    const std::string location = Lower(placement);
    ShowAdBreakPage(
        placement,
        [this, location, action = std::move(showAction)] {
            // The placement becomes the pending one only when the action runs, just before
            // ShowMAXInterstitial reads it for its event.
            _pendingPlacement = location;
            action();
        },
        goldBar, sceneController);
}

// Answers the stored request with false and, when ad breaks are switched on, tells the ad break
// too that no ad was shown.
void AdvertisementController::FailStoredInterstitialRequest() {
    Call(_onInterstitialOpened, false);
    Call(_onInterstitialClosed, false);
    if (IsAdBreakSwitchedOn()) {
        CallAdBreakCallback(false);
    }
}

void AdvertisementController::ShowMAXInterstitial() {
    // Checked again because the action can run some time after the request, and the ad may no
    // longer be ready by then.
    if (!IsInterstitialLoaded()) {
        FailStoredInterstitialRequest();
        return;
    }
    LogAd("Show Interstitial Ad");
    // Raised when the ad is requested; IsInterstitialShown follows only when the SDK reports the
    // ad on screen.
    IsInterstitialShowing = true;
    IsFirstInterstitialShown = true;
    if (AnalyticsController* analytics = Analytics()) {
        analytics->SendAdvertisementEvent("show_interstitial");
        analytics->SendAdvertisementWithLocationEvent("show_interstitial", _pendingPlacement);
    }
    if (UserController* user = Player()) {
        // Stored in the player's data, so the play time rule for the first interstitial no longer
        // applies to later requests.
        user->SetIsFirstInterstitialShown(true);
    }
    // Recorded before the ad takes the screen and cleared in TriggerOnInterstitialAdClosed, so the
    // record is left behind when the closing event never comes.
    SetAdvertisementFreezeVariables("Interstitial", LastLoadedInterstitialNetworkName,
                                    LastLoadedInterstitialCreativeIdentifier);
    _mediation->ShowInterstitial(_interstitialAdUnitId);
}

void AdvertisementController::ShowCrossPromotionDailyInterstitial() {
    CrossPromotionController* promotion = CrossPromotion();
    // Checked again, as for the SDK's ad. On failure the ad break is answered here whatever its
    // switch says.
    if (promotion == nullptr || !promotion->IsCrossPromotionDailyInterstitialLoaded()) {
        Call(_onInterstitialOpened, false);
        Call(_onInterstitialClosed, false);
        CallAdBreakCallback(false);
        return;
    }
    IsInterstitialShowing = true;
    IsFirstInterstitialShown = true;
    promotion->ShowCrossPromotionDailyInterstitial();
}

void AdvertisementController::OnInterstitialLoaded(const std::string& unit, const platform::AdInfo& info) {
    // Kept because the freeze record is written at show time, when the SDK's ad information is not
    // at hand.
    LastLoadedInterstitialNetworkName = NameOrUnknown(info.NetworkName);
    LastLoadedInterstitialCreativeIdentifier = NameOrUnknown(info.CreativeIdentifier);
    LogAd(fmt::format("MAXInterstitialOnAdLoadedEvent -> {} - Network -> {} - Creative Identifier -> {}",
                      unit, LastLoadedInterstitialNetworkName, LastLoadedInterstitialCreativeIdentifier));
    // Listeners are told a frame later, outside the SDK's callback. The controller is passed as a
    // parameter and not captured, because the coroutine keeps its parameters while the captures
    // would die with the temporary lambda.
    StartRoutine([](AdvertisementController& self) -> engine::Routine {
        co_await engine::NextFrame();
        self.OnInterstitialAdLoaded.Invoke();
    }(*this));
}

void AdvertisementController::OnInterstitialLoadFailed(const std::string& unit,
                                                       const platform::AdError& error) {
    LogAd(
        fmt::format("MAXInterstitialOnAdLoadFailedEvent -> AdUnitId: {} - ErrorCode: {} - Error Message: {}",
                    unit, error.Code, error.Message));
    // A failed load waits 10 seconds, against 1 second after a close, so repeated failures do not
    // lead to a burst of requests.
    StartLoadCycle(Format::Interstitial, 10.0);
    OnInterstitialAdFailed.Invoke();
}

void AdvertisementController::OnInterstitialDisplayed(const std::string& unit, const platform::AdInfo& info) {
    LogAd(fmt::format("MAXInterstitialOnAdDisplayedEvent -> {} - Network -> {} - Creative Identifier -> {}",
                      unit, NameOrUnknown(info.NetworkName), NameOrUnknown(info.CreativeIdentifier)));
    TriggerOnInterstitialAdOpened();
}

void AdvertisementController::OnInterstitialDisplayFailed(const std::string& unit,
                                                          const platform::AdError& error) {
    LogAd(fmt::format(
        "MAXInterstitialOnAdDisplayFailedEvent -> AdUnitId: {} - ErrorCode: {} - Error Message: {}", unit,
        error.Code, error.Message));
    // The ad never came on screen: nothing is showing any more, so ad breaks are not held back.
    IsInterstitialShowing = false;
    IsInterstitialShown = false;
    StartLoadCycle(Format::Interstitial, 1.0);
    // The flags are lowered and the reload is queued before the callers are answered, so their
    // callbacks already see that no ad is showing.
    FailStoredInterstitialRequest();
    OnInterstitialAdFailedToDisplay.Invoke();
}

void AdvertisementController::OnInterstitialHidden(const std::string& unit, const platform::AdInfo& info) {
    LogAd(fmt::format("MAXInterstitialOnAdClosedEvent -> AdUnitId: {} - Network Name: {}", unit,
                      NameOrUnknown(info.NetworkName)));
    TriggerOnInterstitialAdClosed();
    // The closed ad is used up, so the next one is fetched shortly after.
    StartLoadCycle(Format::Interstitial, 1.0);
}

void AdvertisementController::TriggerOnInterstitialAdOpened() {
    IsInterstitialShown = true;
    Call(_onInterstitialOpened, true);
    OnInterstitialAdOpened.Invoke();
}

void AdvertisementController::TriggerOnInterstitialAdClosed() {
    IsInterstitialShowing = false;
    IsInterstitialShown = false;
    ClearAdvertisementFreezeVariables();
    if (UserController* user = Player()) {
        // The time is taken at closing, so the spacing runs from the end of the ad and not from
        // its start.
        user->SetLastInterstitialWatchTimestamp(UtcNow());
        user->IncreaseInterstitialShowCountPerDay();
    }
    // The callers are answered after the player's data is updated, so a callback that asks for
    // another ordinary interstitial already meets the new spacing.
    Call(_onInterstitialClosed, true);
    if (IsAdBreakSwitchedOn()) {
        CallAdBreakCallback(true);
    }
    OnInterstitialAdClosed.Invoke();
}

// ---- Rewarded video ------------------------------------------------------------------------------

void AdvertisementController::ShowRewardedVideo(const std::string& placement, BoolCallback onOpened,
                                                BoolCallback onClosed) {
    // No load is queued in this case; the SDK's ready callback starts the first cycle.
    if (!IsMAXInitialized()) {
        Call(onOpened, false);
        Call(onClosed, false);
        return;
    }
    if (!IsRewardedVideoLoaded()) {
        Call(onOpened, false);
        Call(onClosed, false);
        StartLoadCycle(Format::Rewarded, 0.2);
        return;
    }
    // Has to be reset for each request, or the reward of an earlier video would make a skipped one
    // count as watched.
    _isRewardedWatchedSuccessfully = false;
    _onRewardedOpened = std::move(onOpened);
    _onRewardedClosed = std::move(onClosed);
    ShowMAXRewardedVideo(placement);
}

void AdvertisementController::FailStoredRewardedRequest() {
    Call(_onRewardedOpened, false);
    Call(_onRewardedClosed, false);
}

void AdvertisementController::ShowMAXRewardedVideo(const std::string& placement) {
    // FailStoredRewardedRequest answers here and not Call on the parameters, since the callbacks
    // have already been moved into the members.
    if (!IsRewardedVideoLoaded()) {
        FailStoredRewardedRequest();
        return;
    }
    LogAd("Show Rewarded Ad From -> " + placement);
    IsRewardedVideoShowing = true;
    if (AnalyticsController* analytics = Analytics()) {
        analytics->SendAdvertisementEvent("show_rewarded");
        // The placement is lower-cased for the event name, but the location event below gets it as
        // it was given.
        analytics->SendAdvertisementWithLocationEvent("show_rewarded", Lower(placement));
        analytics->SendRewardedVideoShowLocationEvent(placement);
    }
    // OnRewardedHidden measures the watching time from here, that is, from the request to show and
    // not from the displayed event.
    LastRewardedVideoOpenTime = UtcNow();
    SetAdvertisementFreezeVariables("RewardedVideo", LastLoadedRewardedVideoNetworkName,
                                    LastLoadedRewardedVideoCreativeIdentifier);
    _mediation->ShowRewardedAd(_rewardedVideoAdUnitId);
}

void AdvertisementController::OnRewardedLoaded(const std::string& unit, const platform::AdInfo& info) {
    LastLoadedRewardedVideoNetworkName = NameOrUnknown(info.NetworkName);
    LastLoadedRewardedVideoCreativeIdentifier = NameOrUnknown(info.CreativeIdentifier);
    LogAd(fmt::format("MAXRewardedVideoOnAdLoadedEvent -> {} - Network -> {} - Creative Identifier -> {}",
                      unit, LastLoadedRewardedVideoNetworkName, LastLoadedRewardedVideoCreativeIdentifier));
}

void AdvertisementController::OnRewardedLoadFailed(const std::string& unit, const platform::AdError& error) {
    LogAd(
        fmt::format("MAXRewardedVideoOnAdLoadFailedEvent -> AdUnitId: {} - ErrorCode: {} - Error Message: {}",
                    unit, error.Code, error.Message));
    StartLoadCycle(Format::Rewarded, 10.0);
    OnRewardedAdFailed.Invoke();
}

void AdvertisementController::OnRewardedDisplayed(const std::string& unit, const platform::AdInfo& info) {
    LogAd(fmt::format("MAXRewardedVideoOnAdDisplayedEvent -> {} - Network -> {} - Creative Identifier -> {}",
                      unit, NameOrUnknown(info.NetworkName), NameOrUnknown(info.CreativeIdentifier)));
    TriggerOnRewardedAdOpened();
}

void AdvertisementController::OnRewardedDisplayFailed(const std::string& unit,
                                                      const platform::AdError& error) {
    LogAd(fmt::format(
        "MAXRewardedVideoOnAdDisplayFailedEvent -> AdUnitId: {} - ErrorCode: {} - Error Message: {}", unit,
        error.Code, error.Message));
    // The ad never came on screen: the gameplay scene's interstitials must not wait for it to close.
    IsRewardedVideoShowing = false;
    IsRewardedVideoShown = false;
    StartLoadCycle(Format::Rewarded, 1.0);
    // Both callbacks get false after the flags are lowered, so a caller that reacts by trying
    // another ad does not find this one still marked as showing.
    FailStoredRewardedRequest();
    OnRewardedAdFailedToDisplay.Invoke();
}

void AdvertisementController::OnRewardedReceivedReward(const std::string& unit, const platform::AdInfo&) {
    LogAd("MAXRewardedVideoOnAdReceivedRewardEvent");
    (void)unit;
    TriggerOnRewardedAdRewarded();
}

void AdvertisementController::OnRewardedHidden(const std::string& unit, const platform::AdInfo& info) {
    LogAd(fmt::format("MAXRewardedVideoOnAdClosedEvent -> AdUnitId: {} - Network Name: {}", unit,
                      NameOrUnknown(info.NetworkName)));
    // A second way to earn the reward, for when the SDK sent no reward event: the video counts as
    // watched once enough time has passed. If the limit were 30 seconds, a video opened at second
    // 100 would count when closed at 130 but not at 129. This has to run before
    // TriggerOnRewardedAdClosed, which passes the result to the caller.
    if (!_isRewardedWatchedSuccessfully &&
        UtcNow() - LastRewardedVideoOpenTime >= kRewardedWatchedAfterSeconds) {
        LogAd("MAXOnRewardedVideoReceivedRewardEvent -> Triggering via Second Check -> AdUnitId: " + unit);
        TriggerOnRewardedAdRewarded();
    }
    TriggerOnRewardedAdClosed();
    StartLoadCycle(Format::Rewarded, 1.0);
}

void AdvertisementController::TriggerOnRewardedAdOpened() {
    IsRewardedVideoShown = true;
    Call(_onRewardedOpened, true);
    OnRewardedAdOpened.Invoke();
}

// Notes the success and tells the listeners. The caller of ShowRewardedVideo gets the result only
// when the ad closes.
void AdvertisementController::TriggerOnRewardedAdRewarded() {
    _isRewardedWatchedSuccessfully = true;
    OnRewardedAdRewarded.Invoke();
}

void AdvertisementController::TriggerOnRewardedAdClosed() {
    IsRewardedVideoShowing = false;
    IsRewardedVideoShown = false;
    ClearAdvertisementFreezeVariables();
    if (UserController* user = Player()) {
        const int64_t now = UtcNow();
        // A rewarded video restarts the interstitial spacing too, so an ordinary interstitial does
        // not follow straight after it.
        user->SetLastInterstitialWatchTimestamp(now);
        user->SetLastRewardedVideoWatchTimestamp(now);
    }
    // True means that the reward was earned; for interstitials the same callback only reports that
    // the ad was shown and closed.
    Call(_onRewardedClosed, _isRewardedWatchedSuccessfully);
    OnRewardedAdClosed.Invoke();
}

// Refuses every request at once, but still answers both callbacks so that no caller is left
// waiting.
void AdvertisementController::ShowAppOpen(const std::string&, BoolCallback onOpened, BoolCallback onClosed) {
    Call(onOpened, false);
    Call(onClosed, false);
}

// ---- Per-day count -------------------------------------------------------------------------------

void AdvertisementController::ResetInterstitialShowCountPerDayIfNecessary() {
    UserController* user = Player();
    const TimeController* time = From(&ControllerManager::TimeController);
    if (user == nullptr || time == nullptr) {
        return;
    }
    const int64_t today = time->GetPassedDaysUntilNow();
    const int64_t checkDay = user->GetInterstitialShowCountPerDayCheckDay();
    LogAd(fmt::format("Reset Interstitial Show Count Per Day Check. Passed Days: {} - Check Days: {}", today,
                      checkDay));
    // The count is reset only when the day has moved forward. With a stored day of 100, day 101
    // resets it, while day 100 again, or 99 after the clock was set back, leaves it alone.
    if (checkDay < today) {
        LogAd("Reset Interstitial Show Count Per Day");
        // Storing the new day closes the test above for the rest of the day, so further calls keep
        // the running count.
        user->SetInterstitialShowCountPerDayCheckDay(today);
        user->SetInterstitialShowCountPerDay(0);
    }
}

} // namespace Assets::Scripts
