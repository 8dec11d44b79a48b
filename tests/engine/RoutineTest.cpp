/*
 * Starts coroutine routines on a component and moves a Runtime on by hand with Tick, then checks
 * when each wait lets go. A routine runs up to its first wait inside StartRoutine, and later steps
 * run inside Tick. What happened is read from the returned handle and from string logs or counters
 * that the routine bodies write to. The fixture gives every test a fresh log, runtime and owning
 * object. Stopping, owner loss, deactivation and exceptions are covered alongside the timed, frame
 * and condition waits.
 */
#include "ConsoleCapture.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Empty on purpose: a routine needs an owning component, and this type's name is looked for in the
// exception report further down.
struct Host : Component {};

struct RoutineFixture : ::testing::Test {
    std::vector<std::string> log;
    // Order matters here. Members are built top to bottom, and Create takes no runtime argument,
    // so the runtime must exist before the object. The log comes first so that it is destroyed
    // last, after anything in the runtime that still refers to it.
    Runtime runtime;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
};

// The tag and the wait function are taken by value, so they live in the coroutine's own frame
// across suspensions. The log is only a reference and must outlive the routine.
Routine MarkAfter(std::vector<std::string>& log, std::string tag, std::function<Routine()> wait) {
    log.push_back(tag + " begin");
    // The inner routine runs as part of this one, so the end mark is written only once it has
    // finished. If this routine is stopped or the wait throws, no end mark appears.
    co_await wait();
    log.push_back(tag + " end");
}

// Wraps the awaitable in a Routine, so that it fits MarkAfter's function type and can also be
// started directly.
Routine Seconds(double s) {
    co_await WaitForSeconds(s);
}
Routine RealSeconds(double s) {
    co_await WaitForSecondsRealtime(s);
}

} // namespace

TEST_F(RoutineFixture, TheFirstStepRunsInsideTheStartCall) {
    host.StartRoutine(MarkAfter(log, "r", [] { return Seconds(1); }));
    // No Tick has run yet, so this entry can only come from the start call itself.
    EXPECT_EQ(log, (std::vector<std::string>{"r begin"}));
}

TEST_F(RoutineFixture, ScaledWaitFiresOnTheFrameThatReachesItsTime) {
    auto handle = host.StartRoutine(MarkAfter(log, "r", [] { return Seconds(0.2); }));
    runtime.Tick(0.1);
    runtime.Tick(0.05);
    EXPECT_TRUE(handle.IsRunning()) << "0.15 s passed";
    // 0.1 + 0.05 + 0.05 reaches 0.2 s, and the wait ends on this very frame, not on the one after.
    runtime.Tick(0.05);
    EXPECT_FALSE(handle.IsRunning()) << "0.2 s passed";
    EXPECT_EQ(log.back(), "r end");
}

TEST_F(RoutineFixture, TimeScaleZeroHoldsScaledWaitsButNotRealTimeOnes) {
    runtime.GetTime().SetTimeScale(0.0f);
    auto scaled = host.StartRoutine(MarkAfter(log, "scaled", [] { return Seconds(0.2); }));
    auto real = host.StartRoutine(MarkAfter(log, "real", [] { return RealSeconds(0.2); }));
    // Ten frames of 0.05 s give 0.5 s of real time, well past 0.2 s, but no scaled time at all.
    for (int i = 0; i < 10; ++i) {
        runtime.Tick(0.05);
    }
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_FALSE(real.IsRunning());

    runtime.GetTime().SetTimeScale(1.0f);
    // Nothing of the held half second counts: the scaled wait still needs its full 0.2 s, so 0.15
    // s leaves it running and the next 0.05 s ends it.
    runtime.Tick(0.15);
    EXPECT_TRUE(scaled.IsRunning());
    runtime.Tick(0.05);
    EXPECT_FALSE(scaled.IsRunning());
}

TEST_F(RoutineFixture, ZeroSecondWaitAndNextFrameResumeOnTheFollowingFrame) {
    auto zero = host.StartRoutine(MarkAfter(log, "zero", [] { return Seconds(0); }));
    auto frame = host.StartRoutine(MarkAfter(log, "frame", []() -> Routine { co_await NextFrame(); }));
    EXPECT_TRUE(zero.IsRunning());
    EXPECT_TRUE(frame.IsRunning());
    // A frame of no length is enough. Both waits depend on a new frame coming, not on time
    // passing, and neither may finish inside StartRoutine.
    runtime.Tick(0.0);
    EXPECT_FALSE(zero.IsRunning());
    EXPECT_FALSE(frame.IsRunning());
}

TEST_F(RoutineFixture, RealTimeKeepsRunningBetweenFrames) {
    auto source = std::make_shared<ManualTimeSource>();
    Runtime own(source);
    // Create names no runtime, yet this object has to belong to the one built last, since own.Tick
    // is what resumes its routine.
    auto& h = GameObject::Create("h").AddComponent<Host>();
    auto real = h.StartRoutine(RealSeconds(5));
    source->Advance(5); // e.g. the application was paused
    // The frame itself adds no time, so the 5 s can only come from the time source.
    own.Tick(0.0);
    EXPECT_FALSE(real.IsRunning());
}

TEST_F(RoutineFixture, ConditionWaitsAreTestedOncePerLaterFrame) {
    bool open = true;
    int tests = 0;
    // The captures are references to this test's locals. The closure itself stays alive because
    // MarkAfter keeps it in its frame while the inner routine waits.
    auto until = host.StartRoutine(MarkAfter(log, "until", [&]() -> Routine {
        co_await WaitUntil([&] {
            ++tests;
            return !open;
        });
    }));
    auto whileOpen = host.StartRoutine(
        MarkAfter(log, "while", [&]() -> Routine { co_await WaitWhile([&] { return open; }); }));
    runtime.Tick(0.016);
    runtime.Tick(0.016);
    // One test for each of the two frames. A test made inside StartRoutine as well would give 3.
    EXPECT_EQ(tests, 2);
    open = false;
    runtime.Tick(0.016);
    EXPECT_FALSE(until.IsRunning());
    EXPECT_FALSE(whileOpen.IsRunning());
}

TEST_F(RoutineFixture, EndOfFrameWaitsRunAfterLateUpdateAndBeforeDestroys) {
    struct Late : Component {
        std::vector<std::string>* log = nullptr;
        // The pointer is used unchecked, so the log must be set before the first Tick.
        void LateUpdate() override { log->push_back("late"); }
        void OnDestroy() override { log->push_back("destroyed"); }
    };
    auto& late = GameObject::Create("late").AddComponent<Late>();
    late.log = &log;
    runtime.Tick(0.016);
    // Drops the first frame's "late" entry, so that only the frame under test is compared.
    log.clear();
    // The log and the victim are passed as parameters, not captured: the closure is a temporary
    // that dies at the end of this statement, while parameters are kept in the coroutine's frame.
    // Destroy is already called inside StartRoutine, yet the victim still gets its LateUpdate in
    // the coming frame.
    host.StartRoutine([](std::vector<std::string>& l, Late& victim) -> Routine {
        Destroy(victim.GetGameObject());
        co_await WaitForEndOfFrame();
        l.push_back("end of frame");
    }(log, late));
    runtime.Tick(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end of frame", "destroyed"}));
}

TEST_F(RoutineFixture, FixedUpdateWaitResumesAfterEachFixedStep) {
    runtime.GetTime().SetFixedDeltaTime(0.02);
    int steps = 0;
    host.StartRoutine([](int& n) -> Routine {
        for (;;) {
            co_await WaitForFixedUpdate();
            ++n;
        }
    }(steps));
    // 0.05 s holds two whole steps of 0.02 s, with 0.01 s left over. At time scale zero the next
    // frame adds nothing to that, so no third step comes.
    runtime.Tick(0.05);
    EXPECT_EQ(steps, 2);
    runtime.GetTime().SetTimeScale(0.0f);
    runtime.Tick(0.05);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineFixture, AwaitingARoutineRunsItInsideAndPassesItsExceptionOn) {
    auto handle = host.StartRoutine([](std::vector<std::string>& l) -> Routine {
        co_await MarkAfter(l, "inner", [] { return Seconds(0.1); });
        l.push_back("outer after inner");
        try {
            // This second inner routine starts in the first Tick but waits for a new frame, so its
            // exception arrives in the second Tick and surfaces at this co_await, where the outer
            // routine can catch it.
            co_await []() -> Routine {
                co_await NextFrame();
                throw std::runtime_error("inner failed");
            }();
        } catch (const std::runtime_error& e) {
            l.push_back(std::string("caught ") + e.what());
        }
    }(log));
    EXPECT_EQ(log, (std::vector<std::string>{"inner begin"}));
    runtime.Tick(0.1);
    // The inner routine's end and the outer one's next line fall in the same frame; handing
    // control back costs no extra one.
    EXPECT_EQ(log, (std::vector<std::string>{"inner begin", "inner end", "outer after inner"}));
    runtime.Tick(0.1);
    EXPECT_EQ(log.back(), "caught inner failed");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineFixture, AwaitingAHandleWaitsForThatRoutineToEnd) {
    auto child = host.StartRoutine(Seconds(0.3));
    auto parent = host.StartRoutine(MarkAfter(log, "parent", [child]() -> Routine { co_await child; }));
    runtime.Tick(0.2);
    EXPECT_TRUE(parent.IsRunning());
    // The child reaches 0.3 s here, and the parent waiting on its handle ends in the same frame.
    runtime.Tick(0.1);
    EXPECT_FALSE(child.IsRunning());
    EXPECT_FALSE(parent.IsRunning());
}

TEST_F(RoutineFixture, StopByHandleEndsTheRoutineAndRunsItsDestructors) {
    // Its destructor shows whether the stopped coroutine's local variables were really destroyed.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool released = false;
    auto handle = host.StartRoutine([](bool& r) -> Routine {
        Guard guard{&r};
        co_await WaitForSeconds(10);
    }(released));
    host.StopRoutine(handle);
    // Checked before any Tick: stopping destroys the suspended coroutine at once.
    EXPECT_TRUE(released);
    EXPECT_FALSE(handle.IsSet());
    host.StopRoutine(handle); // a second stop does nothing
    runtime.Tick(20);
}

TEST_F(RoutineFixture, ARoutineCanStopItself) {
    RoutineHandle self;
    int steps = 0;
    // The handle goes in by reference because it is assigned only after StartRoutine returns. The
    // body first reads it after NextFrame, by which time it is set.
    self = host.StartRoutine([](Host& h, RoutineHandle& me, int& n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++n;
            h.StopRoutine(me);
        }
    }(host, self, steps));
    runtime.Tick(0.016);
    runtime.Tick(0.016);
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineFixture, ARoutineDiesWithItsOwnerAndWithItsObjectsDeactivation) {
    GameObject& other = GameObject::Create("other");
    auto& owner = other.AddComponent<Host>();
    auto dies = owner.StartRoutine(MarkAfter(log, "owned", [] { return Seconds(1); }));
    auto paused = host.StartRoutine(MarkAfter(log, "host", [] { return Seconds(1); }));
    // Destroying the owner takes effect at the end of the frame, while deactivating the object
    // ends its routine immediately.
    Destroy(other);
    object.SetActive(false);
    EXPECT_TRUE(dies.IsRunning()) << "until the end of the frame";
    EXPECT_FALSE(paused.IsRunning());
    runtime.Tick(0.016);
    EXPECT_FALSE(dies.IsRunning());
    // Two seconds outlast both one-second waits, so a surviving routine would have added an end
    // entry.
    runtime.Tick(2);
    EXPECT_EQ(log, (std::vector<std::string>{"owned begin", "host begin"}));
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    enginetest::ConsoleCapture console;
    object.SetActive(false);
    auto handle = host.StartRoutine(MarkAfter(log, "r", [] { return Seconds(1); }));
    EXPECT_FALSE(handle.IsSet());
    // Not even the first step ran: calling MarkAfter only creates the routine, and the refused
    // start never enters its body.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(console.Count(LogType::Error), 1u);
}

TEST_F(RoutineFixture, AnEscapingExceptionIsReportedToTheConsole) {
    enginetest::ConsoleCapture console;
    auto handle = host.StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }());
    runtime.Tick(0.016);
    EXPECT_FALSE(handle.IsRunning());
    // Asserted rather than expected, because the next lines index the first message.
    ASSERT_EQ(console.Count(LogType::Exception), 1u);
    EXPECT_EQ(console.messages[0].text, "routine failed");
    EXPECT_NE(console.messages[0].stackTrace.find("Host on \"host\""), std::string::npos);
}

TEST_F(RoutineFixture, AThrowingConditionEndsTheRoutineAndIsReported) {
    enginetest::ConsoleCapture console;
    auto handle = host.StartRoutine([]() -> Routine {
        co_await WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
    }());
    // The condition is first tested in this frame, so the exception leaves the condition here and
    // not in StartRoutine.
    runtime.Tick(0.016);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(console.Count(LogType::Exception), 1u);
}
