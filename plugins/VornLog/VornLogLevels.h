#pragma once

#include <cstdint>

namespace VornLog {

// Severity of a log message; a logger writes messages at or above its minimum level.
enum class VornLogLevels : std::uint8_t {
    Log = 10,
    Warning = 20,
    Error = 30,
    Exception = 40,
    None = 100,
};

} // namespace VornLog
