#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../platform/LoopbackServers.h"
#include "../support/TempFolder.h"
#include "StartRun.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/device/GameServices.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/views/CommonWarnings.h"
#include "framework/ui/views/WarningController.h"
#include "platform/AdvertisingIdService.h"
#include "platform/CloudBackend.h"
#include "platform/ConsentService.h"
#include "platform/EchoProbe.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"
#include "startup/GameInitializationController.h"
#include "startup/GameStart.h"

using namespace Assets::Scripts;

namespace {

using startuptest::kFrame;
using startuptest::StartRun;
constexpr const char* kConsentAsked = "Waiting for UMP Response to check ATT!";
constexpr const char* kGatePassedWithoutIdentifier =
    "Initializing Controllers with normal flow without IDFA!";
constexpr const char* kGatePassedWithIdentifier = "Initializing Controllers with normal flow with IDFA!";

// A loopback listener whose one-place queue is already taken by a connection nobody accepts: further
// connects get no answer at all.
class SilentHost {
public:
    SilentHost() {
        _listener = testing_support::OpenLoopbackListener(0, _port);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(_port);
        _filler = socket(AF_INET, SOCK_STREAM, 0);
        connect(_filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~SilentHost() {
        close(_filler);
        close(_listener);
    }
    std::uint16_t Port() const { return _port; }

private:
    int _listener = -1;
    int _filler = -1;
    std::uint16_t _port = 0;
};

std::string ProbeAt(std::uint16_t port) {
    return R"("PingAddress": "127.0.0.1", "PingPort": )" + std::to_string(port);
}

// Runs until the connection probe is out, lets the loopback connect end, and runs one frame of
// `seconds`: the probe sees its answer in that frame, `seconds` after it went out.
void AnswerTheProbeAfter(StartRun& run, double seconds) {
    ASSERT_TRUE(run.RunUntil([&] { return run.services->EchoProbe().IsRunning(); }, 5.0, 0.001));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run.runtime.Tick(seconds);
}

} // namespace

// Only a reply strictly between 0 and 0.3 s asks for consent; every probe ends at the tracking gate.
TEST(StartupWaits, OnlyAProbeAnsweredInUnderThreeTenthsOfASecondAsksForConsent) {
    struct Case {
        double replySeconds;
        bool asksConsent;
    } cases[] = {{0.299, true}, {0.3, false}, {0.0, false}, {0.45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replySeconds);
        testing_support::TempFolder folder;
        StartRun run(folder, ProbeAt(testing_support::ClosedPort()) + R"(, "ConsentFormAvailable": true)");
        AnswerTheProbeAfter(run, c.replySeconds);
        ASSERT_TRUE(run.RunUntil([&] { return run.InScene("MenuScene"); }));
        EXPECT_EQ(run.services->EchoProbe().ReplyTimeMs(), static_cast<int>(c.replySeconds * 1000 + 0.5));
        EXPECT_EQ(run.Logged(kConsentAsked), c.asksConsent) << run.Log();
        EXPECT_TRUE(run.Logged(kGatePassedWithoutIdentifier)) << run.Log();
    }
}

// A host that never answers is given ten waits of 0.05 s, not one more, and no consent is asked.
TEST(StartupWaits, AProbeWithoutAnswerWaitsTenTimesAndGoesStraightToTheGate) {
    SilentHost silent;
    testing_support::TempFolder folder;
    StartRun run(folder, ProbeAt(silent.Port()) + R"(, "ConsentFormAvailable": true)");
    ASSERT_TRUE(run.RunUntil([&] { return run.services->EchoProbe().IsRunning(); }, 5.0, 0.001));
    // Game time four times faster than real time: every 0.05 s wait ends in one frame, and the probe's own
    // time-out (real time) is far off when the waits run out.
    run.runtime.GetTime().SetTimeScale(4.0f);
    int frames = 0;
    while (!run.Logged(kGatePassedWithoutIdentifier) && frames < 40) {
        run.runtime.Tick(0.02);
        ++frames;
    }
    run.runtime.GetTime().SetTimeScale(1.0f);
    EXPECT_EQ(frames, 10);
    EXPECT_FALSE(run.services->EchoProbe().IsRunning()) << "the probe is let go";
    EXPECT_FALSE(run.Logged(kConsentAsked));
    EXPECT_TRUE(run.RunUntil([&] { return run.InScene("MenuScene"); }));
}

// Every consent answer, an error included, goes on to the tracking gate.
TEST(StartupWaits, TheConsentAnswerIsLoggedAndTheStartGoesOnWhateverItIs) {
    struct Case {
        bool consentError;
        const char* answer;
    } cases[] = {{false, "UMP Response Received -> Authorized"},
                 {true, "UMP Response Received -> ConsentInfoError"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        testing_support::TempFolder folder;
        StartRun run(folder, ProbeAt(testing_support::ClosedPort()) +
                                 R"(, "ConsentFormAvailable": true, "ConsentFormGivesConsent": true)");
        if (c.consentError)
            run.services->Consent().ScriptUpdateError("the provider cannot be reached");
        AnswerTheProbeAfter(run, 0.1);
        ASSERT_TRUE(run.RunUntil([&] { return run.InScene("MenuScene"); }));
        const std::string log = run.Log();
        const auto asked = log.find(kConsentAsked);
        const auto started = log.find("UMP Request Started!");
        const auto answered = log.find(c.answer);
        const auto gate = log.find(kGatePassedWithoutIdentifier);
        ASSERT_NE(asked, std::string::npos) << log;
        ASSERT_NE(started, std::string::npos) << log;
        ASSERT_NE(answered, std::string::npos) << log;
        ASSERT_NE(gate, std::string::npos) << log;
        EXPECT_LT(asked, started);
        EXPECT_LT(started, answered);
        EXPECT_LT(answered, gate);
    }
}

// Without the platform's permission flow, the advertising identifier alone decides the gate's branch; an
// identifier of zeros is no identifier.
TEST(StartupWaits, TheTrackingGateTakesTheBranchOfTheAdvertisingIdentifier) {
    struct Case {
        const char* identifier; // none: the desktop's answer, an error
        const char* line;
    } cases[] = {{nullptr, kGatePassedWithoutIdentifier},
                 {GameInitializationController::kZeroAdvertisingIdentifier, kGatePassedWithoutIdentifier},
                 {"38400000-8cf0-11bd-b23e-10b96e40000d", kGatePassedWithIdentifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier != nullptr ? c.identifier : "none");
        testing_support::TempFolder folder;
        StartRun run(folder, "");
        if (c.identifier != nullptr)
            run.services->AdvertisingIds().SetAnswer({c.identifier, true, ""});
        ASSERT_TRUE(run.RunUntil([&] { return run.InScene("MenuScene"); }));
        EXPECT_TRUE(run.Logged(c.line)) << run.Log();
        EXPECT_EQ(run.Logged(kGatePassedWithIdentifier), c.line == kGatePassedWithIdentifier);
    }
}

// Five failed starts of the cloud backend in a row are followed by waits of 1, 1, 2, 3 and 4 s; the
// sixth attempt succeeds and clears the count.
TEST(StartupWaits, TheCloudBackendIsRetriedAfterFibonacciWaits) {
    testing_support::TempFolder folder;
    StartRun run(folder, "");
    run.services->CloudBackend().SetDependencyStatus(platform::DependencyStatus::UnavailableDisabled);
    std::vector<double> attempts; // game time of each failure, then of the success
    double now = 0;
    int failures = 0;
    const bool done = run.RunUntil(
        [&] {
            ControllerManager* registry = run.Registry();
            if (registry == nullptr || !registry->GameInitializationController)
                return false;
            const int count = registry->GameInitializationController->FirebaseInitializeFailCount();
            if (count > failures) {
                failures = count;
                attempts.push_back(now);
                if (failures == 5)
                    run.services->CloudBackend().SetDependencyStatus(platform::DependencyStatus::Available);
            }
            if (registry->FirebaseController && registry->FirebaseController->IsInitialized()) {
                attempts.push_back(now);
                return true;
            }
            now += kFrame;
            return false;
        },
        30.0);
    ASSERT_TRUE(done);
    ASSERT_EQ(attempts.size(), 6u);
    const double waits[] = {1, 1, 2, 3, 4};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(attempts[i + 1] - attempts[i], waits[i], 2.5 * kFrame) << "after failure " << i + 1;
    EXPECT_EQ(run.Registry()->GameInitializationController->FirebaseInitializeFailCount(), 0);
    EXPECT_EQ(run.Registry()->GameInitializationController->FirebaseInitializeWaitTime(), 0.0f);
}

// On a first opening the start waits for the remote fetch in polls of 0.1 s: a fetch that succeeds after
// about a second opens the scene it chose on the next poll; without one the scene opens after the 31st
// poll, on the default light mode.
TEST(StartupWaits, AFirstOpeningWaitsForTheRemoteFetchAtMostThirtyOnePolls) {
    struct Case {
        int backendFailures; // before the backend starts; the fetch follows it
        const char* scene;
        int minPolls, maxPolls;
    } cases[] = {{1, "GameplayScene", 10, 13}, {1000, "MenuScene", 31, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        testing_support::TempFolder folder;
        std::filesystem::create_directories(folder.Path() / "data");
        std::ofstream(folder.Path() / "data" / "remote_config.json") << R"({"is_light_mode_active": "true"})";
        StartRun run(folder, "");
        platform::CloudBackend& backend = run.services->CloudBackend();
        backend.SetDependencyStatus(platform::DependencyStatus::UnavailableDisabled);
        ASSERT_TRUE(run.RunUntil([&] { return run.Logged(kGatePassedWithoutIdentifier); }));
        ASSERT_TRUE(run.Registry()->UserController->IsFirstOpening());
        // Frames of 0.1 s: one poll each.
        SceneLoadingController& scenes = *run.Registry()->SceneLoadingController;
        int frames = 0;
        while (!scenes.IsTransitionRunning() && frames < 60) {
            if (run.Registry()->GameInitializationController->FirebaseInitializeFailCount() >=
                c.backendFailures)
                backend.SetDependencyStatus(platform::DependencyStatus::Available);
            run.runtime.Tick(0.1);
            ++frames;
        }
        EXPECT_GE(frames, c.minPolls);
        EXPECT_LE(frames, c.maxPolls);
        EXPECT_EQ(scenes.TargetSceneName(), c.scene);
        EXPECT_TRUE(run.RunUntil([&] { return run.InScene(c.scene); }));
    }
}

// The failure of the sign-in that nothing in the game starts brings up the no-connection warning; its
// button closes it, and the sign-in does not start itself again.
TEST(StartupWaits, AFailedSignInOfThePlayersOwnShowsTheNoConnectionWarningOnce) {
    testing_support::TempFolder folder;
    StartRun run(folder, "");
    ASSERT_TRUE(run.RunUntil([&] { return run.InScene("MenuScene"); }));
    WarningController& warnings = *run.Registry()->WarningController;
    ASSERT_FALSE(warnings.IsWarningActive());
    run.Registry()->GameInitializationController->OnCompleteUserAuthFlow(false);
    run.runtime.Tick(kFrame);
    auto* warning = dynamic_cast<NoConnectionWarning*>(warnings.GetCurrentActiveWarning());
    ASSERT_NE(warning, nullptr);
    warning->OnRetryButtonClicked();
    for (int frame = 0; frame < 120; ++frame)
        run.runtime.Tick(kFrame);
    EXPECT_FALSE(warnings.IsWarningActive()) << "no second warning follows";
}

// The blocked flag of the player record brings up the banned-account warning and stops game time.
TEST(StartupWaits, ABlockedPlayerGetsTheBannedAccountWarningAndTheGameStops) {
    testing_support::TempFolder folder;
    StartRun run(folder, "");
    ASSERT_TRUE(run.RunUntil([&] { return run.InScene("MenuScene"); }));
    run.RunUntil([&] { return !run.Registry()->SceneLoadingController->IsTransitionRunning(); });
    WarningController& warnings = *run.Registry()->WarningController;
    ASSERT_FALSE(warnings.IsWarningActive());
    run.Registry()->UserController->SetIsUserBlocked(true);
    run.runtime.Tick(kFrame);
    EXPECT_NE(dynamic_cast<BannedAccountWarning*>(warnings.GetCurrentActiveWarning()), nullptr);
    EXPECT_EQ(run.runtime.GetTime().TimeScale(), 0.0f);
}
