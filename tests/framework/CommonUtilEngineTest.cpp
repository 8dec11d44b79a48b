/*
 * Checks the helpers that work with engine objects, the screen, the random generator, the clock
 * and routines. The helpers are mostly static and take no runtime, so a test first makes the
 * runtime, whose state they then pick up. Random results are made repeatable by seeding the
 * runtime's generator, and the clock by a manual time source. The routine test moves time on with
 * explicit ticks and settles its promises between them.
 */
#include "framework/utils/CommonUtil.h"
#include "framework/utils/CustomRandom.h"
#include "framework/utils/YieldTaskWithOneParameter.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/TimeSource.h"

using Assets::VornGames::Common::Scripts::CommonUtil;
using Assets::VornGames::Common::Scripts::CustomRandom;
using Assets::VornGames::Common::Scripts::YieldTaskWithOneParameter;

TEST(CommonUtilScreen, AspectRatioIsKeptFromItsFirstRead) {
    engine::Runtime runtime;
    runtime.Settings().SetResolution(1080, 1920, true);
    const float first = CommonUtil::AspectRatio();
    EXPECT_GT(first, 0.0f);
    runtime.Settings().SetResolution(1920, 1080, true); // the device rotated
    // The first read, 1080 / 1920 = 0.5625, has to stay; a fresh read after the rotation would
    // give about 1.78.
    EXPECT_EQ(CommonUtil::AspectRatio(), first);
}

// A test program runs the game again and again, each time on a screen of its own: each run keeps the
// shape of its own screen, also where its runtime stands where the last one stood.
TEST(CommonUtilScreen, EachRunReadsItsOwnScreen) {
    for (const auto& [width, height] :
         {std::pair{1080, 1920}, std::pair{1536, 2048}, std::pair{1080, 2400}}) {
        // Made and destroyed within one pass, so the next runtime may get the same address. A kept
        // ratio that was told apart by that address alone would then be the previous screen's.
        engine::Runtime runtime;
        runtime.Settings().SetResolution(width, height, true);
        EXPECT_FLOAT_EQ(CommonUtil::AspectRatio(), static_cast<float>(width) / static_cast<float>(height));
    }
}

TEST(CommonUtilObjects, SetLayerRecursivelyReachesInactiveDescendants) {
    engine::Runtime runtime;
    engine::GameObject& root = engine::GameObject::Create("root");
    engine::GameObject& child = engine::GameObject::Create("child", &root);
    engine::GameObject& grandChild = engine::GameObject::Create("grandchild", &child);
    // Switched off before the call, so that the walk has to pass through an inactive child to
    // reach the grandchild.
    child.SetActive(false);
    CommonUtil::SetLayerRecursively(root, 5);
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(child.Layer(), 5);
    EXPECT_EQ(grandChild.Layer(), 5);
}

TEST(CommonUtilObjects, ComplementaryAngleKeepsTheSignOfY) {
    // Both results fit the angle minus the size of y, with the sign of y put back on: 90 - 100 =
    // -10 for y = 100, and the same -10 turned into 10 for y = -100.
    EXPECT_FLOAT_EQ(CommonUtil::GetComplementaryAngle(90.0f, {0.0f, 100.0f, 0.0f}).y, -10.0f);
    EXPECT_FLOAT_EQ(CommonUtil::GetComplementaryAngle(90.0f, {0.0f, -100.0f, 0.0f}).y, 10.0f);
}

TEST(CommonUtilRandom, RandomPicksComeFromTheList) {
    engine::Runtime runtime;
    runtime.GetRandom().InitState(7);
    const std::vector<int> list{3, 5, 7, 9};
    std::set<int> seen;
    // With even odds for the four values, the chance that 200 picks miss one of them is far below
    // one in a billion, and the fixed seed makes the outcome the same in each run.
    for (int i = 0; i < 200; ++i) {
        seen.insert(CommonUtil::GetRandomElementFromList(list));
    }
    EXPECT_EQ(seen, (std::set<int>{3, 5, 7, 9}));

    // Picks follow the engine's seeded generator.
    runtime.GetRandom().InitState(7);
    const int again = CommonUtil::GetRandomElementFromList(list);
    runtime.GetRandom().InitState(7);
    EXPECT_EQ(CommonUtil::GetRandomElementFromList(list), again);

    const std::vector<int> three = CommonUtil::GetRandomElementsFromList(list, 3);
    EXPECT_EQ(three.size(), 3u);
    // The list has no duplicates, so three different values prove that no element was picked
    // twice.
    EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
    // Asking for more than the list holds gives its four elements, not an error or repeats.
    EXPECT_EQ(CommonUtil::GetRandomElementsFromList(list, 10).size(), 4u);

    std::vector<int> shuffled{1, 2, 3, 4, 5, 6, 7, 8};
    CommonUtil::ShuffleList(shuffled);
    // A multiset ignores order: this proves that shuffling loses and doubles nothing, not that the
    // order has changed.
    EXPECT_EQ(std::multiset<int>(shuffled.begin(), shuffled.end()),
              (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CustomRandomClock, UnseededGeneratorStartsFromTheLocalClockTicks) {
    // 2024-01-01 00:00:00 UTC, local time two hours ahead.
    engine::Runtime runtime(std::make_shared<engine::ManualTimeSource>(1704067200000, 7200));
    // A tick is 100 nanoseconds, so a millisecond is 10,000 of them. The large constant is the
    // tick count at the Unix epoch; the two hours enter as 7,200,000 milliseconds before scaling.
    const int64_t localTicks = 621355968000000000LL + (1704067200000LL + 7200000) * 10000;
    EXPECT_EQ(CustomRandom().Seed(), localTicks % CustomRandom::_m);
}

TEST(YieldTask, ARoutineWaitsUntilTheTaskHasAResultOrAnError) {
    engine::Runtime runtime;
    // Waits for its future inside an engine routine and records how that ended, so the test can
    // look at the outcome between ticks.
    struct Waiter : engine::Component {
        std::shared_future<int> task;
        int result = 0;
        bool failed = false;
        bool done = false;
        engine::Routine Wait() {
            // A local of the coroutine lives in its frame across the suspension, so the task can
            // still be taken from it after the wait.
            YieldTaskWithOneParameter<int> wait(task);
            co_await wait;
            // The wait ends in the same way for a result and for an error; get() then rethrows the
            // stored exception, which is why the try stands here and not around the co_await.
            try {
                result = wait.Task().get();
            } catch (const std::exception&) {
                failed = true;
            }
            done = true;
        }
    };
    std::promise<int> success;
    std::promise<int> failure;
    Waiter& a = engine::GameObject::Create("a").AddComponent<Waiter>();
    Waiter& b = engine::GameObject::Create("b").AddComponent<Waiter>();
    a.task = success.get_future().share();
    b.task = failure.get_future().share();
    a.StartRoutine(a.Wait());
    b.StartRoutine(b.Wait());
    // Both promises are still open in this tick, so the routine must remain suspended. They are
    // settled before the next tick, which lets both routines run to their end.
    runtime.Tick(0.016);
    EXPECT_FALSE(a.done);
    success.set_value(42);
    failure.set_exception(std::make_exception_ptr(std::runtime_error("cancelled")));
    runtime.Tick(0.016);
    EXPECT_TRUE(a.done);
    EXPECT_EQ(a.result, 42);
    EXPECT_TRUE(b.done);
    EXPECT_TRUE(b.failed);
}

#include "engine/Stage.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"

TEST(CommonUtilScreen, CameraViewAndWorldToRectanglePositions) {
    engine::Runtime runtime;
    engine::Stage stage(runtime, engine::Screen{1000, 2000, {0, 0, 1000, 2000}});
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetLocalPosition({1.0f, 2.0f, -10.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.OrthographicSize = 5.0f;

    const Assets::VornGames::Common::Scripts::Bounds view = CommonUtil::OrthographicBounds(camera);
    EXPECT_FLOAT_EQ(view.center.x, 1.0f);
    EXPECT_FLOAT_EQ(view.center.y, 2.0f);
    // The camera's size is half the height of its view: 5 gives a height of 10, and the width is
    // that height times the aspect ratio.
    EXPECT_FLOAT_EQ(view.size.x, 10.0f * CommonUtil::AspectRatio());
    EXPECT_FLOAT_EQ(view.size.y, 10.0f);
    camera.Orthographic = false;
    EXPECT_FLOAT_EQ(CommonUtil::OrthographicBounds(camera).size.y, 0.0f);
    camera.Orthographic = true;

    // 200 pixels per unit: (3.5, 2) is at the screen's right edge, half way up.
    engine::RectTransform& rect = engine::GameObject::Create("panel").AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({800.0f, 600.0f});
    const engine::Vector2 p = CommonUtil::WorldPositionToRectTransformPosition(rect, {3.5f, 2.0f, 0.0f});
    // The offset from the camera is taken as a share of the view and scaled to the rectangle: (3.5
    // - 1) / 5 = 0.5, and half of 800 is 400. The y values agree, which gives 0.
    EXPECT_FLOAT_EQ(p.x, 400.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    // Here the camera is passed in, while the call above had to do without one. The point lies 5
    // units below the camera, half of the view's height of 10, so y is -0.5 * 600 = -300.
    const engine::Vector2 q =
        CommonUtil::WorldPositionToRectTransformPosition(rect, {1.0f, -3.0f, 0.0f}, &camera);
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.y, -300.0f);
}
