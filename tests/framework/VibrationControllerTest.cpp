#include "framework/haptics/VibrationController.h"

#include <gtest/gtest.h>

#include <memory>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/PreferenceStore.h"
#include "player/UserController.h"

using namespace Assets::Scripts;

namespace {

struct VibrationControllerTest : ::testing::Test {
    frameworktest::TempFolder folder;
    frameworktest::ConsoleCapture console;
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    ControllerManager& registry =
        engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
    std::unique_ptr<platform::PreferenceStore> store =
        std::move(platform::PreferenceStore::Open(folder.Path()).Value());

    VibrationControllerTest() {
        registry.TimeController = engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        auto& supportLog =
            engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        supportLog.SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
    }

    UserController& NewUser() {
        auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
        user.UsePreferenceStore(*store);
        registry.UserController = user;
        return user;
    }
    const std::vector<engine::HapticEvent>& Played() { return stage.GetHaptics().Played(); }
};

TEST_F(VibrationControllerTest, TurningVibrationOnPlaysOneEmphasisAndOffPlaysNothing) {
    auto& vibration = engine::GameObject::Create("VibrationController").AddComponent<VibrationController>();
    vibration.SetHapticStatus(true);
    vibration.VibrateDefault();
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0],
              (engine::HapticEvent{engine::HapticEvent::Kind::Emphasis, 0.02f, 80.0f, 0.0f, {}}));

    vibration.SetHapticStatus(false);
    vibration.VibrateDefault();
    EXPECT_FALSE(stage.GetHaptics().IsActive());
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(VibrationControllerTest, TheLoadedRecordSwitchesTheHaptics) {
    UserController& first = NewUser();
    first.InitUser({});
    first.SetIsVibrationActive(false);
    engine::Destroy(first.GetGameObject());
    runtime.Tick(1.0 / 60.0);

    UserController& second = NewUser();
    auto& vibration = engine::GameObject::Create("VibrationController").AddComponent<VibrationController>();
    ASSERT_TRUE(stage.GetHaptics().IsActive());
    second.InitUser({});
    EXPECT_FALSE(stage.GetHaptics().IsActive());

    // Disabled, it no longer follows the record.
    stage.GetHaptics().SetActive(true);
    vibration.SetEnabled(false);
    second.InitUser({});
    EXPECT_TRUE(stage.GetHaptics().IsActive());
}

} // namespace
