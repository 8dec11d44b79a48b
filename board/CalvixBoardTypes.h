#pragma once

#include <cstdint>

// Small value types the board rules are written in. They mirror the engine's colour and vector and the
// plug-in grid's cell address field for field, so the rules read the same once those are in use.
namespace Assets::VornGames::Game::Scripts
{
struct Color32
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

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
