/*
 * Checks that routines and delayed actions started through static calls run on a controller object
 * which the first use creates. Tests create a runtime first, start work, then advance time with
 * Tick and compare a log or counters. What has happened before the first Tick matters as much as
 * what happens after it, since some work starts inside the call and some must not.
 */
#include "../engine/ConsoleCapture.h"

#include "plugins/VornCoroutine/VornCoroutineController.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Assets::Plugins::Vorn::VornCoroutine::VornCoroutineController;

namespace {

// The log is held by reference across the wait, so it must outlive the routine. The name is taken
// by value because the routine resumes after the caller's argument is gone.
engine::Routine Step(std::vector<std::string>& log, std::string name, double seconds) {
    log.push_back(name + " start");
    co_await engine::WaitForSeconds(seconds);
    log.push_back(name + " end");
}

} // namespace

// "a start" is logged without any Tick, so a started routine runs up to its first wait inside the
// call.
TEST(VornCoroutineController, RunsOnItsOwnKeptObject) {
    engine::Runtime runtime;
    std::vector<std::string> log;
    VornCoroutineController::StartChildCoroutine(Step(log, "a", 1));
    auto* runner = runtime.FindObjectOfType<VornCoroutineController>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->GetGameObject().Name(), "_VornCoroutineController");
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
}

// A zero delay needs only a later frame, so it fires even while time stands still. The
// fixed-update action needs a fixed step, which a scale of 0 never reaches. The half-second action
// counts scaled time: the stopped second adds nothing, and 0.02 + 0.48 then makes exactly 0.5.
TEST(VornCoroutineController, DelayedActionsFireOnALaterFrameAndHoldWhileTimeIsStopped) {
    engine::Runtime runtime;
    runtime.GetTime().SetFixedDeltaTime(0.02);
    int afterZero = 0;
    int afterFixed = 0;
    int afterHalf = 0;
    VornCoroutineController::DoAfterGivenTime(0, [&] { ++afterZero; });
    VornCoroutineController::DoAfterFixedUpdate([&] { ++afterFixed; });
    VornCoroutineController::DoAfterGivenTime(0.5f, [&] { ++afterHalf; });
    VornCoroutineController::DoAfterGivenTime(0.1f, nullptr); // an empty action is skipped
    EXPECT_EQ(afterZero, 0) << "never inside the call";

    runtime.GetTime().SetTimeScale(0.0f);
    runtime.Tick(1.0);
    EXPECT_EQ(afterZero, 1);
    EXPECT_EQ(afterFixed, 0);

    runtime.GetTime().SetTimeScale(1.0f);
    runtime.Tick(0.02);
    EXPECT_EQ(afterFixed, 1);
    EXPECT_EQ(afterHalf, 0);
    runtime.Tick(0.48);
    EXPECT_EQ(afterHalf, 1);
}

// Creating a routine does not run it: "b start" is absent until a has ended. The tick that ends a
// also starts b, which then waits its own 0.1 seconds.
TEST(VornCoroutineController, ChainedRoutinesRunOneAfterAnotherThenTheAction) {
    engine::Runtime runtime;
    std::vector<std::string> log;
    std::vector<engine::Routine> routines;
    routines.push_back(Step(log, "a", 0.1));
    routines.push_back(Step(log, "b", 0.1));
    VornCoroutineController::ProcessMultipleChildCoroutines(std::move(routines),
                                                            [&] { log.push_back("done"); });
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
    runtime.Tick(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start"}));
    runtime.Tick(0.1);
    EXPECT_EQ(log.back(), "done");

    log.clear();
    VornCoroutineController::ProcessChildCoroutine(Step(log, "c", 0.1), [&] { log.push_back("c done"); });
    runtime.Tick(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"c start", "c end", "c done"}));
}

// No Tick is made, so the action must run inside the call itself.
TEST(VornCoroutineController, AnEmptyChainInvokesTheActionAtOnce) {
    engine::Runtime runtime;
    bool done = false;
    VornCoroutineController::ProcessMultipleChildCoroutines({}, [&] { done = true; });
    EXPECT_TRUE(done);
}

// Stopping a handle that was never set is allowed. The stop clears the caller's own handle, which
// makes the repeat harmless, and the full second afterwards shows that "a end" is never logged.
TEST(VornCoroutineController, StoppingByHandleClearsItAndASecondStopDoesNothing) {
    engine::Runtime runtime;
    std::vector<std::string> log;
    engine::RoutineHandle empty;
    VornCoroutineController::StopChildCoroutine(empty);

    auto handle = VornCoroutineController::StartChildCoroutine(Step(log, "a", 0.1));
    VornCoroutineController::StopChildCoroutine(handle);
    EXPECT_FALSE(handle.IsSet());
    VornCoroutineController::StopChildCoroutine(handle);
    runtime.Tick(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
}

// Starting and stopping by an unknown name together log one error, not one for each call.
TEST(VornCoroutineController, ARoutineNameItDoesNotHaveIsReported) {
    engine::Runtime runtime;
    enginetest::ConsoleCapture console;
    VornCoroutineController::StartChildCoroutine(std::string("WaitCoroutine"));
    VornCoroutineController::StopChildCoroutine(std::string("WaitCoroutine"));
    EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
}
