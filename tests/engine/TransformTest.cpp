#include "engine/Console.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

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
    ExpectNear(b.GetTransform().LocalPosition(), {2, 4, 0});
    ExpectNear(b.GetTransform().LossyScale(), {1, 1, 1});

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
    EXPECT_EQ(&root.GetTransform().GetChild(0), &z.GetTransform());
    EXPECT_EQ(&root.GetTransform().GetChild(1), &y.GetTransform());
    EXPECT_EQ(x.GetTransform().SiblingIndex(), 2);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 0, 270}, {10, 200, 350}, {90, 0, 0}};
    for (const Vector3 angles : cases) {
        const Quaternion q = Quaternion::Euler(angles);
        EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(q.EulerAngles()), q))
            << angles.x << "," << angles.y << "," << angles.z;
    }
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
}
