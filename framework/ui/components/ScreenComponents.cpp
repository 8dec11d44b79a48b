/*
 * Adjusts cameras: one component sizes an orthographic camera once from the screen's shape, the
 * other passes a sprite sorting mode and axis to its camera if it has one.
 */
#include "framework/ui/components/ScreenComponents.h"

#include "framework/ui/components/UltraWideScreenScaler.h"
#include "framework/utils/CommonUtil.h"

namespace Assets::Scripts {

using Assets::VornGames::Common::Scripts::CommonUtil;

void OrthographicCameraScaler::Awake() {
    const float ratio = ScreenRatioOf(*this);
    if (ratio <= 0.0f || (_scaleOnlyUltraWide && !CommonUtil::IsUltraWide(ratio))) {
        return;
    }
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (camera != nullptr && camera->Orthographic) {
        // A narrower screen gets a larger size: 5 / 0.5625 is about 8.9, 5 / 0.5 is 10.
        camera->OrthographicSize = _orthographicCameraScaleMultiplier / ratio;
    }
}

void TransparencySortModeHelper::UpdateCamera(engine::TransparencySortMode mode, engine::Vector3 axis) {
    if (engine::Camera* camera = _camera.Get()) {
        camera->SortMode = mode;
        camera->SortAxis = axis;
    }
}

} // namespace Assets::Scripts
