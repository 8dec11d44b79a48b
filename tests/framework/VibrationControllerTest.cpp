/*
 * Switches VibrationController on and off and reads what reached the haptics recorded by the
 * stage.
 */
#include "framework/haptics/VibrationController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"

using namespace Assets::Scripts;

namespace {

struct VibrationControllerTest : ::testing::Test {
    engine::Runtime runtime;
    // Built on the runtime, so it must stay declared after it.
    engine::Stage stage{runtime};

    const std::vector<engine::HapticEvent>& Played() { return stage.GetHaptics().Played(); }
};

TEST_F(VibrationControllerTest, TurningVibrationOnPlaysOneEmphasisAndOffPlaysNothing) {
    auto& vibration = engine::GameObject::Create("VibrationController").AddComponent<VibrationController>();
    vibration.SetHapticStatus(true);
    vibration.VibrateDefault();
    // ASSERT stops the test here if nothing was played, since indexing an empty vector below would
    // be undefined.
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0],
              (engine::HapticEvent{engine::HapticEvent::Kind::Emphasis, 0.02f, 80.0f, 0.0f, {}}));

    vibration.SetHapticStatus(false);
    vibration.VibrateDefault();
    EXPECT_FALSE(stage.GetHaptics().IsActive());
    // The count stays at the one event from before, so the call made while off added nothing.
    EXPECT_EQ(Played().size(), 1u);
}

} // namespace
