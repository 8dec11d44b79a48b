/*
 * Tests scheduling, firing and cancelling of local notifications against a clock the fixture
 * controls. A test schedules through the fixture, moves `now` forward and then asks the service,
 * which works out what has come due from the time source; nothing waits in real time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/LocalNotificationService.h"

namespace {

using namespace std::chrono_literals;
using platform::LocalNotification;
using platform::LocalNotificationService;

class LocalNotificationServiceTest : public testing::Test {
protected:
    // The service comes from Instance() and is not built per test, so it is reset on both sides of
    // a test. The channel must exist before Schedule runs, since sending on an unknown one throws.
    void SetUp() override {
        service.Reset();
        service.SetTimeSource([this] { return now; });
        service.RegisterNotificationChannel({.Id = "channel", .Name = "Channel", .Description = "Test"});
    }
    void TearDown() override { service.Reset(); }

    int32_t Schedule(LocalNotification::Duration delay,
                     std::optional<LocalNotification::Duration> repeat = {}) {
        return service.SendNotification(
            {.Title = "t", .Text = "x", .FireTime = now + delay, .RepeatInterval = repeat}, "channel");
    }
    std::vector<int32_t> FiredIds() {
        std::vector<int32_t> ids;
        for (const auto& firing : service.GetFirings()) {
            ids.push_back(firing.Id);
        }
        return ids;
    }

    LocalNotificationService& service = LocalNotificationService::Instance();
    LocalNotification::TimePoint now = LocalNotification::TimePoint{} + 1000h;
};

TEST_F(LocalNotificationServiceTest, FiresOnceAtItsTime) {
    const int32_t id = Schedule(10s);
    now += 9s;
    EXPECT_THAT(FiredIds(), testing::IsEmpty());
    now += 1s;
    EXPECT_THAT(FiredIds(), testing::ElementsAre(id));
    EXPECT_THAT(service.GetShown(), testing::ElementsAre(id));
    EXPECT_THAT(service.GetScheduled(), testing::IsEmpty());
    // Without a repeat interval the record stays at one firing, however far the clock moves.
    now += 1h;
    EXPECT_THAT(FiredIds(), testing::ElementsAre(id));
}

TEST_F(LocalNotificationServiceTest, RepeatingNotificationFiresEveryIntervalInTimeOrder) {
    const LocalNotification::TimePoint start = now;
    const int32_t daily = Schedule(24h, 24h);
    const int32_t once = Schedule(30h);
    // A single jump past several due times: firings at 24h, 30h, 48h and 72h must all be recorded,
    // in that order.
    now += 72h;
    const auto& firings = service.GetFirings();
    ASSERT_EQ(firings.size(), 4u);
    EXPECT_EQ(firings[0].Id, daily);
    EXPECT_EQ(firings[0].Time, start + 24h);
    EXPECT_EQ(firings[1].Id, once);
    EXPECT_EQ(firings[2].Time, start + 48h);
    EXPECT_EQ(firings[3].Time, start + 72h);
    ASSERT_EQ(service.GetScheduled().size(), 1u);
    EXPECT_EQ(service.GetScheduled()[0].NextFireTime, start + 96h);
}

TEST_F(LocalNotificationServiceTest, CancelRemovesScheduledAndShownNotifications) {
    const int32_t shown = Schedule(1s);
    const int32_t pending = Schedule(1h);
    now += 2s;
    // This is the first call after the clock passed the due time. The firing must still be on
    // record afterwards, so cancelling can't simply drop a notification that has come due.
    service.CancelNotification(shown);
    EXPECT_THAT(service.GetShown(), testing::IsEmpty());
    service.CancelNotification(pending);
    now += 2h;
    EXPECT_THAT(FiredIds(), testing::ElementsAre(shown));
    EXPECT_THAT(service.CancelledIds(), testing::ElementsAre(shown, pending));
}

TEST_F(LocalNotificationServiceTest, SendingOnAnUnknownChannelThrows) {
    EXPECT_THROW(service.SendNotification({}, "missing"), std::invalid_argument);
}

} // namespace
