#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/PixelRuns.h"

using namespace engine;
using namespace engine::pixels;

// Every run kernel must give, pixel by pixel, what the one-pixel blend gives at that pixel's alpha:
// random backgrounds, colours, alphas, run starts and lengths (shorter than one step, odd starts, long).
TEST(PixelRuns, RunsMatchTheOnePixelBlendOnRandomInputs) {
    std::mt19937 rng(20261228);
    auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xFF); };

    struct Kernel {
        const char* name;
        // Draws the run over line[x0, x1) and the same pixels one by one over expected[x0, x1).
        void (*run)(std::mt19937&, Color32* line, Color32* expected, int x0, int x1, const Color32& s,
                    int alpha);
    };
    constexpr int kWidth = 64;
    const Kernel kernels[] = {
        {"fill",
         [](std::mt19937&, Color32* line, Color32* expected, int x0, int x1, const Color32& s, int) {
             FillSpan(line + x0, x1 - x0, s);
             for (int x = x0; x < x1; ++x) {
                 expected[x] = s;
             }
         }},
        {"one alpha",
         [](std::mt19937&, Color32* line, Color32* expected, int x0, int x1, const Color32& s, int alpha) {
             BlendSpan(line + x0, x1 - x0, s, alpha);
             for (int x = x0; x < x1; ++x) {
                 Blend(expected[x], s, alpha);
             }
         }},
        {"coverage mask",
         [](std::mt19937& g, Color32* line, Color32* expected, int x0, int x1, const Color32& s, int alpha) {
             std::vector<std::uint8_t> coverage(static_cast<std::size_t>(x1 - x0));
             for (auto& v : coverage) {
                 const unsigned r = g() % 4; // many empty and full pixels, as glyph masks have
                 v = static_cast<std::uint8_t>(r == 0 ? 0 : (r == 1 ? 255 : g() & 0xFF));
             }
             BlendCoverage(line + x0, coverage.data(), x1 - x0, s, alpha);
             for (int x = x0; x < x1; ++x) {
                 if (coverage[x - x0]) {
                     Blend(expected[x], s, (coverage[x - x0] * alpha + 127) / 255);
                 }
             }
         }},
        // Alphas of their own, read four at a time: a run may end anywhere, the row's end too.
        {"own alphas",
         [](std::mt19937& g, Color32* line, Color32* expected, int x0, int x1, const Color32& s, int) {
             std::vector<std::uint8_t> alphas(static_cast<std::size_t>(x1 - x0) + 3, 0xFF);
             for (int x = x0; x < x1; ++x) {
                 const unsigned r = g() % 4;
                 alphas[x - x0] = static_cast<std::uint8_t>(r == 0 ? 0 : (r == 1 ? 255 : g() & 0xFF));
             }
             BlendAlphas(line, x0, x1, kWidth, alphas.data(), s);
             for (int x = x0; x < x1; ++x) {
                 Blend(expected[x], s, alphas[x - x0]);
             }
         }},
        // The shapes' edges: many rows over the same run, each blended at its own pixels' alphas.
        {"rounded corner",
         [](std::mt19937& g, Color32* line, Color32* expected, int x0, int x1, const Color32& s, int alpha) {
             auto u = [&](float low, float high) {
                 return std::uniform_real_distribution<float>(low, high)(g);
             };
             const float radius = u(0.1f, 30.0f), centreX = u(0.0f, 64.0f), straight = u(0.0f, 20.0f);
             for (int k = 0; k < 16; ++k) {
                 const CornerRow row{centreX, straight, u(-2.0f, radius + 1.0f), radius,
                                     static_cast<float>(alpha) + u(-0.5f, 0.5f)};
                 BlendCornerSpan(line, x0, x1, row, s);
                 for (int x = x0; x < x1; ++x) {
                     Blend(expected[x], s, CornerAlpha(row, x));
                 }
             }
         }},
        {"ellipse",
         [](std::mt19937& g, Color32* line, Color32* expected, int x0, int x1, const Color32& s, int alpha) {
             auto u = [&](float low, float high) {
                 return std::uniform_real_distribution<float>(low, high)(g);
             };
             // Rows through the middle, near the top and bottom, and past them; now and then the centre
             // itself.
             const float radiusX = u(0.5f, 60.0f), radiusY = u(0.5f, 40.0f);
             const float centreX = g() % 8 == 0 ? 20.5f : u(0.0f, 64.0f);
             for (int k = 0; k < 16; ++k) {
                 const EllipseRow row{centreX,
                                      10.5f,
                                      radiusX,
                                      radiusY,
                                      g() % 8 == 0 ? 10.5f : 10.5f + u(-radiusY - 1.0f, radiusY + 1.0f),
                                      static_cast<float>(alpha) + u(-0.5f, 0.5f)};
                 BlendEllipseSpan(line, x0, x1, row, s);
                 for (int x = x0; x < x1; ++x) {
                     Blend(expected[x], s, EllipseAlpha(row, x));
                 }
             }
         }},
    };

    for (const Kernel& kernel : kernels) {
        for (int trial = 0; trial < 3000; ++trial) {
            std::vector<Color32> line(kWidth), expected(kWidth);
            for (Color32& p : line) {
                p = {byte(), byte(), byte(), byte()};
            }
            expected = line;
            const int x0 = static_cast<int>(rng() % kWidth);
            const int x1 = x0 + static_cast<int>(rng() % (kWidth - x0 + 1));
            const Color32 s{byte(), byte(), byte(), 255};
            // Every alpha from none to whole, whole itself often, and above whole as a colour brightened
            // past opaque gives.
            const int alpha = trial % 10 == 0   ? 255 + static_cast<int>(rng() % 100)
                              : trial % 10 == 5 ? 255
                                                : static_cast<int>(rng() % 256);
            kernel.run(rng, line.data(), expected.data(), x0, x1, s, alpha);
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(line[x], expected[x]) << kernel.name << ": trial " << trial << ", pixel " << x
                                                << " of run [" << x0 << ", " << x1 << "), alpha " << alpha;
            }
        }
    }
}
