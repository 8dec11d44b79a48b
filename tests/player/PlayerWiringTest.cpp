/*
 * Checks that the wiring between the player record and the framework makes haptics follow the
 * vibration setting in the loaded record. One user saves the setting and is destroyed, then a
 * second user loads it from the same store after the wiring is in place.
 */
#include "framework/registry/RegistryWiring.h"

#include <gtest/gtest.h>

#include <memory>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "framework/haptics/VibrationController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/PreferenceStore.h"
#include "player/UserController.h"

using namespace Assets::Scripts;

namespace {

// A registry with the time service and the support log, where each test adds the player records and
// the framework's controllers that follow them, and wires them as the start-up does.
struct PlayerWiringTest : ::testing::Test {
    // The order of the members matters: the runtime exists before the stage and the registry
    // object that use it, and the folder before the store opened in it.
    frameworktest::TempFolder folder;
    frameworktest::ConsoleCapture console;
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    ControllerManager& registry =
        engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
    std::unique_ptr<platform::PreferenceStore> store =
        std::move(platform::PreferenceStore::Open(folder.Path()).Value());

    PlayerWiringTest() {
        registry.TimeController = engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        auto& supportLog =
            engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        supportLog.SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
    }

    // Users made here share one store, so a later one reads what an earlier one saved.
    UserController& NewUser() {
        auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
        user.UsePreferenceStore(*store);
        registry.UserController = user;
        return user;
    }
};

TEST_F(PlayerWiringTest, TheLoadedRecordSwitchesTheHaptics) {
    UserController& first = NewUser();
    first.InitUser({});
    first.SetIsVibrationActive(false);
    engine::Destroy(first.GetGameObject());
    // Runs a frame after the destruction, before the second user takes the first one's place in
    // the registry.
    runtime.Tick(1.0 / 60.0);

    UserController& second = NewUser();
    auto& vibration = engine::GameObject::Create("VibrationController").AddComponent<VibrationController>();
    registry.VibrationController = vibration;
    // Comes after the user and the vibration controller are registered and before the record is
    // loaded, so that the load is what triggers the change.
    ConnectPlayerToFramework(registry);
    // Haptics start active, so the inactive state afterwards can only come from the loaded record.
    ASSERT_TRUE(stage.GetHaptics().IsActive());
    second.InitUser({});
    EXPECT_FALSE(stage.GetHaptics().IsActive());

    // Disabled, it no longer follows the record.
    stage.GetHaptics().SetActive(true);
    vibration.SetEnabled(false);
    // Loads the same record, still set to off, yet haptics must keep the value set by hand.
    second.InitUser({});
    EXPECT_TRUE(stage.GetHaptics().IsActive());
}

} // namespace
