/*
 * Checks the clock arithmetic of TimeController against a hand-driven time source, so that
 * expected values can be worked out from a fixed instant. The fixture gives the clock to a Runtime
 * and adds the controller to an object made under it; the tests then move the clock, or send pause
 * and resume through the runtime, and read the controller again. Server time behaves as client
 * time plus an offset, which SetServerTimestampInSeconds sets and a pause followed by a resume
 * corrects.
 */
#include "framework/time/TimeController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "engine/TimeSource.h"

using Assets::Scripts::TimeController;

namespace {

// 2026-03-04 21:30:15.750 UTC, a Wednesday.
constexpr int64_t kClockNowMs = 1772659815750;
// Integer division drops the 750 ms, so kNow ends in 815; a controller that rounded would report
// 816.
constexpr int64_t kNow = kClockNowMs / 1000;

class TimeControllerTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the runtime takes the clock, and
    // GameObject::Create, which is passed no runtime, runs once one exists. Keep time declared
    // last.
    TimeControllerTest()
        : clock(std::make_shared<engine::ManualTimeSource>(kClockNowMs, 3 * 3600)), runtime(clock),
          time(engine::GameObject::Create("time").AddComponent<TimeController>()) {}

    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    TimeController& time;
};

} // namespace

TEST_F(TimeControllerTest, ClientClocksFollowTheDevice) {
    EXPECT_EQ(time.GetClientUTCTimestampInSeconds(), kNow);
    EXPECT_EQ(time.GetClientUTCTimestampInMinutes(), kNow / 60);
    EXPECT_EQ(time.GetClientTimestampInSeconds(), kNow + 3 * 3600);
    EXPECT_EQ(time.GetServerUTCTimestampInSeconds(), kNow)
        << "no server answer yet: server time is client time";
    EXPECT_FALSE(time.IsServerDeltaTimestampSet());
}

TEST_F(TimeControllerTest, AServerResponseSetsTheOffsetUntilTheNext) {
    int raised = 0;
    // Raised on both SetServerTimestampInSeconds calls below, not only when the flag first turns
    // true.
    time.OnIsServerDeltaTimestampSetUpdated.Add([&] { ++raised; });
    time.SetServerTimestampInSeconds(kNow + 1000);
    EXPECT_TRUE(time.IsServerDeltaTimestampSet());
    EXPECT_EQ(raised, 1);
    clock->Advance(10.0);
    EXPECT_EQ(time.GetServerUTCTimestampInSeconds(), kNow + 1010);
    // Server local time is server time in the device's zone (UTC+3 here).
    EXPECT_EQ(time.GetServerLocalTimestampInSeconds(), kNow + 1010 + 3 * 3600);
    // Client minutes and offset are truncated separately and then added. The offset gives 1000 /
    // 60 = 16, whereas truncating the sum would give 17, since kNow is 15 s into its minute and 15
    // + 1010 = 1025 s.
    EXPECT_EQ(time.GetServerUTCTimestampInMinutes(), (kNow + 10) / 60 + 1000 / 60);
    EXPECT_EQ(time.GetServerLocalTimestampInMinutes(), (kNow + 10) / 60 + 1000 / 60 + 180);

    // A new answer replaces the old offset: the client is at kNow + 10, so the offset becomes -50
    // and server time steps back.
    time.SetServerTimestampInSeconds(kNow + 10 - 50);
    EXPECT_EQ(time.GetServerUTCTimestampInSeconds(), kNow - 40);
    EXPECT_EQ(raised, 2);
}

TEST_F(TimeControllerTest, PauseCarriesServerTimeOnRealTimeWhateverTheDeviceClockDid) {
    struct Case {
        double away;
        int64_t gained;
    };
    // Whole seconds away are rounded to the nearest, halves to the even second.
    for (const Case c : {Case{30.4, 30}, Case{30.5, 30}, Case{31.5, 32}, Case{0.49, 0}}) {
        // Sets the offset anew from the current client time, because each earlier case has left
        // the device clock another two hours ahead.
        time.SetServerTimestampInSeconds(time.GetClientUTCTimestampInSeconds() + 500);
        const int64_t paused = time.GetServerUTCTimestampInSeconds();
        runtime.SetApplicationPaused(true);
        clock->Advance(c.away);
        clock->SetUtcMilliseconds(clock->UtcNowMilliseconds() + 2 * 3600 * 1000); // clock moved 2 h ahead
        runtime.SetApplicationPaused(false);
        // Only the time away may show. An offset left as it was would add the 7200 s jump as well.
        EXPECT_EQ(time.GetServerUTCTimestampInSeconds(), paused + c.gained) << c.away << " s away";
    }
}

TEST_F(TimeControllerTest, AResumeWithoutAPauseLeavesServerTimeAlone) {
    time.SetServerTimestampInSeconds(kNow + 1000);
    runtime.SetApplicationPaused(false);
    EXPECT_EQ(time.GetServerUTCTimestampInSeconds(), kNow + 1000);

    // A second resume after a compensated one has nothing left to carry over either.
    runtime.SetApplicationPaused(true);
    clock->Advance(5.0);
    runtime.SetApplicationPaused(false);
    clock->SetUtcMilliseconds(clock->UtcNowMilliseconds() + 60 * 1000);
    runtime.SetApplicationPaused(false);
    // The 5 s come from the real pause. The 60 s jump shows in full because the last resume has no
    // pause to measure from, so the offset stays put.
    EXPECT_EQ(time.GetServerUTCTimestampInSeconds(), kNow + 1000 + 5 + 60);
}

TEST_F(TimeControllerTest, DaysHoursAndMidnights) {
    // UTC: Wednesday 21:30:15.750. Local (UTC+3): Thursday 00:30:15.750.
    EXPECT_EQ(time.GetUTCPassedDaysUntilNow(), kNow / 86400);
    // Three hours on from 21:30 UTC is past midnight, so the local day count is one ahead.
    EXPECT_EQ(time.GetPassedDaysUntilNow(), kNow / 86400 + 1);
    // The result is a double but still holds whole days, without the fraction of the current one.
    EXPECT_DOUBLE_EQ(time.GetUTCTotalPassedDaysUntilNow(), static_cast<double>(kNow / 86400));
    EXPECT_EQ(time.GetUTCPassedHoursUntilNow(), 21);
    EXPECT_EQ(time.GetPassedHoursUntilNow(), 0);
    EXPECT_DOUBLE_EQ(time.GetUTCTotalPassedHoursUntilNow(), static_cast<double>(kNow / 3600));
    EXPECT_EQ(time.GetClientUTCDayOfWeek(), 3);
    EXPECT_EQ(time.GetClientDayOfWeek(), 4);
    // 2 h 29 min 44.25 s to UTC midnight, counted in whole seconds.
    EXPECT_EQ(time.GetRemainingClientUTCTimestampUntilMidnight(), 2 * 3600 + 29 * 60 + 44);
    // 24 h less 00:30:15.750 leaves 23:29:44.25. Dropping the milliseconds before subtracting
    // would give 45 s instead of 44.
    EXPECT_EQ(time.GetRemainingClientTimestampUntilMidnight(), 23 * 3600 + 29 * 60 + 44);
    // From Wednesday, day 1 (Monday) gives the date 8 - 1 - 3 = 4 days on: Sunday's midnight.
    EXPECT_EQ(time.GetRemainingClientUTCTimestampUntilSpecificDayMidnight(1),
              3 * 86400 + 2 * 3600 + 29 * 60 + 44);

    EXPECT_TRUE(time.CheckCurrentDayFutureFromGivenTimestamp(0));
    EXPECT_TRUE(time.CheckCurrentDayFutureFromGivenUTCTimestamp(kNow - 86400));
    // An hour earlier is 20:30 on the same UTC day, so the day has not moved on.
    EXPECT_FALSE(time.CheckCurrentDayFutureFromGivenUTCTimestamp(kNow - 3600));
    EXPECT_EQ(time.AddMinutesToCurrentTimestamp(5), kNow + 300);
}

TEST_F(TimeControllerTest, DateTimesConvertWithoutZoneShiftsUnlessAskedForLocal) {
    const TimeController::UtcDateTime instant = TimeController::TimeStampToUniversalDateTime(kNow);
    EXPECT_EQ(TimeController::DateTimeToTimeStamp(instant), kNow);
    const TimeController::LocalDateTime local = time.TimeStampToLocalDateTime(kNow);
    // The conversion back reads the date and time fields as they stand, so the three hours added
    // for local time remain in the result.
    EXPECT_EQ(TimeController::DateTimeToTimeStamp(local), kNow + 3 * 3600);
}

// Builds its own clock and runtime because the fixture's are tied to 2026. 4102444800 is above
// 2147483647, the largest signed 32-bit value.
TEST(TimeControllerAfter2038, ClocksKeepCountingPastThe32BitLimit) {
    auto clock = std::make_shared<engine::ManualTimeSource>(4102444800000, 0); // 2100-01-01
    engine::Runtime runtime(clock);
    TimeController& time = engine::GameObject::Create("time").AddComponent<TimeController>();
    time.SetServerTimestampInSeconds(4102444800 + 60);
    EXPECT_EQ(time.GetClientUTCTimestampInSeconds(), 4102444800);
    EXPECT_EQ(time.GetServerUTCTimestampInSeconds(), 4102444860);
    EXPECT_EQ(time.GetClientUTCDayOfWeek(), 5); // a Friday
}

TEST_F(TimeControllerTest, NamedTimeZonesUseTheSystemZoneDatabase) {
    time.SetServerTimestampInSeconds(kNow + 120);
    // Istanbul keeps UTC+3 all year; New York is on standard time (UTC-5) on 4 March 2026.
    EXPECT_EQ(time.GetClientTimestampInSecondsForSpecificTimezone("Europe/Istanbul"), kNow + 3 * 3600);
    EXPECT_EQ(time.GetClientTimestampInSecondsForSpecificTimezone("America/New_York"), kNow - 5 * 3600);
    EXPECT_EQ(time.GetServerTimestampInSecondsForSpecificTimezone("America/New_York"), kNow - 5 * 3600 + 120);
    // The 120 s server offset appears as 2 whole minutes on top of the zone's own time.
    EXPECT_EQ(time.GetServerTimestampInMinutesForSpecificTimezone("Europe/Istanbul"),
              (kNow + 3 * 3600) / 60 + 2);
    EXPECT_EQ(time.GetClientTimestampInMinutesForSpecificTimezone("UTC"), kNow / 60);

    // Summer time: New York is at UTC-4 on 1 July 2026.
    clock->SetUtcMilliseconds(1782907200000);
    // The clock now stands at noon UTC, so New York reads 08:00. The zone offset has to be looked
    // up for the instant asked about, not once per zone.
    EXPECT_EQ(time.GetClientTimestampInSecondsForSpecificTimezone("America/New_York"), 1782907200 - 4 * 3600);

    // Unknown, empty or path-like ids fall back to UTC.
    for (const char* id : {"", "Mars/Olympus", "../../etc/passwd", "/usr/share/zoneinfo/UTC"}) {
        EXPECT_EQ(time.GetClientTimestampInSecondsForSpecificTimezone(id), 1782907200) << id;
        // The 120 s offset outlives the clock change, so the fallback is compared with server UTC
        // time and not with the client value above.
        EXPECT_EQ(time.GetServerTimestampInSecondsForSpecificTimezone(id),
                  time.GetServerUTCTimestampInSeconds())
            << id;
    }
}
