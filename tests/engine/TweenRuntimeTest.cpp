/*
 * Checks how tweens behave when a Runtime drives them along with game objects, routines, time
 * scale and pools. MoveX starts a linear tween on an object's local x and links it to the object's
 * life token, and Tick then advances the runtime. Within a tick, routines resume before tweens
 * move, which decides the order seen in the log. Destroying an object takes effect during a tick,
 * while returning it to a pool kills its tweens at once.
 */
#include "engine/ObjectPool.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

struct TweenRuntimeFixture : ::testing::Test {
    // Moves the object's local x to `x`.
    static Tween MoveX(GameObject& object, float x, double seconds) {
        // The accessors hold a raw pointer, so the link below is what stops the tween from using a
        // destroyed transform.
        Transform* t = &object.GetTransform();
        return Runtime::Current()
            .Tweens()
            .To<float>([t] { return t->LocalPosition().x; },
                       [t](float v) {
                           t->SetLocalPosition({v, t->LocalPosition().y, 0.0f});
                       },
                       x, seconds)
            .SetEase(Ease::Linear)
            .SetLink(object.LifeToken());
    }

    // Declared first, so it exists before the object below is created and is destroyed after the
    // other members.
    Runtime runtime;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(TweenRuntimeFixture, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    GameObject& other = GameObject::Create("unscaled");
    MoveX(object, 1.0f, 0.2);
    MoveX(other, 1.0f, 0.2).SetTimeMode(TimeMode::Unscaled);
    runtime.GetTime().SetTimeScale(0.0f);
    runtime.Tick(0.05);
    // Together 0.15 s of 0.2 s, or 0.75 for the tween that ignores the time scale.
    runtime.Tick(0.1);
    EXPECT_EQ(object.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_NEAR(other.GetTransform().LocalPosition().x, 0.75f, 1e-6);
    runtime.GetTime().SetTimeScale(1.0f);
    runtime.Tick(0.1);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 0.5f, 1e-6);
    EXPECT_EQ(other.GetTransform().LocalPosition().x, 1.0f);
}

// The log is held by reference across the wait, so it must outlive the routine.
Routine WaitThenMark(std::vector<std::string>& log, double seconds) {
    co_await WaitForSeconds(seconds);
    log.push_back("wait");
}

TEST_F(TweenRuntimeFixture, ATweenStartedDuringAFrameEndsWithAWaitOfTheSameLength) {
    struct Starter : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override {
            MoveX(GetGameObject(), 1.0f, 0.2).OnComplete([this] { log->push_back("tween"); });
            StartRoutine(WaitThenMark(*log, 0.2));
        }
    };
    // Set before the first tick, because Start runs in that tick and uses the pointer.
    object.AddComponent<Starter>().log = &log;
    runtime.Tick(0.05); // starts both
    for (int i = 0; i < 3; ++i)
        runtime.Tick(0.05);
    EXPECT_TRUE(log.empty()) << "0.15 s after the start";
    runtime.Tick(0.05);
    // Both end on the fourth tick after the one that started them, since the starting tick counts
    // for neither.
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "tween"}));
    EXPECT_EQ(object.GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenRuntimeFixture, ATweenLinkedToAnObjectDiesWithItWhileItCanStillBeReached) {
    Handle<GameObject> target(object);
    bool reachableAtKill = false;
    Tween t = MoveX(object, 1.0f, 1.0).OnKill([&] { reachableAtKill = target.IsAlive(); });
    runtime.Tick(0.1);
    Destroy(object);
    EXPECT_TRUE(t.IsAlive()) << "destruction waits for the end of the frame";
    runtime.Tick(0.1);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_TRUE(reachableAtKill);
    EXPECT_FALSE(target.IsAlive());
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenRuntimeFixture, ReturningAnObjectToItsPoolKillsTheTweensOfItsTree) {
    ObjectPool pool(Template("Block", [](GameObject& root) { GameObject::Create("content", &root); }));
    GameObject& first = pool.Spawn();
    GameObject& second = pool.Spawn();
    GameObject& content = first.GetTransform().GetChild(0).GetGameObject();
    Tween onContent = MoveX(content, 1.0f, 1.0);
    Tween onSecond = MoveX(second, 1.0f, 1.0);
    runtime.Tick(0.1);
    // The first tween is linked to a child of the returned object, so killing only those linked to
    // the root would miss it.
    pool.Despawn(first);
    EXPECT_FALSE(onContent.IsAlive());
    EXPECT_TRUE(onSecond.IsAlive());
    // Spawned again, the copy is not moved by the tweens of its last use.
    GameObject& again = pool.Spawn();
    ASSERT_EQ(&again, &first);
    // Clears the distance moved in the first use, so a leftover tween would show as a non-zero x.
    content.GetTransform().SetLocalPosition({});
    runtime.Tick(0.1);
    EXPECT_EQ(content.GetTransform().LocalPosition().x, 0.0f);
}

Routine AwaitTween(std::vector<std::string>& log, Tween tween) {
    log.push_back("waiting");
    co_await tween;
    log.push_back("done");
}

TEST_F(TweenRuntimeFixture, ARoutineAwaitsATweenUntilItCompletesOrIsKilled) {
    Tween t = MoveX(object, 1.0f, 0.2);
    host.StartRoutine(AwaitTween(log, t));
    runtime.Tick(0.1);
    runtime.Tick(0.1); // the tween completes after this frame's routines
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"}));
    runtime.Tick(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "done"}));

    log.clear();
    Tween killed = MoveX(object, 2.0f, 5.0);
    host.StartRoutine(AwaitTween(log, killed));
    runtime.Tick(0.1);
    killed.Kill();
    runtime.Tick(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "done"}));

    log.clear();
    // No tick follows: the routine runs inside StartRoutine up to its first real wait, and
    // awaiting a dead tween is none.
    host.StartRoutine(AwaitTween(log, killed)); // already dead: goes straight on
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "done"}));
}

} // namespace
