#pragma once

namespace Assets::VornGames::Common::Scripts {

// Gameplay tuning shared by the kit's games.
struct GameplayConstants {
    static constexpr int TOKEN_CHECKPOINT_POWER_UP_EARN_AMOUNT = 3;
};

} // namespace Assets::VornGames::Common::Scripts
