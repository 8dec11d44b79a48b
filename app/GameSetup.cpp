/*
 * Sets the frame rate target and asks the runtime for the first scene, registering a scene with
 * only a camera if needed.
 */
#include "app/GameSetup.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/world/Camera.h"

namespace calvix {

void SetUpGame(engine::Runtime& runtime, const GameSettings&) {
    runtime.Settings().TargetFrameRate = 60;
    // A scene already registered under this name is kept.
    if (!runtime.Scenes().IsRegistered(kFirstScene)) {
        runtime.Scenes().Register(kFirstScene, [](engine::Runtime&) {
            auto& camera = engine::GameObject::Create("Main Camera");
            camera.GetTransform().SetLocalPosition({0, 0, -10});
            camera.AddComponent<engine::Camera>();
        });
    }
    runtime.Scenes().LoadScene(kFirstScene);
}

} // namespace calvix
