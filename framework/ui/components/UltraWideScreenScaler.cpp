/*
 * Works out the screen's aspect ratio and, on ultra-wide screens, swaps the canvas scaler's
 * reference resolution once at start; both scaling methods can also be called directly.
 */
#include "framework/ui/components/UltraWideScreenScaler.h"

#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "framework/utils/CommonUtil.h"

namespace Assets::Scripts {

using Assets::VornGames::Common::Scripts::CommonUtil;

float ScreenRatioOf(const engine::Component& component) {
    engine::Runtime& runtime = component.GetRuntime();
    const engine::Stage* stage = engine::Stage::Of(runtime);
    const int width = stage ? stage->GetScreen().width : runtime.Settings().ScreenWidth;
    const int height = stage ? stage->GetScreen().height : runtime.Settings().ScreenHeight;
    // The casts matter: as integers 1080 / 1920 would be 0 instead of 0.5625. The 0 for an empty
    // screen makes callers skip their scaling.
    return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
}

void UltraWideScreenScaler::Start() {
    const float ratio = ScreenRatioOf(*this);
    if (ratio > 0.0f && CommonUtil::IsUltraWide(ratio)) {
        ScaleForUltraWideScreen();
    }
}

void UltraWideScreenScaler::ScaleForUltraWideScreen() {
    if (engine::CanvasScaler* scaler = _canvasScaler.Get()) {
        scaler->ReferenceResolution = _ultraWideReferenceResolution;
    }
}

// Restores the resolution kept in this component's own field, not whatever the scaler held before
// the swap.
void UltraWideScreenScaler::ScaleForDefaultScreen() {
    if (engine::CanvasScaler* scaler = _canvasScaler.Get()) {
        scaler->ReferenceResolution = _defaultReferenceResolution;
    }
}

} // namespace Assets::Scripts
