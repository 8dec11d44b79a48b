#pragma once

#include <string_view>

namespace Assets::VornGames::Common::Scripts {

// The three power-ups; stored and sent as these integers.
enum class PowerUpTypes { Type1 = 1, Type2 = 2, Type3 = 3 };

// The member's name ("Type1"), as log lines and analytics print it; empty for a value outside the list.
constexpr std::string_view ToString(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::Type1:
        return "Type1";
    case PowerUpTypes::Type2:
        return "Type2";
    case PowerUpTypes::Type3:
        return "Type3";
    }
    return {};
}

} // namespace Assets::VornGames::Common::Scripts
