#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/ConfigController.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/CurrencyDataController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornLog/VornLogController.h"
#include "services/AnalyticsController.h"

namespace ledgertest {

using Assets::VornGames::Common::Scripts::PowerUpData;
using Assets::VornGames::Common::Scripts::PowerUpTypes;
using Assets::VornGames::Common::Scripts::PowerUpUsageData;

inline constexpr int64_t kNow = 1'798'389'829; // 2026-12-27 16:43:49 UTC

// Sets only the type and the name and leaves the other fields at their defaults. The name is what
// tells apart two configurations of the same type.
inline Assets::VornGames::Common::Scripts::PowerUpConfig Config(PowerUpTypes type, std::string name) {
    Assets::VornGames::Common::Scripts::PowerUpConfig config;
    config.PowerUpType = type;
    config.PowerUpName = std::move(name);
    return config;
}

// Records the power-up events instead of sending them: "<event> <game id> <type>".
class RecordingAnalytics : public Assets::Scripts::AnalyticsController {
public:
    // The overrides do not call the base class, so a power-up event goes no further than the list.
    // With override on each, a changed base signature stops the build instead of silently
    // bypassing the recording.
    void SendPowerUpUseEvent(const std::string& id, PowerUpTypes t) override { Record("use", id, t); }
    void SendPowerUpEarnFromRewardedAdEvent(const std::string& id, PowerUpTypes t) override {
        Record("rewarded_ad", id, t);
    }
    void SendPowerUpEarnFromGoldEvent(const std::string& id, PowerUpTypes t) override {
        Record("gold", id, t);
    }
    void SendPowerUpEarnFromCheckpointRewardedAdEvent(const std::string& id, PowerUpTypes t) override {
        Record("checkpoint_rewarded_ad", id, t);
    }
    void SendPowerUpEarnFromInAppPurchaseEvent(const std::string& id, PowerUpTypes t) override {
        Record("in_app_purchase", id, t);
    }
    void SendPowerUpEarnFromChestEvent(const std::string& id, PowerUpTypes t) override {
        Record("chest", id, t);
    }
    void SendPowerUpEarnFromDailyChallengeEvent(const std::string& id, PowerUpTypes t) override {
        Record("daily_challenge", id, t);
    }
    void SendPowerUpEarnFromWeeklyChallengeEvent(const std::string& id, PowerUpTypes t) override {
        Record("weekly_challenge", id, t);
    }
    void SendPowerUpInfiniteFromWeeklyChallengeEvent(const std::string& id, PowerUpTypes t) override {
        Record("infinite_weekly_challenge", id, t);
    }

    // Kept in call order, so a test can check the sequence as well as the number of events.
    std::vector<std::string> events;

private:
    void Record(const char* name, const std::string& id, PowerUpTypes t) {
        events.push_back(std::string(name) + " " + id + " " + std::string(ToString(t)));
    }
};

// A started game: the registry with the player record (first start), the time service, the support
// log, the configuration holders and the two ledger controllers, past their first frame.
class LedgerTest : public ::testing::Test {
protected:
    // kNow is in seconds and the time source is given milliseconds, hence the factor of 1000.
    LedgerTest() : clock(std::make_shared<engine::ManualTimeSource>(kNow * 1000, 0)), runtime(clock) {
        using namespace Assets::Scripts;
        auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        registry.TimeController =
            &engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        supportLog = &engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        // The support log and the preference store share one temporary folder, so both disappear
        // with the fixture.
        supportLog->SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
        auto& config = engine::GameObject::Create("ConfigController").AddComponent<ConfigController>();
        // Type1 appears twice under different names, and Type3 only in the other list. The name a
        // lookup returns therefore shows which list it used and which duplicate it took.
        config.PowerUpConfig.PowerUpsConfigABList = {Config(PowerUpTypes::Type2, "Swap AB"),
                                                     Config(PowerUpTypes::Type1, "Hammer AB"),
                                                     Config(PowerUpTypes::Type1, "Hammer AB second")};
        config.PowerUpConfig.PowerUpsConfigList = {Config(PowerUpTypes::Type3, "Magnet")};
        registry.ConfigController = config;
        auto& project =
            engine::GameObject::Create("ProjectConfigController").AddComponent<ProjectConfigController>();
        project.ProjectConfig.AnalyticsNameLowercase = "calvix";
        registry.ProjectConfigController = project;
        // The recording subclass is registered in the place of the real service before the ledger
        // controllers exist, so they can only find this one in the registry.
        analytics = &engine::GameObject::Create("AnalyticsController").AddComponent<RecordingAnalytics>();
        registry.AnalyticsController = analytics;

        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        EXPECT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
        user = &engine::GameObject::Create("UserController").AddComponent<UserController>();
        registry.UserController = user;
        // The store has to be in place before InitUser, which sets up the player record. The
        // folder is new, so there is no earlier record to find.
        user->UsePreferenceStore(*store);
        user->InitUser({});
        currency =
            &engine::GameObject::Create("CurrencyDataController").AddComponent<CurrencyDataController>();
        registry.CurrencyDataController = currency;
        powerUps = &engine::GameObject::Create("PowerUpController").AddComponent<PowerUpController>();
        registry.PowerUpController = powerUps;
        // One frame at 60 per second lets the new components get through their first update before
        // a test begins.
        runtime.Tick(1.0 / 60.0);
        // Set last, so the flag is not yet raised by this fixture while the set-up runs. The
        // destructor clears it because it is static and would carry over into the next test.
        VornLog::VornLogController::IsLoggingEnabled = true;
    }
    ~LedgerTest() override { VornLog::VornLogController::IsLoggingEnabled = false; }

    // The player record as the store holds it.
    Assets::Scripts::User Stored() const {
        // Parses the stored text anew on each call, so it shows what was really written and not
        // what the controller holds in memory.
        auto read = platform::FromJson<Assets::Scripts::User>(StoredText());
        EXPECT_TRUE(read) << read.Error();
        // Unreadable text has already failed the test on the line above. The default record lets
        // the test carry on without touching a missing value.
        return read ? read.Value() : Assets::Scripts::User{};
    }
    std::string StoredText() const {
        return store->Secure().GetString(Assets::Scripts::UserController::kUserDataKey);
    }

    // The support-log lines written since the last call, without their date and time.
    std::vector<std::string> TakeSupportLines() {
        std::vector<std::string> lines;
        // Starts where the previous call stopped, so each line is returned once, and the first
        // call also returns lines from the set-up. This relies on the cached text only growing:
        // substr throws if the offset lies beyond the end.
        std::istringstream text(supportLog->CachedText().substr(_supportLogRead));
        _supportLogRead = supportLog->CachedText().size();
        for (std::string line; std::getline(text, line);) {
            // The match begins at the space before the level, so adding 1 makes the result start
            // at the word itself, as in "INFO ...". ERROR is searched for only when the line has
            // no INFO, and a line with neither is returned whole.
            const auto kind =
                line.find(" INFO ") != std::string::npos ? line.find(" INFO ") : line.find(" ERROR ");
            lines.push_back(kind == std::string::npos ? line : line.substr(kind + 1));
        }
        return lines;
    }
    std::vector<std::string> Warnings() const { return console.Texts(engine::LogType::Warning); }

    frameworktest::ConsoleCapture console;
    frameworktest::TempFolder folder;
    // Declared before the runtime because members are initialised in this order and the runtime is
    // built from the clock.
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    // Declared after the folder, so it is destroyed before the folder it was opened on.
    std::unique_ptr<platform::PreferenceStore> store;
    Assets::Scripts::SupportLogController* supportLog = nullptr;
    RecordingAnalytics* analytics = nullptr;
    Assets::Scripts::UserController* user = nullptr;
    Assets::Scripts::CurrencyDataController* currency = nullptr;
    Assets::Scripts::PowerUpController* powerUps = nullptr;

private:
    // Offset into the cached support log up to which TakeSupportLines has already returned lines.
    size_t _supportLogRead = 0;
};

} // namespace ledgertest
