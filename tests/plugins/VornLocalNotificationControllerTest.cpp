/*
 * Drives the local notification controller with a hand-moved clock and reads back what the
 * platform service recorded. Initialize has to come before scheduling or cancelling, because the
 * controller ignores both until then. A scheduled request shows up in the service at once, and
 * advancing the clock turns it into a firing when its local time is reached. Ids are numbers in
 * the service but strings at the controller, so the tests also cover the conversion between the
 * two.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "platform/LocalNotificationService.h"
#include "plugins/VornLocalNotification/VornLocalNotificationController.h"

namespace {

using namespace std::chrono_literals;
using Assets::Plugins::Vorn::VornLocalNotification::VornLocalNotificationController;
using platform::LocalNotification;
using platform::LocalNotificationService;

class VornLocalNotificationControllerTest : public testing::Test {
protected:
    // The service is a process-wide singleton, so it is emptied on both sides of a test to keep
    // channels, ids and counts from leaking into the next one. The destructor body runs before the
    // members are destroyed, so the runtime is still alive during the second reset.
    VornLocalNotificationControllerTest() { service.Reset(); }
    ~VornLocalNotificationControllerTest() override { service.Reset(); }

    // The result is empty when the controller refuses the request. Note that repeats comes second
    // here but last in the controller's own call.
    std::optional<std::string> Schedule(LocalNotification::Duration delay, bool repeats = false,
                                        const std::string& smallIcon = "", const std::string& largeIcon = "",
                                        const std::string& customData = "") {
        return notifications.ScheduleNotification("Title", "Text", "Subtitle", delay, smallIcon, largeIcon,
                                                  customData, repeats);
    }
    LocalNotification::TimePoint LocalNow() {
        return LocalNotification::TimePoint(
            std::chrono::milliseconds(runtime.GetTime().LocalNowMilliseconds()));
    }

    LocalNotificationService& service = LocalNotificationService::Instance();
    // Local time two hours ahead of UTC: fire times follow the device's local clock.
    std::shared_ptr<engine::ManualTimeSource> clock =
        std::make_shared<engine::ManualTimeSource>(engine::ManualTimeSource::kDefaultUtcMilliseconds, 7200);
    // Members are built in declaration order: the runtime takes the clock, and the controller is
    // fetched once the runtime exists. Keep the three in this order.
    engine::Runtime runtime{clock};
    VornLocalNotificationController& notifications = VornLocalNotificationController::Instance();
};

TEST_F(VornLocalNotificationControllerTest, FirstUseCreatesOneLastingObject) {
    EXPECT_EQ(notifications.GetGameObject().Name(), "_VornLocalNotificationController");
    // The fixture has already called Instance() once, so this second call has to hand back the
    // same object.
    EXPECT_EQ(&VornLocalNotificationController::Instance(), &notifications);
}

TEST_F(VornLocalNotificationControllerTest, InitializeRegistersTheChannelOnce) {
    notifications.Initialize(false);
    // Registered after the controller's channel, so the controller's own one stays at index 0 and
    // this one takes index 1.
    service.RegisterNotificationChannel({.Id = "other", .Name = "Other", .Description = "Other"});
    const int32_t kept = service.SendNotification({.Title = "t", .FireTime = LocalNow() + 1h}, "other");
    // Only the first call counts, so this one cancels nothing.
    notifications.Initialize(true);

    ASSERT_EQ(service.Channels().size(), 2u);
    const platform::NotificationChannel& channel = service.Channels()[0];
    EXPECT_EQ(channel.Id, "channel_id");
    EXPECT_EQ(channel.Name, "Default Channel");
    EXPECT_EQ(channel.Description, "Generic notifications");
    EXPECT_FALSE(channel.Group.has_value());
    EXPECT_EQ(channel.Importance, platform::NotificationImportance::High);
    // Passes when all four switches are off, since a single true one makes the whole expression
    // true.
    EXPECT_FALSE(channel.CanBypassDnd || channel.CanShowBadge || channel.EnableLights ||
                 channel.EnableVibration);
    EXPECT_FALSE(channel.VibrationPattern.has_value());
    EXPECT_EQ(channel.LockScreenVisibility, platform::NotificationVisibility::Private);
    EXPECT_EQ(service.CancelAllCount(), 0);
    ASSERT_EQ(service.GetScheduled().size(), 1u);
    EXPECT_EQ(service.GetScheduled()[0].Id, kept);
}

TEST_F(VornLocalNotificationControllerTest, InitializeCanCancelEverythingPending) {
    service.RegisterNotificationChannel({.Id = "old", .Name = "Old", .Description = "Old"});
    // Sent straight to the service on a foreign channel, which shows that Initialize(true) clears
    // more than the controller's own notifications.
    service.SendNotification({.Title = "t", .FireTime = LocalNow() + 1h}, "old");
    notifications.Initialize(true);
    EXPECT_THAT(service.GetScheduled(), testing::IsEmpty());
}

TEST_F(VornLocalNotificationControllerTest, NothingWorksBeforeInitialize) {
    EXPECT_FALSE(Schedule(1h).has_value());
    notifications.CancelNotification("1");
    notifications.CancelAllNotifications();
    EXPECT_THAT(service.GetScheduled(), testing::IsEmpty());
    // The service logs cancel requests, so an empty log and a zero count show that the calls never
    // reached it, not just that they found nothing to remove.
    EXPECT_THAT(service.CancelledIds(), testing::IsEmpty());
    EXPECT_EQ(service.CancelAllCount(), 0);
}

TEST_F(VornLocalNotificationControllerTest, DailyReminderFirstFiresOneDayLaterAndThenEveryDay) {
    notifications.Initialize(false);
    const LocalNotification::TimePoint scheduledAt = LocalNow();
    const std::optional<std::string> id = Schedule(86400s, true, "icon_small", "icon_large", "day1");
    // Numbering starts at 1 after the service reset, and the controller returns the number as
    // text.
    ASSERT_EQ(id, std::optional<std::string>("1"));

    ASSERT_EQ(service.GetScheduled().size(), 1u);
    const LocalNotificationService::Scheduled& scheduled = service.GetScheduled()[0];
    EXPECT_EQ(scheduled.ChannelId, "channel_id");
    EXPECT_EQ(scheduled.Notification.Title, "Title");
    EXPECT_EQ(scheduled.Notification.Text, "Text");
    EXPECT_EQ(scheduled.Notification.FireTime, scheduledAt + 24h);
    EXPECT_EQ(scheduled.Notification.RepeatInterval, std::optional<LocalNotification::Duration>(24h));
    EXPECT_EQ(scheduled.Notification.SmallIcon, std::optional<std::string>("icon_small"));
    EXPECT_EQ(scheduled.Notification.LargeIcon, std::optional<std::string>("icon_large"));
    EXPECT_EQ(scheduled.Notification.IntentData, std::optional<std::string>("day1"));

    // One second short of the 86400 second delay, so nothing may have fired yet. The next single
    // second reaches it exactly.
    clock->Advance(86399);
    EXPECT_THAT(service.GetFirings(), testing::IsEmpty());
    clock->Advance(1);
    ASSERT_EQ(service.GetFirings().size(), 1u);
    // Two more days add the firings at 48 and 72 hours to the one at 24, so index 2 is the one at
    // 72 hours.
    clock->Advance(2 * 86400);
    ASSERT_EQ(service.GetFirings().size(), 3u);
    EXPECT_EQ(service.GetFirings()[2].Time, scheduledAt + 72h);
}

TEST_F(VornLocalNotificationControllerTest, EmptyIconsAndDataKeepTheDefaultsAndOneShotsDoNotRepeat) {
    notifications.Initialize(false);
    EXPECT_EQ(Schedule(1h), std::optional<std::string>("1"));
    EXPECT_EQ(Schedule(2h), std::optional<std::string>("2"));
    // Empty strings must arrive as absent values, not as present but empty ones.
    const LocalNotification& first = service.GetScheduled()[0].Notification;
    EXPECT_FALSE(first.SmallIcon.has_value());
    EXPECT_FALSE(first.LargeIcon.has_value());
    EXPECT_FALSE(first.IntentData.has_value());
    EXPECT_FALSE(first.RepeatInterval.has_value());
}

TEST_F(VornLocalNotificationControllerTest, CancelTakesOnlyWholeNumberIds) {
    notifications.Initialize(false);
    const std::string id = *Schedule(1h);
    // In turn: nothing at all, letters, a fraction, a trailing letter, a number above the 32-bit
    // limit of 2147483647, and a hexadecimal prefix. None may reach the service, not even as a
    // partly read number such as the 1 in "1x".
    for (const char* text : {"", "abc", "1.0", "1x", "99999999999", "0x1"}) {
        notifications.CancelNotification(text);
    }
    EXPECT_THAT(service.CancelledIds(), testing::IsEmpty());
    EXPECT_EQ(service.GetScheduled().size(), 1u);

    // Blanks around the number are accepted, so " 1 " cancels id 1.
    notifications.CancelNotification(" " + id + " ");
    EXPECT_THAT(service.CancelledIds(), testing::ElementsAre(1));
    EXPECT_THAT(service.GetScheduled(), testing::IsEmpty());
    // A negative number is still a whole number and is passed on, although no notification has
    // that id.
    notifications.CancelNotification("-5");
    EXPECT_THAT(service.CancelledIds(), testing::ElementsAre(1, -5));
}

TEST_F(VornLocalNotificationControllerTest, CancelAllRemovesScheduledAndShown) {
    notifications.Initialize(false);
    Schedule(1s);
    Schedule(1h);
    // After two seconds the first notification has fired and is on show while the second is still
    // pending, so cancelling has to clear both lists.
    clock->Advance(2);
    notifications.CancelAllNotifications();
    EXPECT_THAT(service.GetScheduled(), testing::IsEmpty());
    EXPECT_THAT(service.GetShown(), testing::IsEmpty());
}

} // namespace
