/*
 * Checks camera and indicator motion, together with the LookRotation and SmoothDamp helpers. The
 * helper tests call the functions directly. The component tests place transforms, advance a
 * Runtime by hand with Tick, and read the resulting position and angles back from the transform.
 * Time passes only through those ticks, so each expected pose follows from the number and length
 * of the frames before it.
 */
#include "framework/components/CameraFollowController.h"
#include "framework/components/TargetIndicatorController.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

using namespace Assets::VornGames::Common::Scripts;
using engine::Vector3;

namespace {

// Compares each component on its own, without wrapping. For Euler angles this means 359.999 and 0
// count as far apart, so expected angles must be given in the range the transform reports.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace

TEST(TargetIndicatorController, TurnsItsXAxisTowardTheTargetAndKeepsItsTilt) {
    engine::Runtime runtime;
    auto& arrow = engine::GameObject::Create("arrow");
    arrow.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    auto& target = engine::GameObject::Create("target");
    auto& indicator = engine::GameObject::Create("indicator").AddComponent<TargetIndicatorController>();
    indicator._indicatorParent = arrow;
    runtime.Tick(1.0 / 60.0); // no target yet: nothing turns
    EXPECT_EQ(arrow.GetTransform().Rotation(), engine::Quaternion::Identity());
    indicator.SetTargetTransform(&target);

    // Each direction has length 1, even the slanted one (0.36 + 0.64 = 1), so the turned x axis
    // can be compared with it directly although the target stands 4 units away.
    for (const Vector3 direction :
         {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{-1, 0, 0}, Vector3{0.6f, 0, -0.8f}}) {
        target.GetTransform().SetPosition(arrow.GetTransform().Position() + direction * 4.0f);
        runtime.Tick(1.0 / 60.0);
        ExpectNear(arrow.GetTransform().Rotation() * Vector3{1, 0, 0}, direction, 1e-4f, "toward the target");
    }

    // Its x angle is its own: it stays while the indicator turns.
    arrow.GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    // The x axis has to point along +z, which is a yaw of 270 degrees; 90 would point it along -z.
    target.GetTransform().SetPosition(arrow.GetTransform().Position() + Vector3{0, 0, 5});
    runtime.Tick(1.0 / 60.0);
    ExpectNear(arrow.GetTransform().EulerAngles(), {30.0f, 270.0f, 0.0f}, 1e-3f, "tilted");

    // A target on the indicator itself gives no direction: the look turn is none.
    target.GetTransform().SetPosition(arrow.GetTransform().Position());
    runtime.Tick(1.0 / 60.0);
    ExpectNear(arrow.GetTransform().EulerAngles(), {30.0f, 270.0f, 0.0f}, 1e-3f, "on the target");
}

TEST(LookRotation, MapsForwardOntoTheDirectionWithUpKeptUpright) {
    for (const Vector3 f :
         {Vector3{0, 0, 1}, Vector3{0, 0, -1}, Vector3{1, 1, 0}, Vector3{0, 1, 0}, Vector3{0, -1, 0}}) {
        // The input need not have unit length: {1, 1, 0} is handed over as it is and must come out
        // as about {0.707, 0.707, 0}.
        const Vector3 n = f / f.Magnitude();
        const auto q = LookRotation(f);
        ExpectNear(q * Vector3{0, 0, 1}, n, 1e-5f, "forward");
        // Straight up and straight down are left out, because there the direction is parallel to
        // the up axis and no single right axis is the level one.
        if (std::abs(n.y) < 0.99f) {
            EXPECT_NEAR((q * Vector3{1, 0, 0}).y, 0.0f, 1e-5f) << "the right axis stays level";
        }
    }
}

TEST(SmoothDamp, ClosesOnTheTargetWithoutOvershootAndCarriesItsSpeed) {
    float velocity = 0.0f;
    float x = 0.0f;
    float previous = x;
    for (int frame = 0; frame < 60; ++frame) {
        // The velocity is passed by reference and must survive from call to call. Sixty steps make
        // one second, between six and seven smooth times.
        x = SmoothDamp(x, 10.0f, velocity, 0.15f, 1.0f / 60.0f);
        ASSERT_GE(x, previous);
        ASSERT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-2f);
    // The loop above left its last speed in the variable, so each separate check starts again from
    // rest.
    velocity = 0.0f;
    EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, velocity, 0.0f, 1.0f / 60.0f), 10.0f, 1e-3f)
        << "no smooth time: a jump";
    velocity = 0.0f;
    // Despite its name this is the position after one step, not half the way. The second call
    // starts with the speed the first one left behind, so it must cover more ground than the
    // first.
    const float half = SmoothDamp(0.0f, 10.0f, velocity, 0.15f, 1.0f / 60.0f);
    EXPECT_GT(SmoothDamp(half, 10.0f, velocity, 0.15f, 1.0f / 60.0f) - half, half) << "speeds up from rest";
}

class CameraFollowTest : public testing::Test {
protected:
    CameraFollowTest() {
        // The scope lasts until the constructor body ends, so the camera, offset and axis flags
        // are all set before the components wake.
        engine::Runtime::DeferredAwakeScope scope(runtime);
        auto& cameraObject = engine::GameObject::Create("camera");
        camera = &cameraObject.GetTransform();
        follow = &engine::GameObject::Create("follow").AddComponent<CameraFollowController>();
        follow->_cameraFollow = cameraObject.AddComponent<engine::Camera>();
        follow->_offset = {0.0f, 10.0f, -5.0f};
        follow->_followY = follow->_followZ = true;
    }

    // Stays the first member: members are initialized in declaration order, and the target below
    // is created in its own initializer, before the constructor body runs.
    engine::Runtime runtime;
    engine::Transform* camera = nullptr;
    CameraFollowController* follow = nullptr;
    engine::GameObject& target = engine::GameObject::Create("target");
};

TEST_F(CameraFollowTest, FollowsOnlyItsAxesAndOnlyWhenTurnedOn) {
    follow->PrepareCamera();
    ExpectNear(camera->Position(), {0, 17, 8}, 1e-6f, "start placement");
    ExpectNear(camera->EulerAngles(), {62, 0, 0}, 1e-3f, "start turn");

    target.GetTransform().SetPosition({4.0f, 2.0f, 0.0f});
    follow->SetTargetTransform(&target);
    // Target {4, 2, 0} plus offset {0, 10, -5}. The jump takes x along as well, although x is not
    // among the followed axes.
    ExpectNear(camera->Position(), {4, 12, -5}, 1e-6f, "a set target is jumped to");

    target.GetTransform().SetPosition({8.0f, 6.0f, 3.0f});
    runtime.Tick(1.0 / 60.0);
    ExpectNear(camera->Position(), {4, 12, -5}, 1e-6f, "following is off");

    follow->SetFollowTargetStatus(true);
    runtime.Tick(1.0 / 60.0);
    // One frame towards a y goal of 6 + 10 = 16, starting from 12. The exact comparison of x works
    // because following leaves that axis alone.
    const Vector3 first = camera->Position();
    EXPECT_EQ(first.x, 4.0f) << "x is not followed";
    EXPECT_GT(first.y, 12.0f);
    EXPECT_LT(first.y, 16.0f) << "glides rather than jumps";
    for (int frame = 0; frame < 120; ++frame) {
        runtime.Tick(1.0 / 60.0);
    }
    // After two more seconds y is 6 + 10 and z is 3 - 5, while x still has the 4 from the jump
    // although the target stands at 8.
    ExpectNear(camera->Position(), {4, 16, -2}, 1e-2f, "settled on the target plus offset");

    follow->ChangeTargetTransform(nullptr);
    target.GetTransform().SetPosition({0, 0, 0});
    runtime.Tick(1.0 / 60.0);
    ExpectNear(camera->Position(), {4, 16, -2}, 1e-2f, "no target: the camera stays");
    EXPECT_EQ(follow->GetCameraOffsetZ(), -5.0f);
}

TEST_F(CameraFollowTest, WinMoveDriftsAndTurnsTheFullWayThenReports) {
    camera->SetPosition({1, 2, 3});
    camera->SetEulerAngles({355.0f, 0.0f, 0.0f});
    int completed = 0;
    follow->StartWinSequence([&] { ++completed; });
    // Part of the way through the move. The x angle runs from 355 down to 335, so a value between
    // them also rules out a turn the long way round through 0.
    runtime.Tick(0.4);
    EXPECT_GT(camera->EulerAngles().x, 335.0f);
    EXPECT_LT(camera->EulerAngles().x, 355.0f);
    runtime.Tick(0.4);
    runtime.Tick(0.1);
    // The whole move adds {-3, -15, 1} to the start position and {-20, 10, 0} to the angles, and
    // is over after 0.9 s of ticks.
    ExpectNear(camera->Position(), {-2, -13, 4}, 1e-4f, "moved by the win offset");
    ExpectNear(camera->EulerAngles(), {335, 10, 0}, 1e-2f, "turned by the win offset");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(follow->IsWinSequenceRunning());

    // Preparing the camera cuts a running move short, and its completion never comes.
    follow->StartWinSequence([&] { ++completed; });
    runtime.Tick(0.2);
    follow->PrepareCamera();
    // Another 1.5 s is longer than a whole move, so a completion that was still pending would have
    // raised the count by now.
    for (int frame = 0; frame < 5; ++frame) {
        runtime.Tick(0.3);
    }
    ExpectNear(camera->Position(), {0, 17, 8}, 1e-6f, "prepared");
    EXPECT_EQ(completed, 1);

    // A new move replaces a running one: only the last reports.
    int first = 0;
    int second = 0;
    follow->StartWinSequence([&] { ++first; });
    runtime.Tick(0.2);
    follow->StartWinSequence([&] { ++second; });
    for (int frame = 0; frame < 5; ++frame) {
        runtime.Tick(0.3);
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}
