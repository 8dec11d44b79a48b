#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"

namespace Assets::Scripts {

// The application's clock: the device's own time and a server-corrected time, as whole seconds (or
// minutes) since 1970-01-01 00:00, in UTC or in the device's time zone, plus the countdown texts.
// Timestamps are 64-bit throughout. The server offset is learned from every verified game-server
// response and carried across pauses on monotonic real time, so moving the device clock while the
// game is paused does not move server time.
class TimeController : public engine::Component {
public:
    // Date-times with millisecond precision: a UTC instant, or a wall-clock reading in some zone.
    using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;
    using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

    // --- Clocks, read at the moment of the call ----------------------------------------------------
    virtual int64_t GetClientUTCTimestampInSeconds() const;
    virtual int64_t GetClientUTCTimestampInMinutes() const;
    // The device's local wall clock (UTC plus the device's offset).
    virtual int64_t GetClientTimestampInSeconds() const;
    virtual int64_t GetClientTimestampInMinutes() const;
    // Client UTC plus the offset learned from the server.
    virtual int64_t GetServerUTCTimestampInSeconds() const;
    virtual int64_t GetServerUTCTimestampInMinutes() const;
    // Server time in the device's time zone; daily resets compare day ticks of this clock.
    virtual int64_t GetServerLocalTimestampInSeconds() const;
    virtual int64_t GetServerLocalTimestampInMinutes() const;

    // The wall clock of the named zone ("Europe/Istanbul"), with or without the server offset; server
    // or client UTC when the id is empty or unknown.
    int64_t GetServerTimestampInSecondsForSpecificTimezone(std::string_view zoneId) const;
    int64_t GetServerTimestampInMinutesForSpecificTimezone(std::string_view zoneId) const;
    int64_t GetClientTimestampInSecondsForSpecificTimezone(std::string_view zoneId) const;
    int64_t GetClientTimestampInMinutesForSpecificTimezone(std::string_view zoneId) const;

    // Learns the offset from a verified server response's timestamp; each call replaces it.
    void SetServerTimestampInSeconds(int64_t serverTime);
    bool IsServerDeltaTimestampSet() const { return _isServerDeltaTimestampSet; }
    // Raised each time a server response sets the offset.
    engine::Event<> OnIsServerDeltaTimestampSetUpdated;

    // --- Days, hours, weekdays ---------------------------------------------------------------------
    int64_t GetPassedDaysUntilNow() const;
    int64_t GetUTCPassedDaysUntilNow() const;
    double GetTotalPassedDaysUntilNow() const;
    double GetUTCTotalPassedDaysUntilNow() const;
    // The hour of the day, 0 to 23.
    int GetPassedHoursUntilNow() const;
    int GetUTCPassedHoursUntilNow() const;
    double GetTotalPassedHoursUntilNow() const;
    double GetUTCTotalPassedHoursUntilNow() const;
    // Sunday 0 to Saturday 6.
    int GetClientDayOfWeek() const;
    int GetClientUTCDayOfWeek() const;
    // Whole seconds until 00:00 of the next day.
    int64_t GetRemainingClientUTCTimestampUntilMidnight() const;
    int64_t GetRemainingClientTimestampUntilMidnight() const;
    // Whole seconds until 00:00 of today + (8 - dayOfWeek - today's weekday) days.
    int64_t GetRemainingClientUTCTimestampUntilSpecificDayMidnight(int dayOfWeek) const;
    int64_t GetRemainingClientTimestampUntilSpecificDayMidnight(int dayOfWeek) const;
    // True when the timestamp is not positive or lies on an earlier day than now.
    bool CheckCurrentDayFutureFromGivenTimestamp(int64_t timestamp) const;
    bool CheckCurrentDayFutureFromGivenUTCTimestamp(int64_t timestamp) const;
    int64_t AddMinutesToCurrentTimestamp(int64_t minutes) const;

    // --- Date-times --------------------------------------------------------------------------------
    // Whole seconds since 1970-01-01 00:00 of the reading as it stands, without any zone conversion.
    static int64_t DateTimeToTimeStamp(UtcDateTime dateTime);
    static int64_t DateTimeToTimeStamp(LocalDateTime dateTime);
    static UtcDateTime TimeStampToUniversalDateTime(int64_t seconds);
    static UtcDateTime UnixTimeStampToDateTime(int64_t seconds) {
        return TimeStampToUniversalDateTime(seconds);
    }
    // The instant in the device's time zone (its current offset).
    LocalDateTime TimeStampToLocalDateTime(int64_t seconds) const;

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
    static int64_t FindTimestampInSecondsFromFifteenMinutesTick(int64_t tick) {
        return tick * FifteenMinutesTick;
    }
    static int64_t FindTimestampInSecondsFromHalfDayTick(int64_t tick) { return tick * HalfDayTick; }

    static int64_t AddMinutesToGivenTimestamp(int64_t timestamp, int64_t minutes) {
        return timestamp + minutes * 60;
    }

    // --- Countdown texts ----------------------------------------------------------------------------
    // Spans of more than two days: "2d 7h"; otherwise "01:02:05" (total hours) or "01:02".
    static std::string GetPrettyTimeText(int64_t seconds, bool withSec);
    // "2d 7h" or "30m 0s" (hours are not shown below the day form).
    static std::string GetPrettyTimeTextV2(int64_t seconds);
    // "2d 7h 33m"; otherwise "1h 2m 5s" or "1h 2m".
    static std::string GetPrettyTimeTextV3(int64_t seconds, bool withSec);
    // From one hour on "25:01:01" or "25:01"; under an hour "02:05" or "02".
    static std::string GetPrettyTimeTextAlternate(int64_t seconds, bool withSec);

protected:
    // Pause compensation: server time resumes at its paused value plus the real time spent away.
    void OnApplicationPause(bool paused) override;

private:
    int64_t UtcNowMilliseconds() const;
    int64_t LocalNowMilliseconds() const;
    // Whole seconds of (device UTC now - device local now).
    int64_t UtcMinusLocalSeconds() const;
    // Milliseconds of the named zone's wall clock now, or nothing when the zone is unknown.
    std::optional<int64_t> ZoneNowMilliseconds(std::string_view zoneId) const;

    int64_t _serverDeltaTimestamp = 0; // server UTC minus client UTC, seconds
    bool _isServerDeltaTimestampSet = false;

    bool _hasPauseRecord = false;
    int64_t _pausedServerUTCTimestamp = 0;
    double _pausedRealtimeSinceStartup = 0.0;
};

} // namespace Assets::Scripts
