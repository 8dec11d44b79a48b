#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Runtime;

// An orthographic camera looking down the z axis at the 2D world: it shows OrthographicSize world units
// from the screen's centre to its top edge, centred on its object's position.
// How a camera orders sprites of the same sorting layer and order: by distance along its view (the
// default, and the perspective and orthographic modes alike in this 2D renderer), or along an axis of
// the world, the sprite farther along the axis drawn first.
enum class TransparencySortMode { Default, Perspective, Orthographic, CustomAxis };

class Camera : public Component {
public:
    float OrthographicSize = 5.0f;
    bool Orthographic = true;
    Color BackgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
    bool ClearsBackground = true;
    float Depth = 0.0f; // cameras draw in order of depth
    float NearClipPlane = 0.3f;
    unsigned CullingMask = ~0u; // the object layers it shows
    TransparencySortMode SortMode = TransparencySortMode::Default;
    Vector3 SortAxis{0.0f, 0.0f, 1.0f}; // for CustomAxis

    // The enabled camera with the lowest depth, or null.
    static Camera* Main(const Runtime& runtime);

    Vector2 ScreenSize() const;
    float Aspect() const;
    // World units per screen pixel.
    float UnitsPerPixel() const;
    // x, y in pixels from the bottom-left corner; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    bool Shows(int layer) const { return layer >= 0 && layer < 32 && (CullingMask >> layer) & 1u; }
};

} // namespace engine
