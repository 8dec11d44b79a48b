/*
 * Sends events through the analytics controller and checks the names and parameters that reach the
 * cloud backend's file. The fixture joins the controllers and a backend on a manual clock through
 * the registry, StartBackend makes the backend ready, and Sent reads the file back as text. Events
 * sent before StartBackend are expected to be lost, so each test sends one early and compares the
 * whole list afterwards.
 */
#include "services/AnalyticsController.h"
#include "../support/PollEachFrame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/registry/ControllerManager.h"
#include "platform/CloudBackend.h"
#include "platform/JsonRecord.h"
#include "player/FirebaseController.h"

using namespace Assets::Scripts;
using Assets::VornGames::Common::Scripts::PowerUpTypes;

namespace {

// The analytics controller over a started cloud backend; the events land in the backend's file.
class AnalyticsControllerTest : public ::testing::Test {
protected:
    // The backend is built from the folder and its clock callback reads the clock, so both are
    // declared ahead of it.
    AnalyticsControllerTest()
        : clock(std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 0)), runtime(clock),
          backend(folder.Path(), [this] { return clock->UtcNowMilliseconds(); }) {
        auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        firebase = &engine::GameObject::Create("FirebaseController").AddComponent<FirebaseController>();
        registry.FirebaseController = firebase;
        firebase->UseCloudBackend(backend);
        testing_support::PollEachFrame(runtime, backend);
        analytics = &engine::GameObject::Create("AnalyticsController").AddComponent<AnalyticsController>();
        registry.AnalyticsController = analytics;
        runtime.Tick(1.0 / 60.0);
    }

    // Availability is reported before initialisation is requested; after the work is done, one
    // frame lets the polled backend report back. A failing ASSERT_TRUE leaves this helper but not
    // the test that called it.
    void StartBackend() {
        backend.SetDependencyStatus(platform::DependencyStatus::Available);
        firebase->InitializeFirebase({});
        backend.WaitForWork();
        runtime.Tick(1.0 / 60.0);
        ASSERT_TRUE(firebase->IsInitialized());
    }

    // Each sent event as "<name> <parameters as JSON>".
    std::vector<std::string> Sent() const {
        // If the file does not exist yet, the first getline fails and the result is an empty list.
        std::ifstream file(folder.Path() / platform::CloudBackend::kAnalyticsFileName);
        std::vector<std::string> events;
        for (std::string line; std::getline(file, line);) {
            const auto json = platform::OrderedJson::parse(line); // keeps the parameters in their order
            // Records of another type, or with no type at all, are skipped.
            if (json.value("type", "") == "event") {
                events.push_back(json["name"].get<std::string>() + " " + json["params"].dump());
            }
        }
        return events;
    }

    frameworktest::ConsoleCapture console;
    frameworktest::TempFolder folder;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    platform::CloudBackend backend;
    FirebaseController* firebase = nullptr;
    AnalyticsController* analytics = nullptr;
};

// The game is passed in three spellings and comes out as "calvix" each time, and Type1 becomes
// "type1". The first two calls are identical, so the single power_up_use line shows that the early
// one was dropped. The parameter key differs too: minigame_type for use and gold, game_id for the
// weekly challenge.
TEST_F(AnalyticsControllerTest, PowerUpEventsCarryTheGameAndTypeInLowerCase) {
    analytics->SendPowerUpUseEvent("Calvix", PowerUpTypes::Type1); // dropped: the backend has not started
    StartBackend();
    analytics->SendPowerUpUseEvent("Calvix", PowerUpTypes::Type1);
    analytics->SendPowerUpEarnFromGoldEvent("calvix", PowerUpTypes::Type3);
    analytics->SendPowerUpEarnFromWeeklyChallengeEvent("CALVIX", PowerUpTypes::Type2);
    analytics->SendPowerUpInfiniteFromWeeklyChallengeEvent("calvix", PowerUpTypes::Type2);

    EXPECT_EQ(Sent(),
              (std::vector<std::string>{
                  R"(power_up_use {"minigame_type":"calvix","power_up_type":"type1"})",
                  R"(power_up_earn_from_gold {"minigame_type":"calvix","power_up_type":"type3"})",
                  R"(power_up_earn_from_weekly_challenge {"game_id":"calvix","power_up_type":"type2"})",
                  R"(power_up_infinite_from_weekly_challenge {"game_id":"calvix","power_up_type":"type2"})",
              }));
}

TEST_F(AnalyticsControllerTest, ButtonClickCarriesTheButtonName) {
    analytics->SenButtonClicked("pause_home_button"); // dropped: the backend has not started
    StartBackend();
    analytics->SenButtonClicked("pause_continue_button");
    // Comparing the full list also proves that the early pause_home_button click was not held back
    // and sent later.
    EXPECT_EQ(Sent(), std::vector<std::string>{R"(button_clicked {"button_name":"pause_continue_button"})"});
}

} // namespace
