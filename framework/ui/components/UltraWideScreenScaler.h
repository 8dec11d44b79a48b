#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/ui/Canvas.h"

namespace Assets::Scripts {

// Gives a canvas the taller reference resolution on ultra-wide screens (checked once, on its first frame),
// so that views designed for 9:16 keep their width there.
class UltraWideScreenScaler : public engine::Component {
public:
    engine::Handle<engine::CanvasScaler> _canvasScaler;
    engine::Vector2 _ultraWideReferenceResolution{1080.0f, 1920.0f};
    float _screenRatio = 0.0f; // kept from the template; nothing reads it
    engine::Vector2 _defaultReferenceResolution{1080.0f, 1920.0f};

    void ScaleForUltraWideScreen();
    void ScaleForDefaultScreen();

protected:
    void Start() override;
};

// Width over height of the screen the component's stage draws on (the configured resolution without a
// stage); 0 for an empty screen.
float ScreenRatioOf(const engine::Component& component);

} // namespace Assets::Scripts
