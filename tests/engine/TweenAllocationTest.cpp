/*
 * Counts allocations while 200 looping tweens and 100 looping sequences run, and requires none
 * once the first frames are over.
 */
#include "AllocationCounter.h"

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

TEST(TweenAllocation, RunningTweensAndSequencesAllocateNothingPerFrame) {
    TweenManager tweens;
    std::vector<float> values(200, 0.0f);
    std::vector<Vec3> positions(100);
    int ticks = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The setters keep raw pointers into the vectors, so these must not be resized while the
        // tweens live.
        float* v = &values[i];
        tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5 + i * 0.01)
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart)
            .OnUpdate([&ticks] { ++ticks; });
    }
    for (Vec3& p : positions) {
        Vec3* q = &p;
        Sequence s = tweens.CreateSequence();
        s.Append(tweens.To<Vec3>([q] { return *q; }, [q](Vec3 x) { *q = x; }, {1, 2, 3}, 0.2))
            .AppendCallback([&ticks] { ++ticks; })
            .Join(tweens.Shake<Vec3>([q] { return *q; }, [q](Vec3 x) { *q = x; }, {0.3f, 0.3f, 0.3f}, 0.3))
            .AppendInterval(0.1)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // Allocations in these first frames are not counted.
    for (int i = 0; i < 10; ++i)
        tweens.Update(1.0 / 60.0, 1.0 / 60.0);

    const long before = AllocationCount();
    // Five seconds of frames: the longest tween lasts 2.49 s, so each one passes a loop end at
    // least twice.
    for (int i = 0; i < 300; ++i)
        tweens.Update(1.0 / 60.0, 1.0 / 60.0);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(ticks, 0);
}

} // namespace
