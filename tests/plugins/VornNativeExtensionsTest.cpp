/*
 * Checks what the native extension wrappers do on this platform. The Facebook switches go through
 * the native bridge, which records each call with its class, method and arguments. The features
 * meant for iOS return fixed answers or write a console line, and leave the bridge untouched. The
 * bridge is static state, so it is reset around each test, and console output is collected by a
 * listener that lives as long as its scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "platform/NativeBridge.h"
#include "plugins/VornNativeExtensions/VornATTExtension.h"
#include "plugins/VornNativeExtensions/VornFacebookHelperExtension.h"
#include "plugins/VornNativeExtensions/VornNativeAppStoreExtension.h"
#include "plugins/VornNativeExtensions/ZRNativeGDPRExtension.h"
#include "plugins/VornNativeExtensions/ZRReCaptchaExtension.h"

namespace {

using namespace Assets::Plugins::Vorn::VornNativeExtensions;
using platform::NativeBridge;
using platform::NativeCall;

// Console lines written while it lives, with the echo to standard error off.
class ConsoleLines {
public:
    // The echo setting is read before it is switched off, so the destructor can put back whatever
    // was in force.
    ConsoleLines() : _echo(engine::Console::IsEchoEnabled()) {
        engine::Console::SetEchoEnabled(false);
        // The listener keeps a pointer to this object, so the object must stay where it is and the
        // destructor must remove the listener before lines goes away.
        _id = engine::Console::OnLogMessageReceived().Add(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                lines.push_back({text, type});
            });
    }
    ~ConsoleLines() {
        engine::Console::OnLogMessageReceived().Remove(_id);
        engine::Console::SetEchoEnabled(_echo);
    }
    std::vector<std::pair<std::string, engine::LogType>> lines;

private:
    engine::ListenerId _id = 0;
    bool _echo;
};

class VornNativeExtensionsTest : public testing::Test {
protected:
    void SetUp() override { NativeBridge::Reset(); }
    void TearDown() override { NativeBridge::Reset(); }
};

TEST_F(VornNativeExtensionsTest, SocialSwitchesCallTheSupportClassWithTheApplicationContext) {
    VornFacebookHelperExtension::ToggleAutoInit(true);
    VornFacebookHelperExtension::ToggleAutoLogAppEvents(false);
    const std::string support = "com.zr.facebookhelperextension.FacebookHelperExtension";
    // The wrappers take no context from the caller; they have to add the application context
    // themselves as the first argument.
    const platform::NativeValue context = NativeBridge::GetApplicationContext();
    // The match is exact in number and order, so an extra or swapped native call fails too.
    EXPECT_THAT(NativeBridge::Calls(),
                testing::ElementsAre(NativeCall{support, "toggleAutoInit", {context, true}},
                                     NativeCall{support, "toggleAutoLogAppEvents", {context, false}}));
}

TEST_F(VornNativeExtensionsTest, MissingSupportClassFailsTheCaller) {
    NativeBridge::SetMissing("com.zr.facebookhelperextension.FacebookHelperExtension");
    // The bridge's error passes through the wrapper to the caller and is not swallowed.
    EXPECT_THROW(VornFacebookHelperExtension::ToggleAutoInit(true), platform::NativeBridgeError);
}

TEST_F(VornNativeExtensionsTest, IosOnlyFeaturesAnswerFixedValuesAndOnlyWriteToTheConsole) {
    ConsoleLines console;
    EXPECT_FALSE(VornATTExtension::IsATTFlowAvailable());
    // This call and the availability check before it write nothing, so the first expected console
    // line belongs to the full screen check.
    EXPECT_EQ(VornATTExtension::GetATTStatus(), -1);
    EXPECT_FALSE(VornNativeAppStoreExtension::IsShowFullScreenAvailable());
    EXPECT_FALSE(VornNativeAppStoreExtension::IsShowBannerAvailable());
    VornATTExtension::RequestATTPermission("Gate", "OnATTRequestResponse");
    ZRNativeGDPRExtension::ShowNativeGDPRDialog("Title", "Message", "Gate", "OnAnswer");
    ZRReCaptchaExtension::InitReCaptcha("Gate", "OnAnswer");
    ZRReCaptchaExtension::ExecuteReCaptcha("Gate", "OnAnswer");
    VornNativeAppStoreExtension::ShowAppStoreBanner("123", "Store", "OnAnswer");
    VornNativeAppStoreExtension::ShowAppStoreFullScreen("123", "Store", "OnAnswer");
    VornNativeAppStoreExtension::HideAppStoreBanner();

    using engine::LogType;
    // Eleven calls give nine lines, in call order. The texts are compared literally, wording
    // included, so a changed message in a wrapper has to be changed here too.
    EXPECT_THAT(
        console.lines,
        testing::ElementsAre(
            std::pair{std::string("Is Show Full Screen Available Editor!"), LogType::Log},
            std::pair{std::string("Is Show Banner Available Editor!"), LogType::Log},
            std::pair{std::string("RequestATTPermission is only works on iOS version 14"), LogType::Warning},
            std::pair{std::string("ShowNativeGDPRDialog is only works on iOS version 14"), LogType::Warning},
            std::pair{std::string("InitReCaptcha is only works on iOS"), LogType::Warning},
            std::pair{std::string("ExecuteReCaptcha is only works on iOS"), LogType::Warning},
            std::pair{std::string("Show App Store Banner Editor!"), LogType::Log},
            std::pair{std::string("Show App Store Full Screen Editor!"), LogType::Log},
            std::pair{std::string("Hide App Store Banner Editor!"), LogType::Log}));
    // Shows that the iOS features stop at the console and never try the native side.
    EXPECT_THAT(NativeBridge::Calls(), testing::IsEmpty());
}

} // namespace
