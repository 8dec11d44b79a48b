#include "board/CalvixBlockRecords.h"

namespace Assets::VornGames::Game::Scripts {
CalvixBlockConfig CalvixBlockConfig::Default() {
    CalvixBlockConfig config;
    // Light and deep shades take turns up the tiers, each tier a hue of its own, so that neighbouring
    // tiers differ at a glance; every number keeps 4.5:1 against its block with the text colour the
    // board picks for it.
    config.BlockColors = {
        {255, 217, 102, 255}, {184, 72, 15, 255}, {255, 154, 162, 255}, {163, 24, 107, 255},
        {201, 182, 255, 255}, {91, 60, 196, 255}, {143, 211, 255, 255}, {15, 122, 122, 255},
        {143, 235, 181, 255}, {47, 125, 31, 255}, {230, 230, 92, 255},  {176, 34, 45, 255},
    };
    return config;
}
} // namespace Assets::VornGames::Game::Scripts
