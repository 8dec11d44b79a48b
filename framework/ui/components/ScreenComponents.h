#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "engine/world/Camera.h"

namespace Assets::Scripts {

// Fits the orthographic camera on its object to the screen's shape when it comes to life: its size
// becomes the multiplier over the aspect ratio (width / height); with `_scaleOnlyUltraWide`, only on
// ultra-wide screens.
class OrthographicCameraScaler : public engine::Component {
public:
    bool _scaleOnlyUltraWide = false;
    float _orthographicCameraScaleMultiplier = 5.0f;

protected:
    void Awake() override;
};

// Sets how a camera orders the sprites of one sorting order (along an axis, for instance, so that lower
// sprites cover higher ones).
class TransparencySortModeHelper : public engine::Component {
public:
    engine::Handle<engine::Camera> _camera;
    engine::TransparencySortMode _sortMode = engine::TransparencySortMode::Default;
    engine::Vector3 _sortAxis{0.0f, 0.0f, 1.0f};

    void UpdateCamera(engine::TransparencySortMode mode, engine::Vector3 axis);
    void UpdateCameras() { UpdateCameras(_sortMode, _sortAxis); }
    void UpdateCameras(engine::TransparencySortMode mode, engine::Vector3 axis) { UpdateCamera(mode, axis); }
};

} // namespace Assets::Scripts
