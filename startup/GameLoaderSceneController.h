#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace Assets::Scripts {

// The component of the first scene: one frame after it comes to life it loads the starter scene.
class GameLoaderSceneController : public engine::Component {
protected:
    void Awake() override;

private:
    engine::Routine LoadStarterScene();
};

} // namespace Assets::Scripts
