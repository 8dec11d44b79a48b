/*
 * Drives a TweenManager by hand, without a runtime, and checks tween timing, values, callbacks,
 * links and handles. The fixture owns the manager, one float animated through TweenValue, and a
 * log for callback order. Step advances scaled and unscaled time by the same amount; the test that
 * needs them apart calls Update itself. A tween leaves the manager when it ends or is killed, so
 * IsAlive and ActiveCount show what is still running.
 */
#include "TweenTestTypes.h"

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // A float property with its tween accessors.
    Tween TweenValue(float end, double duration) {
        // The accessors capture the fixture, so several tweens made here at once all write the
        // same float.
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            tweens.Update(seconds, seconds);
    }

    TweenManager tweens;
    float value = 0.0f;
    std::vector<std::string> log;
};

TEST_F(TweenTest, EndsOnTheFrameItsDurationIsReachedWithTheExactEndValue) {
    int completed = 0;
    Tween t = TweenValue(1.0f, 0.2).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(0.05, 3);
    EXPECT_NEAR(value, 0.75f, 1e-6);
    EXPECT_TRUE(t.IsAlive());
    EXPECT_EQ(completed, 0);
    Step(0.05);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsAlive());
    Step(0.05);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SixtiethsOfASecondLandOnTheExpectedFrame) {
    Tween t = TweenValue(1.0f, 0.3);
    // 18 / 60 is exactly 0.3, but a sum of rounded sixtieths can fall a hair short. The end must
    // still be seen on step 18, not 19.
    Step(1.0 / 60.0, 17);
    EXPECT_TRUE(t.IsAlive());
    Step(1.0 / 60.0);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, AFrameOvershootingTheEndSetsTheEndValueForEveryKindOfValue) {
    int i = 0;
    TestVec2 v2;
    TestVec3 v3;
    TestColor c;
    // OutBack runs past its end on the way, which must not leave the integer at more than 7.
    tweens.To<int>([&] { return i; }, [&](int v) { i = v; }, 7, 0.3).SetEase(Ease::OutBack);
    tweens.To<TestVec2>([&] { return v2; }, [&](TestVec2 v) { v2 = v; }, {0.1f, -3.3f}, 0.3)
        .SetEase(Ease::OutElastic);
    tweens.To<TestVec3>([&] { return v3; }, [&](TestVec3 v) { v3 = v; }, {1.1f, 2.2f, 0.7f}, 0.3);
    tweens.To<TestColor>([&] { return c; }, [&](TestColor v) { c = v; }, {0.2f, 0.4f, 0.6f, 1.0f}, 0.3)
        .SetEase(Ease::InOutSine);
    Step(0.25);
    EXPECT_NE(v3, (TestVec3{1.1f, 2.2f, 0.7f}));
    // Now 0.5 s have passed, beyond the 0.3 s, so the values must stop at the end and not be
    // carried on.
    Step(0.25);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(v2, (TestVec2{0.1f, -3.3f}));
    EXPECT_EQ(v3, (TestVec3{1.1f, 2.2f, 0.7f}));
    EXPECT_EQ(c, (TestColor{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, IntegersRoundToTheNearestWholeValue) {
    int i = 0;
    tweens.To<int>([&] { return i; }, [&](int v) { i = v; }, 10, 1.0).SetEase(Ease::Linear);
    // 0.26 * 10 is 2.6, which rounds to 3; cutting off would give 2.
    Step(0.26);
    EXPECT_EQ(i, 3);
    Step(0.2);
    EXPECT_EQ(i, 5); // 4.6
}

TEST_F(TweenTest, WithFramesATweenMadeDuringAFrameFirstMovesInTheNext) {
    float early = 0.0f;
    tweens.To<float>([&] { return early; }, [&](float v) { early = v; }, 1.0f, 0.2).SetEase(Ease::Linear);
    tweens.BeginFrame();
    // Made after BeginFrame, it skips the next Update, so its 0.2 s are used up by the two steps
    // after that, while the earlier tween moves at once.
    Tween late = TweenValue(1.0f, 0.2).SetEase(Ease::Linear); // made by this frame's game code
    Step(0.1);
    EXPECT_NEAR(early, 0.5f, 1e-6);
    EXPECT_EQ(value, 0.0f);
    tweens.BeginFrame();
    Step(0.1);
    tweens.BeginFrame();
    Step(0.1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(late.IsAlive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    bool started = false;
    TweenValue(10.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.5).OnStart([&] { started = true; });
    Step(0.25);
    value = 6.0f; // changed by someone else while the tween waits
    Step(0.2);
    EXPECT_FALSE(started);
    EXPECT_EQ(value, 6.0f);
    Step(0.05);
    EXPECT_TRUE(started);
    // Half of the way from the 6 read at the start to 10 is 8. A start read at creation would give
    // 5.
    Step(0.5);
    EXPECT_NEAR(value, 8.0f, 1e-5);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    float unscaled = 0.0f;
    TweenValue(1.0f, 0.2).SetEase(Ease::Linear);
    tweens.To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.2)
        .SetEase(Ease::Linear)
        .SetTimeMode(TimeMode::Unscaled);
    // The first argument is scaled time, the second unscaled. Three updates give the unscaled
    // tween 0.15 / 0.2 = 0.75.
    for (int i = 0; i < 3; ++i)
        tweens.Update(0.0, 0.05);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-6);
    tweens.Update(0.0, 0.05);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    tweens.Update(0.1, 0.1);
    EXPECT_NEAR(value, 0.5f, 1e-6);
}

TEST_F(TweenTest, RestartLoopsPlayFromTheCapturedStartAgain) {
    int completed = 0;
    value = 2.0f;
    Tween t = TweenValue(4.0f, 0.2).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Step(0.1);
    EXPECT_NEAR(value, 3.0f, 1e-6);
    Step(0.1);
    EXPECT_EQ(value, 4.0f); // the first loop's end belongs to it
    Step(0.05);
    EXPECT_NEAR(value, 2.5f, 1e-6);
    // In total 0.5 s have passed, two loops of 0.2 s and half of a third, so the step keeps its
    // remainder across the loop end.
    Step(0.25); // across the end of loop two into the middle of loop three
    EXPECT_NEAR(value, 3.0f, 1e-6);
    EXPECT_EQ(completed, 0);
    Step(0.1);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsAlive());
}

TEST_F(TweenTest, YoyoLoopsComeBackAndEndlessLoopsNeverComplete) {
    int completed = 0;
    TweenValue(1.0f, 0.1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // The way out takes 0.1 s, and 0.05 s of the way back leaves the value at half.
    Step(0.15);
    EXPECT_NEAR(value, 0.5f, 1e-6);
    Step(0.05);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);

    float endless = 0.0f;
    Tween e = tweens.To<float>([&] { return endless; }, [&](float v) { endless = v; }, 1.0f, 0.1)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
    Step(0.1, 1001); // odd number of loops: on the far end
    EXPECT_TRUE(e.IsAlive());
    EXPECT_NEAR(endless, 1.0f, 1e-4);
    Step(0.05);
    EXPECT_NEAR(endless, 0.5f, 1e-4);
    // Completing endless loops ends the loop under way.
    e.Complete();
    // Loop 1002 was on its way back, so its end is the starting value 0.
    EXPECT_EQ(endless, 0.0f);
    EXPECT_FALSE(e.IsAlive());
}

TEST_F(TweenTest, RelativeFromToAndShortestAngles) {
    value = 3.0f;
    TweenValue(2.0f, 0.1).SetRelative();
    Step(0.1);
    EXPECT_EQ(value, 5.0f);

    tweens.FromTo<float>([this](float v) { value = v; }, 1.04f, 1.0f, 0.22);
    EXPECT_EQ(value, 1.04f); // applied at once, before any update

    TestVec3 angles{0.0f, 350.0f, 90.0f};
    // Turns the angles to end over 1 s and returns them as they were halfway. Each call runs its
    // tween to completion, since the callback refers to a local variable.
    auto rotate = [&](TestVec3 end, bool shortest) {
        TestVec3 seen{};
        tweens.To<TestVec3>([&] { return angles; }, [&](TestVec3 v) { angles = v; }, end, 1.0)
            .SetEase(Ease::Linear)
            .SetShortestAngles(shortest)
            .OnUpdate([&] { seen = angles; });
        Step(0.5);
        const TestVec3 half = seen;
        Step(0.5);
        return half;
    };
    // From 90 to -80 is -170, already the shorter way, so z passes 90 - 85 = 5. For y the shorter
    // way is +20, and the end stays 370 without wrapping back to 10.
    const TestVec3 shortHalf = rotate({0.0f, 10.0f, -80.0f}, true);
    EXPECT_NEAR(shortHalf.y, 360.0f, 1e-3); // 350 -> 370 through 360
    EXPECT_NEAR(shortHalf.z, 5.0f, 1e-3);
    EXPECT_NEAR(angles.y, 370.0f, 1e-3);
    angles = {0.0f, 350.0f, 90.0f};
    const TestVec3 longHalf = rotate({0.0f, 10.0f, -80.0f}, false);
    EXPECT_NEAR(longHalf.y, 180.0f, 1e-3); // the full difference, the long way
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    Tween a = TweenValue(1.0f, 1.0)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    Step(0.5);
    // Without the argument a kill leaves the value where it is and skips OnComplete.
    a.Kill();
    EXPECT_NEAR(value, 0.5f, 1e-6);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(a.IsAlive());
    a.Kill(true); // a dead handle does nothing
    EXPECT_NEAR(value, 0.5f, 1e-6);

    log.clear();
    Tween b = TweenValue(2.0f, 1.0)
                  .OnStart([&] { log.push_back("start"); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    b.Kill(true); // before its first update: it starts, ends and dies at once
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
    Step(0.1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksRunInOrderAndMayChangeTweensFromInside) {
    Tween t;
    Tween follow;
    t = TweenValue(1.0f, 0.2)
            .OnStart([&] { log.push_back("start"); })
            .OnUpdate([&] { log.push_back("update"); })
            .OnComplete([&] {
                log.push_back("complete");
                // Made inside an update: first moves in the next one.
                follow = TweenValue(5.0f, 0.1).SetEase(Ease::Linear);
            })
            .OnKill([&] { log.push_back("kill"); });
    Step(0.1, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
    EXPECT_EQ(value, 1.0f);
    Step(0.05);
    // Half of the way from 1 to 5 is 3, so the start was read after the first tween's end value
    // was set.
    EXPECT_NEAR(value, 3.0f, 1e-6);

    // Completing a tween from its own update callback finishes it once the callback returns.
    int completed = 0;
    Tween self;
    self = TweenValue(9.0f, 1.0).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completed; });
    // Only a tenth of the duration passes, so reaching 9 comes from Complete and not from time.
    Step(0.1);
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(self.IsAlive());
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsOwnerWithoutTouchingIt) {
    auto owner = std::make_shared<int>(0);
    int sets = 0;
    bool killed = false;
    Tween t =
        tweens.To<float>([] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0).SetLink(owner).OnKill([&] {
            killed = true;
        });
    Tween other = TweenValue(1.0f, 1.0);
    Step(0.1);
    EXPECT_EQ(sets, 1);
    // Dropping the last reference ends the owner. The next update notices it before calling the
    // setter, so the count stays at 1, while OnKill still runs.
    owner.reset();
    Step(0.1);
    EXPECT_EQ(sets, 1);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_TRUE(other.IsAlive());
}

TEST_F(TweenTest, KillAllLinkedToReachesNestedTweensAndSparesOthers) {
    auto block = std::make_shared<int>(0);
    auto neighbour = std::make_shared<int>(0);
    Tween mine = TweenValue(1.0f, 1.0).SetLink(block);
    Tween nested = TweenValue(1.0f, 1.0).SetLink(block);
    Tween theirs = TweenValue(1.0f, 1.0).SetLink(neighbour);
    Sequence board = tweens.CreateSequence().Append(nested).AppendInterval(1.0);
    Step(0.1);
    // The two are the loose tween and the one inside the sequence; the sequence itself has no link
    // and lives on.
    EXPECT_EQ(tweens.KillAllLinkedTo(block), 2);
    EXPECT_FALSE(mine.IsAlive());
    EXPECT_FALSE(nested.IsAlive());
    EXPECT_TRUE(board.IsAlive());
    EXPECT_TRUE(theirs.IsAlive());
    EXPECT_TRUE(block.use_count() == 1); // links never keep their owner alive
}

TEST_F(TweenTest, HandlesToNothingDoNothing) {
    Tween none;
    EXPECT_FALSE(none.IsAlive());
    // Each setter returns a handle even when there is no tween, so the chain runs through without
    // effect.
    none.SetDelay(1.0).SetEase(Ease::InQuad).OnComplete([] {}).Kill(true);
    Sequence empty;
    // A sequence handle to nothing does not take the tween over, so it goes on running by itself
    // and is the one still counted.
    empty.Append(TweenValue(1.0f, 1.0)).AppendCallback([] {});
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, PunchSwingsOutAndSettlesOnTheStart) {
    TestVec3 scale{1.0f, 1.0f, 1.0f};
    std::vector<float> seen;
    tweens
        .Punch<TestVec3>([&] { return scale; }, [&](TestVec3 v) { scale = v; }, {0.24f, 0.24f, 0.24f}, 0.2, 1,
                         1.0)
        .OnUpdate([&] { seen.push_back(scale.x); });
    Step(0.025, 8); // vibrato 1: two half swings, peaks at 0.05 s and 0.15 s
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_NEAR(seen[1], 1.24f, 1e-5); // the full punch at the first peak
    // The second peak swings the other way at half strength, 0.12 instead of 0.24.
    EXPECT_NEAR(seen[5], 1.0f - 0.12f, 1e-5);
    EXPECT_EQ(scale, (TestVec3{1.0f, 1.0f, 1.0f}));

    // Without elasticity it never swings back past the start.
    float x = 0.0f;
    float lowest = 0.0f;
    tweens.Punch<float>([&] { return x; },
                        [&](float v) {
                            x = v;
                            lowest = std::min(lowest, v);
                        },
                        2.0f, 1.0, 6, 0.0);
    Step(0.01, 100);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsOnTheStart) {
    TestVec2 pos{5.0f, 5.0f};
    float farthest = 0.0f;
    // Measured as a distance, so both axes together must stay within 1; separate limits per axis
    // would allow up to 1.41.
    tweens.Shake<TestVec2>([&] { return pos; }, [&](TestVec2 v) { pos = v; }, {1.0f, 1.0f}, 1.0, 10, 90.0)
        .OnUpdate([&] { farthest = std::max(farthest, std::hypot(pos.x - 5.0f, pos.y - 5.0f)); });
    // Stops one step before the end, so the range is checked while the tween still shakes.
    Step(0.01, 99);
    // A shake that hardly moves would pass the upper limit, so a lower one is needed too.
    EXPECT_GT(farthest, 0.3f);
    EXPECT_LE(farthest, 1.0f + 1e-5f);
    Step(0.01);
    EXPECT_EQ(pos, (TestVec2{5.0f, 5.0f}));
}

} // namespace
