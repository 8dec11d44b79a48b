/*
 * Loads settings from JSON files written to a temporary folder and checks how three sources
 * combine: folder files first, then one optional user file, then environment values. The fixture
 * writes two base files before each test, and a test then adds files or environment entries,
 * loads, and reads a section into a record. The expected failures come at two stages: file and
 * merge faults when loading, type mismatches when a section is read. The last test loads the
 * game's own config folder instead and compares section keys with record fields.
 */
#include "platform/Configuration.h"
#include "../support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "../support/TempFolder.h"
#include "framework/config/CrossPromotionConfig.h"
#include "framework/config/InAppPurchaseConfig.h"
#include "framework/config/ProjectConfig.h"
#include "framework/config/SDKConfigs.h"
#include "framework/config/ServerConfigs.h"
#include "framework/device/StartupConfig.h"

using platform::Configuration;
using platform::ConfigurationSources;
using testing_support::TempFolder;

namespace {

// Doubles as the target for "Server" and "Other". The default Timeout of 15 differs from the 10 in
// a.json, so a test can tell a configured value from one that was never set.
struct ServerSettings {
    std::string Url;
    std::string Key;
    int Timeout = 15;
    bool Enabled = false;
    std::vector<std::string> Hosts;
    RECORD_FIELDS(Url, Key, Timeout, Enabled, Hosts)
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

struct ConfigurationFixture : ::testing::Test {
    TempFolder temp;
    std::map<std::string, std::string> environment;

    // The lambda captures the fixture and looks in the map when it is called, so entries added
    // before the load are seen even if the sources were built earlier. The result must not outlive
    // the fixture. A name that is not in the map gives nullopt, which differs from a variable set
    // to an empty string.
    ConfigurationSources Sources(std::filesystem::path userFile = {}) {
        ConfigurationSources sources;
        sources.folder = temp.Path() / "config";
        sources.userFile = std::move(userFile);
        sources.environment = [this](const std::string& name) -> std::optional<std::string> {
            auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional(found->second);
        };
        return sources;
    }

    // The framework calls this before each test, so every test starts from the same two sections,
    // one per file. notes.txt is not JSON, so a load that read it would fail; the tests that load
    // successfully show that it is ignored.
    void SetUp() override {
        std::filesystem::create_directories(temp.Path() / "config");
        WriteFile(
            temp.Path() / "config" / "a.json",
            R"({"Server": {"Url": "", "Key": "", "Timeout": 10, "Enabled": false, "Hosts": ["a", "b"]}})");
        WriteFile(temp.Path() / "config" / "b.json", R"({"Other": {"Url": "other"}})");
        WriteFile(temp.Path() / "config" / "notes.txt", "not configuration");
    }
};

TEST_F(ConfigurationFixture, TheUserFileAndThenTheEnvironmentWinOverTheFolder) {
    // Only Url and Hosts are given, so Timeout keeps the folder's 10: sections merge field by
    // field. Arrays are replaced whole, so ["a", "b"] becomes ["c"], not three entries. The empty
    // "New" object still counts as a section.
    WriteFile(temp.Path() / "mine.json",
              R"({"Server": {"Url": "https://play.example", "Hosts": ["c"]}, "New": {}})");
    // Key is a string in a.json and its override arrives character for character, although the
    // text is not valid JSON. Enabled is a boolean there, and its text "true" arrives as a
    // boolean.
    environment["CALVIX_CONFIG_Server_Key"] = R"(k"ey' --)";
    environment["CALVIX_CONFIG_Server_Enabled"] = "true";
    environment["CALVIX_CONFIG_Other_Url"] = "from environment";

    auto config = Configuration::Load(Sources(temp.Path() / "mine.json"));
    ASSERT_TRUE(config) << config.Error();
    auto server = config->Section<ServerSettings>("Server");
    ASSERT_TRUE(server) << server.Error();
    EXPECT_EQ(server->Url, "https://play.example");
    EXPECT_EQ(server->Key, R"(k"ey' --)");
    EXPECT_EQ(server->Timeout, 10);
    EXPECT_TRUE(server->Enabled);
    EXPECT_EQ(server->Hosts, std::vector<std::string>{"c"});
    EXPECT_EQ(config->Section<ServerSettings>("Other")->Url, "from environment");
    EXPECT_EQ(config->Section<ServerSettings>("Other")->Timeout, 15); // not configured: the default
    EXPECT_TRUE(config->HasSection("New"));
    // A section that does not exist is an error when read as a record, but a null value when read
    // as raw JSON.
    EXPECT_FALSE(config->Section<ServerSettings>("Missing"));
    EXPECT_TRUE(config->SectionJson("Missing").is_null());
}

TEST_F(ConfigurationFixture, FaultsAreReportedWithoutQuotingAnyValue) {
    const std::string secret = "s3cr3t-pass";
    // One fault each: arrange plants it in c.json or the environment, and error is a part of the
    // message that must appear.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* error;
    };
    const Case cases[] = {
        {"malformed file",
         [&] { WriteFile(temp.Path() / "config" / "c.json", R"({"S": {"Key": ")" + secret + "}"); },
         "c.json: malformed JSON"},
        {"section twice", [&] { WriteFile(temp.Path() / "config" / "c.json", R"({"Server": {}})"); },
         "Server is defined in both a.json and c.json"},
        {"not an object", [&] { WriteFile(temp.Path() / "config" / "c.json", "[1]"); }, "expected an object"},
        {"section not an object",
         [&] { WriteFile(temp.Path() / "config" / "c.json", R"({"S": ")" + secret + "\"}"); },
         "section S is not an object"},
        {"bad environment", [&] { environment["CALVIX_CONFIG_Server_Enabled"] = secret; },
         "CALVIX_CONFIG_Server_Enabled does not hold a JSON value"},
    };
    for (const Case& c : cases) {
        // Undo the previous case first, so that each load sees a single fault. Removing c.json
        // when it does not exist, as on the first pass, is not an error.
        std::filesystem::remove(temp.Path() / "config" / "c.json");
        environment.clear();
        c.arrange();
        auto config = Configuration::Load(Sources());
        ASSERT_FALSE(config) << c.name;
        EXPECT_NE(config.Error().find(c.error), std::string::npos) << c.name << ": " << config.Error();
        EXPECT_EQ(config.Error().find(secret), std::string::npos) << c.name;
    }

    environment.clear();
    std::filesystem::remove(temp.Path() / "config" / "c.json");
    // An empty user path means there is no user file, but a path that was given must exist. The
    // same goes for the folder.
    EXPECT_FALSE(Configuration::Load(Sources(temp.Path() / "absent.json")));
    ConfigurationSources nowhere = Sources();
    nowhere.folder = temp.Path() / "absent";
    EXPECT_FALSE(Configuration::Load(nowhere));

    // With its quotes this is a valid JSON string, so loading accepts it. The wrong type shows
    // only when the section is read into a record with an integer Timeout, and the message names
    // both types but not the value.
    environment["CALVIX_CONFIG_Server_Timeout"] = "\"" + secret + "\"";
    auto config = Configuration::Load(Sources());
    ASSERT_TRUE(config);
    auto server = config->Section<ServerSettings>("Server");
    ASSERT_FALSE(server);
    EXPECT_EQ(server.Error(), "configuration section Server: Timeout: expected an integer, got string");
}

// The configuration files that ship with the game.

template <class T> void ExpectSectionMatchesRecord(const Configuration& config, const char* name) {
    SCOPED_TRACE(name);
    auto section = config.Section<T>(name);
    // A fatal assertion leaves only this helper, so the caller goes on to the remaining sections.
    // The trace above adds the section name to any failure.
    ASSERT_TRUE(section) << section.Error();
    // Every field of the record is written out (so that each can be set from the environment), and
    // nothing else.
    std::vector<std::string> fileKeys, recordKeys;
    for (const auto& [key, value] : config.SectionJson(name).items())
        fileKeys.push_back(key);
    // Held in a variable because items() refers to the object it walks; before C++23 a temporary
    // in the loop header would be destroyed before the first pass.
    const platform::OrderedJson record = platform::ToJsonValue(T{});
    for (const auto& [key, value] : record.items())
        recordKeys.push_back(key);
    std::sort(recordKeys.begin(), recordKeys.end()); // a section's keys come back sorted
    EXPECT_EQ(fileKeys, recordKeys);
}

// A user file or a shipped file nested far too deep is a load error, not a stack overflow in the merge.
TEST_F(ConfigurationFixture, DeeplyNestedFilesAreRefused) {
    // The brackets balance and the text is well-formed JSON, so depth is the only reason to refuse
    // it.
    const std::string deep =
        R"({"Server": {"Hosts": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}}";
    WriteFile(temp.Path() / "user.json", deep);
    auto user = Configuration::Load(Sources(temp.Path() / "user.json"));
    ASSERT_FALSE(user);
    EXPECT_NE(user.Error().find("user.json: JSON nested deeper than"), std::string::npos) << user.Error();

    // This replaces the good b.json, and no user file is passed, so the error has to come from the
    // folder.
    WriteFile(temp.Path() / "config" / "b.json", deep);
    auto shipped = Configuration::Load(Sources());
    ASSERT_FALSE(shipped);
    EXPECT_NE(shipped.Error().find("b.json: JSON nested deeper than"), std::string::npos) << shipped.Error();
}

TEST(ShippedConfiguration, EverySectionReadsIntoItsRecordAndTheServerIsLeftUnset) {
    ConfigurationSources sources;
    sources.folder = std::filesystem::path(GameSourceDir()) / "config";
    auto loaded = Configuration::Load(sources);
    ASSERT_TRUE(loaded) << loaded.Error();
    const Configuration& config = loaded.Value();
    using namespace Assets::Scripts;
    ExpectSectionMatchesRecord<ProjectConfig>(config, "ProjectConfig");
    ExpectSectionMatchesRecord<AppsFlyerSDKConfig>(config, "AppsFlyerSDKConfig");
    ExpectSectionMatchesRecord<FacebookSDKConfig>(config, "FacebookSDKConfig");
    ExpectSectionMatchesRecord<FirebaseSDKConfig>(config, "FirebaseSDKConfig");
    ExpectSectionMatchesRecord<GameAnalyticsSDKConfig>(config, "GameAnalyticsSDKConfig");
    ExpectSectionMatchesRecord<MaxSDKConfig>(config, "MaxSDKConfig");
    ExpectSectionMatchesRecord<OneSignalSDKConfig>(config, "OneSignalSDKConfig");
    ExpectSectionMatchesRecord<GameServerConfig>(config, "GameServerConfig");
    ExpectSectionMatchesRecord<AIServerConfig>(config, "AIServerConfig");
    ExpectSectionMatchesRecord<InAppPurchaseConfig>(config, "InAppPurchaseConfig");
    ExpectSectionMatchesRecord<CrossPromotionConfig>(config, "CrossPromotionConfig");
    ExpectSectionMatchesRecord<StartupConfig>(config, "StartupConfig");

    // Every value must equal the empty string, so a number or boolean added to either section
    // fails here too.
    for (const char* server : {"GameServerConfig", "AIServerConfig"}) {
        for (const auto& [key, value] : config.SectionJson(server).items()) {
            EXPECT_EQ(value, "") << server << "." << key;
        }
    }
    // The empty fallback makes an absent key fail the comparison, because both expected strings
    // are non-empty.
    const platform::Json& cipher = config.SectionJson("CryptoHelperConfig");
    EXPECT_EQ(cipher.value("PassPhrase", ""), "Bramble?47");
    EXPECT_EQ(cipher.value("Salt", ""), "Wexa Brollund");
}

} // namespace
