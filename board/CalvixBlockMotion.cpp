/*
 * Works out, from where a block stands and where its merge target lies, how long the flight lasts
 * and how the block is turned and stretched on the way.
 */
#include "board/CalvixBlockMotion.h"

#include <algorithm>
#include <cmath>

namespace Assets::VornGames::Game::Scripts {
CalvixMergeDurations MergeDurationsForDistance(float distance, const CalvixMergeBandTuning& tuning) {
    const double d = distance;
    int band;
    if (d >= 5.01)
        band = 3;
    else if (d > 3.34)
        band = 2;
    else if (d > 1.67)
        band = 1;
    else
        band = 0;
    // A distance of 2.0 falls in band 1, so it takes move and scale entry 1 but rotation entry 2.
    return {tuning.MoveDurations[band], tuning.ScaleDurations[band], tuning.RotationDurations[3 - band]};
}

float GetRotationAngle(Vector3 blockPosition, Vector3 target) {
    const Vector3 v = blockPosition - target;
    if (v.Magnitude() < 0.01f)
        return 0.0f;
    const Vector3 up{0.0f, 1.0f, 0.0f};
    const float denominator = std::sqrt(Vector3::Dot(v, v) * Vector3::Dot(up, up));
    float angle = 0.0f;
    if (denominator >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would yield NaN.
        const float cosine = std::clamp(Vector3::Dot(v, up) / denominator, -1.0f, 1.0f);
        angle = std::acos(cosine) * 57.29578f;
    }
    // The fraction is dropped. A block straight above its target measures 0, becomes 90 and so
    // ends at 90 - 90 = 0.
    int whole = static_cast<int>(angle);
    if (whole == 0 || whole == 180)
        whole = 90;
    return static_cast<float>(blockPosition.x > target.x ? whole - 90 : 90 - whole);
}

Vector3 GetFinalScale(Vector3 blockPosition, Vector3 target) {
    if ((blockPosition - target).Magnitude() < 0.01f)
        return Vector3::One();
    if (std::fabs(blockPosition.x - target.x) < 0.01f)
        return {0.4f, 1.1f, 1.0f};
    return {1.1f, 0.4f, 1.0f};
}
} // namespace Assets::VornGames::Game::Scripts
