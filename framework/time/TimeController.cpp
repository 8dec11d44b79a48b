#include "framework/time/TimeController.h"

#include <fmt/format.h>

namespace Assets::Scripts {

namespace {

// A span split the way countdowns show it; components truncate toward zero, so a negative span has
// negative components throughout.
struct Span {
    explicit Span(int64_t seconds)
        : totalSeconds(seconds), days(seconds / 86400), hours(seconds / 3600 % 24), minutes(seconds / 60 % 60),
          secs(seconds % 60), totalHours(seconds / 3600) {}

    bool MoreThanTwoDays() const { return totalSeconds > 2 * 86400; }

    int64_t totalSeconds, days, hours, minutes, secs, totalHours;
};

// At least two digits, zero-padded, the sign in front ("-05").
std::string D2(int64_t value) {
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

} // namespace

std::string TimeController::GetPrettyTimeText(int64_t seconds, bool withSec) {
    const Span s(seconds);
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
        return fmt::format("{}h {}m {}s", s.totalHours, s.minutes, s.secs);
    }
    return fmt::format("{}h {}m", s.totalHours, s.minutes);
}

std::string TimeController::GetPrettyTimeTextAlternate(int64_t seconds, bool withSec) {
    const Span s(seconds);
    if (s.days > 0 || s.hours > 0) {
        return withSec ? D2(s.totalHours) + ":" + D2(s.minutes) + ":" + D2(s.secs)
                       : D2(s.totalHours) + ":" + D2(s.minutes);
    }
    return withSec ? D2(s.minutes) + ":" + D2(s.secs) : D2(s.minutes);
}

} // namespace Assets::Scripts
