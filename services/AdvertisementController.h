#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "framework/registry/RegistryBoundController.h"
#include "platform/AdMediation.h"

namespace platform {
class PreferenceStore;
}

namespace Assets::VornGames::Game::Scripts {
class BaseGameplaySceneController;
}

namespace Assets::Scripts {

class BaseGoldBarUI;
using ::Assets::VornGames::Game::Scripts::BaseGameplaySceneController;

// The device services the advertisement controller works with. The start-up puts one beside the
// registry; the controller, which outlives registries, takes them from there whenever it binds.
struct AdvertisementDeviceServices : engine::Component {
    platform::AdMediation* Mediation = nullptr;
    platform::PreferenceStore* Store = nullptr;
};

// The one owner of advertisements: a bottom banner, interstitials and rewarded videos through the ad
// mediation SDK. Created by the never-destroyed manager; binds itself into every new registry.
//
// Every screen asks with a placement name and two callbacks:
// - a refused or impossible request calls onOpened(false), then onClosed(false), before it returns;
// - an accepted one keeps both (replacing earlier ones) and calls onOpened(true) once the ad is on
//   screen and onClosed(result) once it has gone, or both with false when the ad fails to display.
//   Each runs at most once. An interstitial closes with true; a rewarded ad with whether it was
//   watched: its reward came, or it closed 20 s or more after it was handed over.
//
// Its start-up: once per run it stamps the player's last interstitial and rewarded-video watch times
// with the current second and, when the ad SDK is enabled, starts it after 60 s of real time on the
// player's first run (one frame otherwise), telling it whether the player consented to ads: only a
// granted consent counts; no answer, an error or a refusal is "not given".
class AdvertisementController : public RegistryBoundController {
public:
    using BoolCallback = std::function<void(bool)>;

    static constexpr double kFirstRunStartDelaySeconds = 60.0;
    static constexpr int kFirstInterstitialPlayTimeSeconds = 600;
    static constexpr int kInterstitialSpacingSeconds = 240;
    static constexpr int kRewardedWatchedAfterSeconds = 20;
    static constexpr int kFreezeReportWindowSeconds = 120;
    static constexpr int kAdBreakGold = 10;
    static constexpr double kAdBreakPageSeconds = 2.0;
    static constexpr float kRevenueReportThresholdUsd = 0.1f;

    // Placements.
    static constexpr const char* kAdBreak = "AdBreak";
    static constexpr const char* kReturnGameplay = "ReturnGameplay";
    static constexpr const char* kEndGame = "EndGame";
    static constexpr const char* kRestartGame = "RestartGame";
    static constexpr const char* kSettings = "Settings";
    static constexpr const char* kPause = "Pause";
    static constexpr const char* kReviveOffer = "ReviveOffer";
    static constexpr const char* kClaimX2Second = "ClaimX2Second";
    static constexpr const char* kLevelEndClaimX2 = "LevelEndClaimX2";
    static constexpr const char* kCrystalOffer = "CrystalOffer";
    static constexpr const char* kEarnGoldWithAd = "EarnGoldWithAd";
    static constexpr const char* kTierUpSecond = "TierUpSecond";
    static constexpr const char* kShopFreeGold = "ShopFreeGold";
    static constexpr const char* kCommon = "Common";

    // The preference keys of the marker left while an ad is on screen.
    static constexpr const char* kFreezeStatusKey = "AdvertisementFreezeStatus";
    static constexpr const char* kFreezeAdTypeKey = "AdvertisementFreezeAdType";
    static constexpr const char* kFreezeNetworkNameKey = "AdvertisementFreezeNetworkName";
    static constexpr const char* kFreezeCreativeIdentifierKey = "AdvertisementFreezeCreativeIdentifier";
    static constexpr const char* kFreezeTimestampKey = "AdvertisementFreezeTimestamp";

    engine::Event<bool> OnAdvertisementInitialized;
    engine::Event<> OnBannerAdLoaded;
    engine::Event<> OnInterstitialAdLoaded;
    engine::Event<> OnInterstitialAdFailed;
    engine::Event<> OnInterstitialAdOpened;
    engine::Event<> OnInterstitialAdFailedToDisplay;
    engine::Event<> OnInterstitialAdClosed;
    engine::Event<> OnRewardedAdFailed;
    engine::Event<> OnRewardedAdOpened;
    engine::Event<> OnRewardedAdFailedToDisplay;
    engine::Event<> OnRewardedAdRewarded;
    engine::Event<> OnRewardedAdClosed;
    engine::Event<const std::string&, const platform::AdInfo&> OnBannerRevenuePaidEvent;
    engine::Event<const std::string&, const platform::AdInfo&> OnInterstitialRevenuePaidEvent;
    engine::Event<const std::string&, const platform::AdInfo&> OnRewardedVideoRevenuePaidEvent;

    ~AdvertisementController() override;

    // Hands over the mediation SDK and the preference store (the start-up does it through
    // AdvertisementDeviceServices; tests call it directly).
    void UseServices(platform::AdMediation& mediation, platform::PreferenceStore& store);

    void StartInitializeAdvertisement();
    void StopInitializeAdvertisement();

    // --- Banner -------------------------------------------------------------------------------------
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerShowAvailable() const { return !IsAdsRemoved(); }

    // --- Interstitial -------------------------------------------------------------------------------
    // The gold bar and the scene serve the ad break in front of an "AdBreak" interstitial.
    virtual void ShowInterstitial(const std::string& interstitialShowLocation, BoolCallback onOpened,
                                  BoolCallback onClosed, BaseGoldBarUI* baseGoldBarUI = nullptr,
                                  BaseGameplaySceneController* gameplaySceneController = nullptr);
    bool IsInterstitialShowAvailable(const std::string& interstitialShowLocation) const;
    bool IsInterstitialShowAvailableWithoutTimeCheck(const std::string&) const;
    virtual bool IsInterstitialLoaded() const;

    // --- Rewarded video -----------------------------------------------------------------------------
    virtual void ShowRewardedVideo(const std::string& rewardedShowLocation, BoolCallback onOpened,
                                   BoolCallback onClosed);
    virtual bool IsRewardedVideoLoaded() const;
    bool IsRewardedVideoShowAvailable(const std::string&) const { return IsMAXInitialized(); }

    // --- App-open ads are switched off ---------------------------------------------------------------
    void ShowAppOpen(const std::string&, BoolCallback onOpened, BoolCallback onClosed);
    bool IsAppOpenLoaded() const { return false; }
    bool IsAppOpenShowAvailable(const std::string&) const { return false; }

    // Reports an ad of an earlier run that never closed and began at most 120 s ago, then forgets the
    // marker; the start-up runs it once the SDK is started.
    void SendAdvertisementFreezeEventIfNecessary();

    // Starts a new day of the per-day interstitial count when the local day has moved on.
    void ResetInterstitialShowCountPerDayIfNecessary();
    bool IsAdsRemoved() const;
    bool IsMAXInitialized() const;

    // The promotion video reports itself through these, as an interstitial (or a rewarded ad).
    void TriggerOnInterstitialAdOpened();
    void TriggerOnInterstitialAdClosed();
    void TriggerOnRewardedAdOpened();
    void TriggerOnRewardedAdClosed();
    void TriggerOnRewardedAdRewarded();

    // How the ad break saves the game of the scene that asked for it: given the scene, a step that
    // saves its running game while the scene still lives. The composition root sets it; without one
    // the ad break saves nothing.
    using ProgressSaverFactory = std::function<std::function<void()>(BaseGameplaySceneController*)>;
    static void SetAdBreakProgressSaver(ProgressSaverFactory factory);

    int GetFirstInterstitialFrequency() const { return kFirstInterstitialPlayTimeSeconds; }
    int GetAdBreakFrequency() const { return kInterstitialSpacingSeconds; }

    bool IsAdvertisementInitialized() const { return _isInitialized; }
    // The consent the ad SDK was started with.
    bool HasUserConsent() const { return _hasUserConsent; }

    bool IsInterstitialShowing = false;
    bool IsRewardedVideoShowing = false;
    bool IsBannerShown = false;
    bool IsInterstitialShown = false;
    bool IsRewardedVideoShown = false;
    bool IsFirstInterstitialShown = false;
    bool IsAppOpenShown = false;
    int64_t LastRewardedVideoOpenTime = 0;
    std::string LastLoadedInterstitialNetworkName;
    std::string LastLoadedInterstitialCreativeIdentifier;
    std::string LastLoadedRewardedVideoNetworkName;
    std::string LastLoadedRewardedVideoCreativeIdentifier;

    // The ad unit ids in use (from the SDK configuration).
    const std::string& BannerAdUnitId() const { return _bannerAdUnitId; }
    const std::string& InterstitialAdUnitId() const { return _interstitialAdUnitId; }
    const std::string& RewardedVideoAdUnitId() const { return _rewardedVideoAdUnitId; }

protected:
    void BindInto(ControllerManager& registry) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    enum class Format { Banner, Interstitial, Rewarded };

    engine::Routine InitializeAdvertisementWithDelay(bool firstRun);
    void InitializeMAX();
    void OnMAXSdkInitializedEvent();
    void RegisterEvents();
    void UnregisterEvents();

    void StartLoadCycle(Format format, double seconds);
    engine::Routine LoadCycle(Format format, double seconds);
    void LoadBanner();
    void LoadInterstitial();
    void LoadRewardedVideo();
    bool IsBannerLoadAvailable() const;
    bool IsInterstitialLoadAvailable() const;
    engine::RoutineHandle& LoadHandle(Format format);

    void ShowMAXInterstitial();
    void ShowCrossPromotionDailyInterstitial();
    void ShowMAXRewardedVideo(const std::string& placement);
    void FailStoredInterstitialRequest();
    void FailStoredRewardedRequest();
    void CallAdBreakCallback(bool result);
    void SetTransparentBannerBackground();

    // SDK callbacks.
    void OnBannerLoaded(const std::string& unit, const platform::AdInfo& info);
    void OnInterstitialLoaded(const std::string& unit, const platform::AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& unit, const platform::AdError& error);
    void OnInterstitialDisplayed(const std::string& unit, const platform::AdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& unit, const platform::AdError& error);
    void OnInterstitialHidden(const std::string& unit, const platform::AdInfo& info);
    void OnRewardedLoaded(const std::string& unit, const platform::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& unit, const platform::AdError& error);
    void OnRewardedDisplayed(const std::string& unit, const platform::AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& unit, const platform::AdError& error);
    void OnRewardedReceivedReward(const std::string& unit, const platform::AdInfo& info);
    void OnRewardedHidden(const std::string& unit, const platform::AdInfo& info);
    void OnRevenuePaid(Format format, const std::string& unit, const platform::AdInfo& info);

    // Revenue, the freeze marker, the ad break.
    void SendAdvertisementRevenueEventIfNecessary();
    void SendTotalLifeTimeValueEventIfNecessary();
    void SetAdvertisementFreezeVariables(const std::string& adType, const std::string& networkName,
                                         const std::string& creativeIdentifier);
    void ClearAdvertisementFreezeVariables();
    void ShowAdBreakPage(const std::string& placement, std::function<void()> showAction,
                         BaseGoldBarUI* goldBar, BaseGameplaySceneController* sceneController);
    engine::Routine AdBreakAfterPage(std::function<void()> showAction, engine::Handle<BaseGoldBarUI> goldBar,
                                     std::function<void()> saveProgress);
    void PayAdBreak(engine::Handle<BaseGoldBarUI> goldBar, std::function<void()> saveProgress);

    void LogAd(const std::string& line) const;
    static void Call(BoolCallback& callback, bool value);

    platform::AdMediation* _mediation = nullptr;
    platform::PreferenceStore* _store = nullptr;

    bool _isMaxEnabled = false;
    bool _isInitialized = false;
    bool _hasUserConsent = false;
    bool _isBannerLoaded = false;
    bool _isBannerLoadHandled = false;
    bool _showBannerAfterLoad = false;
    bool _isRewardedWatchedSuccessfully = false;
    bool _isEventsRegistered = false;
    std::string _bannerAdUnitId;
    std::string _interstitialAdUnitId;
    std::string _rewardedVideoAdUnitId;

    engine::RoutineHandle _initializeRoutine;
    engine::RoutineHandle _bannerLoadRoutine;
    engine::RoutineHandle _interstitialLoadRoutine;
    engine::RoutineHandle _rewardedLoadRoutine;
    engine::RoutineHandle _adBreakRoutine;

    BoolCallback _onInterstitialOpened;
    BoolCallback _onInterstitialClosed;
    BoolCallback _onRewardedOpened;
    BoolCallback _onRewardedClosed;
    BoolCallback _onAdBreakInterstitialClosed;

    std::string _pendingPlacement;
    double _lastApplicationPauseTimestamp = 0.0;
    engine::Subscription _purchaseSucceeded;
};

} // namespace Assets::Scripts
