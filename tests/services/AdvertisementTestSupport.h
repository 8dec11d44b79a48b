/*
 * Sets up a registry of controllers around the advertisement controller and records the analytics
 * it sends, so that tests can drive ads frame by frame. The fixture's constructor wires the
 * controllers together and has the runtime poll the mediation SDK; a test then starts the SDK,
 * advances time with Tick and reads the recorded strings or the callback log. Runtime, timestamps
 * and cloud backend share one manual clock, and the stores and files share one temporary folder.
 * StartSdk or StartReady comes before a test expects ads, while StartCloudBackend is an extra step
 * for reports that need it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../support/ConsoleCapture.h"
#include "../support/PollEachFrame.h"
#include "../support/TempFolder.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/ConfigController.h"
#include "framework/config/SDKConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/AdMediation.h"
#include "platform/CloudBackend.h"
#include "platform/PreferenceStore.h"
#include "player/CurrencyDataController.h"
#include "player/FirebaseController.h"
#include "player/PlayTimeController.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

namespace adtest {

using namespace Assets::Scripts;

// Keeps the events the advertisement side sends, as "name" or "name detail".
class RecordingAnalytics : public AnalyticsController {
public:
    // Grows in call order and is not cleared here, so a test interested in one phase clears it or
    // notes its size first.
    std::vector<std::string> sent;
    void SendAdvertisementEvent(const std::string& state) override { sent.push_back(state); }
    void SendAdvertisementWithLocationEvent(const std::string& state, const std::string& location) override {
        // Joined with an underscore, unlike the other events with details: state "a" at location
        // "b" is kept as "a_b", not "a b".
        sent.push_back(state + "_" + location);
    }
    void SendRewardedVideoShowLocationEvent(const std::string& location) override {
        sent.push_back("rewarded_video " + location);
    }
    void SendAdImpressionEvent(const std::string&, const std::string& source, const std::string&,
                               const std::string&, double revenue, const std::string&) override {
        // Keeps the source and the revenue and drops the other four strings. std::to_string writes
        // six decimals, so a revenue of 0.01 is kept as "0.010000".
        sent.push_back("ad_impression " + source + " " + std::to_string(revenue));
    }
    void SendVornTotalRevenueEvent(float usd) override {
        sent.push_back("vorn_total_revenue " + std::to_string(usd));
    }
    void SendVornAdvertisementRevenueEvent(float usd) override {
        sent.push_back("vorn_ad_revenue " + std::to_string(usd));
    }
    // The empty body keeps the base implementation from running and leaves no entry, so tests
    // cannot see this call in the list.
    void SendTotalLifeTimeValueEvent() override {}
    void SendAdvertisementFreezeEvent(const std::string& type, const std::string& network,
                                      const std::string& creative) override {
        sent.push_back("ad_freeze " + type + " " + network + " " + creative);
    }
    void SendCrossPromoShowedEvent(const std::string& type) override {
        sent.push_back("cross_promo_show " + type);
    }
    void SendCrossPromoClickedEvent(const std::string& type) override {
        sent.push_back("cross_promo_click " + type);
    }
};

// A registry with the player record, the clock, the configuration and the ad controller over the
// scriptable mediation SDK, on the manual clock. The SDK answers once per frame.
class AdvertisementFixture {
public:
    // Whole seconds; the constructor multiplies by 1000 because the clock counts milliseconds.
    static constexpr int64_t kStartUtc = 1'798'389'829; // 2026-12-28
    static constexpr double kFrame = 1.0 / 60.0;

    AdvertisementFixture()
        : clock(std::make_shared<engine::ManualTimeSource>(kStartUtc * 1000, 0)), runtime(clock) {
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        // Kept in a member because the user record and the ad controller are both handed a
        // reference to it further down.
        store = std::move(opened.Value());
        // The registry comes first, since the controllers created below are put into its fields.
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        registry->TimeController = Attach<TimeController>();
        auto* log = Attach<SupportLogController>();
        log->SetDataFolder(folder.Path());
        registry->SupportLogController = log;
        config = Attach<ConfigController>();
        registry->ConfigController = config;
        sdk = Attach<SDKConfigController>();
        sdk->MaxSDKConfig.IsMaxEnabled = true;
        sdk->MaxSDKConfig.MaxSDKKey = "key-from-the-configuration";
        sdk->MaxSDKConfig.MaxAndroidBannerAdUnitId = "banner-unit";
        sdk->MaxSDKConfig.MaxAndroidInterstitialAdUnitId = "interstitial-unit";
        sdk->MaxSDKConfig.MaxAndroidRewardedVideoAdUnitId = "rewarded-unit";
        registry->SDKConfigController = sdk;
        user = Attach<UserController>();
        registry->UserController = user;
        // The store is handed over before InitUser, so the record is set up with this folder's
        // store already in place.
        user->UsePreferenceStore(*store);
        user->InitUser({});
        registry->PlayTimeController = Attach<PlayTimeController>();
        registry->CurrencyDataController = Attach<CurrencyDataController>();
        // Takes the analytics slot of the registry, so code that looks analytics up there reaches
        // the recording overrides.
        analytics = Attach<RecordingAnalytics>();
        registry->AnalyticsController = analytics;
        purchases = Attach<PurchaseController>();
        registry->PurchaseController = purchases;
        ads = Attach<AdvertisementController>();
        registry->AdvertisementController = ads;
        ads->UseServices(mediation, *store);
        // Polling is arranged before the first Tick, so the mediation SDK already takes part in
        // the frame that ends the constructor.
        testing_support::PollEachFrame(runtime, mediation);
        Tick();
    }

    // Puts the component on a game object of its own and returns a plain pointer that the caller
    // does not own.
    template <class T> T* Attach() { return &engine::GameObject::Create("c").AddComponent<T>(); }

    // Cuts the time into 1/60-second frames with a shorter last one: 0.04 seconds becomes two full
    // frames and one of about 0.0067. The 1e-9 limit stops rounding left over from the
    // subtractions from adding a tiny extra frame. Zero or less runs nothing.
    void Tick(double seconds = kFrame) {
        for (double left = seconds; left > 1e-9; left -= kFrame) {
            runtime.Tick(left < kFrame ? left : kFrame);
        }
    }

    // A later run than the first: the SDK starts a frame after it is asked to.
    void StartSdk() {
        // Just a count of exactly 1 is raised, so a count that a test has already moved further
        // stays as it is.
        if (user->GetSessionCount() == 1) {
            user->IncreaseSessionCount();
        }
        ads->StartInitializeAdvertisement();
    }

    // Starts the SDK and runs until all three formats have loaded.
    void StartReady() {
        StartSdk();
        Tick(10.2);
    }

    // Passes the first-interstitial and spacing rules for every placement.
    void SeenOneLongAgo() {
        user->SetIsFirstInterstitialShown(true);
        // Both values are in seconds, measured back from the manual clock at the moment of the
        // call.
        user->SetLastInterstitialWatchTimestamp(UtcNow() - 1000);
    }

    // Brings the cloud backend up, so that the reports that wait for it go out.
    void StartCloudBackend() {
        // The order matters: the controller gets its backend and the dependencies are reported
        // available before initialisation is asked for. WaitForWork lets the backend's work
        // finish, and the Tick after it gives the polled backend a frame to hand over the result.
        // Call this once per fixture, because a second call would destroy the backend the runtime
        // was told to poll.
        backend = std::make_unique<platform::CloudBackend>(folder.Path(),
                                                           [this] { return clock->UtcNowMilliseconds(); });
        testing_support::PollEachFrame(runtime, *backend);
        auto* firebase = Attach<FirebaseController>();
        registry->FirebaseController = firebase;
        firebase->UseCloudBackend(*backend);
        backend->SetDependencyStatus(platform::DependencyStatus::Available);
        firebase->InitializeFirebase({});
        backend->WaitForWork();
        Tick();
    }

    // Integer division drops the milliseconds, giving the unit the user record's timestamps use
    // here.
    int64_t UtcNow() const { return clock->UtcNowMilliseconds() / 1000; }

    testing_support::ConsoleCapture console;
    testing_support::TempFolder folder;
    std::shared_ptr<engine::ManualTimeSource> clock;
    std::unique_ptr<platform::PreferenceStore> store;
    platform::AdMediation mediation;
    // Null until StartCloudBackend has run.
    std::unique_ptr<platform::CloudBackend> backend;
    // Declared after the clock, store, mediation and backend, so it is destroyed before them while
    // the objects it polls still exist. Keep this order when adding members.
    engine::Runtime runtime;
    ControllerManager* registry = nullptr;
    ConfigController* config = nullptr;
    SDKConfigController* sdk = nullptr;
    UserController* user = nullptr;
    RecordingAnalytics* analytics = nullptr;
    PurchaseController* purchases = nullptr;
    AdvertisementController* ads = nullptr;
};

// What a caller saw of its two callbacks, in order.
struct Callbacks {
    std::vector<std::string> seen;
    // The returned callback holds a pointer to this object, so the object has to stay alive and in
    // place until the controller has finished with the callback.
    AdvertisementController::BoolCallback Opened() {
        return [this](bool v) { seen.push_back(v ? "opened:true" : "opened:false"); };
    }
    AdvertisementController::BoolCallback Closed() {
        return [this](bool v) { seen.push_back(v ? "closed:true" : "closed:false"); };
    }
};

} // namespace adtest
