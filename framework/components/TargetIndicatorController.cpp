/*
 * Each frame takes the direction from the indicator to the target, turns it into a rotation with
 * LookRotation, and corrects that by a quarter turn because the indicator points along +x, not +z.
 * The result's y and z angles go back to the indicator.
 */
#include "framework/components/TargetIndicatorController.h"

#include "engine/Transform.h"

#include <cmath>

namespace Assets::VornGames::Common::Scripts {

engine::Quaternion LookRotation(engine::Vector3 forward, engine::Vector3 up) {
    const float length = forward.Magnitude();
    if (length <= 1e-6f) {
        return engine::Quaternion::Identity();
    }
    const engine::Vector3 f = forward / length;
    // Near zero when forward and up are parallel, which leaves no sideways axis to build on.
    engine::Vector3 r = engine::Vector3::Cross(up, f);
    if (r.Magnitude() <= 1e-6f) {
        // Straight along `up`: pitch onto it.
        return engine::Quaternion::AngleAxis(engine::Vector3::Dot(f, up) > 0.0f ? -90.0f : 90.0f,
                                             {1.0f, 0.0f, 0.0f});
    }
    r = r / r.Magnitude();
    const engine::Vector3 u = engine::Vector3::Cross(f, r);
    // The rotation matrix has columns r, u, f.
    const float trace = r.x + u.y + f.z;
    engine::Quaternion q;
    // Each branch takes the square root for a component that is large enough, so s stays at 2 or
    // more and the divisions are stable. For forward +x, r is (0, 0, -1), the trace is 1, s is
    // about 2.83, and y and w come out near 0.707: a 90 degree yaw.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
}

void TargetIndicatorController::Update() {
    auto* target = _targetTransform.Get();
    auto* parent = _indicatorParent.Get();
    if (target == nullptr || parent == nullptr) {
        return;
    }
    engine::Transform& indicator = parent->GetTransform();
    const engine::Vector3 offset = target->GetTransform().Position() - indicator.Position();
    const float distance = offset.Magnitude();
    // With the target on top of the indicator the direction is zero, LookRotation gives identity,
    // and just the -90 degree correction remains.
    const engine::Vector3 direction = distance > 1e-5f ? offset / distance : engine::Vector3::Zero();
    // The right-hand factor acts first, carrying +x onto +z, which LookRotation then carries onto
    // the direction. A target straight along +x gives 90 - 90 = 0 degrees of yaw.
    const engine::Vector3 turn =
        (LookRotation(direction) * engine::Quaternion::Euler(0.0f, -90.0f, 0.0f)).EulerAngles();
    indicator.SetRotation(engine::Quaternion::Euler(indicator.EulerAngles().x, turn.y, turn.z));
}

} // namespace Assets::VornGames::Common::Scripts
