#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Assets::Scripts {

// The offset from UTC, in seconds, of the named time zone ("Europe/Istanbul") at a UTC instant, read
// from the system's zone database ($TZDIR or /usr/share/zoneinfo). Nothing for an empty or unknown
// id, an id that is not a plain zone name, or a damaged zone file.
std::optional<int32_t> UtcOffsetOfZone(std::string_view zoneId, int64_t utcSeconds);

} // namespace Assets::Scripts
