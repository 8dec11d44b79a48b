#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <cstdint>

// Value types the board rules are written in. The cell address mirrors the plug-in grid's point.
namespace Assets::VornGames::Game::Scripts
{
using engine::Color32;

using engine::Vector3;

struct VornGridPoint
{
    int32_t X = 0;
    int32_t Y = 0;
    constexpr VornGridPoint() = default;
    constexpr VornGridPoint(int32_t x, int32_t y) : X(x), Y(y) {}
    constexpr bool operator==(const VornGridPoint&) const = default;
};
} // namespace Assets::VornGames::Game::Scripts
