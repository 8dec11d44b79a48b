/*
 * Exercises the start-up, duplicate, restart and quit behaviour of the registry component against
 * a fresh engine runtime per case. The registry does its work while it is being added to an
 * object, so the tests prepare settings, clock and event handlers first, then create it and check
 * the results without a tick. Instance, the OnInitialized event and the logging switch are reached
 * statically, outside any one registry. Restarting is the exception to the immediate pattern: its
 * effects are checked after ticks.
 */
#include "framework/registry/ControllerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/time/TimeController.h"
#include "plugins/VornLog/VornLogController.h"

using namespace Assets::Scripts;
using frameworktest::ConsoleCapture;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts how often its object is destroyed.
struct DestroyCounter : engine::Component {
    // Must be set before the object is destroyed, because OnDestroy dereferences it without a
    // check.
    int* count = nullptr;
    void OnDestroy() override { ++*count; }
};

// Adding the component runs the registry's start-up at once, so whatever a test wants it to see
// has to be in place before this call.
ControllerManager& MakeRegistry(const std::string& name = "ControllerManager") {
    return engine::GameObject::Create(name).AddComponent<ControllerManager>();
}

} // namespace

TEST(ControllerManager, FirstRegistryBecomesInstanceAndAppliesTheSettings) {
    // 12:00:00.123 local time: the generator is seeded with 123.
    auto clock = std::make_shared<engine::ManualTimeSource>(1704067200123, 3600);
    // The seed is the millisecond part of the clock: 1704067200123 modulo 1000 is 123, and the
    // offset of 3600 whole seconds does not change it.
    engine::Runtime runtime(clock);
    runtime.Settings().SetResolution(1080, 2340, false);
    // This flag and the logging switch start opposite to the values expected later, so the checks
    // pass only if the registry wrote them.
    runtime.Settings().RunInBackground = true;
    VornLog::VornLogController::IsLoggingEnabled = true;
    ConsoleCapture console;
    int raised = 0;
    const auto id = ControllerManager::OnInitialized().Add([&] {
        ++raised;
        EXPECT_NE(ControllerManager::Instance(), nullptr) << "raised after the registry became Instance";
    });

    ControllerManager& registry = MakeRegistry();
    // The handler captures a local by reference and the event is static, so it is removed before
    // that local goes out of scope.
    ControllerManager::OnInitialized().Remove(id);

    EXPECT_EQ(ControllerManager::Instance(), &registry);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(VornLog::VornLogController::IsLoggingEnabled);
    const engine::ApplicationSettings& settings = runtime.Settings();
    EXPECT_FALSE(settings.RunInBackground);
    EXPECT_EQ(settings.TargetFrameRate, 60);
    EXPECT_EQ(settings.SleepTimeout, engine::ApplicationSettings::kSleepNever);
    // Three quarters of each side: 1080 becomes 810 and 2340 becomes 1755.
    EXPECT_EQ(settings.ScreenWidth, 810);
    EXPECT_EQ(settings.ScreenHeight, 1755);
    EXPECT_TRUE(settings.FullScreen);
    EXPECT_EQ(console.Texts(engine::LogType::Log),
              (std::vector<std::string>{"Original Resolution width: 1080, height 2340",
                                        "New Resolution width: 810, height 1755"}));

    // A second generator with the same seed must give the same first draw. A draw taken from the
    // runtime's generator after seeding would shift the sequence and fail this.
    engine::Random expected;
    expected.InitState(123);
    EXPECT_EQ(runtime.GetRandom().Range(0, 1 << 30), expected.Range(0, 1 << 30));
}

TEST(ControllerManager, ResolutionIsScaledFromAThousandPixelsWide) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case c :
         {Case{999, 2000, 999, 2000}, Case{1000, 2001, 750, 1500}, Case{1081, 2341, 810, 1755}}) {
        engine::Runtime runtime;
        ConsoleCapture console;
        runtime.Settings().SetResolution(c.width, c.height, false);
        MakeRegistry();
        EXPECT_EQ(runtime.Settings().ScreenWidth, c.expectedWidth) << c.width;
        EXPECT_EQ(runtime.Settings().ScreenHeight, c.expectedHeight) << c.width;
        // Full screen is switched on only together with scaling, so the 999 case keeps the false
        // it was given.
        EXPECT_EQ(runtime.Settings().FullScreen, c.width >= 1000);
    }
}

TEST(ControllerManager, ASecondRegistryLogsAnErrorAndStillAppliesTheSettings) {
    engine::Runtime runtime;
    ConsoleCapture console;
    ControllerManager& first = MakeRegistry("first");
    int raised = 0;
    // Added after the first registry exists, so the counter sees only what the second one raises.
    const auto id = ControllerManager::OnInitialized().Add([&] { ++raised; });
    // The first registry has already applied the settings, so they are put back to other values to
    // show that the second applies them again.
    runtime.Settings().SetResolution(1080, 2340, false);
    runtime.Settings().TargetFrameRate = 30;
    VornLog::VornLogController::IsLoggingEnabled = true;

    EXPECT_NO_THROW(MakeRegistry("second"));
    ControllerManager::OnInitialized().Remove(id);

    EXPECT_EQ(ControllerManager::Instance(), &first);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(console.Texts(engine::LogType::Error),
              std::vector<std::string>{"ControllerManager already exist!"});
    EXPECT_FALSE(VornLog::VornLogController::IsLoggingEnabled);
    EXPECT_EQ(runtime.Settings().TargetFrameRate, 60);
    EXPECT_EQ(runtime.Settings().ScreenWidth, 810);
    EXPECT_EQ(runtime.FindObjectsOfType<ControllerManager>().size(), 2u) << "the second one is not destroyed";
}

TEST(ControllerManager, RestartTwiceInAFrameDestroysTheRegistryOnceAndLoadsTheLoader) {
    engine::Runtime runtime;
    ConsoleCapture console;
    int loaderLoads = 0;
    runtime.Scenes().Register(ControllerManager::kLoaderSceneName, [&](engine::Runtime&) { ++loaderLoads; });
    ControllerManager& registry = MakeRegistry();
    int destroyed = 0;
    // The counter sits on the registry's own object, so it records the destruction of that object.
    registry.GetGameObject().AddComponent<DestroyCounter>().count = &destroyed;
    engine::Handle<ControllerManager> handle(registry);
    runtime.Tick(kFrame);

    // Both calls come before the next tick, so the second finds a restart already requested and
    // must not add another destruction or scene load.
    registry.RestartGame();
    registry.RestartGame();
    runtime.Tick(kFrame);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(ControllerManager::Instance(), nullptr);
    // Two more frames give a repeated destruction or load time to show up before the counts are
    // checked.
    runtime.Tick(kFrame);
    runtime.Tick(kFrame);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(loaderLoads, 1);
}

TEST(ControllerManager, QuittingSwitchesOffTheCrashReportersExceptionCapture) {
    engine::Runtime runtime;
    ConsoleCapture console;
    MakeRegistry();
    // Confirms that capture is still on after start-up, so the later false can only come from
    // quitting.
    ASSERT_TRUE(runtime.Settings().CrashReporterCapturesExceptions);
    runtime.Quit();
    EXPECT_FALSE(runtime.Settings().CrashReporterCapturesExceptions);
}

namespace {

// A registry is wired by whoever builds it, so any field can hold a double of the controller.
struct FixedServerTime : TimeController {
    // Lies above 2147483647, so a 32-bit step on the way would change it.
    int64_t GetServerUTCTimestampInSeconds() const override { return 4102444800; }
};

} // namespace

TEST(ControllerManager, AnyFieldCanHoldATestDouble) {
    engine::Runtime runtime;
    ConsoleCapture console;
    ControllerManager& registry = MakeRegistry();
    // The field is a pointer to the base type, and the virtual call made through Instance reaches
    // the override.
    registry.TimeController = &engine::GameObject::Create("time").AddComponent<FixedServerTime>();
    EXPECT_EQ(ControllerManager::Instance()->TimeController->GetServerUTCTimestampInSeconds(), 4102444800);
}
