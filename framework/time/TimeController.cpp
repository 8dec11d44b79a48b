/*
 * Turns the engine clock's millisecond readings into timestamps, calendar values and countdown
 * texts. Server time is not stored: it is client UTC plus _serverDeltaTimestamp, so it equals
 * client UTC until that offset is first changed. SetServerTimestampInSeconds replaces the offset,
 * and OnApplicationPause recomputes it on resume from what it recorded at the pause. Day, hour and
 * weekday values go through FloorDiv and FloorMod, so they stay right for readings before 1970,
 * while the timestamp getters divide toward zero.
 */
#include "framework/time/TimeController.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Time.h"
#include "framework/time/TimeZoneOffset.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

namespace {

// A span split the way countdowns show it; components truncate toward zero, so a negative span has
// negative components throughout.
struct Span {
    // hours, minutes and secs are remainders within the next larger unit, while days and
    // totalHours are not reduced. 90061 seconds give days 1, hours 1, minutes 1, secs 1 and
    // totalHours 25.
    explicit Span(int64_t seconds)
        : totalSeconds(seconds), days(seconds / 86400), hours(seconds / 3600 % 24),
          minutes(seconds / 60 % 60), secs(seconds % 60), totalHours(seconds / 3600) {}

    // The comparison is strict: 172800 seconds, exactly two days, still take the shorter form, and
    // 172801 take the day form.
    bool MoreThanTwoDays() const { return totalSeconds > 2 * 86400; }

    int64_t totalSeconds, days, hours, minutes, secs, totalHours;
};

// At least two digits, zero-padded, the sign in front ("-05").
std::string D2(int64_t value) {
    // The sign is written separately because {:02} counts it as part of the width, which would
    // turn -5 into "-5".
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;

// Division and remainder that round toward negative infinity, for calendar arithmetic.
int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division truncates, so the quotient drops by one when there is a remainder and the signs
    // differ: -7 / 2 is -3 and becomes -4. b must not be zero.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
int64_t FloorMod(int64_t a, int64_t b) {
    // With a positive b the result lies in 0 to b - 1, also for negative input: FloorMod(-1, 24)
    // is 23.
    return a - FloorDiv(a, b) * b;
}

int WeekdayOfMs(int64_t ms) {
    // A local reading may be passed as well: sys_days serves only to count days here, and no zone
    // conversion takes place. Day 0 is a Thursday and gives 4.
    const std::chrono::sys_days day{std::chrono::days{FloorDiv(ms, kMsPerDay)}};
    return static_cast<int>(std::chrono::weekday{day}.c_encoding());
}

int64_t SecondsUntilMidnight(int64_t nowMs) {
    // At exactly 00:00 the remainder is 0 and the result is a full 86400, never 0. In the last
    // second before midnight the division cuts the result to 0.
    return (kMsPerDay - FloorMod(nowMs, kMsPerDay)) / kMsPerSecond;
}

int64_t SecondsUntilDayMidnight(int64_t nowMs, int dayOfWeek) {
    const int64_t today = FloorDiv(nowMs, kMsPerDay);
    const int64_t target = today + (8 - dayOfWeek - WeekdayOfMs(nowMs));
    return (target * kMsPerDay - nowMs) / kMsPerSecond;
}

} // namespace

int64_t TimeController::UtcNowMilliseconds() const {
    return GetTime().UtcNowMilliseconds();
}
int64_t TimeController::LocalNowMilliseconds() const {
    return GetTime().LocalNowMilliseconds();
}
int64_t TimeController::UtcMinusLocalSeconds() const {
    // The sign is the reverse of the device's offset: at UTC+3 this is -10800. Callers therefore
    // subtract it to get from UTC to local time.
    return -static_cast<int64_t>(GetTime().UtcOffsetSeconds());
}

int64_t TimeController::GetClientUTCTimestampInSeconds() const {
    return UtcNowMilliseconds() / kMsPerSecond;
}
int64_t TimeController::GetClientUTCTimestampInMinutes() const {
    return UtcNowMilliseconds() / kMsPerMinute;
}
int64_t TimeController::GetClientTimestampInSeconds() const {
    return LocalNowMilliseconds() / kMsPerSecond;
}
int64_t TimeController::GetClientTimestampInMinutes() const {
    return LocalNowMilliseconds() / kMsPerMinute;
}

int64_t TimeController::GetServerUTCTimestampInSeconds() const {
    return GetClientUTCTimestampInSeconds() + _serverDeltaTimestamp;
}

int64_t TimeController::GetServerUTCTimestampInMinutes() const {
    // Clock and offset are cut to whole minutes before they are added: a client time of 119 s and
    // an offset of 59 s give 1 + 0 = 1.
    return GetClientUTCTimestampInMinutes() + _serverDeltaTimestamp / 60;
}

int64_t TimeController::GetServerLocalTimestampInSeconds() const {
    // Subtracting the negative value of a zone east of UTC moves the time forward, by 10800
    // seconds at UTC+3.
    return GetClientUTCTimestampInSeconds() + _serverDeltaTimestamp - UtcMinusLocalSeconds();
}

int64_t TimeController::GetServerLocalTimestampInMinutes() const {
    return GetServerUTCTimestampInMinutes() - UtcMinusLocalSeconds() / 60;
}

std::optional<int64_t> TimeController::ZoneNowMilliseconds(std::string_view zoneId) const {
    // One reading serves both the offset lookup and the result, so a daylight-saving change cannot
    // fall between the two.
    const int64_t utcMs = UtcNowMilliseconds();
    // The lookup opens and parses the zone file on every call, which matters to callers that run
    // each frame. It uses device UTC, without the server offset.
    const std::optional<int32_t> offset = UtcOffsetOfZone(zoneId, FloorDiv(utcMs, kMsPerSecond));
    if (!offset) {
        return std::nullopt;
    }
    return utcMs + static_cast<int64_t>(*offset) * kMsPerSecond;
}

int64_t TimeController::GetServerTimestampInSecondsForSpecificTimezone(std::string_view zoneId) const {
    const std::optional<int64_t> zoneMs = ZoneNowMilliseconds(zoneId);
    // The fallback to UTC is silent: a caller cannot tell an unknown zone from one whose offset is
    // zero.
    return zoneMs ? *zoneMs / kMsPerSecond + _serverDeltaTimestamp : GetServerUTCTimestampInSeconds();
}

int64_t TimeController::GetServerTimestampInMinutesForSpecificTimezone(std::string_view zoneId) const {
    const std::optional<int64_t> zoneMs = ZoneNowMilliseconds(zoneId);
    return zoneMs ? *zoneMs / kMsPerMinute + _serverDeltaTimestamp / 60 : GetServerUTCTimestampInMinutes();
}

int64_t TimeController::GetClientTimestampInSecondsForSpecificTimezone(std::string_view zoneId) const {
    const std::optional<int64_t> zoneMs = ZoneNowMilliseconds(zoneId);
    return zoneMs ? *zoneMs / kMsPerSecond : GetClientUTCTimestampInSeconds();
}

int64_t TimeController::GetClientTimestampInMinutesForSpecificTimezone(std::string_view zoneId) const {
    const std::optional<int64_t> zoneMs = ZoneNowMilliseconds(zoneId);
    return zoneMs ? *zoneMs / kMsPerMinute : GetClientUTCTimestampInMinutes();
}

void TimeController::SetServerTimestampInSeconds(int64_t serverTime) {
    // The offset is the difference at this moment: server time 1000 with a client clock at 990
    // stores 10. Offset and flag are both set before the event is raised, so its handlers already
    // read the new server time.
    _serverDeltaTimestamp = serverTime - GetClientUTCTimestampInSeconds();
    _isServerDeltaTimestampSet = true;
    Plugins::Vorn::VornExtensions::VornActionExtension::SafeInvoke(OnIsServerDeltaTimestampSetUpdated);
}

void TimeController::OnApplicationPause(bool paused) {
    const double realtime = GetTime().RealtimeSinceStartup();
    if (paused) {
        // A second pause without a resume between them replaces the record, so time is then
        // measured from the later pause.
        _pausedServerUTCTimestamp = GetServerUTCTimestampInSeconds();
        _pausedRealtimeSinceStartup = realtime;
        _hasPauseRecord = true;
        return;
    }
    // A resume the platform reports without a pause before it (at start-up, say) has nothing to
    // carry over; the offset stays as it is.
    if (!_hasPauseRecord) {
        return;
    }
    // The record is used once. A further resume without a new pause then leaves the offset alone,
    // even if a server response has replaced it meanwhile.
    _hasPauseRecord = false;
    // Whole seconds away, halves to the even second.
    const auto elapsed = static_cast<int64_t>(std::nearbyint(realtime - _pausedRealtimeSinceStartup));
    // Solves for the offset that makes server time equal the paused value plus the elapsed time.
    // Paused at 5000 with the client at 4990, then resumed 60 s later with the device clock moved
    // an hour ahead (8650), it becomes 5060 - 8650 = -3590, and server time reads 5060. The event
    // is not raised here, and the flag keeps its value.
    _serverDeltaTimestamp = _pausedServerUTCTimestamp + elapsed - GetClientUTCTimestampInSeconds();
}

int64_t TimeController::GetPassedDaysUntilNow() const {
    return FloorDiv(LocalNowMilliseconds(), kMsPerDay);
}
int64_t TimeController::GetUTCPassedDaysUntilNow() const {
    return FloorDiv(UtcNowMilliseconds(), kMsPerDay);
}
double TimeController::GetTotalPassedDaysUntilNow() const {
    // Carries no fraction of a day: it is the whole-day count converted to double.
    return static_cast<double>(GetPassedDaysUntilNow());
}
double TimeController::GetUTCTotalPassedDaysUntilNow() const {
    return static_cast<double>(GetUTCPassedDaysUntilNow());
}

int TimeController::GetPassedHoursUntilNow() const {
    // Hours since 1970 are counted first and then reduced to the hour of the day, so the result
    // stays within 0 to 23 before 1970 too.
    return static_cast<int>(FloorMod(FloorDiv(LocalNowMilliseconds(), kMsPerHour), 24));
}
int TimeController::GetUTCPassedHoursUntilNow() const {
    return static_cast<int>(FloorMod(FloorDiv(UtcNowMilliseconds(), kMsPerHour), 24));
}
double TimeController::GetTotalPassedHoursUntilNow() const {
    // Not reduced to one day: this counts all whole hours since 1970.
    return static_cast<double>(FloorDiv(LocalNowMilliseconds(), kMsPerHour));
}
double TimeController::GetUTCTotalPassedHoursUntilNow() const {
    return static_cast<double>(FloorDiv(UtcNowMilliseconds(), kMsPerHour));
}

int TimeController::GetClientDayOfWeek() const {
    return WeekdayOfMs(LocalNowMilliseconds());
}
int TimeController::GetClientUTCDayOfWeek() const {
    return WeekdayOfMs(UtcNowMilliseconds());
}

int64_t TimeController::GetRemainingClientUTCTimestampUntilMidnight() const {
    return SecondsUntilMidnight(UtcNowMilliseconds());
}
int64_t TimeController::GetRemainingClientTimestampUntilMidnight() const {
    return SecondsUntilMidnight(LocalNowMilliseconds());
}
int64_t TimeController::GetRemainingClientUTCTimestampUntilSpecificDayMidnight(int dayOfWeek) const {
    return SecondsUntilDayMidnight(UtcNowMilliseconds(), dayOfWeek);
}
int64_t TimeController::GetRemainingClientTimestampUntilSpecificDayMidnight(int dayOfWeek) const {
    return SecondsUntilDayMidnight(LocalNowMilliseconds(), dayOfWeek);
}

bool TimeController::CheckCurrentDayFutureFromGivenTimestamp(int64_t timestamp) const {
    // The timestamp must be in seconds of the device's local clock, since its day is compared with
    // the local day count. One from today or a later day gives false. The server offset plays no
    // part.
    return timestamp <= 0 || FloorDiv(timestamp, DayTick) < GetPassedDaysUntilNow();
}
bool TimeController::CheckCurrentDayFutureFromGivenUTCTimestamp(int64_t timestamp) const {
    return timestamp <= 0 || FloorDiv(timestamp, DayTick) < GetUTCPassedDaysUntilNow();
}

int64_t TimeController::AddMinutesToCurrentTimestamp(int64_t minutes) const {
    // Based on client UTC, not server time; negative minutes give an earlier moment.
    return GetClientUTCTimestampInSeconds() + minutes * 60;
}

int64_t TimeController::DateTimeToTimeStamp(UtcDateTime dateTime) {
    return std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
}
int64_t TimeController::DateTimeToTimeStamp(LocalDateTime dateTime) {
    return std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
}
TimeController::UtcDateTime TimeController::TimeStampToUniversalDateTime(int64_t seconds) {
    return UtcDateTime{std::chrono::seconds{seconds}};
}
TimeController::LocalDateTime TimeController::TimeStampToLocalDateTime(int64_t seconds) const {
    return LocalDateTime{std::chrono::seconds{seconds + GetTime().UtcOffsetSeconds()}};
}

std::string TimeController::GetPrettyTimeText(int64_t seconds, bool withSec) {
    const Span s(seconds);
    // 200000 seconds give "2d 7h". Minutes and seconds are dropped there, not rounded.
    if (s.MoreThanTwoDays()) {
        return fmt::format("{}d {}h", s.days, s.hours);
    }
    if (withSec) {
        return D2(s.totalHours) + ":" + D2(s.minutes) + ":" + D2(s.secs);
    }
    return D2(s.totalHours) + ":" + D2(s.minutes);
}

std::string TimeController::GetPrettyTimeTextV2(int64_t seconds) {
    const Span s(seconds);
    if (s.MoreThanTwoDays()) {
        return fmt::format("{}d {}h", s.days, s.hours);
    }
    return fmt::format("{}m {}s", s.minutes, s.secs);
}

std::string TimeController::GetPrettyTimeTextV3(int64_t seconds, bool withSec) {
    const Span s(seconds);
    if (s.MoreThanTwoDays()) {
        return fmt::format("{}d {}h {}m", s.days, s.hours, s.minutes);
    }
    if (withSec) {
        // Total hours are used because no day is shown here: 172800 seconds read "48h 0m 0s".
        return fmt::format("{}h {}m {}s", s.totalHours, s.minutes, s.secs);
    }
    return fmt::format("{}h {}m", s.totalHours, s.minutes);
}

std::string TimeController::GetPrettyTimeTextAlternate(int64_t seconds, bool withSec) {
    const Span s(seconds);
    // The test on days is needed because hours wraps to 0 at each full day: without it, 86400
    // seconds would take the short form and read "00:00".
    if (s.days > 0 || s.hours > 0) {
        return withSec ? D2(s.totalHours) + ":" + D2(s.minutes) + ":" + D2(s.secs)
                       : D2(s.totalHours) + ":" + D2(s.minutes);
    }
    return withSec ? D2(s.minutes) + ":" + D2(s.secs) : D2(s.minutes);
}

} // namespace Assets::Scripts
