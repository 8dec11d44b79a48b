#include <gtest/gtest.h>

#include <cmath>

#include "board/CalvixBlockRecords.h"
#include "board/CalvixGameplayUtilController.h"
#include "framework/ui/Look.h"

namespace {

using namespace Assets::VornGames::Game::Scripts;

struct Lab {
    double l, a, b;
};

// CIE L*a*b* (D65) of an sRGB colour.
Lab ToLab(engine::Color32 c) {
    auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double ColourDistance(engine::Color32 p, engine::Color32 q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// Over the shipped palette, with the text colour the board picks for each block.
TEST(BlockPalette, NumbersAreReadableAndNeighbouringTiersStandApart) {
    const CalvixBlockConfig config = CalvixBlockConfig::Default();
    const int count = static_cast<int>(config.BlockColors.size());
    ASSERT_GT(count, 1);
    for (int tier = 1; tier <= count; ++tier) {
        const engine::Color32 block = CalvixGameplayUtilController::BlockColorFor(config, tier);
        const engine::Color32 text = CalvixGameplayUtilController::TextColorFor(config, block);
        EXPECT_GE(Assets::Scripts::Ui::ContrastRatio(block.ToColor(), text.ToColor()), 4.5)
            << "the number on tier " << tier;
        // The tier after the last one wraps to the first colour, so that pair counts too. A distance of
        // 40 is well past what reads as "a shade of the same colour".
        const engine::Color32 next = CalvixGameplayUtilController::BlockColorFor(config, tier + 1);
        EXPECT_GE(ColourDistance(block, next), 40.0) << "tiers " << tier << " and " << tier + 1;
    }
}

} // namespace
