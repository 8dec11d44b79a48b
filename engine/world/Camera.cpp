/*
 * Converts between world units and screen pixels for an orthographic view and picks the main
 * camera. Both conversions share one scale, UnitsPerPixel, taken from the screen's height alone,
 * so a wider screen shows more world sideways without stretching it. The camera's rotation plays
 * no part in them.
 */
#include "engine/world/Camera.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"

namespace engine {

Camera* Camera::Main(const Runtime& runtime) {
    Camera* best = nullptr;
    for (Camera* c : runtime.FindObjectsOfType<Camera>()) {
        // The strict comparison keeps the camera found first when two have equal depth.
        if (c->Enabled() && (!best || c->Depth < best->Depth)) {
            best = c;
        }
    }
    return best;
}

Vector2 Camera::ScreenSize() const {
    const Stage* stage = Stage::Of(GetRuntime());
    return stage ? stage->GetScreen().Size() : Screen{}.Size();
}

float Camera::Aspect() const {
    const Vector2 s = ScreenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

float Camera::UnitsPerPixel() const {
    const float h = ScreenSize().y;
    // OrthographicSize 5 on a screen 1000 pixels high gives 2 * 5 / 1000 = 0.01 units per pixel.
    return h > 0.0f ? 2.0f * OrthographicSize / h : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = GetTransform().Position();
    const Vector2 size = ScreenSize();
    const float ppu = 1.0f / UnitsPerPixel();
    return {(world.x - eye.x) * ppu + size.x * 0.5f, (world.y - eye.y) * ppu + size.y * 0.5f,
            world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = GetTransform().Position();
    const Vector2 size = ScreenSize();
    const float upp = UnitsPerPixel();
    return {eye.x + (screen.x - size.x * 0.5f) * upp, eye.y + (screen.y - size.y * 0.5f) * upp,
            eye.z + screen.z};
}

} // namespace engine
