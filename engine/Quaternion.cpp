/*
 * Builds rotations from an axis or from Euler angles in degrees, turns vectors by them and
 * converts them back. Euler and EulerAngles must agree on one order: z is applied first, then x,
 * then y. The formulas expect unit quaternions, which AngleAxis yields by normalizing its axis.
 */
#include "engine/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Maps an angle into 0 up to 360: -90 becomes 270. Values within about 0.0001 of 360 become 0, so
// rounding noise just below zero does not read as a full turn.
float NormalizeDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    if (d >= 360.0f - 1e-4f) {
        d = 0.0f;
    }
    return d;
}

} // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Magnitude();
    if (length == 0.0f) {
        return Identity();
    }
    const Vector3 n = axis / length;
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion qx = AngleAxis(degrees.x, {1.0f, 0.0f, 0.0f});
    const Quaternion qy = AngleAxis(degrees.y, {0.0f, 1.0f, 0.0f});
    const Quaternion qz = AngleAxis(degrees.z, {0.0f, 0.0f, 1.0f});
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    const float r12 = 2.0f * (y * z - w * x);
    const float r02 = 2.0f * (x * z + w * y);
    const float r22 = 1.0f - 2.0f * (x * x + y * y);
    const float r10 = 2.0f * (x * y + w * z);
    const float r11 = 1.0f - 2.0f * (x * x + z * z);
    const float r00 = 1.0f - 2.0f * (y * y + z * z);
    const float r20 = 2.0f * (x * z - w * y);

    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay = 0.0f;
    float az = 0.0f;
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told
        // apart. Z stays 0 and y takes the combined turn: (90, 30, 10) comes back as about (90,
        // 20, 0).
        ay = std::atan2(-r20, r00);
    }
    return {NormalizeDegrees(ax * kRadToDeg), NormalizeDegrees(ay * kRadToDeg),
            NormalizeDegrees(az * kRadToDeg)};
}

Vector3 Quaternion::Turn(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::Approximately(const Quaternion& a, const Quaternion& b, float tolerance) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // The absolute value makes q and -q equal, as both are the same rotation. The dot product is
    // the cosine of half the angle between them, so a tolerance of 0.0001 accepts about 1.6
    // degrees.
    return std::fabs(dot) >= 1.0f - tolerance;
}

} // namespace engine
