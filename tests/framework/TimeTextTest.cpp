/*
 * Pins the exact strings that TimeController's static formatters give for a number of seconds, and
 * the integer ticks it derives from timestamps. No runtime or clock is needed, as each call
 * depends on its arguments alone. The cases cluster around the points where a formatter changes
 * its form, such as two days or one hour.
 */
#include "framework/time/TimeController.h"

#include <gtest/gtest.h>

using Assets::Scripts::TimeController;

TEST(TimeText, PrettyTimeText) {
    EXPECT_EQ(TimeController::GetPrettyTimeText(3725, true), "01:02:05");
    EXPECT_EQ(TimeController::GetPrettyTimeText(3725, false), "01:02");
    // 200000 s is 2 days (172800 s) plus 27200 s, or 7 h 33 min 20 s. The day form stops at hours,
    // so the seconds flag changes nothing.
    EXPECT_EQ(TimeController::GetPrettyTimeText(200000, true), "2d 7h");
    EXPECT_EQ(TimeController::GetPrettyTimeText(200000, false), "2d 7h");
    EXPECT_EQ(TimeController::GetPrettyTimeText(172800, true), "48:00:00"); // exactly two days: hour form
    EXPECT_EQ(TimeController::GetPrettyTimeText(172801, true), "2d 0h");
    EXPECT_EQ(TimeController::GetPrettyTimeText(0, true), "00:00:00");
    // Division and remainder truncate towards zero, so -65 splits into -1 min and -5 s and each
    // part carries its own sign.
    EXPECT_EQ(TimeController::GetPrettyTimeText(-65, true), "00:-01:-05");
}

TEST(TimeText, PrettyTimeTextV2AndV3) {
    EXPECT_EQ(TimeController::GetPrettyTimeTextV2(5400), "30m 0s");
    EXPECT_EQ(TimeController::GetPrettyTimeTextV2(200000), "2d 7h");
    EXPECT_EQ(TimeController::GetPrettyTimeTextV3(3725, true), "1h 2m 5s");
    EXPECT_EQ(TimeController::GetPrettyTimeTextV3(3725, false), "1h 2m");
    // This day form adds minutes (2000 s left over is 33 min) but leaves out seconds whatever the
    // flag says.
    EXPECT_EQ(TimeController::GetPrettyTimeTextV3(200000, false), "2d 7h 33m");
    EXPECT_EQ(TimeController::GetPrettyTimeTextV3(200000, true), "2d 7h 33m");
    EXPECT_EQ(TimeController::GetPrettyTimeTextV3(172800, false), "48h 0m");
}

TEST(TimeText, PrettyTimeTextAlternate) {
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(125, true), "02:05");
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(125, false), "02");
    // 90061 s is 1 day, 1 h, 1 min and 1 s; days are folded into the hours, giving 25.
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(90061, true), "25:01:01");
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(90061, false), "25:01");
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(3599, true), "59:59");
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(3600, true), "01:00:00");
    // The hour part within the day is 0 here, so choosing the form by that part alone would
    // wrongly drop to minutes.
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(86400, false), "24:00"); // a day, zero hours
}

TEST(TimeTicks, DayTicksAndTheirStart) {
    EXPECT_EQ(TimeController::FindDayTickFromTimestampInSeconds(86399), 0);
    EXPECT_EQ(TimeController::FindDayTickFromTimestampInSeconds(86400), 1);
    // Past the 32-bit limit of 2038 the ticks keep counting.
    EXPECT_EQ(TimeController::FindDayTickFromTimestampInSeconds(4102444800), 47482);
    EXPECT_EQ(TimeController::FindTimestampInSecondsFromDayTick(47482), 4102444800);
    // A half-day tick is 43200 s, so 43199 is the last second of tick 0; the quarter-hour tick
    // below is 900 s, and 1800 / 900 = 2.
    EXPECT_EQ(TimeController::FindHalfDayTickFromTimestampInSeconds(43199), 0);
    EXPECT_EQ(TimeController::FindFifteenMinutesTickFromTimestampInSeconds(1800), 2);
}
