#pragma once

#include <cstdint>
#include <string>

namespace Assets::Scripts {

// The application's clock: the device's own time and a server-corrected time, as whole seconds (or
// minutes) since 1970-01-01 00:00, in UTC or in the device's time zone, plus the countdown texts.
// Timestamps are 64-bit throughout.
class TimeController {
public:
    static constexpr int64_t FiveMinutesTick = 300;
    static constexpr int64_t TenMinutesTick = 600;
    static constexpr int64_t FifteenMinutesTick = 900;
    static constexpr int64_t HalfDayTick = 43200;
    static constexpr int64_t DayTick = 86400;

    // --- Ticks (integer division toward zero, and back) ---------------------------------------------
    static int64_t FindDayTickFromTimestampInSeconds(int64_t timestamp) { return timestamp / DayTick; }
    static int64_t FindTimestampInSecondsFromDayTick(int64_t dayTick) { return dayTick * DayTick; }
    static int64_t FindFiveMinutesTickFromTimestampInSeconds(int64_t t) { return t / FiveMinutesTick; }
    static int64_t FindTenMinutesTickFromTimestampInSeconds(int64_t t) { return t / TenMinutesTick; }
    static int64_t FindFifteenMinutesTickFromTimestampInSeconds(int64_t t) { return t / FifteenMinutesTick; }
    static int64_t FindHalfDayTickFromTimestampInSeconds(int64_t t) { return t / HalfDayTick; }
    static int64_t FindTimestampInSecondsFromFiveMinutesTick(int64_t tick) { return tick * FiveMinutesTick; }
    static int64_t FindTimestampInSecondsFromTenMinutesTick(int64_t tick) { return tick * TenMinutesTick; }
    static int64_t FindTimestampInSecondsFromFifteenMinutesTick(int64_t tick) { return tick * FifteenMinutesTick; }
    static int64_t FindTimestampInSecondsFromHalfDayTick(int64_t tick) { return tick * HalfDayTick; }

    static int64_t AddMinutesToGivenTimestamp(int64_t timestamp, int64_t minutes) { return timestamp + minutes * 60; }

    // --- Countdown texts ----------------------------------------------------------------------------
    // Spans of more than two days: "2d 7h"; otherwise "01:02:05" (total hours) or "01:02".
    static std::string GetPrettyTimeText(int64_t seconds, bool withSec);
    // "2d 7h" or "30m 0s" (hours are not shown below the day form).
    static std::string GetPrettyTimeTextV2(int64_t seconds);
    // "2d 7h 33m"; otherwise "1h 2m 5s" or "1h 2m".
    static std::string GetPrettyTimeTextV3(int64_t seconds, bool withSec);
    // From one hour on "25:01:01" or "25:01"; under an hour "02:05" or "02".
    static std::string GetPrettyTimeTextAlternate(int64_t seconds, bool withSec);
};

} // namespace Assets::Scripts
