/*
 * Checks how SettingsController loads, toggles and stores the audio switch. Settings exist in two
 * stored forms: an encrypted legacy text, and plain JSON accompanied by a hash entry of "null".
 * Each test prepares the preference store, starts a controller, which loads during the first tick,
 * and compares the switch with the listener volume and the stored text. A toggle writes the plain
 * form, so a legacy text is replaced the first time the switch is used.
 */
#include "framework/settings/SettingsController.h"
#include "../support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/audio/AudioSource.h"
#include "framework/audio/AudioController.h"
#include "framework/registry/ControllerManager.h"
#include "platform/Configuration.h"
#include "platform/Crypto.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornLog/VornLogController.h"

using namespace Assets::Scripts;

namespace {

// Must equal the values in the shipped configuration, which the last test checks. With others,
// texts from older installations could no longer be decrypted.
const CryptoHelperConfig kCipher{"Bramble?47", "Wexa Brollund"};

// What an older installation wrote: built here from the primitives, step by step as the format
// is described (PBKDF2-HMAC-SHA1 x1000 -> 32-byte key + 16-byte IV, UTF-16LE text, AES-256-CBC,
// PKCS#7, Base64).
std::string LegacySettingsText(const std::string& asciiJson) {
    // Key and IV are cut from a single 48-byte derivation. Nothing in it is random, so the same
    // JSON gives the same text each time and can be compared with the production cipher's output.
    platform::Bytes derived = platform::Pbkdf2HmacSha1(platform::BytesOf("Bramble?47"),
                                                       platform::BytesOf("Wexa Brollund"), 1000, 48);
    platform::Bytes key(derived.begin(), derived.begin() + 32);
    platform::Bytes iv(derived.begin() + 32, derived.end());
    platform::Bytes utf16;
    // A zero after each character is correct UTF-16LE only for ASCII, hence the parameter's name:
    // '{' becomes 7B 00.
    for (char c : asciiJson) {
        utf16.push_back(static_cast<uint8_t>(c));
        utf16.push_back(0);
    }
    return platform::Base64Encode(platform::AesCbcEncrypt(key, iv, utf16).Value());
}

struct SettingsControllerTest : ::testing::Test {
    frameworktest::TempFolder folder;
    frameworktest::ConsoleCapture console;
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    ControllerManager& registry =
        engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
    std::unique_ptr<platform::PreferenceStore> store =
        std::move(platform::PreferenceStore::Open(folder.Path()).Value());
    AudioController* audio = nullptr;

    SettingsControllerTest() {
        audio = &engine::GameObject::Create("AudioController").AddComponent<AudioController>();
        registry.AudioController = audio;
        // A static switch shared by the whole process. The destructor turns it off again so that
        // later tests do not inherit it.
        VornLog::VornLogController::IsLoggingEnabled = true;
    }
    ~SettingsControllerTest() override { VornLog::VornLogController::IsLoggingEnabled = false; }

    SettingsController& Start() {
        auto& settings = engine::GameObject::Create("SettingsController").AddComponent<SettingsController>();
        // Cipher settings and store must both be in place before the tick, since that is when the
        // stored settings are read.
        settings.CryptoHelperConfig = kCipher;
        settings.UsePreferenceStore(*store);
        runtime.Tick(1.0 / 60.0);
        return settings;
    }
    bool ListenerMuted() const { return engine::AudioListener::Volume(runtime) == 0.0f; }
    // The fallback text tells a missing entry from one that holds "null" or nothing.
    std::string Stored(const char* key) const { return store->Plain().GetString(key, "<none>"); }
};

TEST_F(SettingsControllerTest, ALegacyTextIsReadAndRewrittenInThePlainForm) {
    std::string legacy = LegacySettingsText(R"({"IsAudioMuted":true})");
    // The same record with spaces where the Base64 text had plus signs must read the same.
    std::string withPlus = legacy;
    // Looks for a spacing whose encrypted text contains a plus sign. Whitespace after the brace
    // means nothing in JSON but changes the ciphertext: the first pass tries one space, the next
    // two, and so on. If the text already has a plus sign, the loop does not run.
    for (std::size_t spaces = 1; withPlus.find('+') == std::string::npos; ++spaces) {
        std::string json(spaces + 1, ' ');
        json.front() = '{';
        json.append(R"("IsAudioMuted":true})");
        withPlus = LegacySettingsText(json);
    }
    std::string spaced = withPlus;
    std::replace(spaced.begin(), spaced.end(), '+', ' ');

    for (const std::string& stored : {legacy, spaced}) {
        // Also removes the hash entry that the previous pass wrote. If it stayed, the legacy text
        // would be taken for the plain form.
        store->Plain().DeleteAll();
        store->Plain().SetString(SettingsController::kSettingsKey, stored);
        SettingsController& settings = Start();
        EXPECT_TRUE(settings.IsAudioMuted()) << stored;
        EXPECT_TRUE(ListenerMuted()) << stored;
        EXPECT_EQ(Stored(SettingsController::kSettingsKey), stored) << "nothing is written before a toggle";

        // MuteAudio is a toggle: called while muted, it turns the sound back on.
        settings.MuteAudio();
        EXPECT_FALSE(settings.IsAudioMuted());
        EXPECT_FALSE(ListenerMuted());
        EXPECT_EQ(Stored(SettingsController::kSettingsKey), R"({"IsAudioMuted":false})");
        EXPECT_EQ(Stored(SettingsController::kSettingsHashKey), "null");
        engine::Destroy(settings);
    }
    // The production cipher agrees with the description both ways.
    EXPECT_EQ(CryptoHelper(kCipher).Encrypt(R"({"IsAudioMuted":true})"), legacy);
}

TEST_F(SettingsControllerTest, ThePlainFormRoundTripsAndTwoTogglesRestoreTheSwitch) {
    SettingsController& first = Start();
    EXPECT_FALSE(first.IsAudioMuted());
    EXPECT_FALSE(store->Plain().HasKey(SettingsController::kSettingsKey))
        << "no stored settings, nothing written";
    first.MuteAudio();
    EXPECT_TRUE(ListenerMuted());
    EXPECT_EQ(Stored(SettingsController::kSettingsKey), R"({"IsAudioMuted":true})");
    engine::Destroy(first);

    // Undoes the mute that the first controller left on the listener, so silence further down can
    // only come from the second one loading the stored switch.
    engine::AudioListener::SetVolume(runtime, 1.0f);
    SettingsController& second = Start();
    EXPECT_TRUE(second.IsAudioMuted());
    EXPECT_TRUE(ListenerMuted());
    second.MuteAudio();
    second.MuteAudio();
    EXPECT_TRUE(second.IsAudioMuted());
    EXPECT_EQ(Stored(SettingsController::kSettingsKey), R"({"IsAudioMuted":true})");
}

TEST_F(SettingsControllerTest, DamagedSettingsFallBackToTheDefaults) {
    struct Case {
        const char* settings;
        // Selects the form under test: true adds the "null" hash entry, so the text is parsed as
        // JSON directly; false leaves it out, so the text goes through decryption.
        bool plain;
    };
    // In turn: broken JSON, valid JSON with a value of the wrong type, text that is not Base64,
    // and Base64 that holds no encrypted settings.
    for (const Case& c : {Case{"{not json", true}, Case{R"({"IsAudioMuted":"yes"})", true},
                          Case{"@@not base64@@", false}, Case{"AAAAAAAAAAAAAAAAAAAAAA==", false}}) {
        store->Plain().DeleteAll();
        store->Plain().SetString(SettingsController::kSettingsKey, c.settings);
        if (c.plain)
            store->Plain().SetString(SettingsController::kSettingsHashKey, "null");
        // Starts out silent, so the listener is heard again only if loading the defaults sets the
        // volume.
        engine::AudioListener::SetVolume(runtime, 0.0f);
        // Messages from earlier cases would spoil the count of exactly one warning per damaged
        // text.
        console.messages.clear();
        SettingsController& settings = Start();
        EXPECT_FALSE(settings.IsAudioMuted()) << c.settings;
        EXPECT_FALSE(ListenerMuted()) << c.settings;
        EXPECT_EQ(console.Texts(engine::LogType::Warning).size(), 1u) << c.settings;
        engine::Destroy(settings);
    }
}

TEST_F(SettingsControllerTest, TheCipherSettingsComeFromTheShippedConfiguration) {
    platform::ConfigurationSources sources;
    sources.folder = std::filesystem::path(GameSourceDir()) / "config";
    auto configuration = platform::Configuration::Load(sources);
    ASSERT_TRUE(configuration) << configuration.Error();
    auto& settings = engine::GameObject::Create("SettingsController").AddComponent<SettingsController>();
    settings.LoadFrom(configuration.Value());
    EXPECT_EQ(settings.CryptoHelperConfig.PassPhrase, kCipher.PassPhrase);
    EXPECT_EQ(settings.CryptoHelperConfig.Salt, kCipher.Salt);
}

} // namespace
