#pragma once

#include <cstdint>
#include <string_view>

namespace Assets::VornGames::Common::Scripts {

// How a game is played: the free game of the Play button or the game of a daily-challenge day.
enum class GameModes : std::uint8_t { Standard = 0, DailyChallenge = 10 };

// The member's name ("DailyChallenge"); empty for a value outside the list.
constexpr std::string_view ToString(GameModes mode) {
    switch (mode) {
    case GameModes::Standard:
        return "Standard";
    case GameModes::DailyChallenge:
        return "DailyChallenge";
    }
    return {};
}

} // namespace Assets::VornGames::Common::Scripts
