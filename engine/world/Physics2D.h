#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

class Runtime;

// A box that touches and point queries can find, on its object's layer.
class BoxCollider2D : public Component {
public:
    Vector2 Size{1.0f, 1.0f};
    Vector2 Offset;

    // Whether the world point lies in the box (turned and scaled with its object).
    bool OverlapPoint(Vector2 world) const;
    // The nearest point of the box to the world point (the point itself when inside).
    Vector2 ClosestPoint(Vector2 world) const;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point;
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

// Queries over the active, enabled box colliders of the runtime's scenes. A layer mask has bit n set for
// object layer n.
class Physics2D {
public:
    static constexpr unsigned kAllLayers = ~0u;

    // The collider under the point; where several overlap, the one nearest the viewer (lowest z), then
    // the one made last.
    static BoxCollider2D* OverlapPoint(const Runtime& runtime, Vector2 world,
                                       unsigned layerMask = kAllLayers);
    static std::vector<BoxCollider2D*> OverlapPointAll(const Runtime& runtime, Vector2 world,
                                                       unsigned layerMask = kAllLayers);
    // A ray from origin along direction, up to distance; a zero direction tests the origin point alone.
    static RaycastHit2D Raycast(const Runtime& runtime, Vector2 origin, Vector2 direction, float distance,
                                unsigned layerMask = kAllLayers);
};

} // namespace engine
