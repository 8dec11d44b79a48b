#include "engine/render/PixelRuns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixels {

namespace {

#if defined(__SSE2__)
// Source-over of two pixels held in eight 16-bit lanes, each lane at its own alpha (0 to 255): per
// channel (source * alpha + destination * (255 - alpha)) / 255 rounded, with 255 as the alpha channel's
// source. That is Blend's arithmetic: the alpha channel comes to alpha + destination * (255 - alpha) / 255.
inline __m128i MixTwo(__m128i wide, __m128i source, __m128i a) {
    const __m128i x =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(source, a),
                                    _mm_mullo_epi16(wide, _mm_sub_epi16(_mm_set1_epi16(255), a))),
                      _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Blends four pixels, each at its own alpha (four 16-bit alphas in the low half of `alphas`).
inline void BlendFour(Color32* d, __m128i source, __m128i alphas) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi16(alphas, alphas);                         // a0 a0 a1 a1 ...
    const __m128i aLo = _mm_unpacklo_epi32(a, a), aHi = _mm_unpackhi_epi32(a, a); // each pixel x4
    auto* p = reinterpret_cast<__m128i*>(d);
    const __m128i px = _mm_loadu_si128(p);
    _mm_storeu_si128(p, _mm_packus_epi16(MixTwo(_mm_unpacklo_epi8(px, zero), source, aLo),
                                         MixTwo(_mm_unpackhi_epi8(px, zero), source, aHi)));
}

// Blends columns [x0, x1) four at a time, at the alphas (four 32-bit lanes, 0 to 255) that alphasOf gives
// for four columns. A run's last few columns are blended as the four that end it, with the columns before
// them at alpha 0, which leaves a pixel as it is; only a run ending in the row's first three columns is
// left to the caller, from the column returned.
template <typename AlphasOf>
int BlendInFours(Color32* line, int x0, int x1, __m128i source, AlphasOf alphasOf) {
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3), none = _mm_setzero_si128();
    auto blend = [&](int x, __m128i a) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, none)) != 0xFFFF) { // not all four empty
            BlendFour(line + x, source, _mm_packs_epi32(a, a));
        }
    };
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        blend(x, alphasOf(_mm_add_epi32(_mm_set1_epi32(x), steps)));
    }
    if (x < x1 && x1 >= 4) {
        const __m128i columns = _mm_add_epi32(_mm_set1_epi32(x1 - 4), steps);
        const __m128i done = _mm_cmplt_epi32(columns, _mm_set1_epi32(x)); // blended already, or before x0
        blend(x1 - 4, _mm_andnot_si128(done, alphasOf(columns)));
        x = x1;
    }
    return x;
}
#endif

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace

void FillSpan(Color32* d, int count, const Color32& colour) {
    int i = 0;
#if defined(__SSE2__)
    std::uint32_t bits;
    std::memcpy(&bits, &colour, sizeof bits);
    const __m128i four = _mm_set1_epi32(static_cast<int>(bits));
    for (; i + 16 <= count; i += 16) {
        auto* p = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(p, four);
        _mm_storeu_si128(p + 1, four);
        _mm_storeu_si128(p + 2, four);
        _mm_storeu_si128(p + 3, four);
    }
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four);
    }
#endif
    for (; i < count; ++i) {
        d[i] = colour;
    }
}

void BlendSpan(Color32* d, int count, const Color32& s, int alpha) {
    if (count <= 0 || alpha <= 0) {
        return;
    }
    if (alpha >= 255) {
        FillSpan(d, count, Color32{s.r, s.g, s.b, 255});
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    // One alpha for the whole run: the source's share is worked out once.
    auto lane = [](int v) { return static_cast<short>(static_cast<std::uint16_t>(v)); };
    const __m128i source =
        _mm_setr_epi16(lane(s.r * alpha), lane(s.g * alpha), lane(s.b * alpha), lane(255 * alpha),
                       lane(s.r * alpha), lane(s.g * alpha), lane(s.b * alpha), lane(255 * alpha));
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - alpha));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    auto mix = [&](__m128i wide) {
        const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(wide, inv), source), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(d + i);
        const __m128i px = _mm_loadu_si128(p);
        _mm_storeu_si128(
            p, _mm_packus_epi16(mix(_mm_unpacklo_epi8(px, zero)), mix(_mm_unpackhi_epi8(px, zero))));
    }
#endif
    for (; i < count; ++i) {
        Blend(d[i], s, alpha);
    }
}

void BlendCoverage(Color32* d, const std::uint8_t* coverage, int count, const Color32& s, int alpha) {
    if (alpha <= 0) {
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    // Four at a time for alphas of a colour (a brighter-than-opaque one takes the pixel by pixel path).
    const int wide = alpha <= 255 ? count : 0;
    const __m128i source = _mm_setr_epi16(s.r, s.g, s.b, 255, s.r, s.g, s.b, 255);
    const __m128i colourAlpha = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i round = _mm_set1_epi16(128);
    const __m128i m257 = _mm_set1_epi16(257);
    const __m128i zero = _mm_setzero_si128();
    const Color32 whole{s.r, s.g, s.b, 255};
    std::uint32_t wholeBits;
    std::memcpy(&wholeBits, &whole, sizeof wholeBits);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(wholeBits));
    for (; i + 4 <= wide; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0) {
            continue;
        }
        if (four == 0xFFFFFFFFu && alpha == 255) { // the inside of an opaque glyph
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), opaque);
            continue;
        }
        // alpha * coverage / 255 rounded to nearest: ((x + 128) * 257) >> 16 is exact for these values.
        __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero); // 4 x 16 bits
        a = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, colourAlpha), round), m257);
        BlendFour(d + i, source, a);
    }
#endif
    for (; i < count; ++i) {
        if (coverage[i]) {
            Blend(d[i], s, (coverage[i] * alpha + 127) / 255);
        }
    }
}

void BlendAlphas(Color32* line, int x0, int x1, int width, const std::uint8_t* alphas, const Color32& s) {
    int x = x0;
#if defined(__SSE2__)
    // Four at a time, the last few with the columns past the run at alpha 0, which leaves a pixel as it is;
    // only a run ending in the row's last three columns is finished one by one.
    const __m128i source = _mm_setr_epi16(s.r, s.g, s.b, 255, s.r, s.g, s.b, 255);
    for (; x < x1 && x + 4 <= width; x += 4) {
        std::uint32_t four;
        std::memcpy(&four, alphas + (x - x0), 4);
        if (x1 - x < 4) {
            four &= (1u << (8 * (x1 - x))) - 1u; // the first bytes are the first columns
        }
        if (four != 0) {
            BlendFour(line + x, source,
                      _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128()));
        }
    }
#endif
    for (; x < x1; ++x) {
        Blend(line[x], s, alphas[x - x0]);
    }
}

int CornerAlpha(const CornerRow& row, int x) {
    const float qx = std::abs(static_cast<float>(x) + 0.5f - row.centreX) - row.straight;
    const float ox = std::max(qx, 0.0f), oy = std::max(row.qy, 0.0f);
    const float outside = std::sqrt(ox * ox + oy * oy);
    const float d = outside + std::min(std::max(qx, row.qy), 0.0f) - row.radius;
    return static_cast<int>(row.alpha * Clamp01(0.5f - d) + 0.5f);
}

void BlendCornerSpan(Color32* line, int x0, int x1, const CornerRow& row, const Color32& s) {
    int x = x0;
#if defined(__SSE2__)
    // CornerAlpha four columns at a time, in the same single-precision steps, so every alpha is the same.
    const __m128i source = _mm_setr_epi16(s.r, s.g, s.b, 255, s.r, s.g, s.b, 255);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    const __m128 centre = _mm_set1_ps(row.centreX), straight = _mm_set1_ps(row.straight);
    const __m128 qy = _mm_set1_ps(row.qy), radius = _mm_set1_ps(row.radius), alpha = _mm_set1_ps(row.alpha);
    const float oyScalar = std::max(row.qy, 0.0f);
    const __m128 oy2 = _mm_set1_ps(oyScalar * oyScalar);
    const __m128 signBit = _mm_set1_ps(-0.0f), full = _mm_set1_ps(255.0f);
    auto alphas = [&](__m128i columns) {
        const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(columns), half);
        const __m128 qx = _mm_sub_ps(_mm_andnot_ps(signBit, _mm_sub_ps(px, centre)), straight);
        const __m128 ox = _mm_max_ps(qx, zero);
        const __m128 outside = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ox, ox), oy2));
        const __m128 d = _mm_sub_ps(_mm_add_ps(outside, _mm_min_ps(_mm_max_ps(qx, qy), zero)), radius);
        const __m128 coverage = _mm_min_ps(_mm_max_ps(_mm_sub_ps(half, d), zero), one);
        // A colour brighter than opaque blends at 255 as Blend takes any alpha above it.
        return _mm_cvttps_epi32(_mm_min_ps(_mm_add_ps(_mm_mul_ps(alpha, coverage), half), full));
    };
    x = BlendInFours(line, x0, x1, source, alphas);
#endif
    for (; x < x1; ++x) {
        Blend(line[x], s, CornerAlpha(row, x));
    }
}

float EllipseDepth(float centreX, float centreY, float radiusX, float radiusY, float x, float y) {
    const float dx = x - centreX, dy = y - centreY;
    const float qx = dx / radiusX, qy = dy / radiusY;
    const float l = std::sqrt(qx * qx + qy * qy);
    if (l < 1e-6f) {
        return std::min(radiusX, radiusY);
    }
    return (1.0f - l) * std::sqrt(dx * dx + dy * dy) / l;
}

int EllipseAlpha(const EllipseRow& row, int x) {
    const float depth =
        EllipseDepth(row.centreX, row.centreY, row.radiusX, row.radiusY, static_cast<float>(x) + 0.5f, row.y);
    return static_cast<int>(row.alpha * Clamp01(depth + 0.5f) + 0.5f);
}

void BlendEllipseSpan(Color32* line, int x0, int x1, const EllipseRow& row, const Color32& s) {
    int x = x0;
#if defined(__SSE2__)
    // EllipseAlpha four columns at a time, in the same single-precision steps, so every alpha is the same.
    const __m128i source = _mm_setr_epi16(s.r, s.g, s.b, 255, s.r, s.g, s.b, 255);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    const __m128 full = _mm_set1_ps(255.0f), tiny = _mm_set1_ps(1e-6f);
    const __m128 centre = _mm_set1_ps(row.centreX), radiusX = _mm_set1_ps(row.radiusX);
    const float dy = row.y - row.centreY, qy = dy / row.radiusY;
    const __m128 qy2 = _mm_set1_ps(qy * qy), dy2 = _mm_set1_ps(dy * dy);
    const __m128 atCentre = _mm_set1_ps(std::min(row.radiusX, row.radiusY)), alpha = _mm_set1_ps(row.alpha);
    auto alphas = [&](__m128i columns) {
        const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(columns), half);
        const __m128 dx = _mm_sub_ps(px, centre);
        const __m128 qx = _mm_div_ps(dx, radiusX);
        const __m128 l = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(qx, qx), qy2));
        const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2));
        const __m128 inside = _mm_div_ps(_mm_mul_ps(_mm_sub_ps(one, l), distance), l);
        const __m128 centred = _mm_cmplt_ps(l, tiny); // the centre itself lies a whole radius deep
        const __m128 depth = _mm_or_ps(_mm_and_ps(centred, atCentre), _mm_andnot_ps(centred, inside));
        const __m128 coverage = _mm_min_ps(_mm_max_ps(_mm_add_ps(depth, half), zero), one);
        return _mm_cvttps_epi32(_mm_min_ps(_mm_add_ps(_mm_mul_ps(alpha, coverage), half), full));
    };
    x = BlendInFours(line, x0, x1, source, alphas);
#endif
    for (; x < x1; ++x) {
        Blend(line[x], s, EllipseAlpha(row, x));
    }
}

} // namespace engine::pixels
