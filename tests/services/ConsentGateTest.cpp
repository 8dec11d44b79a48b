/*
 * Checks how platform answers about consent and tracking become the status values the game works
 * with. The consent cases script a ConsentService, hand it to a GoogleUMPController, subscribe to
 * its events and then tick the runtime until the answer comes out. The tracking test passes answer
 * strings straight to IosSupportController, and the last test calls the parser for native numbers
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "../support/ConsoleCapture.h"
#include "../support/PollEachFrame.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/ConsentService.h"
#include "services/GoogleUMPController.h"
#include "services/IosSupportController.h"
#include "services/NativeStatus.h"

using namespace Assets::Scripts;

TEST(ConsentGate, EveryRequestEndsInExactlyOneStatus) {
    struct Case {
        const char* name;
        // The rows show the two flags at work: with the first false the result is ConsentInfoError
        // although the second is true, and with the first true the second picks Authorized or
        // Unauthorized.
        platform::ConsentService::Settings settings;
        std::function<void(platform::ConsentService&)> script;
        UMPStatus status;
    };
    const std::vector<Case> cases = {
        {"no form on the device", {false, true}, {}, UMPStatus::ConsentInfoError},
        {"the update fails",
         {true, true},
         [](auto& c) { c.ScriptUpdateError("offline"); },
         UMPStatus::ConsentInfoError},
        {"the player consents", {true, true}, {}, UMPStatus::Authorized},
        {"the player refuses", {true, false}, {}, UMPStatus::Unauthorized},
        {"the form fails",
         {true, true},
         [](auto& c) { c.ScriptFormError("broken"); },
         UMPStatus::ConsentFormError},
        {"the ads library cannot start",
         {true, true},
         [](auto& c) { c.SetAdsStartFails(true); },
         UMPStatus::AdsInitializeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew per case. Locals go in reverse order: the subscriptions first, then the
        // service, the runtime last.
        engine::Runtime runtime;
        platform::ConsentService consent(c.settings);
        // Calling an empty std::function throws, and three rows leave the script empty.
        if (c.script)
            c.script(consent);
        testing_support::PollEachFrame(runtime, consent);
        auto& ump = engine::GameObject::Create("GoogleUMPController").AddComponent<GoogleUMPController>();
        ump.UseConsentService(consent);
        int started = 0;
        std::vector<UMPStatus> answers;
        auto s1 = ump.OnUMPRequestStarted.Subscribe([&] { ++started; });
        auto s2 = ump.OnUMPResponseReceived.Subscribe([&](UMPStatus status) { answers.push_back(status); });
        ump.RequestRequestUMPConsent();
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(answers.empty()) << "answers come on a later frame";
        // Runs about 83 ms of frames and collects into a vector, so a second answer would make the
        // comparison below fail.
        for (int i = 0; i < 5; ++i)
            runtime.Tick(1.0 / 60);
        EXPECT_EQ(answers, std::vector<UMPStatus>{c.status});
        // Only a granted consent is consent to ads.
        EXPECT_EQ(ump.HasConsentForAds(), c.status == UMPStatus::Authorized);
    }
}

TEST(TrackingGate, WithoutAFlowNothingIsAskedAndAnAnswerIsParsed) {
    engine::Runtime runtime;
    auto& ios = engine::GameObject::Create("IosSupportController").AddComponent<IosSupportController>();
    std::vector<ATTStatus> answers;
    auto subscription = ios.OnATTResponseReceived.Subscribe([&](ATTStatus s) { answers.push_back(s); });
    EXPECT_FALSE(ios.ShouldRequestAuthorizationTracking());
    EXPECT_EQ(ios.GetCurrentAttStatus(), ATTStatus::NotAvailable);
    ios.RequestAuthorizationTrackingIfNecessary();
    EXPECT_TRUE(answers.empty());
    // "3" is read as a number and means Authorized, while "later" is no number and ends as
    // NotAvailable; both still raise the event.
    ios.OnATTRequestResponse("3");
    ios.OnATTRequestResponse("later");
    EXPECT_EQ(answers, (std::vector<ATTStatus>{ATTStatus::Authorized, ATTStatus::NotAvailable}));
}

TEST(NativeStatus, PositiveAnswersBecomeOneAndUnreadableOnesAnInternalError) {
    testing_support::ConsoleCapture console;
    EXPECT_EQ(ParseNativeStatus("3", "gdprStatusInt -> "), 1);
    EXPECT_EQ(ParseNativeStatus("nope", "gdprStatusInt -> "), -10);
    EXPECT_EQ(ParseNativeStatus("-2", "gdprStatusInt -> "), -2);
    // The log keeps the number from before the folding to 1: "3" returns 1 but logs 3. Unreadable
    // text is logged as -10, not as the text itself.
    EXPECT_EQ(
        console.Texts(engine::LogType::Error),
        (std::vector<std::string>{"gdprStatusInt -> 3", "gdprStatusInt -> -10", "gdprStatusInt -> -2"}));
}
