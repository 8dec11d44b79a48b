#pragma once

#include "engine/Color.h"

#include <cstdint>

// Small value types the board rules are written in. The vector and the cell address mirror the engine's
// vector and the plug-in grid's point field for field.
namespace Assets::VornGames::Game::Scripts
{
using engine::Color32;

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vector3&) const = default;
};

struct VornGridPoint
{
    int32_t X = 0;
    int32_t Y = 0;
    constexpr VornGridPoint() = default;
    constexpr VornGridPoint(int32_t x, int32_t y) : X(x), Y(y) {}
    constexpr bool operator==(const VornGridPoint&) const = default;
};
} // namespace Assets::VornGames::Game::Scripts
