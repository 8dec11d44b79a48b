/*
 * Answers time queries from the system's clocks and time zone.
 */
#include "engine/TimeSource.h"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t SystemTimeSource::UtcNowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t SystemTimeSource::UtcOffsetSeconds() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Positive east of UTC, with daylight saving included while in force.
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

double SystemTimeSource::MonotonicSeconds() const {
    using namespace std::chrono;
    // The steady clock's epoch is unspecified, so only differences between readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
