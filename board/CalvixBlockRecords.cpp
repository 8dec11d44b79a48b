#include "board/CalvixBlockRecords.h"

namespace Assets::VornGames::Game::Scripts {
CalvixBlockConfig CalvixBlockConfig::Default() {
    CalvixBlockConfig config;
    config.BlockColors = {
        {255, 214, 102, 255}, {255, 159, 67, 255}, {255, 107, 107, 255}, {240, 101, 149, 255},
        {204, 93, 232, 255},  {132, 94, 247, 255}, {92, 124, 250, 255},  {51, 154, 240, 255},
        {34, 184, 207, 255},  {32, 201, 151, 255}, {81, 207, 102, 255},  {148, 216, 45, 255},
    };
    return config;
}
} // namespace Assets::VornGames::Game::Scripts
