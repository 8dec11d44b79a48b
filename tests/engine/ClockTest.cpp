/*
 * Ticks a runtime by chosen frame lengths to check its clocks, and seeds random generators to
 * check their bounds and repeatability. The first clock test supplies a manual time source, so
 * wall-clock results are exact numbers.
 */
#include "engine/Random.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Clock, ScaledUnscaledAndRealTimeAdvanceWithTheFrames) {
    auto source = std::make_shared<ManualTimeSource>(1'700'000'000'000, 3 * 3600);
    Runtime runtime(source);
    Time& time = runtime.GetTime();
    time.SetTimeScale(0.5f);
    runtime.Tick(0.2);
    runtime.Tick(0.2);
    EXPECT_EQ(time.FrameCount(), 2);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.2f);
    // Two frames of 0.2 s at half speed: 0.2 s of scaled time, 0.4 s of unscaled.
    EXPECT_DOUBLE_EQ(time.TimeSinceStartup(), 0.2);
    EXPECT_DOUBLE_EQ(time.UnscaledTimeSinceStartup(), 0.4);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 0.4);
    EXPECT_EQ(time.UtcNowMilliseconds(), 1'700'000'000'400);
    // The source takes its UTC offset in seconds, while the clock answers in milliseconds.
    EXPECT_EQ(time.LocalNowMilliseconds(), 1'700'000'000'400 + 3 * 3600 * 1000);

    time.SetTimeScale(-1.0f);
    // A negative scale is held at 0, so scaled time can stop but not run backwards.
    EXPECT_EQ(time.TimeScale(), 0.0f);
}

TEST(Clock, DeltaTimeInsideAFixedStepIsTheFixedStep) {
    Runtime runtime;
    runtime.GetTime().SetFixedDeltaTime(0.02);
    struct Probe : Component {
        float fixedDelta = 0;
        float frameDelta = 0;
        void FixedUpdate() override { fixedDelta = GetTime().DeltaTime(); }
        void Update() override { frameDelta = GetTime().DeltaTime(); }
    };
    auto& probe = GameObject::Create().AddComponent<Probe>();
    // Longer than one 0.02 s step, so FixedUpdate runs within this tick; the same DeltaTime call
    // then gives Update the whole frame.
    runtime.Tick(0.05);
    EXPECT_FLOAT_EQ(probe.fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(probe.frameDelta, 0.05f);
}

TEST(RandomGenerator, RangesKeepTheirBounds) {
    Random random;
    random.InitState(42);
    bool sawIntMin = false;
    bool sawIntTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the int maximum is exclusive";
        sawIntMin |= v == 0;
        sawIntTop |= v == 2;
        const float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawIntMin && sawIntTop);
    EXPECT_EQ(random.Range(5, 5), 5);
    // With the bounds reversed the first is still included and the second excluded: 3, 4 or 5.
    const int reversed = random.Range(5, 2);
    EXPECT_TRUE(reversed > 2 && reversed <= 5);
}

TEST(RandomGenerator, TheSameSeedGivesTheSameSequence) {
    Random a;
    Random b;
    a.InitState(7);
    b.InitState(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
    b.InitState(8);
    // Single draws may agree by chance, so one difference in twenty is enough.
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        differs |= a.Range(0, 1000) != b.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
