/*
 * Builds the world that challenge tests run in: the constructor creates the controllers one by one
 * and enters them in a shared registry, then ticks a single frame before the test body begins. A
 * test then steers that world through small helpers that change the clock, the connection, the
 * remote values or the best score, and advances it with Frame or RunFor. Preferences and support
 * logs share one temporary folder, so a test works on its own data. The order of the setup
 * matters, because later steps use the stage, the store and the registry entries made by earlier
 * ones.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../support/ConsoleCapture.h"
#include "../support/TempFolder.h"
#include "../support/ViewStage.h"
#include "engine/GameObject.h"
#include "framework/config/ABTestingConfig.h"
#include "framework/config/ConfigController.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "live/DailyChallengeController.h"
#include "live/WeeklyChallengeController.h"
#include "platform/PreferenceStore.h"
#include "platform/Reachability.h"
#include "player/CurrencyDataController.h"
#include "player/NetworkController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "services/GameViewControllers.h"

namespace challengetest {

using Assets::VornGames::Common::Scripts::PowerUpTypes;

// Unix seconds of a UTC date and time.
inline int64_t Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    const std::chrono::sys_days date{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
    // The LL suffix makes the day product 64-bit, so it cannot overflow an int. Day 1 after the
    // epoch at 01:00 gives 1 * 86400 + 3600 = 90000.
    return date.time_since_epoch().count() * 86400LL + hh * 3600 + mm * 60 + ss;
}

// A started game with both challenges: the registry with the player record (a first start), time,
// configuration with the hammer and swap, the gold and power-up ledgers, the network on a switchable
// connection and the popup and page queues, on a stage the views can be drawn on. The clock starts on
// Wednesday 2026-12-23 12:00 UTC in UTC+3.
class ChallengeTest : public ::testing::Test {
protected:
    // The logging switch is static and outlives the fixture, so it is turned off here to keep one
    // test's setting from reaching the next.
    ~ChallengeTest() override { VornLog::VornLogController::IsLoggingEnabled = false; }
    explicit ChallengeTest(testing_support::ScreenShape shape = testing_support::TestScreenShape())
        : view(shape) {
        using namespace Assets::Scripts;
        // Set before any controller exists, so none of them is created under a different time. The
        // offset is 10800 seconds, which puts local time at 15:00.
        SetClock(Utc(2026, 12, 23, 12), 3 * 3600);
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        EXPECT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        time = &engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        // The registry gets each controller before the next one is created, so a later one can
        // find those before it. Keep this order when adding a controller.
        registry->TimeController = time;
        auto& supportLog =
            engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        supportLog.SetDataFolder(folder.Path());
        registry->SupportLogController = supportLog;
        config = &engine::GameObject::Create("ConfigController").AddComponent<ConfigController>();
        config->PowerUpConfig.PowerUpsConfigList = {PowerUp(PowerUpTypes::Type1, "Hammer"),
                                                    PowerUp(PowerUpTypes::Type2, "Swap")};
        registry->ConfigController = config;
        config->UsePreferenceStore(*store);
        // The daily flag starts at 0, so a test that needs the feature has to set it to 1, for
        // example through SetRemote. This call uses config, so it must follow the controller's
        // creation.
        UseIntDefaults({{"daily_challenge_v2_ab", 0}, {"daily_challenge_unlock_score", 20000}});
        auto& project =
            engine::GameObject::Create("ProjectConfigController").AddComponent<ProjectConfigController>();
        project.ProjectConfig.AnalyticsNameLowercase = "calvix";
        registry->ProjectConfigController = project;
        session = &engine::GameObject::Create("SessionDataController").AddComponent<SessionDataController>();
        registry->SessionDataController = session;

        user = &engine::GameObject::Create("UserController").AddComponent<UserController>();
        registry->UserController = user;
        user->UsePreferenceStore(*store);
        // The user record is initialised with the test's store already in place.
        user->InitUser({});
        currency =
            &engine::GameObject::Create("CurrencyDataController").AddComponent<CurrencyDataController>();
        registry->CurrencyDataController = currency;
        powerUps = &engine::GameObject::Create("PowerUpController").AddComponent<PowerUpController>();
        registry->PowerUpController = powerUps;
        network = &engine::GameObject::Create("NetworkController").AddComponent<NetworkController>();
        // The game starts offline. No status event is raised here, unlike in GoOffline.
        network->UseReachability(offline);
        registry->NetworkController = network;
        const ViewControllers views = AttachViewControllers(nullptr, registry);
        popups = views.popups;
        pages = views.pages;

        // The two challenges come last, when the registry already holds the user, the ledgers, the
        // network and the configuration.
        weekly = &engine::GameObject::Create("WeeklyChallengeController")
                      .AddComponent<WeeklyChallengeController>();
        registry->WeeklyChallengeController = weekly;
        daily =
            &engine::GameObject::Create("DailyChallengeController").AddComponent<DailyChallengeController>();
        registry->DailyChallengeController = daily;
        Frame();
    }

    // Static because the default initialisers of online and offline call it, before the
    // constructor body runs.
    static platform::Reachability::Settings Connection(platform::Reachability::Mode mode) {
        platform::Reachability::Settings settings;
        settings.mode = mode;
        return settings;
    }
    static Assets::VornGames::Common::Scripts::PowerUpConfig PowerUp(PowerUpTypes type, std::string name) {
        Assets::VornGames::Common::Scripts::PowerUpConfig c;
        c.PowerUpType = type;
        c.PowerUpName = std::move(name);
        return c;
    }

    // The remote integers' defaults, as the shipped defaults file would give them.
    void UseIntDefaults(std::vector<Assets::Scripts::IntABVariantConfig> defaults) {
        Assets::Scripts::ABTestingConfig ab;
        ab.DefaultIntVariantsConfigList = std::move(defaults);
        config->Init(std::move(ab));
    }
    // A remote value, as a fetch would bring it.
    void SetRemote(const std::string& key, int value) { config->SetIntConfig(key, value); }

    // Device UTC seconds and the device's offset from UTC.
    void SetClock(int64_t utcSeconds, int32_t offsetSeconds) {
        // The stage clock takes milliseconds, while the tests count in seconds.
        view.clock->SetUtcMilliseconds(utcSeconds * 1000);
        view.clock->SetUtcOffsetSeconds(offsetSeconds);
    }
    void Frame(double seconds = 1.0 / 60.0) { view.Tick(seconds); }
    void RunFor(double seconds) {
        // The small tolerance absorbs the rounding of repeated 1/60 steps, which could otherwise
        // add a frame. A partial frame counts as a whole one: 0.02 seconds runs two frames, and
        // zero runs none.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0)
            Frame();
    }

    // A game-server answer that tells the server time (now, or `delta` seconds off the device).
    void LearnServerTime(int64_t delta = 0) {
        // A positive delta puts the server ahead of the device: 60 means one minute ahead.
        time->SetServerTimestampInSeconds(time->GetClientUTCTimestampInSeconds() + delta);
    }
    void GoOnline() {
        // The connection is swapped before the event is raised, so a listener that checks it
        // during the call already sees the new state.
        network->UseReachability(online);
        network->OnNetworkConnectionStatusChanged.Invoke(true);
    }
    void GoOffline() {
        // Same order as in GoOnline: first the connection, then the event.
        network->UseReachability(offline);
        network->OnNetworkConnectionStatusChanged.Invoke(false);
    }
    void SetBestScore(int score) { user->SetAllTimeMinigameLeaderboardHighScore(score); }
    bool Warned(const std::string& text) const {
        for (const std::string& line : console.Texts(engine::LogType::Warning)) {
            // A case-sensitive substring match on warnings alone; errors and plain log lines don't
            // count. An empty text matches as soon as one warning exists.
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    int PowerUpStock(PowerUpTypes type) {
        return powerUps->GetAppropriatePowerUpDataFromType(type).PowerUpAmount;
    }

    // Members are built in this order and destroyed in reverse, so the console capture exists
    // before the stage and outlasts it.
    testing_support::ConsoleCapture console;
    testing_support::TempFolder folder;
    testing_support::ViewStage view;
    // Both connections live as long as the fixture, so switching only changes which one the
    // network controller uses. Their time source is fixed at 0.
    platform::Reachability online{Connection(platform::Reachability::Mode::AlwaysOnline), [] { return 0.0; }};
    platform::Reachability offline{Connection(platform::Reachability::Mode::AlwaysOffline),
                                   [] { return 0.0; }};
    std::unique_ptr<platform::PreferenceStore> store;
    // These pointers don't own anything: the components belong to their game objects. They are
    // null until the constructor body fills them in.
    Assets::Scripts::ControllerManager* registry = nullptr;
    Assets::Scripts::TimeController* time = nullptr;
    Assets::Scripts::ConfigController* config = nullptr;
    Assets::Scripts::SessionDataController* session = nullptr;
    Assets::Scripts::UserController* user = nullptr;
    Assets::Scripts::CurrencyDataController* currency = nullptr;
    Assets::Scripts::PowerUpController* powerUps = nullptr;
    Assets::Scripts::NetworkController* network = nullptr;
    Assets::Scripts::PopupController* popups = nullptr;
    Assets::Scripts::PageController* pages = nullptr;
    Assets::Scripts::WeeklyChallengeController* weekly = nullptr;
    Assets::Scripts::DailyChallengeController* daily = nullptr;
};

} // namespace challengetest
