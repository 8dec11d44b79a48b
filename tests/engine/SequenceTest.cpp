/*
 * Builds timelines of tweens, intervals and callbacks and advances them by hand through
 * TweenManager::Update, comparing the animated floats with values worked out from the elapsed
 * time. The fixture's manager owns the clock, Move makes a linear tween on a float, and Step feeds
 * in frames. Placement, time carried across steps, callback order, loops, nesting and killing are
 * each checked at chosen moments.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    // Linear easing keeps expected values simple: the share of the duration that has passed is the
    // share of the way covered. Both lambdas hold the target by reference, so it must outlive the
    // tween.
    Tween Move(float& target, float end, double duration) {
        return tweens
            .To<float>([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            tweens.Update(seconds, seconds);
    }

    TweenManager tweens;
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, CallbackAtHalfASecondThenAnAppendedTweenEndOnTheirFrames) {
    constexpr double kFrame = 1.0 / 60.0;
    bool called = false;
    bool completed = false;
    // The callback stretches the empty sequence to 0.5 s, so the appended tween runs from 0.5 to
    // 0.8 s, which is frames 30 to 48 at 60 a second.
    Sequence s = tweens.CreateSequence()
                     .InsertCallback(0.5, [&] { called = true; })
                     .Append(Move(a, 1.0f, 0.3))
                     .OnComplete([&] { completed = true; });
    Step(kFrame, 29);
    EXPECT_FALSE(called);
    // Thirty additions of 1/60 may miss 0.5 by a rounding error, yet the callback must not slip to
    // frame 31.
    Step(kFrame); // frame 30: 0.5 s
    EXPECT_TRUE(called);
    EXPECT_EQ(a, 0.0f);
    Step(kFrame);
    EXPECT_GT(a, 0.0f);
    Step(kFrame, 16); // frame 47
    EXPECT_FALSE(completed);
    EXPECT_LT(a, 1.0f);
    Step(kFrame); // frame 48: 0.8 s
    EXPECT_TRUE(completed);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(SequenceTest, TimePastAStepsEndCarriesIntoTheNextStep) {
    // Two steps on one value: nothing of the 0.3 s frame is lost at the 0.2 s boundary.
    tweens.CreateSequence().Append(Move(a, 1.0f, 0.2)).Append(Move(a, 2.0f, 0.2));
    Step(0.15);
    EXPECT_NEAR(a, 0.75f, 1e-6);
    // At 0.3 s the first step is done and the second is 0.1 s into its 0.2 s, halfway from 1 to 2.
    // It starts from the value the first one left, not from the value at building time.
    Step(0.15);
    EXPECT_NEAR(a, 1.5f, 1e-6);
    Step(0.5);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsInTime) {
    Sequence s = tweens.CreateSequence()
                     .Append(Move(a, 1.0f, 0.2))
                     .Join(Move(b, 1.0f, 0.4)) // alongside the first
                     .AppendInterval(0.1)      // after the longer of the two
                     .AppendCallback([&] { log.push_back("after interval"); });
    float c = 0.0f;
    // This tween fills 0.1 to 0.2 s, inside the existing timeline, so the length stays at 0.4 s
    // for the longer tween plus the 0.1 s interval.
    s.Insert(0.1, Move(c, 1.0f, 0.1));
    EXPECT_DOUBLE_EQ(s.Duration(), 0.5);
    Step(0.1);
    EXPECT_NEAR(a, 0.5f, 1e-6);
    EXPECT_NEAR(b, 0.25f, 1e-6);
    EXPECT_EQ(c, 0.0f);
    Step(0.1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
    Step(0.2);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(log.empty());
    Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"after interval"}));
}

TEST_F(SequenceTest, OneLongFrameRaisesEverythingItCrossesInTimeOrder) {
    Sequence s = tweens.CreateSequence();
    s.InsertCallback(0.3, [&] { log.push_back("cb 0.3"); })
        .Insert(0.0, Move(a, 1.0f, 0.2).OnComplete([&] { log.push_back("a done"); }))
        .InsertCallback(0.0, [&] { log.push_back("cb 0"); })
        .Insert(0.2, Move(a, 5.0f, 0.2).OnStart([&] { log.push_back("a2 start " + std::to_string(a)); }))
        .OnComplete([&] { log.push_back("done"); });
    Step(1.0);
    // Order follows the timeline, not the order of adding. The second tween sees exactly 1 at its
    // start, so the first was brought to its end value before it.
    EXPECT_EQ(log, (std::vector<std::string>{"cb 0", "a done", "a2 start 1.000000", "cb 0.3", "done"}));
    EXPECT_EQ(a, 5.0f); // the later tween of the value has the last word
}

TEST_F(SequenceTest, RestartLoopsRewindTheStepsAndRaiseCallbacksEachTime) {
    int atStart = 0;
    int atEnd = 0;
    a = 1.0f;
    Sequence s = tweens.CreateSequence()
                     .InsertCallback(0.0, [&] { ++atStart; })
                     .Append(Move(a, 2.0f, 0.2))
                     .Append(Move(a, 4.0f, 0.2))
                     .AppendCallback([&] { ++atEnd; })
                     .SetLoops(3);
    Step(0.4);
    // Exactly on the loop boundary the end callback has been raised, but the next loop's start
    // callback waits until time moves past it.
    EXPECT_EQ(a, 4.0f);
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(atEnd, 1);
    Step(0.1); // back in the first step: from the value it started at
    EXPECT_NEAR(a, 1.5f, 1e-6);
    EXPECT_EQ(atStart, 2);
    // The total is now 1.2 s, three loops of 0.4 s. This one frame crosses the boundary at 0.8 s
    // and must still raise both callbacks there.
    Step(0.7);
    EXPECT_EQ(a, 4.0f);
    EXPECT_EQ(atStart, 3);
    EXPECT_EQ(atEnd, 3);
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwardsWithoutRaisingItsCallbacks) {
    int called = 0;
    tweens.CreateSequence()
        .Append(Move(a, 1.0f, 0.2))
        .AppendCallback([&] { ++called; })
        .Append(Move(b, 1.0f, 0.2))
        .SetLoops(2, LoopType::Yoyo);
    Step(0.4);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Step(0.1);
    EXPECT_NEAR(b, 0.5f, 1e-6);
    EXPECT_EQ(a, 1.0f);
    // At 0.7 s the way back has covered 0.3 s: b is at its start again and a is halfway down. The
    // callback's place was crossed in reverse without a second call.
    Step(0.2);
    EXPECT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 0.5f, 1e-6);
    Step(0.1);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, EndlessCycleKeepsItsBeatOverManyLoops) {
    // Three steps of 0.45 s, each writing a caption, repeating without end.
    std::vector<int> changedOn;
    int frame = 0;
    Sequence s = tweens.CreateSequence();
    for (int i = 0; i < 3; ++i)
        s.AppendInterval(0.45).AppendCallback([&] { changedOn.push_back(frame); });
    s.SetLoops(-1);
    // The loop assigns the outer variable that the callbacks hold by reference, so each call
    // records the frame it was raised in.
    for (frame = 1; frame <= 900; ++frame)
        tweens.Update(0.05, 0.05);
    ASSERT_EQ(changedOn.size(), 100u);
    for (std::size_t i = 0; i < changedOn.size(); ++i)
        ASSERT_EQ(changedOn[i], 9 * static_cast<int>(i + 1));
    EXPECT_TRUE(s.IsAlive());
}

TEST_F(SequenceTest, NestedSequencesAndDelaysKeepTheirPlace) {
    Sequence inner = tweens.CreateSequence().AppendInterval(0.1).Append(Move(b, 1.0f, 0.1));
    // The delay counts as part of the tween's length: 0.1 + 0.1 s for it, then 0.2 s for the inner
    // sequence.
    Sequence outer = tweens.CreateSequence().Append(Move(a, 1.0f, 0.1).SetDelay(0.1)).Append(inner);
    EXPECT_NEAR(outer.Duration(), 0.4, 1e-12);
    Step(0.15);
    EXPECT_NEAR(a, 0.5f, 1e-6);
    // At 0.35 s the inner sequence is 0.15 s in, past its interval and halfway through its tween.
    Step(0.2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-6);
    EXPECT_TRUE(inner.IsAlive());
    Step(0.05);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(inner.IsAlive());
    EXPECT_FALSE(outer.IsAlive());
}

TEST_F(SequenceTest, ATweenSetUpAfterPlacingLengthensItsSequence) {
    Tween pulse = Move(a, 1.0f, 0.1);
    Sequence inner = tweens.CreateSequence().Append(pulse);
    Sequence outer = tweens.CreateSequence().Append(inner);
    // Changed two levels deep, after placing: 0.05 s of delay and two passes of 0.1 s make 0.25 s,
    // which the outer length must pick up. At 0.2 s the pulse is halfway back down.
    pulse.SetLoops(2, LoopType::Yoyo).SetDelay(0.05);
    EXPECT_NEAR(outer.Duration(), 0.25, 1e-12);
    Step(0.2);
    EXPECT_NEAR(a, 0.5f, 1e-6);
    EXPECT_TRUE(outer.IsAlive());
    Step(0.05);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(outer.IsAlive());
}

TEST_F(SequenceTest, KillingWithCompletionRunsTheRestAndEndsEveryValue) {
    bool half = false;
    Sequence s = tweens.CreateSequence()
                     .Append(Move(a, 0.1f, 0.2))
                     .AppendCallback([&] { half = true; })
                     .AppendInterval(0.1)
                     .Append(Move(b, 1.0f, 0.2));
    Step(0.05);
    // Only 0.05 s has been played. Completing raises the callback still ahead and puts both values
    // at their ends, even that of the tween not yet started.
    s.Kill(true);
    EXPECT_TRUE(half);
    EXPECT_EQ(a, 0.1f);
    EXPECT_EQ(b, 1.0f);

    a = b = 0.0f;
    Sequence t = tweens.CreateSequence().Append(Move(a, 1.0f, 0.2)).Append(Move(b, 1.0f, 0.2));
    Step(0.1);
    // Without completion the values stay where they are: a keeps its halfway 0.5 and b never
    // starts.
    t.Kill();
    Step(0.5);
    EXPECT_NEAR(a, 0.5f, 1e-6);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(SequenceTest, AKilledStepStopsWhileTheRestPlaysOn) {
    Tween first = Move(a, 1.0f, 0.4);
    Sequence s = tweens.CreateSequence().Append(first).Join(Move(b, 1.0f, 0.4));
    Step(0.1);
    // The value freezes at 0.1 / 0.4 = 0.25, but the sequence keeps its length and completes with
    // the other tween.
    first.Kill();
    Step(0.3);
    EXPECT_NEAR(a, 0.25f, 1e-6);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(SequenceTest, BuildingRulesAndTheEmptySequence) {
    Tween shared = Move(a, 1.0f, 0.2);
    Sequence one = tweens.CreateSequence().Append(shared);
    Sequence two = tweens.CreateSequence().Append(shared); // already taken: ignored
    EXPECT_DOUBLE_EQ(two.Duration(), 0.0);
    one.Append(two);
    // The first sequence already holds the second, so accepting this would close a circle.
    two.Append(one); // would hold itself: ignored
    EXPECT_DOUBLE_EQ(two.Duration(), 0.0);

    bool done = false;
    Sequence empty = tweens.CreateSequence().OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    Step(0.01); // an empty sequence completes at its first update
    EXPECT_TRUE(done);
    one.Append(Move(b, 1.0f, 1.0)); // started: refused, so the tween plays by itself
    EXPECT_DOUBLE_EQ(one.Duration(), 0.2);
    // The lone tween is 0.2 s into its one second, while the first sequence, 0.21 s in with the
    // earlier step, has passed its 0.2 s.
    Step(0.2);
    EXPECT_NEAR(b, 0.2f, 1e-6);
    EXPECT_FALSE(one.IsAlive());
}

} // namespace
