/*
 * Checks that world position, rotation and scale follow from the local values of an object and its
 * parents, through reparenting, sibling moves and random edits. Each test that creates objects
 * makes its own Runtime first. The random test compares the whole tree with WorldFromLocals, which
 * works the values out afresh and keeps nothing, so a stale kept value shows up as a difference.
 * The last test turns Euler angles into a Quaternion and back.
 */
#include "engine/Console.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST(Transform, WorldValuesCombineTheParents) {
    Runtime runtime;
    GameObject& parent = GameObject::Create("p");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    GameObject& child = GameObject::Create("c", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // The offset is scaled to (2, 0, 0), turned 90 degrees to (0, 2, 0), then moved by the
    // parent's (10, 0, 0).
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(child.GetTransform().EulerAngles(), {0, 0, 90});
    ExpectNear(parent.GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    Runtime runtime;
    GameObject& a = GameObject::Create("a");
    a.GetTransform().SetLocalPosition({5, 5, 0});
    a.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& b = GameObject::Create("b");
    b.GetTransform().SetLocalPosition({6, 7, 0});

    b.GetTransform().SetParent(&a.GetTransform());
    ExpectNear(b.GetTransform().Position(), {6, 7, 0});
    // The offset from the parent is (1, 2, 0), and dividing by its scale of 0.5 gives (2, 4, 0).
    ExpectNear(b.GetTransform().LocalPosition(), {2, 4, 0});
    ExpectNear(b.GetTransform().LossyScale(), {1, 1, 1});

    // With false the local values are kept instead, so the old local position becomes the world
    // position.
    b.GetTransform().SetParent(nullptr, false);
    ExpectNear(b.GetTransform().Position(), {2, 4, 0});
    EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
}

TEST(Transform, ParentingUnderADescendantIsRefused) {
    Runtime runtime;
    engine::Console::SetEchoEnabled(false);
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a);
    a.GetTransform().SetParent(&b.GetTransform());
    a.GetTransform().SetParent(&a.GetTransform());
    engine::Console::SetEchoEnabled(true);
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
}

TEST(Transform, SiblingOrderCanBeChanged) {
    Runtime runtime;
    GameObject& root = GameObject::Create("root");
    GameObject& x = GameObject::Create("x", &root);
    GameObject& y = GameObject::Create("y", &root);
    GameObject& z = GameObject::Create("z", &root);
    z.GetTransform().SetAsFirstSibling();
    x.GetTransform().SetAsLastSibling();
    // The order goes from x, y, z to z, x, y and then to z, y, x.
    EXPECT_EQ(&root.GetTransform().GetChild(0), &z.GetTransform());
    EXPECT_EQ(&root.GetTransform().GetChild(1), &y.GetTransform());
    EXPECT_EQ(x.GetTransform().SiblingIndex(), 2);
}

namespace {

struct World {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// World values worked out from the local ones alone, walking up to the root every time.
World WorldFromLocals(const Transform& t) {
    if (t.Parent() == nullptr) {
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    const World p = WorldFromLocals(*t.Parent());
    // The parent's scale applies to the offset before its rotation does. Scales multiply per axis,
    // so a rotated child under an uneven scale gets no skew.
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.LocalPosition()),
            p.rotation * t.LocalRotation(), Vector3::Scale(p.scale, t.LocalScale())};
}

} // namespace

// World values are kept between reads; every kind of change above an object must reach it.
TEST(Transform, WorldValuesFollowEveryChangeAboveThemInARandomTree) {
    Runtime runtime;
    // The fixed seed makes the sequence repeat between runs, so a failing step can be found again.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto value = [&] { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(rng); };
    // Kept well above zero, since keeping a world placement means dividing by a parent's scale.
    auto scale = [&] { return std::uniform_real_distribution<float>(0.5f, 2.0f)(rng); };
    std::vector<Transform*> all;
    for (int i = 0; i < 12; ++i) {
        // Parents are picked from objects made earlier, so no cycle can form. The first is a root,
        // and later ones have a one in four chance to be.
        GameObject* parent = i > 0 && pick(4) != 0 ? &all[pick(i)]->GetGameObject() : nullptr;
        all.push_back(&GameObject::Create("t" + std::to_string(i), parent).GetTransform());
    }
    for (int step = 0; step < 400; ++step) {
        Transform& t = *all[pick(12)];
        switch (pick(7)) {
        case 0:
            t.SetLocalPosition({value(), value(), value()});
            break;
        case 1:
            t.SetLocalEulerAngles({value() * 60, value() * 60, value() * 60});
            break;
        case 2:
            t.SetLocalScale({scale(), scale(), scale()});
            break;
        case 3:
            t.SetPosition({value(), value(), value()});
            break;
        case 4:
            t.SetRotation(Quaternion::Euler(0, 0, value() * 60));
            break;
        case 5:
        case 6: {
            Transform& to = *all[pick(12)];
            // Parenting under an object below t would be refused, so t is made a root instead.
            if (to.IsChildOf(t)) {
                t.SetParent(nullptr, pick(2) == 0);
            } else {
                t.SetParent(&to, pick(2) == 0);
            }
            break;
        }
        }
        // Checking the whole tree, not just t, catches changes that fail to reach objects below,
        // and the reads leave values kept for the next step to outdate.
        for (const Transform* each : all) {
            const World expected = WorldFromLocals(*each);
            SCOPED_TRACE("step " + std::to_string(step) + " " + each->GetGameObject().Name());
            ExpectNear(each->Position(), expected.position);
            ExpectNear(each->LossyScale(), expected.scale);
            EXPECT_TRUE(Quaternion::Approximately(each->Rotation(), expected.rotation));
            ExpectNear(each->TransformPoint({1, 2, 3}),
                       expected.position + expected.rotation * Vector3::Scale(expected.scale, {1, 2, 3}));
        }
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 0, 270}, {10, 200, 350}, {90, 0, 0}};
    for (const Vector3 angles : cases) {
        const Quaternion q = Quaternion::Euler(angles);
        // Different angles can describe the same turn, so the rotations are compared and not the
        // angles.
        EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(q.EulerAngles()), q))
            << angles.x << "," << angles.y << "," << angles.z;
    }
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
}
