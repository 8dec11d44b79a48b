/*
 * Runs the reminder, in-app review and push-token controllers inside an engine runtime whose clock
 * is manual, so days and minutes pass without real waiting. A shared fixture fills the registry
 * with time and configuration controllers, and each test or derived fixture adds the controller it
 * needs. Frames move on only through Tick, so most effects are checked after stepping: in the
 * scheduled notifications, the preference store, the review counters or the addresses handed to
 * the opener. The notification service is a single shared instance, so the fixture resets it both
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../support/LoopbackPatience.h"
#include "../support/TempFolder.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/config/SDKConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "platform/InAppReview.h"
#include "platform/LocalNotificationService.h"
#include "platform/PreferenceStore.h"
#include "platform/UrlOpener.h"
#include "services/InAppReviewController.h"
#include "services/NotificationController.h"
#include "services/RemoteNotificationController.h"

using namespace Assets::Scripts;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture()
        : clock(std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 3600)), runtime(clock) {
        store = std::move(platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {}).Value());
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        registry->TimeController = &engine::GameObject::Create("Time").AddComponent<TimeController>();
        auto* sdk = &engine::GameObject::Create("Sdk").AddComponent<SDKConfigController>();
        sdk->OneSignalSDKConfig.OneSignalNotificationTitle = "Calvix";
        sdk->OneSignalSDKConfig.OneSignalNotificationText = "Your gift is waiting";
        registry->SDKConfigController = sdk;
        auto* project = &engine::GameObject::Create("Project").AddComponent<ProjectConfigController>();
        project->ProjectConfig.AndroidPackageName = "com.example.calvix";
        registry->ProjectConfigController = project;
        notifications.Reset();
    }
    ~ServicesFixture() override { notifications.Reset(); }

    // Splits the time into full frames and a shorter last one, so the steps add up to the
    // requested time. Tick(1.0) runs sixty frames; the 1e-9 limit keeps the rounding left by
    // repeated subtraction from adding a tiny extra frame.
    void Tick(double seconds = kFrame) {
        for (double left = seconds; left > 1e-9; left -= kFrame) {
            runtime.Tick(left < kFrame ? left : kFrame);
        }
    }

    // The order of these members matters: the store is opened inside the folder and the runtime
    // takes the clock, so both sources come first. Destruction runs backwards, which ends the
    // runtime before the store and the folder go.
    testing_support::TempFolder folder;
    std::shared_ptr<engine::ManualTimeSource> clock;
    std::unique_ptr<platform::PreferenceStore> store;
    engine::Runtime runtime;
    ControllerManager* registry = nullptr;
    platform::LocalNotificationService& notifications = platform::LocalNotificationService::Instance();
};

class RemindersTest : public ServicesFixture {
protected:
    NotificationController& StartReminders() {
        auto& controller = engine::GameObject::Create("Notifications").AddComponent<NotificationController>();
        controller.UsePreferenceStore(*store);
        registry->NotificationController = &controller;
        Tick();
        return controller;
    }

    // Describes each notification in one string, so a single comparison covers its text, day and
    // repetition. The remaining time is cut to whole hours and then rounded to days: a reminder
    // for tomorrow, read a few frames after it was set, is 23 hours away, which is 0.96 days, plus
    // 0.5 gives 1.46 and is cut to 1. Any repeat interval prints as weekly, whatever its length.
    std::vector<std::string> Pending() {
        std::vector<std::string> out;
        for (const auto& s : notifications.GetScheduled()) {
            const auto& n = s.Notification;
            const auto inDays =
                std::chrono::duration_cast<std::chrono::hours>(n.FireTime - LocalNow()).count() / 24.0;
            out.push_back(n.Title + " / " + n.Text + " in " + std::to_string(static_cast<int>(inDays + 0.5)) +
                          (n.RepeatInterval ? " weekly" : ""));
        }
        return out;
    }

    // Fire times are compared with the runtime's local time, not with the machine's clock, because
    // simulated time is what the reminders are set from.
    platform::LocalNotification::TimePoint LocalNow() {
        return platform::LocalNotification::TimePoint(
            std::chrono::milliseconds(runtime.GetTime().LocalNowMilliseconds()));
    }
};

TEST_F(RemindersTest, ASecondAfterTheGameComesToTheFrontThreeRemindersArePendingForDaysOneThreeAndSeven) {
    NotificationController& reminders = StartReminders();
    reminders.RegisterNotification();
    EXPECT_TRUE(reminders.IsRegisterCompleted());
    // Registration reports completion at once while the scheduling itself waits, so the list must
    // still be empty here.
    EXPECT_TRUE(notifications.GetScheduled().empty());
    Tick(1.0);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"Calvix / Your gift is waiting in 1",
                                                   "Calvix / Your gift is waiting in 3",
                                                   "Calvix / Your gift is waiting in 7 weekly"}));
    for (int day : {1, 3, 7}) {
        EXPECT_TRUE(store->Plain().HasKey(NotificationController::ReminderKey(day))) << day;
    }

    // Focus lost and regained twice within a second: one pass, which replaces the three.
    runtime.SetApplicationFocused(false);
    runtime.SetApplicationFocused(true);
    // Half a second is shorter than the delay before a pass, so the second return of focus arrives
    // while the first pass is still pending.
    Tick(0.5);
    runtime.SetApplicationFocused(false);
    runtime.SetApplicationFocused(true);
    Tick(1.0);
    EXPECT_EQ(notifications.GetScheduled().size(), 3u);
    // One pass cancels the three stored reminders. Had each return of focus run its own pass, the
    // count would be six.
    EXPECT_EQ(notifications.CancelledIds().size(), 3u);
}

TEST_F(RemindersTest, ARemindersIdThatIsNotANumberIsNotCancelledButANewOneIsSet) {
    store->Plain().SetString(NotificationController::ReminderKey(3), "not-a-number");
    StartReminders();
    Tick(1.0);
    EXPECT_EQ(notifications.GetScheduled().size(), 3u);
    // Days one and seven have no stored id and the text for day three cannot be read as one, so no
    // single cancel is made.
    EXPECT_TRUE(notifications.CancelledIds().empty());
    EXPECT_NE(store->Plain().GetString(NotificationController::ReminderKey(3)), "not-a-number");
    EXPECT_EQ(notifications.CancelAllCount(), 1) << "the start cancels what an earlier run left";
}

// The review card is prepared when the rate-us popup opens and is launched from its store button.
class ReviewTest : public ServicesFixture {
protected:
    ReviewTest() : urls(WriteRecordingOpener().string()) {
        review.SetAvailable(true);
        controller = &engine::GameObject::Create("Review").AddComponent<AndroidInAppReviewController>();
        controller->UseServices(review, urls);
        registry->AndroidInAppReviewController = controller;
        // Polling in the input phase lets the review service deliver its answers while frames run,
        // so a request needs ticks before its result is known.
        runtime.OnPhase(engine::FramePhase::Input).Add([this] { review.Poll(); });
        Tick();
    }

    fs::path WriteRecordingOpener() {
        const fs::path script = folder.Path() / "opener";
        // The stream is a temporary, so the script is written out and closed by the end of this
        // statement, before it can be started. It appends its first argument to a file beside
        // itself, one address a line.
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    // The addresses the opener was started with, once `count` have arrived.
    std::vector<std::string> Opened(std::size_t count) {
        // The opener runs as a process of its own, so real time is used here: the file is read
        // afresh every 5 ms until enough lines are there or patience runs out. On a timeout the
        // lines found so far are returned and the caller's comparison fails. A count of zero is
        // met by the first read, so Opened(0) looks once and does not wait.
        std::vector<std::string> lines;
        const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
        while (std::chrono::steady_clock::now() < limit) {
            lines.clear();
            std::ifstream file(folder.Path() / "opened");
            for (std::string line; std::getline(file, line);) {
                lines.push_back(line);
            }
            if (lines.size() >= count) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return lines;
    }

    // The callback keeps a reference to the caller's list, which must outlive the request. Three
    // frames leave room for a preparation and a launch to be answered in turn.
    void Press(std::vector<std::string>& results) {
        controller->RequestInAppReview([&results](bool ok) { results.push_back(ok ? "true" : "false"); });
        Tick(3 * kFrame);
    }

    platform::InAppReview review;
    platform::UrlOpener urls;
    AndroidInAppReviewController* controller = nullptr;
};

TEST_F(ReviewTest, TheCardPreparedAtOpeningIsLaunchedWithinAMinuteAndPreparedAgainAfter) {
    std::vector<std::string> results;
    controller->PrepareInAppReview(nullptr);
    Tick();
    EXPECT_TRUE(controller->IsPrepared());
    clock->Advance(30);
    Press(results);
    EXPECT_EQ(review.RequestCount(), 1);
    EXPECT_EQ(review.LaunchCount(), 1);

    Press(results); // after a launch the next request always prepares again
    EXPECT_EQ(review.RequestCount(), 2);
    EXPECT_EQ(review.LaunchCount(), 2);

    // This preparation is the third request. After 90 seconds the card is too old, so the press
    // makes a fourth request but adds only one launch.
    controller->PrepareInAppReview(nullptr);
    Tick();
    clock->Advance(90);
    Press(results);
    EXPECT_EQ(review.RequestCount(), 4) << "a minute and a half later the card is prepared again";
    EXPECT_EQ(review.LaunchCount(), 3);
    EXPECT_EQ(results, (std::vector<std::string>{"true", "true", "true"}));
    EXPECT_TRUE(Opened(0).empty());
}

TEST_F(ReviewTest, WhenTheStoreCannotShowTheCardTheStorePageOpens) {
    std::vector<std::string> results;
    review.SetAvailable(false);
    Press(results); // the preparation fails
    review.SetAvailable(true);
    // With the service available again the preparation succeeds, so this press fails at the later
    // step, the launch.
    review.ScriptLaunchFailure(-100);
    Press(results); // the launch fails
    EXPECT_EQ(results, (std::vector<std::string>{"false", "false"}));
    EXPECT_EQ(Opened(2), (std::vector<std::string>{"market://details?id=com.example.calvix",
                                                   "market://details?id=com.example.calvix"}));
}

TEST_F(ServicesFixture, ThePushTokenIsKeptUntilAnEmptyOneDeletesIt) {
    auto& push = engine::GameObject::Create("Push").AddComponent<RemoteNotificationController>();
    push.UsePreferenceStore(*store);
    EXPECT_EQ(push.GetPushToken(), "");
    push.SetPushToken("token-1");
    // Reading the store directly shows that the token is written at once and not merely remembered
    // by the controller.
    EXPECT_EQ(store->Plain().GetString(RemoteNotificationController::kPushTokenKey), "token-1");
    EXPECT_EQ(push.GetPushToken(), "token-1");
    push.SetPushToken("");
    EXPECT_FALSE(store->Plain().HasKey(RemoteNotificationController::kPushTokenKey));
}

} // namespace
