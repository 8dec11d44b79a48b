/*
 * Takes the configuration controller through whole runs: loading the saved copy, fetching and
 * activating remote values, saving them and trying again after a failure. The fixture supplies a
 * preference store, a cloud backend and a remote service that reads a JSON file in a temporary
 * folder. A typed read takes the cached text if it can be parsed, else the live value once the
 * backend is up, else the default. A test usually calls Init, StartBackend and InitRemoteConfig in
 * that order and then ticks frames, since the answers arrive over later frames.
 */
#include "framework/config/ConfigController.h"
#include "../support/PollEachFrame.h"
#include "../support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/RemoteConfigPlayer.h"
#include "platform/CloudBackend.h"
#include "platform/Configuration.h"
#include "platform/PreferenceStore.h"
#include "platform/RemoteConfigBackend.h"
#include "plugins/VornLog/VornLogController.h"

using namespace Assets::Scripts;
using platform::RemoteConfigBackend;
using RemoteOp = platform::RemoteConfigBackend::Operation;
using RemoteAnswer = platform::RemoteConfigBackend::ScriptedAnswer;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kStartMs = 1'798'389'829'250;

// Gives the controller at least one key for each value type. The values differ from the remote
// ones in the tests wherever a read has to show which source it came from.
ABTestingConfig Defaults() {
    ABTestingConfig config;
    config.DefaultBoolVariantsConfigList = {{"is_light_mode_active", false}};
    config.DefaultStringVariantsConfigList = {{"checkpoint_config_json", "{}"}};
    config.DefaultIntVariantsConfigList = {{"score_multiplier", 3}, {"tutorial_v2_ab", 1}, {"haptic_ab", 0}};
    config.DefaultFloatVariantsConfigList = {{"spawn_speed", 1.5f}};
    // Beyond the int range, so a path that squeezed it through 32 bits would change the value.
    config.DefaultLongVariantsConfigList = {{"big_number", 5'000'000'000}};
    return config;
}

// The player's side as the configuration asks for it: the cloud backend is up once the test has started
// it, and there is no player record.
class TestPlayer : public RemoteConfigPlayer {
public:
    explicit TestPlayer(const bool& backendReady) : _backendReady(backendReady) {}
    bool IsCloudBackendReady() const override { return _backendReady; }
    std::optional<FirstOpen> FirstOpenValues() const override { return std::nullopt; }

private:
    // A reference to the fixture's flag, not a copy, so StartBackend also reaches controllers that
    // were made earlier. The flag has to outlive the player.
    const bool& _backendReady;
};

class ConfigControllerTest : public ::testing::Test {
protected:
    ConfigControllerTest()
        : clock(std::make_shared<engine::ManualTimeSource>(kStartMs, 0)), runtime(clock),
          backend(
              folder.Path(), [this] { return clock->UtcNowMilliseconds(); }, FastHashing()),
          remote(folder.Path() / "remote_config.json", [this] { return clock->UtcNowMilliseconds(); }) {
        store = std::move(platform::PreferenceStore::Open(folder.Path()).Value());
        testing_support::PollEachFrame(runtime, backend);
        testing_support::PollEachFrame(runtime, remote);
        // Made last, because the store is opened in this body and the new controller is given it
        // together with the remote service and the backend.
        config = NewConfigController();
        // The switch is static and would stay on for later tests in the same process, so the
        // destructor turns it off again.
        VornLog::VornLogController::IsLoggingEnabled = true;
    }
    ~ConfigControllerTest() override { VornLog::VornLogController::IsLoggingEnabled = false; }

    static platform::CloudBackend::Options FastHashing() {
        platform::CloudBackend::Options options;
        // Fewer rounds make password hashing cheaper; no test here depends on its strength.
        options.PasswordHashIterations = 1000;
        return options;
    }

    // Wires a controller the same way each time without calling Init, so that a test can first
    // prepare the store. A test that destroys one controller and makes another plays a restart:
    // the store and the remote service belong to the fixture and carry over what the earlier run
    // left. The pointer belongs to the game object, not to the caller.
    ConfigController* NewConfigController() {
        auto* made = &engine::GameObject::Create("ConfigController").AddComponent<ConfigController>();
        made->UsePreferenceStore(*store);
        made->UseRemoteConfig(remote);
        made->UseCloudBackend(backend);
        made->UsePlayer(std::make_unique<TestPlayer>(backendReady));
        made->ABTestingConfig = Defaults();
        return made;
    }

    void WriteRemoteValues(const std::string& json) {
        // Opening the stream empties the file, so earlier values do not linger. The temporary is
        // closed at the end of the statement, which puts the text on disk before a later fetch
        // reads it.
        std::ofstream(folder.Path() / "remote_config.json") << json;
    }

    // Sets only the flag that the test player reports; the backend object itself exists from the
    // fixture's start.
    void StartBackend() { backendReady = true; }

    // The seconds are the length of one frame, not of the whole run: Frames(1, 59.0) is a single
    // long tick, and Frames(10, 10.0) adds up to 100 seconds.
    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            runtime.Tick(seconds);
    }

    std::string Saved() const { return store->Secure().GetString(ConfigController::kConfigSaveName); }

    // Members are initialised in this order, whatever the constructor's list says. The folder must
    // come before the backend and the remote service, which take paths inside it, and the clock
    // before the runtime, which is built on it.
    frameworktest::TempFolder folder;
    frameworktest::ConsoleCapture console;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    platform::CloudBackend backend;
    RemoteConfigBackend remote;
    std::unique_ptr<platform::PreferenceStore> store;
    bool backendReady = false;
    ConfigController* config = nullptr;
};

TEST_F(ConfigControllerTest, CachedValuesWinOverFetchedOnesWhichWinOverDefaults) {
    // An earlier run kept a remote value for the multiplier, and a text that is no integer.
    store->Secure().SetString(
        ConfigController::kConfigSaveName,
        R"({"DefaultSaveItemsList":[],"FetchedSaveItemsList":[)"
        R"({"Key":"score_multiplier","Value":"7"},{"Key":"haptic_ab","Value":"abc"}]})");
    // The service's value differs from both the saved one and the default for each of these keys,
    // so one read is enough to tell the sources apart.
    WriteRemoteValues(R"({"score_multiplier": 9, "tutorial_v2_ab": 0, "haptic_ab": 2})");
    // Init is the step that reads the saved copy, so the store has to be filled before it.
    config->Init();

    // Before the cloud backend is up: the earlier run's value, else the default.
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 7);
    EXPECT_EQ(config->GetIntConfig("tutorial_v2_ab"), 1);
    EXPECT_EQ(config->GetIntConfig("haptic_ab"), 0) << "a cached text that is no integer is passed over";

    StartBackend();
    config->InitRemoteConfig();
    // Starting the fetch gives no result within the same call; fetching and activating need the
    // frames that follow.
    EXPECT_FALSE(config->IsRemoteFetchedSuccessfully());
    Frames(4);
    ASSERT_TRUE(config->IsRemoteFetchedSuccessfully());

    // The new remote values replace the cached ones.
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 9);
    EXPECT_EQ(config->GetIntConfig("tutorial_v2_ab"), 0);
    EXPECT_EQ(config->GetIntConfig("haptic_ab"), 2);
    // A key the service only knows as its pushed default reads that default live.
    EXPECT_FALSE(config->HasFetchedConfig("is_light_mode_active"));
    EXPECT_FALSE(config->GetBoolConfig("is_light_mode_active"));
    // A key without a default of its type reads nothing, even when the service knows it.
    EXPECT_FALSE(config->HasIntConfig("big_number"));
    EXPECT_EQ(config->GetIntConfig("big_number"), 0);
}

TEST_F(ConfigControllerTest, AnUnusableCachedTextGivesTheDefaultOrTheLiveValue) {
    config->Init();
    // The string setter does not check the key's type. It puts the text in the cache from which
    // the typed getters parse, which is how an unusable entry gets there.
    config->SetStringConfig("score_multiplier", "abc");
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 3) << "service down";

    StartBackend();
    // Placed in the service directly and different from the controller's own default of 3, so a 4
    // can only come from the live read.
    remote.SetDefaults({{"score_multiplier", int32_t{4}}}, {});
    Frames(1);
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 4) << "service up";

    // A live value that cannot be read as the type falls back to the default, with a warning.
    remote.SetDefaults({{"score_multiplier", std::string("lots")}}, {});
    Frames(1);
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 3);
    ASSERT_FALSE(console.Texts(engine::LogType::Warning).empty());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The exception's own words after it are left open.
    EXPECT_EQ(console.Texts(engine::LogType::Warning)
                  .back()
                  .rfind("[ConfigController] -> Int config key is not found or can not be parsed for: "
                         "score_multiplier - Exception: ",
                         0),
              0u);

    // A live number that a float cannot hold is refused the same way, not turned into infinity.
    for (const char* text : {"1e39", "-1e39", "nan"}) {
        remote.SetDefaults({{"spawn_speed", std::string(text)}}, {});
        Frames(1);
        EXPECT_FLOAT_EQ(config->GetFloatConfig("spawn_speed"), 1.5f) << text;
    }
}

TEST_F(ConfigControllerTest, EachTypeReadsItsCachedTextOrItsDefault) {
    config->Init();
    EXPECT_FALSE(config->GetBoolConfig("is_light_mode_active"));
    EXPECT_EQ(config->GetStringConfig("checkpoint_config_json"), "{}");
    EXPECT_FLOAT_EQ(config->GetFloatConfig("spawn_speed"), 1.5f);
    EXPECT_EQ(config->GetLongConfig("big_number"), 5'000'000'000);
    EXPECT_EQ(config->GetStringConfig("unknown"), "");
    EXPECT_EQ(config->GetStringConfigDefaultValue("unknown"), "");

    // One text and what the typed getters make of it. Where the text does not fit a type, the
    // expected value is that type's default: 1.5 for the float and 5,000,000,000 for the long.
    struct Case {
        const char* text;
        bool boolValue;
        float floatValue;
        int64_t longValue;
    };
    // The bool default is false, so only the TRUE row tells parsing from falling back; it also
    // shows that case does not matter. In " -12 " the blanks are ignored for numbers but kept for
    // the string, and 2.25 is refused as a long rather than cut to 2.
    for (const Case& c : {Case{"TRUE", true, 1.5f, 5'000'000'000}, Case{"false", false, 1.5f, 5'000'000'000},
                          Case{"2.25", false, 2.25f, 5'000'000'000}, Case{" -12 ", false, -12.0f, -12},
                          Case{"9223372036854775807", false, 9.223372e18f, INT64_MAX},
                          Case{"", false, 1.5f, 5'000'000'000}}) {
        config->SetStringConfig("is_light_mode_active", c.text);
        config->SetStringConfig("spawn_speed", c.text);
        config->SetStringConfig("big_number", c.text);
        config->SetStringConfig("checkpoint_config_json", c.text);
        EXPECT_EQ(config->GetBoolConfig("is_light_mode_active"), c.boolValue) << c.text;
        EXPECT_FLOAT_EQ(config->GetFloatConfig("spawn_speed"), c.floatValue) << c.text;
        EXPECT_EQ(config->GetLongConfig("big_number"), c.longValue) << c.text;
        EXPECT_EQ(config->GetStringConfig("checkpoint_config_json"), c.text)
            << "strings are taken as they stand";
    }

    // The debug writes' texts read back as what was written.
    config->SetBoolConfig("is_light_mode_active", true);
    // 0.1 has no exact binary form, so the stored text must carry enough digits to lead back to
    // the same float within the comparison's tolerance.
    config->SetFloatConfig("spawn_speed", 0.1f);
    config->SetLongConfig("big_number", -7);
    config->SetIntConfig("score_multiplier", -2);
    EXPECT_TRUE(config->GetBoolConfig("is_light_mode_active"));
    EXPECT_FLOAT_EQ(config->GetFloatConfig("spawn_speed"), 0.1f);
    EXPECT_EQ(config->GetLongConfig("big_number"), -7);
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), -2);
    // A cached key wins even without a default of its own.
    config->SetIntConfig("unknown", 9);
    EXPECT_EQ(config->GetIntConfig("unknown"), 9);
    // Out of the int range is not an int.
    config->SetStringConfig("score_multiplier", "99999999999");
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 3);
}

TEST_F(ConfigControllerTest, TheLocalCopyHoldsTheServiceValuesAndTheNextRunStartsFromIt) {
    // One value is a nested object and one key has no default at all, so the saved copy must cope
    // with both.
    WriteRemoteValues(R"({"score_multiplier": 9, "checkpoint_config_json": {"a": [1, 2]}, "new_key": "x"})");
    config->Init();
    StartBackend();
    config->InitRemoteConfig();
    Frames(4);
    ASSERT_TRUE(config->IsRemoteFetchedSuccessfully());
    EXPECT_EQ(remote.LastCacheExpirySeconds(), 3600);
    // A key that the service delivered stands in the fetched list alone, and the remaining
    // defaults fill the other list, as score_multiplier shows: it appears once, with 9. Both lists
    // are sorted by key, which keeps this text comparable. Values are saved as text, and the
    // nested object is written without blanks and with its quotes escaped.
    EXPECT_EQ(Saved(), R"({"DefaultSaveItemsList":[{"Key":"big_number","Value":"5000000000"},)"
                       R"({"Key":"haptic_ab","Value":"0"},{"Key":"is_light_mode_active","Value":"false"},)"
                       R"({"Key":"spawn_speed","Value":"1.5"},{"Key":"tutorial_v2_ab","Value":"1"}],)"
                       R"("FetchedSaveItemsList":[{"Key":"checkpoint_config_json","Value":"{\"a\":[1,2]}"},)"
                       R"({"Key":"new_key","Value":"x"},{"Key":"score_multiplier","Value":"9"}]})");

    // The next run: the remote values are there before the backend is; then the multiplier is
    // dropped from the service, and after that run's fetch it keeps its value until the next start.
    WriteRemoteValues(R"({"new_key": "y"})");
    // Destroying the controller and ticking a frame before making the next one keeps two
    // controllers from working on the same store.
    engine::Destroy(config->GetGameObject());
    Frames(1);
    config = NewConfigController();
    config->Init();
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 9);
    // The object comes back as the compact text that was saved, not in the spacing of the
    // service's file.
    EXPECT_EQ(config->GetStringConfig("checkpoint_config_json"), R"({"a":[1,2]})");
    config->InitRemoteConfig();
    Frames(4);
    ASSERT_TRUE(config->IsRemoteFetchedSuccessfully());
    EXPECT_EQ(config->GetStringConfig("new_key"), "y");
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 9);

    engine::Destroy(config->GetGameObject());
    Frames(1);
    config = NewConfigController();
    config->Init();
    // The second fetch brought only new_key, so the copy saved after it has no 9 to load. The 9
    // seen until now was held by the previous controller and went with it.
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 3);
}

TEST_F(ConfigControllerTest, AFailedFetchIsTriedAgainAfterSixtySecondsOfGameTime) {
    // Text that is not JSON makes the fetch itself fail, so no activation can follow.
    WriteRemoteValues("not json");
    config->Init();
    StartBackend();
    int raised = 0;
    config->OnRemoteConfigFetched.Add([&] { ++raised; });
    config->InitRemoteConfig();
    Frames(3);
    // The faulted task and the failure for an error both ask for a retry: one routine waits.
    EXPECT_EQ(remote.CallCount(RemoteOp::Fetch), 1);
    EXPECT_TRUE(config->IsFetchRetryPending());
    EXPECT_FALSE(config->IsRemoteFetchedSuccessfully());

    // The ten long frames add up to 100 seconds, more than the wait, yet at a time scale of 0 none
    // of it counts as game time.
    runtime.GetTime().SetTimeScale(0.0f);
    Frames(10, 10.0);
    EXPECT_EQ(remote.CallCount(RemoteOp::Fetch), 1) << "the wait stands still while game time is stopped";
    runtime.GetTime().SetTimeScale(1.0f);
    // 59 seconds fall just short of the wait, and the single second below completes the sixty. The
    // file is repaired between the two, so the second fetch finds usable values.
    Frames(1, 59.0);
    EXPECT_EQ(remote.CallCount(RemoteOp::Fetch), 1);
    WriteRemoteValues(R"({"score_multiplier": 6})");
    Frames(1, 1.0);
    EXPECT_EQ(remote.CallCount(RemoteOp::Fetch), 2);
    Frames(3);
    EXPECT_TRUE(config->IsRemoteFetchedSuccessfully());
    EXPECT_FALSE(config->IsFetchRetryPending());
    // The event belongs to the success: the failed first attempt did not raise it.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 6);
    // Twice the retry time, so a waiting routine left over from the failure would have fetched a
    // third time by now.
    Frames(1, 120.0);
    EXPECT_EQ(remote.CallCount(RemoteOp::Fetch), 2) << "no fetch after the first success of a run";
}

TEST_F(ConfigControllerTest, TheLastFetchStatusDecidesBetweenActivationAndRetry) {
    // What one scripted fetch answer should lead to. Both flags may be true: the task's end asks
    // for a retry, while the reported status still allows the activation.
    struct Case {
        const char* name;
        RemoteAnswer answer;
        bool retries;
        bool activates;
    };
    platform::RemoteConfigInfo throttled{platform::RemoteConfigFetchStatus::Failure,
                                         platform::RemoteConfigFailureReason::Throttled, kStartMs + 3'600'000,
                                         0};
    // Differs from the throttled case in the failure's reason, with the same failure status and
    // the same completed task. It is the reason that decides against a retry here.
    platform::RemoteConfigInfo invalid{platform::RemoteConfigFetchStatus::Failure,
                                       platform::RemoteConfigFailureReason::Invalid, 0, 0};
    platform::RemoteConfigInfo pending{platform::RemoteConfigFetchStatus::Pending,
                                       platform::RemoteConfigFailureReason::Invalid, 0, 0};
    platform::RemoteConfigInfo success{platform::RemoteConfigFetchStatus::Success,
                                       platform::RemoteConfigFailureReason::Invalid, 0, kStartMs};
    const Case cases[] = {
        {"throttled", RemoteAnswer::FetchState(platform::CloudTaskStatus::Completed, throttled), true, false},
        {"invalid", RemoteAnswer::FetchState(platform::CloudTaskStatus::Completed, invalid), false, false},
        {"pending", RemoteAnswer::FetchState(platform::CloudTaskStatus::Completed, pending), true, false},
        // A cancelled task while the service still reports its last fetch as a success.
        {"cancelled after a success", RemoteAnswer::FetchState(platform::CloudTaskStatus::Canceled, success),
         true, true},
    };
    StartBackend();
    for (const Case& c : cases) {
        // The same controller goes through all cases. The throttled case leaves a retry pending,
        // which has to be gone after this new start, or the invalid case, which expects none,
        // would find it.
        config->Init();
        remote.ScriptNextAnswer(RemoteOp::Fetch, c.answer);
        // The service counts its calls across the cases, so only the difference belongs to this
        // one.
        const int activations = remote.CallCount(RemoteOp::Activate);
        config->InitRemoteConfig();
        Frames(4);
        EXPECT_EQ(remote.CallCount(RemoteOp::Activate) - activations, c.activates ? 1 : 0) << c.name;
        EXPECT_EQ(config->IsRemoteFetchedSuccessfully(), c.activates) << c.name;
        // The cancelled task asks for a retry that the success then forgets.
        EXPECT_EQ(config->IsFetchRetryPending(), c.retries && !c.activates) << c.name;
    }
}

TEST_F(ConfigControllerTest, AFailedActivationIsNoSuccessfulFetch) {
    WriteRemoteValues(R"({"score_multiplier": 8})");
    config->Init();
    StartBackend();
    int raised = 0;
    config->OnRemoteConfigFetched.Add([&] { ++raised; });
    // The fetch is left to succeed; the scripted fault hits the activation alone, and one time
    // only.
    remote.ScriptNextAnswer(RemoteOp::Activate, RemoteAnswer::Faulted("storage full"));
    config->InitRemoteConfig();
    Frames(4);

    EXPECT_FALSE(config->IsRemoteFetchedSuccessfully());
    EXPECT_EQ(raised, 0);
    // Saving comes after a successful activation. A copy written now would make the next run start
    // from values that never took effect.
    EXPECT_FALSE(store->Secure().HasKey(ConfigController::kConfigSaveName));
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 3) << "the live value is still the pushed default";
    ASSERT_FALSE(console.Texts(engine::LogType::Warning).empty());
    EXPECT_EQ(console.Texts(engine::LogType::Warning).back(),
              "[ConfigController] -> Remote data could not be activated! Error: storage full");
    EXPECT_TRUE(config->IsFetchRetryPending());

    // The full wait passes in a single frame. The scripted fault is used up by then, so the four
    // frames after it carry the second fetch and its activation through.
    Frames(1, 60.0);
    Frames(4);
    EXPECT_TRUE(config->IsRemoteFetchedSuccessfully());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 8);
}

TEST_F(ConfigControllerTest, ADebugWriteLastsUntilAnActivationDeliversItsKey) {
    WriteRemoteValues(R"({"tutorial_v2_ab": 5})");
    config->Init();
    // The service's file holds only the second of these two keys. The first reaches the service
    // merely as a pushed default, which does not displace a written value, while the delivered 5
    // replaces the 12.
    config->SetIntConfig("score_multiplier", 11);
    config->SetIntConfig("tutorial_v2_ab", 12);
    StartBackend();
    config->InitRemoteConfig();
    Frames(4);
    ASSERT_TRUE(config->IsRemoteFetchedSuccessfully());
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 11) << "not delivered as remote: the write stays";
    EXPECT_EQ(config->GetIntConfig("tutorial_v2_ab"), 5);
}

TEST_F(ConfigControllerTest, AnUnreadableLocalCopyIsLoggedAndIgnored) {
    struct Case {
        const char* stored;
        const char* warning;
    };
    // Empty text gets a warning of its own. The other two share one: the first is broken JSON, the
    // second is well formed but has a number where the key's text belongs.
    for (const Case& c :
         {Case{"", "[ConfigController] -> Couldn't load configs from local json error! Game"},
          Case{"{broken", "[ConfigController] -> Couldn't load configs from local! Exception: "},
          Case{R"({"FetchedSaveItemsList":[{"Key":3}]})",
               "[ConfigController] -> Couldn't load configs from local! Exception: "}}) {
        store->Secure().SetString(ConfigController::kConfigSaveName, c.stored);
        // The messages of the previous case are dropped, so that the count of exactly one warning
        // below belongs to this Init.
        console.messages.clear();
        config->Init();
        EXPECT_EQ(config->GetIntConfig("score_multiplier"), 3) << c.stored;
        ASSERT_EQ(console.Texts(engine::LogType::Warning).size(), 1u) << c.stored;
        EXPECT_EQ(console.Texts(engine::LogType::Warning)[0].rfind(c.warning, 0), 0u) << c.stored;
    }
}

TEST_F(ConfigControllerTest, TheShippedDefaultsLoadWithTheKeysTheGameReads) {
    platform::ConfigurationSources sources;
    sources.folder = std::filesystem::path(GameSourceDir()) / "config";
    auto configuration = platform::Configuration::Load(sources);
    ASSERT_TRUE(configuration) << configuration.Error();
    // Empties the test's own defaults first, so a key found below must come from the shipped
    // folder and not from the fixture.
    config->ABTestingConfig = {};
    config->LoadFrom(configuration.Value());
    config->Init();
    EXPECT_TRUE(console.Texts(engine::LogType::Error).empty());
    EXPECT_TRUE(config->HasBoolConfig("is_light_mode_active"));
    EXPECT_TRUE(config->HasStringConfig("checkpoint_config_json"));
    // The typed check does not accept a key whose default is of another type, so this pins the
    // type of these defaults as well as their names.
    for (const char* key :
         {"checkpoint_ab", "score_multiplier", "_calvix_system_config_ab", "new_gameplay_animations_ab",
          "interstitial_break_ab", "level_end_show_dark_duration", "daily_challenge_unlock_score"}) {
        EXPECT_TRUE(config->HasIntConfig(key)) << key;
    }
    EXPECT_EQ(config->GetIntConfig("score_multiplier"), 3);
}

TEST(ABVariantConfigTest, DefaultsConvertToTheOtherTypes) {
    const BoolABVariantConfig yes("a", true), no("a", false);
    const IntABVariantConfig seven("a", 7);
    // This is 2^32 + 5. The conversion to int keeps the low 32 bits, hence the 5 below instead of
    // a limit or an error.
    const LongABVariantConfig wide("a", 0x1'0000'0005);
    const FloatABVariantConfig half("a", 2.5f), huge("a", 1e20f);
    const StringABVariantConfig number("a", "42"), word("a", "True"), junk("a", "junk");
    const BaseABVariantConfig& base = seven; // conversions go through the base

    EXPECT_EQ(base.ToStringVariant(), "7");
    EXPECT_TRUE(base.ToBooleanVariant());
    EXPECT_EQ(yes.ToStringVariant(), "True");
    // False becomes -1, not 0, which is the same number that unreadable text gives further down.
    EXPECT_EQ(no.ToIntVariant(), -1);
    EXPECT_EQ(no.ToLongVariant(), -1);
    EXPECT_EQ(wide.ToIntVariant(), 5);
    // The tie at 2.5 goes up to 3; rounding half to even would give 2.
    EXPECT_EQ(half.ToIntVariant(), 3);
    EXPECT_EQ(half.ToLongVariant(), 3);
    EXPECT_EQ(half.ToStringVariant(), "2.5");
    // 1e20 is far outside the int range, and the result is fixed at the smallest int, not the
    // largest.
    EXPECT_EQ(huge.ToIntVariant(), INT32_MIN);
    EXPECT_EQ(number.ToIntVariant(), 42);
    // A text counts as true by its word, not by a number in it: "42" is false, although the
    // integer 7 above is true.
    EXPECT_FALSE(number.ToBooleanVariant());
    EXPECT_TRUE(word.ToBooleanVariant());
    EXPECT_EQ(junk.ToIntVariant(), -1);
    EXPECT_EQ(junk.ToLongVariant(), -1);
    EXPECT_FLOAT_EQ(junk.ToFloatVariant(), -1.0f);
}

TEST(ABTestingConfigTest, ALaterListReplacesAnEarlierOnesDefaultWhenPushed) {
    ABTestingConfig config;
    config.DefaultBoolVariantsConfigList = {{"shared", true}};
    // The same key appears in both lists with different types. The integer list is the later one,
    // so its 4 has to win over true.
    config.DefaultIntVariantsConfigList = {{"shared", 4}, {"other", 1}};
    auto all = config.GetAllDefaultVariants();
    // Three entries give two keys, because the shared key is counted once.
    ASSERT_EQ(all.size(), 2u);
    // std::get throws if the variant holds another type, so this would also catch the bool having
    // stayed in place.
    EXPECT_EQ(std::get<int32_t>(all.at("shared")), 4);
}

} // namespace
