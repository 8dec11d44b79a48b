/*
 * Defines a float colour for arithmetic and an 8-bit one for storage. Float channels may leave the
 * 0 to 1 range during sums and products, as nothing clamps them until Color32::From packs them
 * into bytes.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// A colour with channels from 0 to 1; alpha is straight (not premultiplied).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 8-bit channels, each divided by 255.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha takes part in the sums, differences and scaling too: two opaque colours add up to an
    // alpha of 2, and half of White() is also half transparent. Use WithAlpha afterwards to set it
    // again.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Channel-wise product (a tint).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // t is not clamped, so values outside 0 to 1 run past the end colours.
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
    constexpr bool operator==(const Color&) const = default;
};

// An 8-bit RGBA colour, as records and the image buffers hold them.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    // Defaults to transparent, whereas a default Color is opaque.
    std::uint8_t a = 0;

    constexpr bool operator==(const Color32&) const = default;
    static constexpr std::uint8_t ToByte(float v) {
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 128. Clamping first keeps
        // 1.2 at 255 instead of overflowing the byte.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    static constexpr Color32 From(const Color& c) {
        return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

} // namespace engine
