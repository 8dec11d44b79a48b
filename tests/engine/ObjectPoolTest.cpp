/*
 * Checks that a template builds a whole object tree, and that a pool hands such trees out, takes
 * them back for reuse and forgets those destroyed elsewhere. A Runtime comes first in each test,
 * before the objects and the pool, so it is still alive when the pool is torn down. Block counts
 * its OnEnable calls, which shows whether a reused object was really switched off and on again.
 */
#include "engine/ObjectPool.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Block : Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

Template BlockTemplate() {
    return Template("Block", [](GameObject& root) {
        root.AddComponent<Block>();
        GameObject::Create("label", &root);
    });
}

} // namespace

TEST(Templates, InstantiateBuildsTheTreeUnderTheParent) {
    Runtime runtime;
    GameObject& container = GameObject::Create("container");
    Block* block = BlockTemplate().InstantiateAs<Block>(&container);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetGameObject().Name(), "Block");
    EXPECT_EQ(block->GetGameObject().Parent(), &container);
    EXPECT_EQ(block->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(block->enables, 1);
}

TEST(ObjectPools, GrowOnDemandAndReuseReturnedObjects) {
    Runtime runtime;
    GameObject& parked = GameObject::Create("parked");
    GameObject& board = GameObject::Create("board");
    ObjectPool pool(BlockTemplate(), &parked);

    GameObject& a = pool.Spawn(&board);
    GameObject& b = pool.Spawn(Vector3{3, 4, 0}, Quaternion::Identity(), &board);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.GetTransform().Position(), (Vector3{3, 4, 0}));
    EXPECT_EQ(pool.SpawnedCount(), 2u);

    pool.Despawn(a);
    pool.Despawn(a); // a second return does nothing
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(a.Parent(), &parked);
    EXPECT_EQ(pool.ParkedCount(), 1u);

    GameObject& again = pool.Spawn(&board);
    EXPECT_EQ(&again, &a);
    EXPECT_TRUE(again.ActiveInHierarchy());
    // The first spawn gave one enable and this reuse gives the second, so the object must have
    // been disabled while it was parked.
    EXPECT_EQ(again.GetComponent<Block>()->enables, 2);
    EXPECT_EQ(pool.ParkedCount(), 0u);
}

TEST(ObjectPools, ReturningStopsRoutinesAndTellsTheReleaseHook) {
    Runtime runtime;
    ObjectPool pool(BlockTemplate());
    GameObject& object = pool.Spawn();
    auto handle =
        object.GetComponent<Block>()->StartRoutine([]() -> Routine { co_await WaitForSeconds(5); }());
    int released = 0;
    runtime.OnObjectReleased().Add([&](GameObject&) { ++released; });

    pool.Despawn(object);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(released, 2) << "the root and its child";
}

TEST(ObjectPools, ObjectsDestroyedElsewhereDropOut) {
    Runtime runtime;
    ObjectPool pool(BlockTemplate());
    pool.Prewarm(2);
    EXPECT_EQ(pool.ParkedCount(), 2u);
    GameObject& a = pool.Spawn();
    Destroy(a);
    // The destroyed object is gone only once the frame has run, so the counts are read after a
    // tick.
    runtime.Tick(0.016);
    EXPECT_EQ(pool.SpawnedCount(), 0u);
    pool.DespawnAll();
    // Two were prewarmed and one of those was spawned and destroyed, so 2 - 1 = 1 is left.
    EXPECT_EQ(pool.ParkedCount(), 1u);
}
