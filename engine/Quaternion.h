#pragma once

#include "engine/Vector3.h"

namespace engine {

// A unit rotation. Euler angles are in degrees and apply about z, then x, then y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);

    // Angles in [0, 360) that rebuild this rotation through Euler().
    Vector3 EulerAngles() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Turns a point; a rotation without a turn (nearly every interface element's) gives it back as it is.
    Vector3 operator*(Vector3 v) const {
        if (x == 0.0f && y == 0.0f && z == 0.0f) {
            return v;
        }
        return Turn(v);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    // True when both describe the same rotation within a small tolerance.
    static bool Approximately(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f);

private:
    Vector3 Turn(Vector3 v) const;
};

} // namespace engine
