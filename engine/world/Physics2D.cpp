/*
 * Answers point and ray queries by testing the runtime's box colliders one after another, with no
 * spatial index. A point is taken into each box's local space, where the test is a plain
 * comparison with half the size. Raycast repeats the whole point query at each step, so its cost
 * grows with both the number of colliders and the distance.
 */
#include "engine/world/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    // The object's own z puts the point in the object's plane; undoing its turn and scale then
    // makes it comparable with Size and Offset.
    const Vector3 local =
        GetTransform().InverseTransformPoint({world.x, world.y, GetTransform().Position().z});
    const Vector2 d = Vector2(local.x, local.y) - Offset;
    // Edges count as inside: a width of 1 accepts a local distance of exactly 0.5.
    return std::abs(d.x) <= Size.x * 0.5f && std::abs(d.y) <= Size.y * 0.5f;
}

Vector2 BoxCollider2D::ClosestPoint(Vector2 world) const {
    const Transform& t = GetTransform();
    const float z = t.Position().z;
    const Vector3 local = t.InverseTransformPoint({world.x, world.y, z});
    const Vector2 half = Size * 0.5f;
    // Size must not be negative here, as std::clamp requires its lower bound not to exceed the
    // upper.
    const Vector2 clamped(std::clamp(local.x - Offset.x, -half.x, half.x) + Offset.x,
                          std::clamp(local.y - Offset.y, -half.y, half.y) + Offset.y);
    const Vector3 back = t.TransformPoint({clamped.x, clamped.y, local.z});
    return {back.x, back.y};
}

namespace {
bool Eligible(const BoxCollider2D& c, unsigned mask) {
    const int layer = c.GetGameObject().Layer();
    // The range is checked before the shift, because shifting a 32-bit value by a negative amount
    // or by 32 or more is undefined.
    return c.Enabled() && layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}
} // namespace

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(const Runtime& runtime, Vector2 world,
                                                       unsigned layerMask) {
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* c : runtime.FindObjectsOfType<BoxCollider2D>()) {
        if (Eligible(*c, layerMask) && c->OverlapPoint(world)) {
            hits.push_back(c);
        }
    }
    // Nearest the viewer first; among equals, the one made last first.
    std::reverse(hits.begin(), hits.end());
    // The sort must be stable: it keeps the reversed order among colliders of equal z.
    std::stable_sort(hits.begin(), hits.end(), [](const BoxCollider2D* a, const BoxCollider2D* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    return hits;
}

BoxCollider2D* Physics2D::OverlapPoint(const Runtime& runtime, Vector2 world, unsigned layerMask) {
    BoxCollider2D* best = nullptr;
    for (BoxCollider2D* c : runtime.FindObjectsOfType<BoxCollider2D>()) {
        if (Eligible(*c, layerMask) && c->OverlapPoint(world) &&
            (!best || c->GetTransform().Position().z <= best->GetTransform().Position().z)) {
            best = c;
        }
    }
    return best;
}

RaycastHit2D Physics2D::Raycast(const Runtime& runtime, Vector2 origin, Vector2 direction, float distance,
                                unsigned layerMask) {
    const float len = direction.Magnitude();
    if (len <= 1e-6f || distance <= 0.0f) {
        BoxCollider2D* c = OverlapPoint(runtime, origin, layerMask);
        return {c, origin, 0.0f};
    }
    // March along the ray in small steps: boxes are the size of a board cell, far larger than a step.
    const Vector2 dir = direction / len;
    constexpr float step = 0.01f;
    for (float d = 0.0f; d <= distance; d += step) {
        const Vector2 p = origin + dir * d;
        // The hit is the first sample inside a box, not the exact edge: an edge at 0.505 is
        // reported at about 0.51.
        if (BoxCollider2D* c = OverlapPoint(runtime, p, layerMask)) {
            return {c, p, d};
        }
    }
    return {};
}

} // namespace engine
