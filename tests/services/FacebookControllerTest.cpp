/*
 * Exercises Facebook login, event logging and account linking against a scripted SocialSdk, with a
 * few cases for the Google sign-in beside it. Control goes from the controller to the SDK, whose
 * answer needs polling and frames before the callback runs; connecting then goes on to the game
 * server, and the return code there decides the signed-in flag. Login and events need an
 * initialised SDK, so those tests call StartSdk first. The linking and popup tests skip the server
 * and hand finished responses to the completion methods.
 */
#include "services/FacebookController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../player/GameServerFixture.h"
#include "engine/Stage.h"
#include "framework/config/SDKConfigController.h"
#include "framework/ui/views/FrameworkPopups.h"
#include "framework/ui/views/PopupController.h"
#include "platform/NativeBridge.h"
#include "platform/SocialSdk.h"
#include "services/GameViewControllers.h"
#include "services/GoogleSignInController.h"

using namespace Assets::Scripts;
using namespace playertest;
namespace Account = Assets::Scripts::Model::DTO::Account;

namespace {

// Holds the SDK and the two sign-in controllers over the game server fixture. The recorded native
// calls and the logging flag are static, so the destructor puts both back and nothing leaks into
// the next test. Logging has to be on because the login test searches the support log for its
// lines.
class FacebookControllerTest : public GameServerFixture {
protected:
    FacebookControllerTest() {
        platform::NativeBridge::Reset();
        sdkConfig = &engine::GameObject::Create("SDKConfigController").AddComponent<SDKConfigController>();
        sdkConfig->FacebookSDKConfig.IsFacebookEnabled = true;
        registry.SDKConfigController = sdkConfig;
        facebook = &engine::GameObject::Create("FacebookController").AddComponent<FacebookController>();
        facebook->UseSocialSdk(social);
        registry.FacebookController = facebook;
        google = &engine::GameObject::Create("GoogleSignInController").AddComponent<GoogleSignInController>();
        VornLog::VornLogController::IsLoggingEnabled = true;
    }
    ~FacebookControllerTest() override {
        VornLog::VornLogController::IsLoggingEnabled = false;
        platform::NativeBridge::Reset();
    }

    // The SDK is polled before the frame, so an answer delivered by Poll is there when the
    // controllers run in the same round.
    void SocialFrames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            social.Poll();
            Frame(seconds);
        }
    }
    // The first session delays the start by five seconds: 340 frames of 1/60 s are 5.67 s. Later
    // sessions need a few frames. A failing ASSERT here leaves this helper but not the calling
    // test.
    void StartSdk() {
        facebook->StartInitializeFacebook();
        SocialFrames(user->GetSessionCount() == 1 ? 340 : 3);
        ASSERT_TRUE(facebook->IsInitialized());
    }

    platform::SocialSdk social;
    SDKConfigController* sdkConfig = nullptr;
    FacebookController* facebook = nullptr;
    GoogleSignInController* google = nullptr;
};

TEST_F(FacebookControllerTest, TheFirstRunStartsTheSdkFiveSecondsInAfterSwitchingItsNativeHelpers) {
    ASSERT_EQ(user->GetSessionCount(), 1);
    facebook->StartInitializeFacebook();
    facebook->StartInitializeFacebook(); // the routine exists: nothing more
    SocialFrames(290);                   // 4.83 s
    EXPECT_EQ(social.InitCount(), 0);
    EXPECT_TRUE(platform::NativeBridge::Calls().empty());
    // That makes 310 frames in total, 5.17 s, so the five seconds have now passed.
    SocialFrames(20);
    EXPECT_EQ(social.InitCount(), 1);
    const auto& calls = platform::NativeBridge::Calls();
    // Two calls, not four: the second start added nothing.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].MethodName, "toggleAutoInit");
    EXPECT_EQ(calls[1].MethodName, "toggleAutoLogAppEvents");
    for (const auto& call : calls) {
        EXPECT_EQ(call.ClassName, "com.zr.facebookhelperextension.FacebookHelperExtension");
        ASSERT_EQ(call.Arguments.size(), 2u);
        EXPECT_EQ(call.Arguments[1], platform::NativeValue(true));
    }
    EXPECT_TRUE(facebook->IsInitialized());
    EXPECT_EQ(social.ActivationCount(), 1);
    EXPECT_TRUE(social.IsAutoLogAppEventsEnabled());
    EXPECT_TRUE(social.IsAdvertiserTrackingEnabled());
}

TEST_F(FacebookControllerTest, LaterRunsStartTheSdkOnTheNextFrame) {
    // Raises the count from 1 to 2, which takes away the first-run delay.
    user->IncreaseSessionCount();
    facebook->StartInitializeFacebook();
    SocialFrames(3);
    EXPECT_EQ(social.InitCount(), 1);
    EXPECT_TRUE(facebook->IsInitialized());
}

TEST_F(FacebookControllerTest, DisabledByItsSettingsTheSdkIsNeverCalledAndEventsAreDropped) {
    sdkConfig->FacebookSDKConfig.IsFacebookEnabled = false;
    // In a later session there is no five-second wait, so ten frames without a start are down to
    // the setting; the test above starts within three.
    user->IncreaseSessionCount();
    facebook->StartInitializeFacebook();
    SocialFrames(10);
    facebook->LogTotalPlay1Event();
    EXPECT_EQ(social.InitCount(), 0);
    EXPECT_TRUE(platform::NativeBridge::Calls().empty());
    EXPECT_TRUE(social.Events().empty());
}

TEST_F(FacebookControllerTest, AppEventsCarryTheirNamesValuesAndParametersOnceTheSdkRuns) {
    facebook->LogVornTotalRevenueEvent(1.5); // before the start: dropped
    StartSdk();
    facebook->LogDay1RetentionEvent();
    facebook->LogVornAdvertisementRevenueEvent(0.25);
    facebook->LogCompletedTutorialEvent("intro", false);
    facebook->LogPurchasedEvent(1, "gold", "gold_pack_1", "EUR", 4.99, true);
    facebook->CustomEvent("button_clicked", {{"button_name", std::string("play")}});

    using Param = std::pair<std::string, std::string>;
    // Turns the parameters into name and text pairs that compare in order. Numbers go through
    // std::to_string, so a false flag sent as a whole number reads "0" and a true one "1".
    auto params = [](const platform::SocialAppEvent& e) {
        std::vector<Param> out;
        for (const auto& p : e.Parameters) {
            out.emplace_back(p.Name,
                             std::visit(
                                 [](const auto& v) {
                                     // The constexpr is needed: std::to_string has no overload for
                                     // std::string, so an ordinary if would not compile.
                                     if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                                         return v;
                                     } else {
                                         return std::to_string(v);
                                     }
                                 },
                                 p.Value));
        }
        return out;
    };
    const auto& events = social.Events();
    // Six events were logged but five arrive, because the one before the start is dropped and not
    // kept for later.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].Name, "fb_mobile_complete_registration");
    EXPECT_FALSE(events[0].ValueToSum);
    EXPECT_EQ(events[1].Name, "vorn_ad_revenue");
    EXPECT_EQ(events[1].ValueToSum, 0.25);
    EXPECT_EQ(params(events[2]), (std::vector<Param>{{"fb_content_id", "intro"}, {"fb_success", "0"}}));
    EXPECT_EQ(events[3].Name, platform::SocialSdk::kPurchaseEventName);
    EXPECT_EQ(events[3].ValueToSum, 4.99);
    EXPECT_EQ(events[3].Currency, "EUR");
    EXPECT_EQ(params(events[3]), (std::vector<Param>{{"fb_num_items", "1"},
                                                     {"fb_content_type", "gold"},
                                                     {"fb_content_id", "gold_pack_1"},
                                                     {"fb_currency", "EUR"},
                                                     {"isSubscriptionProduct", "1"}}));
    EXPECT_EQ(params(events[4]), (std::vector<Param>{{"button_name", "play"}}));
}

TEST_F(FacebookControllerTest, EveryLoginOutcomeIsAnsweredAndLoggedWithoutTheToken) {
    StartSdk();
    struct Case {
        std::optional<platform::SocialLoginResult> scripted; // none: the desktop's own answer
        bool success;
        const char* line;
    };
    // Read the scripted rows by their second and third fields: true in the second gives the
    // cancelled line; with false, a token means success and no token the plain error. The
    // unscripted row stands first and gets the desktop's own refusal.
    const std::vector<Case> cases = {
        {std::nullopt, false, "Facebook Login Error: Err -> there is no social network on this device"},
        {platform::SocialLoginResult{"", true, std::nullopt}, false, "Facebook Login Canceled!"},
        {platform::SocialLoginResult{"", false, std::nullopt}, false, "Facebook Login Error!"},
        {platform::SocialLoginResult{"", false, platform::SocialAccessToken{"fb-42", "EAAtoken-secret"}},
         true, "Facebook Login Success: Facebook Id -> fb-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.scripted) {
            social.ScriptNextLogin(*c.scripted);
        }
        // Stays empty until the callback runs, which tells no answer from a failed one; the ASSERT
        // below guards the dereferences.
        std::optional<std::tuple<bool, std::string, std::string>> answer;
        facebook->LoginToFacebook(
            [&](bool ok, const std::string& id, const std::string& token) { answer.emplace(ok, id, token); });
        SocialFrames(2);
        ASSERT_TRUE(answer);
        EXPECT_EQ(std::get<0>(*answer), c.success);
        EXPECT_EQ(std::get<1>(*answer), c.success ? "fb-42" : "");
        EXPECT_EQ(std::get<2>(*answer), c.success ? "EAAtoken-secret" : "");
        EXPECT_NE(supportLog->CachedText().find(c.line), std::string::npos);
        EXPECT_EQ(social.LastLoginPermissions(), std::vector<std::string>{"public_profile"});
    }
    // The controller still holds the token after the login, though it must not show up in the log.
    EXPECT_EQ(facebook->AccessTokenString(), "EAAtoken-secret");
    EXPECT_EQ(EverythingLogged().find("EAAtoken-secret"), std::string::npos) << "the access token was logged";
}

TEST_F(FacebookControllerTest, ConnectAsksTheServerWhoOwnsTheSocialIdAndActsOnItsAnswer) {
    std::optional<bool> early;
    facebook->ConnectToFacebook([&](bool ok) { early = ok; });
    EXPECT_EQ(early, false); // the SDK is not initialised yet
    StartSdk();
    SignInToBackend();

    struct Case {
        int code;
        std::optional<bool> answer; // none: not answered
        bool signedIn;
    };
    // The rounds share one user, so their order counts. Code 20 gives no answer and no sign-in,
    // 500 answers false, 25 answers true and sets the flag. Code 200 gives no answer either, and
    // the flag expected there was already set by the 25 round.
    for (const Case& c : {Case{20, std::nullopt, false}, Case{500, false, false}, Case{25, true, true},
                          Case{200, std::nullopt, true}}) {
        SCOPED_TRACE(c.code);
        peer.On("user/getUserFromFacebookId", [&](const GameServerPeer::Received&) {
            // The transport succeeds with 200 in each round; the code under test sits inside the
            // record.
            return GameServerPeer::Answer(200, GameServerPeer::Record(c.code, 1));
        });
        social.ScriptNextLogin({"", false, platform::SocialAccessToken{"fb-7", "tok"}});
        std::optional<bool> answer;
        facebook->ConnectToFacebook([&](bool ok) { answer = ok; });
        // The login answer has to come out of the SDK before the server is asked, so the condition
        // itself polls the SDK while waiting.
        RunUntil([&] {
            social.Poll();
            return peer.RequestCount() > 0 && network->PendingRequestCount() == 0;
        });
        SocialFrames(2);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(user->GetIsSignedInWithFacebook(), c.signedIn);
        EXPECT_EQ(platform::ParseJson(peer.Requests().back().json).Value()["facebookId"], "fb-7");
    }
    EXPECT_EQ(user->GetFacebookId(), "fb-7");
}

TEST_F(FacebookControllerTest, LinkAndUnlinkSucceedOnlyOnOk) {
    struct Case {
        ReturnCodes code;
        bool linked;
    };
    for (const Case& c : {Case{ReturnCodes::InternalError, false}, Case{ReturnCodes::OK, true}}) {
        std::optional<bool> connected;
        // The call is made for its side effect: the controller keeps the callback although it
        // answers false at once. The reset below wipes that false, so the value checked later
        // comes from the link response.
        facebook->ConnectToFacebook([&](bool ok) { connected = ok; }); // not initialised: answers false
        connected.reset();
        Account::LinkFacebookResponseDTO linked;
        linked.returnCode = c.code;
        facebook->OnLinkFacebookRequestCompleted(linked);
        EXPECT_EQ(connected, c.linked);
        EXPECT_EQ(user->GetIsSignedInWithFacebook(), c.linked);
    }
    user->SetFacebookId("fb-9");
    // The refusal goes first because success wipes the id. Unauthorized leaves fb-9 and the flag
    // in place; OK clears both. In this loop linked means that unlinking worked.
    for (const Case& c : {Case{ReturnCodes::Unauthorized, false}, Case{ReturnCodes::OK, true}}) {
        std::optional<bool> disconnected;
        facebook->DisconnectFromFacebook([&](bool ok) { disconnected = ok; });
        Account::UnlinkFacebookResponseDTO unlinked;
        unlinked.returnCode = c.code;
        facebook->OnUnlinkFacebookRequestCompleted(unlinked);
        EXPECT_EQ(disconnected, c.linked);
        EXPECT_EQ(user->GetFacebookId(), c.linked ? "" : "fb-9");
        EXPECT_EQ(user->GetIsSignedInWithFacebook(), !c.linked);
    }
}

// The account-connect answer that names another account closes the popup on screen, for either sign-in
// (what would follow is not decided); the other answers leave it.
TEST_F(FacebookControllerTest, AnotherAccountOwningTheIdClosesTheOpenPopupForEitherSignIn) {
    engine::Stage stage(runtime);
    stage.SetScreenSize(540, 960);
    const ViewControllers views = AttachViewControllers(nullptr, &registry);
    // Both made after the popups, so that they find them.
    auto& connect =
        engine::GameObject::Create("GoogleSignInController").AddComponent<GoogleSignInController>();
    auto& socialConnect = engine::GameObject::Create("FacebookController").AddComponent<FacebookController>();
    const auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            Frame();
    };
    // Shows a popup, hands over the answer and reports whether the popup is still up. It then
    // closes what is left, so the next call starts without one. The waits give opening and closing
    // time to finish.
    auto popupUp = [&](ReturnCodes code, const std::function<void(ReturnCodes)>& answer) {
        auto args = std::make_shared<PopupArgs>();
        args->PopupPrefab = NoGoldWarningPopupTemplate();
        views.popups->AddPopupToQueue(args);
        run(0.3);
        EXPECT_NE(views.popups->GetCurrentActivePopup(), nullptr);
        answer(code);
        run(0.5);
        const bool up = views.popups->GetCurrentActivePopup() != nullptr;
        views.popups->CloseActivePopup(false, {});
        run(0.5);
        return up;
    };
    // This name and social below hide the fixture members inside the test; here they are functions
    // that build a response and feed it to the matching controller.
    const auto google = [&](ReturnCodes code) {
        Account::GetUserFromGoogleIdResponseDTO response;
        response.returnCode = code;
        connect.OnGetUserFromGoogleIdCompleted(response);
    };
    const auto social = [&](ReturnCodes code) {
        Account::GetUserFromFacebookIdResponseDTO response;
        response.returnCode = code;
        socialConnect.OnGetUserFromFacebookIdCompleted(response);
    };
    for (const auto& [name, answer] :
         {std::pair<const char*, std::function<void(ReturnCodes)>>{"google", google},
          std::pair<const char*, std::function<void(ReturnCodes)>>{"social", social}}) {
        SCOPED_TRACE(name);
        // OK is the answer that found an account for the id, which closes the popup; the other two
        // codes leave it up.
        EXPECT_FALSE(popupUp(ReturnCodes::OK, answer));
        EXPECT_TRUE(popupUp(ReturnCodes::UserNotExist, answer));
        EXPECT_TRUE(popupUp(ReturnCodes::LinkedUserSameWithCurrent, answer));
    }
}

TEST_F(FacebookControllerTest, SigningOutClearsTheFlagWhetherOrNotAnyoneWasSignedIn) {
    user->SetIsSignedInWithFacebook(true);
    std::optional<bool> loggedOut;
    // StartSdk was not called, yet logging out still answers true and clears the flag.
    facebook->LogoutFromFacebook([&](bool ok) { loggedOut = ok; });
    EXPECT_EQ(loggedOut, true);
    EXPECT_FALSE(user->GetIsSignedInWithFacebook());

    user->SetIsSignedInWithGoogle(true);
    google->SignOutFromGoogle({});
    EXPECT_FALSE(user->GetIsSignedInWithGoogle());
    std::optional<bool> connected;
    google->ConnectToGoogle([&](bool ok) { connected = ok; });
    SocialFrames(3);
    EXPECT_FALSE(connected); // this platform has no Google sign-in to answer it
}

} // namespace
