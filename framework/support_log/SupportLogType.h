#pragma once

#include <string_view>

namespace Assets::Scripts {

// Kind of a support-log line; lines show the member's name.
enum class SupportLogType { INFO = 0, ERROR = 1 };

constexpr std::string_view ToString(SupportLogType type) {
    return type == SupportLogType::ERROR ? "ERROR" : "INFO";
}

} // namespace Assets::Scripts
