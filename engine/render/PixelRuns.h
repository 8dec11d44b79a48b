#pragma once

#include <cstdint>

#include "engine/Color.h"

// The software renderer's pixel kernels: source-over blending of one pixel and of runs of a row. The run
// kernels work several pixels at a time where the processor allows it and give exactly what the one-pixel
// forms give pixel by pixel.
namespace engine::pixels {

// Source-over blending of a straight-alpha colour; alpha is 0 to 255 (colour alpha times coverage).
inline void Blend(Color32& d, const Color32& s, int alpha) {
    if (alpha <= 0) {
        return;
    }
    if (alpha >= 255) {
        d = {s.r, s.g, s.b, 255};
        return;
    }
    const int inv = 255 - alpha;
    // x / 255, rounded, without a division.
    auto div255 = [](int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    d.r = static_cast<std::uint8_t>(div255(s.r * alpha + d.r * inv));
    d.g = static_cast<std::uint8_t>(div255(s.g * alpha + d.g * inv));
    d.b = static_cast<std::uint8_t>(div255(s.b * alpha + d.b * inv));
    d.a = static_cast<std::uint8_t>(alpha + div255(d.a * inv));
}

// Sets a run of pixels to one colour.
void FillSpan(Color32* d, int count, const Color32& colour);

// Blends a run of pixels at one alpha.
void BlendSpan(Color32* d, int count, const Color32& s, int alpha);

// Blends a run of pixels, each at the colour's alpha times its coverage (0 to 255), rounded to nearest.
void BlendCoverage(Color32* d, const std::uint8_t* coverage, int count, const Color32& s, int alpha);

// Blends columns [x0, x1) of a row `width` pixels long (line points at its first column), each at its own
// alpha (0 to 255, alphas[0] for x0). The alphas are read four at a time: the array holds three bytes past
// the run, whatever their values.
void BlendAlphas(Color32* line, int x0, int x1, int width, const std::uint8_t* alphas, const Color32& s);

// One row through the rounded corners of a rectangle: the pixels' coverage by their distance to the arc.
struct CornerRow {
    float centreX;  // the rectangle's centre
    float straight; // half the width less the radius: how far the straight part reaches from the centre
    float qy;       // the row's distance past the corners' centres (negative between them)
    float radius;
    float alpha; // the colour's alpha, 0 to 255
};

// The alpha (0 to 255) the pixel in column x of the row is blended at.
int CornerAlpha(const CornerRow& row, int x);

// Blends columns [x0, x1) of the row (line points at its first column) at their corner alphas.
void BlendCornerSpan(Color32* line, int x0, int x1, const CornerRow& row, const Color32& s);

// How far a point lies inside an ellipse's boundary along the ray from its centre, in pixels (negative
// outside).
float EllipseDepth(float centreX, float centreY, float radiusX, float radiusY, float x, float y);

// One row through an ellipse: the pixels' coverage by their depth inside it.
struct EllipseRow {
    float centreX, centreY;
    float radiusX, radiusY;
    float y;     // the row's pixel centres
    float alpha; // the colour's alpha, 0 to 255
};

// The alpha (0 to 255) the pixel in column x of the row is blended at.
int EllipseAlpha(const EllipseRow& row, int x);

// Blends columns [x0, x1) of the row (line points at its first column) at their ellipse alphas.
void BlendEllipseSpan(Color32* line, int x0, int x1, const EllipseRow& row, const Color32& s);

} // namespace engine::pixels
