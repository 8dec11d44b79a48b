#pragma once

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace Assets::Scripts {

// The crystal popup's multiplier bar: the indicator sweeps between x = 1240 and x = -1240 and the
// zone under it picks the factor, 2.0 in the middle down to 1.4 at both ends.
struct CrystalReward {
    static constexpr float kDefaultMultiplier = 2.0f;

    static float MultiplierAt(float indicatorX) {
        if (indicatorX > 974.0f) {
            return 1.4f;
        }
        if (indicatorX > 654.0f) {
            return 1.6f;
        }
        if (indicatorX > 238.0f) {
            return 1.8f;
        }
        if (indicatorX > -243.0f) {
            return 2.0f;
        }
        if (indicatorX > -656.0f) {
            return 1.8f;
        }
        if (indicatorX > -980.0f) {
            return 1.6f;
        }
        return 1.4f;
    }

    // The multiplied crystals, rounded up in single precision (3 at 1.4 is 5, 10 at 1.4 is 14).
    static int MultipliedCount(float multiplier, int crystalCount) {
        const float product = multiplier * static_cast<float>(crystalCount);
        return static_cast<int>(std::ceil(product));
    }

    // One decimal with a point: "2.0".
    static std::string MultiplierText(float multiplier) { return fmt::format("{:.1f}", multiplier); }
};

} // namespace Assets::Scripts
