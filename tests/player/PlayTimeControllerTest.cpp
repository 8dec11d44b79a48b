/*
 * Checks that play time grows only while the application has focus, and that losing focus writes
 * the total to the user record. A hand-driven clock supplies the milliseconds, so the sums are
 * exact. The user record must be loaded and the controller registered before the first tick.
 */
#include "player/PlayTimeController.h"

#include <gtest/gtest.h>

#include <memory>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/PreferenceStore.h"
#include "player/UserController.h"

using namespace Assets::Scripts;

namespace {

TEST(PlayTimeControllerTest, OnlyTimeInFocusCountsAndEachFocusLossStoresTheTotal) {
    frameworktest::TempFolder folder;
    frameworktest::ConsoleCapture console;
    auto clock = std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 0);
    engine::Runtime runtime(clock);
    auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
    registry.TimeController = engine::GameObject::Create("TimeController").AddComponent<TimeController>();
    auto& supportLog =
        engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
    supportLog.SetDataFolder(folder.Path());
    registry.SupportLogController = supportLog;
    auto store = std::move(platform::PreferenceStore::Open(folder.Path()).Value());
    auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
    user.UsePreferenceStore(*store);
    registry.UserController = user;
    user.InitUser({});
    // A total that is not zero shows that the session is added to it and does not replace it.
    user.SetTotalPlayTime(1000);
    auto& playTime = engine::GameObject::Create("PlayTimeController").AddComponent<PlayTimeController>();
    registry.PlayTimeController = playTime;
    runtime.Tick(0.0);

    clock->Advance(100);
    EXPECT_EQ(playTime.GetCurrentSessionPlayTime(), 100);
    runtime.SetApplicationFocused(false);
    // 1000 stored before plus the 100 of this session.
    EXPECT_EQ(user.GetTotalPlayTime(), 1100);

    // These 50 pass without focus and must be left out.
    clock->Advance(50);
    runtime.SetApplicationFocused(true);
    clock->Advance(20);
    // 1100 stored plus 20 since focus came back. Counting the gap as well would give 1170.
    EXPECT_EQ(playTime.GetCurrentTotalPlayTime(), 1120);
    runtime.SetApplicationFocused(false);
    // Only the new 20 are added; the first 100 must not be stored twice.
    EXPECT_EQ(user.GetTotalPlayTime(), 1120);
}

} // namespace
