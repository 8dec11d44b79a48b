/*
 * Drives TutorialController through its whole cycle on a small scene built in code: a root with a
 * hand and a background below it, and a separate camera. PrepareTutorial places the camera and
 * puts the walk before its first entry, ShowTutorial starts it, and each ProcessNextTutorialStep
 * moves the hand to the next target that is present, until none is left and the tutorial hides
 * itself. The fixture counts the started and completed events, and runtime ticks advance the
 * hand's pulse.
 */
#include "framework/components/TutorialController.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

using namespace Assets::VornGames::Common::Scripts;
using engine::GameObject;
using engine::Vector3;

namespace {

class TutorialTest : public testing::Test {
protected:
    TutorialTest() {
        // Holds back Awake until the constructor ends, so the controller wakes with its hand,
        // background and camera already assigned.
        engine::Runtime::DeferredAwakeScope scope(runtime);
        auto& root = GameObject::Create("tutorial");
        tutorial = &root.AddComponent<TutorialController>();
        tutorial->_hand = GameObject::Create("hand", &root);
        auto& backgroundObject = GameObject::Create("background", &root);
        tutorial->_tutorialBackground = backgroundObject.AddComponent<engine::Image>();
        tutorial->_useTutorialBackground = true;
        auto& cameraObject = GameObject::Create("camera");
        tutorial->_camera = cameraObject.AddComponent<engine::Camera>();
        tutorial->_tutorialCameraPosition = {3.0f, 4.0f};
        tutorial->OnTutorialStarted.Add([this] { ++started; });
        tutorial->OnTutorialCompleted.Add([this] { ++completed; });
    }

    GameObject& Target(const char* name, Vector3 position, float turn) {
        auto& target = GameObject::Create(name);
        target.GetTransform().SetPosition(position);
        target.GetTransform().SetEulerAngles({0.0f, 0.0f, turn});
        return target;
    }

    GameObject& Hand() { return *tutorial->_hand.Get(); }
    GameObject& Background() { return tutorial->_tutorialBackground->GetGameObject(); }

    // Declared first so that it exists before the constructor body creates objects and is
    // destroyed after the other members.
    engine::Runtime runtime;
    TutorialController* tutorial = nullptr;
    int started = 0;
    int completed = 0;
};

} // namespace

TEST_F(TutorialTest, WalksThePresentTargetsWithAPulsingHandThenCompletesAndHides) {
    auto& first = Target("first", {10, 20, 0}, 30.0f);
    auto& second = Target("second", {-5, 7, 0}, 0.0f);
    // The empty entries stand for missing targets, one between two real ones and one at the end,
    // since the walk has to skip both kinds.
    tutorial->_tutorialSteps = {first, {}, second, {}};
    tutorial->PrepareTutorial();
    EXPECT_EQ(tutorial->_camera->GetTransform().Position(), (Vector3{3, 4, 0}));
    // Preparing does not select a step; the first target becomes current only when the tutorial is
    // shown.
    EXPECT_EQ(tutorial->GetCurrentTutorialStep(), nullptr);

    tutorial->ShowTutorial();
    tutorial->ShowTutorial(); // already showing: nothing
    EXPECT_TRUE(tutorial->IsTutorialActive());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(tutorial->GetCurrentTutorialStep(), &first);
    EXPECT_TRUE(Hand().ActiveSelf());
    EXPECT_TRUE(Background().ActiveSelf());
    EXPECT_EQ(Hand().GetTransform().Position(), (Vector3{10, 20, 0}));
    EXPECT_NEAR(Hand().GetTransform().EulerAngles().z, 30.0f, 1e-3f);

    // The pulse takes 0.32 s to grow to 1.16 and another 0.32 s to shrink back to 1.
    runtime.Tick(0.32);
    EXPECT_NEAR(Hand().GetTransform().LocalScale().x, 1.16f, 1e-5f);
    runtime.Tick(0.32);
    EXPECT_NEAR(Hand().GetTransform().LocalScale().x, 1.0f, 1e-5f) << "and back, over and over";
    // Leaves the hand partway through a pulse. Without this the scale would already be 1 and the
    // check for a fresh start below would prove nothing.
    runtime.Tick(0.16);

    tutorial->ProcessNextTutorialStep(); // skips the empty entry
    EXPECT_EQ(tutorial->GetCurrentTutorialStep(), &second);
    EXPECT_EQ(Hand().GetTransform().Position(), (Vector3{-5, 7, 0}));
    EXPECT_EQ(Hand().GetTransform().LocalScale(), Vector3::One()) << "a new step starts the pulse afresh";
    EXPECT_TRUE(tutorial->IsHandPulsing());
    EXPECT_EQ(started, 1);

    tutorial->ProcessNextTutorialStep(); // only an empty entry is left
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tutorial->IsTutorialActive());
    EXPECT_FALSE(tutorial->IsHandPulsing());
    EXPECT_FALSE(tutorial->GetGameObject().ActiveSelf());
    // Hand and background are children of the object just switched off, yet their own active flags
    // are cleared too.
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_FALSE(Background().ActiveSelf());

    tutorial->HideTutorial(); // already hidden: nothing
    // Preparing again returns the walk to before the first entry, and showing turns the
    // controller's object back on.
    tutorial->PrepareTutorial();
    tutorial->ShowTutorial(); // it can run again
    EXPECT_TRUE(tutorial->GetGameObject().ActiveSelf());
    EXPECT_EQ(tutorial->GetCurrentTutorialStep(), &first);
    EXPECT_EQ(started, 2);
}

// With no entries, ShowTutorial goes straight to completion: the completed event comes without a
// started one, and the background is not left showing.
TEST_F(TutorialTest, WithoutTargetsItCompletesAtOnceAndNeverStarts) {
    tutorial->PrepareTutorial();
    tutorial->ShowTutorial();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(tutorial->IsTutorialActive());
    EXPECT_FALSE(Background().ActiveSelf());
}

// ShowTutorial steps forward before it shows anything, so it relies on PrepareTutorial having set
// the position ahead of the first entry.
TEST_F(TutorialTest, WithoutPreparingTheFirstStepShownIsTheSecondTarget) {
    auto& first = Target("first", {1, 1, 0}, 0.0f);
    auto& second = Target("second", {2, 2, 0}, 0.0f);
    tutorial->_tutorialSteps = {first, second};
    tutorial->ShowTutorial();
    EXPECT_EQ(tutorial->GetCurrentTutorialStep(), &second);
}

TEST_F(TutorialTest, AnObjectMovedUnderTheBackgroundDrawsRightAfterItWhereItWas) {
    auto& root = tutorial->GetGameObject();
    auto& before = GameObject::Create("before", &root);
    // The order under the root is now before, hand, background, after.
    before.GetTransform().SetAsFirstSibling(); // ahead of the hand and the background
    auto& after = GameObject::Create("after", &root);
    auto& elsewhere = GameObject::Create("elsewhere");
    auto& piece = GameObject::Create("piece", &elsewhere);
    elsewhere.GetTransform().SetPosition({5, 5, 0});
    piece.GetTransform().SetLocalPosition({1, 2, 0});

    tutorial->MoveObjectUnderBackground(&piece);
    EXPECT_EQ(piece.GetTransform().Parent(), &root.GetTransform());
    // The world position survives the change of parent: (5, 5) plus the local (1, 2) is (6, 7).
    EXPECT_EQ(piece.GetTransform().Position(), (Vector3{6, 7, 0}));
    EXPECT_EQ(piece.GetTransform().SiblingIndex(), Background().GetTransform().SiblingIndex() + 1);

    // Taking this object out from ahead of the background shifts the background from index 2 to 1,
    // so the right slot is 2. Using the old background index plus one, 3, would put it behind the
    // piece moved earlier.
    tutorial->MoveObjectUnderBackground(&before); // it stood before the background
    EXPECT_EQ(before.GetTransform().SiblingIndex(), Background().GetTransform().SiblingIndex() + 1);
    EXPECT_EQ(after.GetTransform().SiblingIndex(), static_cast<int>(root.GetTransform().ChildCount()) - 1);

    tutorial->MoveObjectUnderBackground(nullptr); // nothing to move
}
