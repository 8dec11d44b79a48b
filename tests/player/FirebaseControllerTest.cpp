/*
 * Drives the Firebase controller against a local cloud backend, with a manual clock and frames run
 * by hand. A test starts an operation, runs frames so that the backend's answer is handed over,
 * then checks the callback, the event, the controller's state and the log. Failures are scripted
 * on the backend, and its call counts show when the controller really asked. Apart from the
 * initialisation and the early-call tests, the tests initialise the controller first, since before
 * that the operations answer empty without reaching the backend.
 */
#include "player/FirebaseController.h"
#include "../support/PollEachFrame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/CloudBackend.h"
#include "plugins/VornLog/VornLogController.h"

using namespace Assets::Scripts;
using platform::CloudBackend;
using Op = platform::CloudBackend::Operation;
using Scripted = platform::CloudBackend::ScriptedAnswer;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kStartMs = 1'798'389'829'250; // 2026-12-27 16:43:49.250 UTC
const std::string kEmail = "a1b2c3@d4e5f6.com";
const std::string kPassword = "9f5067aaf50368735fcc";

// Lowers the work of password hashing, as nearly every test signs up or signs in and waits for the
// result.
CloudBackend::Options FastHashing() {
    CloudBackend::Options options;
    options.PasswordHashIterations = 1000;
    return options;
}

// Builds the controllers without the rest of the game. The helpers wrap the callback operations
// into calls that return an answer, each allowing one frame for it to come.
class FirebaseControllerTest : public ::testing::Test {
protected:
    FirebaseControllerTest()
        : clock(std::make_shared<engine::ManualTimeSource>(kStartMs, 0)), runtime(clock),
          backend(
              folder.Path(), [this] { return clock->UtcNowMilliseconds(); }, FastHashing()),
          registry(engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>()) {
        registry.TimeController = engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        supportLog = &engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        supportLog->SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
        firebase = &engine::GameObject::Create("FirebaseController").AddComponent<FirebaseController>();
        registry.FirebaseController = firebase;
        firebase->UseCloudBackend(backend);
        // Frames() never polls the backend itself, so the answers depend on this hook being in
        // place before the first tick.
        testing_support::PollEachFrame(runtime, backend);
        VornLog::VornLogController::IsLoggingEnabled = true; // so the tests see what would be logged
        runtime.Tick(kFrame);
    }
    // The logging flag is static and would otherwise stay on for the tests that run after this one
    // in the same process.
    ~FirebaseControllerTest() override { VornLog::VornLogController::IsLoggingEnabled = false; }

    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            // Waiting first means that work started before this frame is finished when the tick
            // comes. This is why one frame is enough to answer one request, however slow the
            // machine is.
            backend.WaitForWork();
            runtime.Tick(seconds);
        }
    }

    bool Initialize() {
        std::optional<bool> answer;
        firebase->InitializeFirebase([&](bool ok) { answer = ok; });
        Frames(1);
        // No answer within the frame counts as a failure as well.
        return answer.value_or(false);
    }

    // Returns an empty answer both when the sign-up fails and when nothing came within the frame.
    // The controller keeps the user signed in afterwards, so later calls in the test act on that
    // account.
    FirebaseController::UserAnswer SignUp(const std::string& email = kEmail) {
        FirebaseController::UserAnswer user;
        firebase->RegisterFirebase(email, kPassword, [&](const auto& u) { user = u; });
        Frames(1);
        return user;
    }

    FirebaseController::TokenAnswer GetToken() {
        FirebaseController::TokenAnswer token;
        firebase->GetFirebaseToken([&](const auto& t) { token = t; });
        Frames(1);
        return token;
    }

    // Whole minutes since the epoch, rounded down: two times one second apart can differ by one
    // minute here, which is why the tests compare with a range.
    int64_t Minute() const { return clock->UtcNowMilliseconds() / 60'000; }

    // Runs one-second frames until the backend is asked for a token; the clock's minute then, or -1.
    int64_t MinuteOfNextTokenRequest(int maxSeconds) {
        // Counts from the calls made so far, so only a request made during these frames ends the
        // loop. The answer to that request is not handed over yet; callers run one more frame for
        // it.
        const int before = backend.CallCount(Op::GetToken);
        for (int i = 0; i < maxSeconds; ++i) {
            backend.WaitForWork();
            runtime.Tick(1.0);
            if (backend.CallCount(Op::GetToken) > before)
                return Minute();
        }
        return -1;
    }

    using AnswerCallback = std::function<void(const FirebaseController::UserAnswer&)>;

    // Starts a retry cycle whose first two attempts of `op` fail and follows it: one attempt at once
    // and one after each wait while nobody is signed in, each answered through the callback; once
    // signed in, the user is handed over once more at the next look and the routine ends.
    void ExpectRetriesUntilSignedIn(Op op, double waitSeconds,
                                    const std::function<engine::Routine(AnswerCallback)>& cycle) {
        // The scripted answers are used in order, one per attempt. The third attempt finds none
        // left and gets the backend's real answer.
        backend.ScriptNextAnswer(op, Scripted::Faulted("offline"));
        backend.ScriptNextAnswer(op, Scripted::Canceled());
        std::vector<bool> answers; // whether each answer held a user
        const int before = backend.CallCount(op);
        engine::RoutineHandle routine =
            firebase->StartRoutine(cycle([&](const auto& user) { answers.push_back(user.has_value()); }));
        // No frame has run yet, so the first attempt must happen inside StartRoutine.
        EXPECT_EQ(backend.CallCount(op), before + 1);
        Frames(1);
        // Stops just short of the wait. With a wait of 10 seconds, the frame before took 1/60 and
        // this one takes 9, about 9.02 in all; the one-second frame after it reaches about 10.02
        // and must bring the second attempt.
        runtime.Tick(waitSeconds - 1.0);
        EXPECT_EQ(backend.CallCount(op), before + 1) << "tried again before the wait was over";
        Frames(1, 1.0);
        EXPECT_EQ(backend.CallCount(op), before + 2);
        // An attempt is made in one frame and answered in the next, so the second failure arrives
        // only here.
        Frames(1);
        EXPECT_EQ(answers, (std::vector<bool>{false, false}));

        // One frame as long as the whole wait is enough to bring the third attempt.
        Frames(1, waitSeconds);
        EXPECT_EQ(backend.CallCount(op), before + 3);
        Frames(1);
        EXPECT_TRUE(firebase->IsLoggedIn());
        EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
        Frames(1, waitSeconds);
        EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true}));
        EXPECT_FALSE(routine.IsRunning());
        // Three more waits pass without another attempt, so the cycle has really ended and is not
        // just between two tries.
        Frames(3, waitSeconds);
        EXPECT_EQ(backend.CallCount(op), before + 3);
    }

    // Every console line and support-log line written so far.
    std::string EverythingLogged() const {
        std::string all = supportLog->CachedText();
        for (const auto& m : console.messages)
            all += m.text + "\n";
        return all;
    }

    // Members are built in this order and destroyed in reverse. The folder and the clock must come
    // before the backend, which is given the folder's path and reads the clock through a lambda,
    // and the runtime comes before the first game object is created for the registry.
    frameworktest::ConsoleCapture console;
    frameworktest::TempFolder folder;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    CloudBackend backend;
    ControllerManager& registry;
    SupportLogController* supportLog = nullptr;
    FirebaseController* firebase = nullptr;
};

// Runs three failing checks and then a passing one on the same controller, which shows that a
// failed initialisation can be tried again.
TEST_F(FirebaseControllerTest, InitialisesOnlyWhenTheDependencyCheckPasses) {
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* logged;
    };
    // The first two cases script a single answer, but the third sets a status that stays until the
    // test sets it back to Available.
    const std::vector<Case> failures = {
        {"canceled", [&] { backend.ScriptNextAnswer(Op::DependencyCheck, Scripted::Canceled()); },
         "CheckAndFixDependenciesAsync was canceled!"},
        {"faulted", [&] { backend.ScriptNextAnswer(Op::DependencyCheck, Scripted::Faulted("disk")); },
         "CheckAndFixDependenciesAsync encountered an error: disk"},
        {"unavailable", [&] { backend.SetDependencyStatus(platform::DependencyStatus::UnavailableMissing); },
         "UnavailableMissing"},
    };
    std::vector<bool> raised;
    firebase->OnInitialize.Add([&](bool ok) { raised.push_back(ok); });
    for (const Case& c : failures) {
        c.script();
        EXPECT_FALSE(Initialize()) << c.name;
        EXPECT_FALSE(firebase->IsInitialized()) << c.name;
        EXPECT_NE(EverythingLogged().find(c.logged), std::string::npos) << c.name;
    }
    // Sent while the controller is not initialised. The analytics file is searched for this name
    // at the end to show that it was neither written nor kept for later.
    firebase->CustomEvent("lost_before_initialisation");

    backend.SetDependencyStatus(platform::DependencyStatus::Available);
    EXPECT_TRUE(Initialize());
    EXPECT_TRUE(firebase->IsInitialized());
    EXPECT_EQ(firebase->FirebaseApp(), &backend);
    EXPECT_TRUE(backend.IsAnalyticsCollectionEnabled());

    // Once initialised, a second call answers at once without another check, and raises again.
    std::optional<bool> again;
    firebase->InitializeFirebase([&](bool ok) { again = ok; });
    EXPECT_EQ(again, true);
    // Three failed checks and one good one make 4; the repeated call adds none.
    EXPECT_EQ(backend.CallCount(Op::DependencyCheck), 4);
    EXPECT_EQ(raised, (std::vector<bool>{false, false, false, true, true}));

    firebase->CustomEvent("level_start", {{"level", std::int64_t{3}}});
    // Read with no frame in between, so the event must already be in the file when CustomEvent
    // returns.
    std::ifstream analytics(folder.Path() / CloudBackend::kAnalyticsFileName);
    std::stringstream text;
    text << analytics.rdbuf();
    EXPECT_EQ(text.str().find("lost_before_initialisation"), std::string::npos);
    EXPECT_NE(text.str().find("\"level_start\""), std::string::npos);
}

TEST_F(FirebaseControllerTest, OperationsBeforeInitialisationAnswerEmptyAtOnce) {
    int answers = 0;
    int events = 0;
    // An empty answer adds 1 and a filled one adds 100, so a sum of 5 callbacks or 3 events proves
    // both that each came once and that each was empty.
    firebase->OnRegister.Add([&](const auto& u) { events += u ? 100 : 1; });
    firebase->OnLogin.Add([&](const auto& u) { events += u ? 100 : 1; });
    firebase->OnGetToken.Add([&](const auto& t) { events += t ? 100 : 1; });
    firebase->RegisterFirebase(kEmail, kPassword, [&](const auto& u) { answers += u ? 100 : 1; });
    firebase->LoginFirebase(kEmail, kPassword, [&](const auto& u) { answers += u ? 100 : 1; });
    firebase->LinkFirebase(platform::CloudCredential::Provider("google.com", "g"),
                           [&](const auto& u) { answers += u ? 100 : 1; });
    firebase->UnlinkFirebase("password", [&](const auto& u) { answers += u ? 100 : 1; });
    firebase->GetFirebaseToken([&](const auto& t) { answers += t ? 100 : 1; });
    // No frame has run, so the answers must have come from inside the calls themselves.
    EXPECT_EQ(answers, 5);
    EXPECT_EQ(events, 3);
    // The controller has to refuse by itself: not even a failing request may reach the backend.
    EXPECT_EQ(backend.CallCount(Op::CreateUser) + backend.CallCount(Op::SignIn) +
                  backend.CallCount(Op::GetToken),
              0);
    EXPECT_EQ(firebase->GetFirebaseUserId(), "");
}

TEST_F(FirebaseControllerTest, SignUpAndSignInReachStateOnlyOnAFrame) {
    ASSERT_TRUE(Initialize());
    FirebaseController::UserAnswer registered;
    firebase->RegisterFirebase(kEmail, kPassword, [&](const auto& u) { registered = u; });
    // The request is under way, but neither the callback nor the signed-in state may change
    // between frames.
    EXPECT_FALSE(registered);
    EXPECT_FALSE(firebase->IsLoggedIn());
    Frames(1);
    ASSERT_TRUE(registered);
    EXPECT_TRUE(firebase->IsLoggedIn());
    const std::string userId = registered->UserId;
    EXPECT_EQ(firebase->GetFirebaseUserId(), userId);
    EXPECT_NE(
        supportLog->CachedText().find("CreateUserWithEmailAndPasswordAsync success with user Id: " + userId),
        std::string::npos);

    FirebaseController::UserAnswer loggedIn;
    firebase->OnLogin.Add([&](const auto& u) { loggedIn = u; });
    // Passes an empty callback, so the answer is seen through OnLogin alone.
    firebase->LoginFirebase(kEmail, kPassword, {});
    EXPECT_FALSE(firebase->IsLoggedIn()); // the signed-in user is signed out before the new sign-in
    Frames(1);
    ASSERT_TRUE(loggedIn);
    EXPECT_EQ(loggedIn->UserId, userId);

    firebase->LoginFirebase(kEmail, "wrong-password", {});
    Frames(1);
    // `loggedIn` still held the user of the good sign-in, so finding it empty shows that OnLogin
    // is raised for failures too. The user signed in before is not restored.
    EXPECT_FALSE(loggedIn);
    EXPECT_FALSE(firebase->IsLoggedIn());
    EXPECT_NE(supportLog->CachedText().find("SignInWithEmailAndPasswordAsync encountered an error: "),
              std::string::npos);

    // Covers the sign-up, the good sign-in and the failed one, in both the console and the support
    // log.
    EXPECT_EQ(EverythingLogged().find(kPassword), std::string::npos);
}

TEST_F(FirebaseControllerTest, TokenIsHeldButNeverLogged) {
    ASSERT_TRUE(Initialize());
    // Starts filled, so that an empty value afterwards proves the event was raised with an empty
    // answer and not merely left out.
    FirebaseController::TokenAnswer raised = std::string("unset");
    firebase->OnGetToken.Add([&](const auto& t) { raised = t; });
    EXPECT_FALSE(GetToken()); // nobody signed in
    EXPECT_FALSE(raised);
    EXPECT_FALSE(firebase->IsUpdateTokenCycleRunning());

    SignUp();
    const auto token = GetToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(raised, token);
    // The same token must reach the callback, the event and the controller's own copy, and the
    // first one starts the refresh cycle.
    EXPECT_EQ(firebase->Token(), *token);
    EXPECT_TRUE(backend.VerifyIdToken(*token));
    EXPECT_TRUE(firebase->IsUpdateTokenCycleRunning());
    EXPECT_EQ(EverythingLogged().find(*token), std::string::npos);

    // An empty token counts as a failed answer, and the token held before stays in use.
    backend.ScriptNextAnswer(Op::GetToken, Scripted::Token(""));
    EXPECT_FALSE(GetToken());
    EXPECT_EQ(firebase->Token(), *token);

    // Signing up again signs the old user out: its cycle stops and its token is gone.
    ASSERT_TRUE(SignUp("other@d4e5f6.com"));
    EXPECT_FALSE(firebase->IsUpdateTokenCycleRunning());
    EXPECT_EQ(firebase->Token(), "");
}

// Follows one token cycle through a normal renewal, a failed one, stopped game time, a clock set
// back and a logout. Each step relies on the token age left by the step before, so their order
// matters.
TEST_F(FirebaseControllerTest, RefreshCycleRenewsAtThirtyMinutes) {
    ASSERT_TRUE(Initialize());
    SignUp();
    const std::string first = *GetToken();
    const int64_t tokenMinute = Minute();
    std::vector<std::string> renewed;
    firebase->OnUpdateToken.Add([&](const std::string& t) { renewed.push_back(t); });

    // Asked at the first pass (one a minute) at or after minute + 30, and not before.
    const int64_t asked = MinuteOfNextTokenRequest(3 * 3600);
    // The cycle looks once a minute, so a renewal can fall into the minute after the due one: a
    // token from minute 100 may be asked for in minute 130 or 131.
    EXPECT_GE(asked, tokenMinute + 30);
    EXPECT_LE(asked, tokenMinute + 31);
    Frames(1);
    ASSERT_EQ(renewed.size(), 1u);
    EXPECT_NE(renewed[0], first);
    EXPECT_EQ(firebase->Token(), renewed[0]);

    // A failed renewal keeps the old token and is asked again at the next pass.
    backend.ScriptNextAnswer(Op::GetToken, Scripted::Faulted("offline"));
    // Runs up to the next due renewal, which gets the scripted fault. The limit of three hours is
    // only an upper bound, as the helper returns at the first request.
    MinuteOfNextTokenRequest(3 * 3600);
    Frames(1);
    EXPECT_EQ(firebase->Token(), renewed[0]);
    // 62 one-second frames hold one full pass of a minute with a little to spare. A wait of
    // another thirty minutes after the failure would give -1 here.
    EXPECT_NE(MinuteOfNextTokenRequest(62), -1);
    Frames(1);
    ASSERT_EQ(renewed.size(), 2u);

    // While game time stands still the cycle waits.
    runtime.GetTime().SetTimeScale(0);
    // Moves the device clock on by an hour, so the token is overdue, yet no pass may run while the
    // time scale is 0.
    clock->Advance(3600);
    EXPECT_EQ(MinuteOfNextTokenRequest(120), -1);
    runtime.GetTime().SetTimeScale(1);
    // The overdue renewal is not lost: it is asked for at the next pass once game time runs again.
    EXPECT_NE(MinuteOfNextTokenRequest(62), -1);
    Frames(1);

    // A device clock moved back by 30 minutes counts as old too.
    clock->SetUtcMilliseconds(clock->UtcNowMilliseconds() - 31 * 60'000LL);
    // The token was renewed just before, so it now seems to come from 31 minutes in the future. If
    // only a positive age counted, it would not be renewed until the clock had caught up.
    EXPECT_NE(MinuteOfNextTokenRequest(62), -1);

    firebase->LogoutFirebase();
    EXPECT_FALSE(firebase->IsUpdateTokenCycleRunning());
    EXPECT_EQ(firebase->Token(), "");
    EXPECT_EQ(firebase->GetFirebaseUserId(), "");
}

TEST_F(FirebaseControllerTest, SignUpCycleRetriesEveryMinuteUntilSignedIn) {
    ASSERT_TRUE(Initialize());
    ExpectRetriesUntilSignedIn(
        Op::CreateUser, FirebaseController::kRegisterCycleWaitSeconds, [&](AnswerCallback answer) {
            return firebase->RegisterFirebaseCycle(kEmail, kPassword, std::move(answer));
        });
}

TEST_F(FirebaseControllerTest, SignInCycleRetriesEveryTenSecondsUntilSignedIn) {
    ASSERT_TRUE(Initialize());
    // The account must exist before it can sign in, and signing up leaves it signed in. The logout
    // is needed because the cycle tries only while nobody is signed in.
    ASSERT_TRUE(SignUp());
    firebase->LogoutFirebase();
    ExpectRetriesUntilSignedIn(Op::SignIn, FirebaseController::kLoginCycleWaitSeconds,
                               [&](AnswerCallback answer) {
                                   return firebase->LoginFirebaseCycle(kEmail, kPassword, std::move(answer));
                               });
}

TEST_F(FirebaseControllerTest, RetryCycleWithoutACallbackStillSignsIn) {
    ASSERT_TRUE(Initialize());
    backend.ScriptNextAnswer(Op::CreateUser, Scripted::Faulted("offline"));
    // Calling an empty std::function throws, so the cycle has to check the callback before each
    // answer. The count of exception lines below watches for that.
    firebase->StartRoutine(firebase->RegisterFirebaseCycle(kEmail, kPassword, {}));
    Frames(1);
    // The first long frame ends the wait and starts the second attempt; the next one hands over
    // its answer.
    Frames(2, FirebaseController::kRegisterCycleWaitSeconds);
    EXPECT_TRUE(firebase->IsLoggedIn());
    EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

TEST_F(FirebaseControllerTest, ForcedRenewalDropsTheTokenAndAsksForANewOneAtOnce) {
    ASSERT_TRUE(Initialize());
    SignUp();
    const std::string first = *GetToken();
    std::vector<std::string> renewed;
    firebase->OnUpdateToken.Add([&](const std::string& t) { renewed.push_back(t); });
    const int before = backend.CallCount(Op::GetToken);

    firebase->ForceUpdateTokenCycle(); // a fresh token, well within thirty minutes
    EXPECT_EQ(firebase->Token(), "");
    EXPECT_TRUE(firebase->IsUpdateTokenCycleRunning());
    // The request goes out inside ForceUpdateTokenCycle itself, without waiting for a frame or for
    // the next pass.
    EXPECT_EQ(backend.CallCount(Op::GetToken), before + 1);
    Frames(1);
    ASSERT_EQ(renewed.size(), 1u);
    EXPECT_NE(renewed[0], first);
    EXPECT_EQ(firebase->Token(), renewed[0]);
    // The renewed token counts as new: the next renewal waits thirty minutes again.
    EXPECT_EQ(MinuteOfNextTokenRequest(29 * 60), -1);

    // Signed out, it only empties the token: there is nobody to ask a token for.
    firebase->LogoutFirebase();
    firebase->ForceUpdateTokenCycle();
    // Three passes' worth of time without a new request, so the cycle was not started again
    // either.
    Frames(3, FirebaseController::kTokenCycleWaitSeconds);
    EXPECT_EQ(backend.CallCount(Op::GetToken), before + 1);
    EXPECT_EQ(firebase->Token(), "");
}

TEST_F(FirebaseControllerTest, LinksAndUnlinksTheSignedInAccount) {
    ASSERT_TRUE(Initialize());
    SignUp();
    FirebaseController::UserAnswer linked;
    firebase->LinkFirebase(platform::CloudCredential::Provider("google.com", "g-7"),
                           [&](const auto& u) { linked = u; });
    Frames(1);
    ASSERT_TRUE(linked);
    // The providers stand in the order they were added, beginning with the one from the sign-up.
    EXPECT_EQ(linked->ProviderIds, (std::vector<std::string>{"password", "google.com"}));
    EXPECT_NE(supportLog->CachedText().find("LinkWithCredentialAsync success with user Id: "),
              std::string::npos);

    // Starts out holding a user, so that the failed unlink shows as an event with an empty answer.
    FirebaseController::UserAnswer unlinked = linked;
    firebase->OnUnlink.Add([&](const auto& u) { unlinked = u; });
    // This provider was never linked, so the backend refuses it.
    firebase->UnlinkFirebase("facebook.com", {});
    Frames(1);
    EXPECT_FALSE(unlinked);
    firebase->UnlinkFirebase("google.com", {});
    Frames(1);
    ASSERT_TRUE(unlinked);
    // Only the named provider is removed; the password sign-in stays.
    EXPECT_EQ(unlinked->ProviderIds, std::vector<std::string>{"password"});
}

TEST_F(FirebaseControllerTest, AnswerAfterTheControllerIsGoneIsDropped) {
    ASSERT_TRUE(Initialize());
    // Holds the answer back so that the controller is destroyed while its request is still open.
    backend.SetDelay(Op::CreateUser, 500);
    bool called = false;
    firebase->RegisterFirebase(kEmail, kPassword, [&](const auto&) { called = true; });
    // `firebase` must not be used from here on. The backend belongs to the fixture and lives on,
    // with the request still in it.
    engine::Destroy(firebase->GetGameObject());
    Frames(1);
    clock->Advance(1.0);
    backend.WaitForWork();
    // Polls the backend directly, so the late answer is handed over without relying on a frame.
    backend.Poll();
    EXPECT_FALSE(called);
}

} // namespace
