/*
 * Checks that fetching the remote configuration sends the player's first-open properties and a
 * signup event, that the signup goes out once per player, and that it is already sent when a later
 * subscriber hears of the fetch. The fixture joins a cloud backend, a remote configuration, a
 * player record and an analytics controller through one registry. Stepping frames polls both
 * backends, and the results are read back from the analytics file in the test's folder.
 */
#include "../support/PollEachFrame.h"
#include "services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/CloudBackend.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "platform/RemoteConfigBackend.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"

using namespace Assets::Scripts;

namespace {

// A registry with the remote configuration, the cloud backend's door, a started player record and the
// analytics controller bound into it, the configuration wired to the player as the start-up does.
class SignupEventTest : public ::testing::Test {
protected:
    // The initialisers follow the order of the members: the backends need the folder and read the
    // clock, and the registry is a component, so the runtime has to exist before it is created.
    SignupEventTest()
        : clock(std::make_shared<engine::ManualTimeSource>(1'798'389'829'250, 0)), runtime(clock),
          backend(
              folder.Path(), [this] { return clock->UtcNowMilliseconds(); }, FastHashing()),
          remote(folder.Path() / "remote_config.json", [this] { return clock->UtcNowMilliseconds(); }),
          registry(engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>()) {
        store = std::move(platform::PreferenceStore::Open(folder.Path()).Value());
        // Both backends are polled as frames run, so their answers arrive only when a test steps
        // the runtime.
        testing_support::PollEachFrame(runtime, backend);
        testing_support::PollEachFrame(runtime, remote);
        firebase = &engine::GameObject::Create("FirebaseController").AddComponent<FirebaseController>();
        firebase->UseCloudBackend(backend);
        registry.FirebaseController = firebase;
        config = &engine::GameObject::Create("ConfigController").AddComponent<ConfigController>();
        config->UsePreferenceStore(*store);
        config->UseRemoteConfig(remote);
        config->UseCloudBackend(backend);
        config->ABTestingConfig.DefaultIntVariantsConfigList = {{"score_multiplier", 3}};
        registry.ConfigController = config;

        registry.TimeController = engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        auto& supportLog =
            engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        supportLog.SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
        user = &engine::GameObject::Create("UserController").AddComponent<UserController>();
        registry.UserController = user;
        user->UsePreferenceStore(*store);
        // The version is set before the player record is initialised, and it is the value expected
        // later in the first-open properties.
        user->SetApplicationVersion("1.4.0");
        user->InitUser({});
        // This call is given nothing but the registry, so the player and the configuration must
        // already be bound into it.
        ConnectPlayerToFramework(registry);
        // Analytics is bound before the feature below subscribes, which is the order that the last
        // test relies on.
        engine::GameObject::Create("AnalyticsController")
            .AddComponent<AnalyticsController>()
            .BindToControllerManager();
        // A feature that reads the fetched values subscribes as it starts, in the frame of the binding.
        feature = config->OnRemoteConfigFetched.Subscribe([this] {
            // The file is read while the notification is running. Both the player's mark and a
            // signup as the last event are required, because the mark alone would not show that
            // the event had been written.
            const auto events = Logged("event");
            signupSentBeforeTheFeature =
                user->GetIsSignupEventSent() && !events.empty() && events.back().first == "signup";
        });
        // The new components get one frame to start before the backend connection is initialised,
        // and two more for that to finish.
        Frames(1);
        firebase->InitializeFirebase({});
        Frames(2);
        EXPECT_TRUE(firebase->IsInitialized());
    }

    static platform::CloudBackend::Options FastHashing() {
        platform::CloudBackend::Options options;
        options.PasswordHashIterations = 1000;
        return options;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Tick(1.0 / 60.0);
    }

    // The analytics file's lines of one type, as (name, value) for user properties and (name, "") for events.
    std::vector<std::pair<std::string, std::string>> Logged(const std::string& type) const {
        // Reads the file afresh on each call and keeps the order of its lines. If the file does
        // not exist yet, the loop never runs and the list is empty.
        std::ifstream lines(folder.Path() / platform::CloudBackend::kAnalyticsFileName);
        std::vector<std::pair<std::string, std::string>> found;
        for (std::string line; std::getline(lines, line);) {
            auto json = platform::ParseJson(line).Value();
            if (json["type"] == type)
                found.emplace_back(json["name"], type == "user_property" ? json["value"] : "");
        }
        return found;
    }

    frameworktest::TempFolder folder;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    platform::CloudBackend backend;
    platform::RemoteConfigBackend remote;
    std::unique_ptr<platform::PreferenceStore> store;
    ControllerManager& registry;
    FirebaseController* firebase = nullptr;
    ConfigController* config = nullptr;
    UserController* user = nullptr;
    engine::Subscription feature;
    bool signupSentBeforeTheFeature = false;
};

TEST_F(SignupEventTest, TheFirstOpenPropertiesGoOutAndTheSignupEventOncePerPlayer) {
    // The second pass repeats the whole fetch for the same player, which separates what is sent on
    // each fetch from what is sent once.
    for (int run = 0; run < 2; ++run) {
        config->Init();
        config->InitRemoteConfig();
        Frames(4);
        ASSERT_TRUE(config->IsRemoteFetchedSuccessfully());
    }
    EXPECT_TRUE(user->GetIsSignupEventSent());

    // Taken from the player record, so the logged text has to match what the record holds.
    const std::string timestamp = std::to_string(user->GetFirstOpenTimestamp());
    const std::vector<std::pair<std::string, std::string>> once = {{"first_open_version", "1.4.0"},
                                                                   {"first_open_version_2", "1.4.0"},
                                                                   {"first_open_timestamp", timestamp},
                                                                   {"first_open_timestamp_2", timestamp}};
    // The four properties go out again with the second fetch, which makes eight lines in this
    // exact order.
    std::vector<std::pair<std::string, std::string>> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Logged("user_property"), twice);
    std::vector<std::pair<std::string, std::string>> signups;
    // Other events may be in the file, so only signups are counted.
    for (const auto& event : Logged("event"))
        if (event.first == "signup")
            signups.push_back(event);
    EXPECT_EQ(signups.size(), 1u);
}

TEST_F(SignupEventTest, TheFeaturesThatReadTheFetchedValuesFindTheSignupAlreadySent) {
    config->Init();
    config->InitRemoteConfig();
    Frames(4);
    ASSERT_TRUE(config->IsRemoteFetchedSuccessfully());
    // The flag starts as false, so this also fails if the feature was never notified.
    EXPECT_TRUE(signupSentBeforeTheFeature);
}

} // namespace
