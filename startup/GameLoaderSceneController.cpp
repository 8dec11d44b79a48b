/*
 * Waits one frame, then asks for the starter scene and logs a line once it has loaded. The
 * listener is added before the load is requested, so the load's event cannot be missed.
 */
#include "startup/GameLoaderSceneController.h"

#include <memory>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/scenes/SceneConstants.h"

namespace Assets::Scripts {

void GameLoaderSceneController::Awake() {
    engine::Console::Log("Starter Scene Loading!");
    StartRoutine(LoadStarterScene());
}

engine::Routine GameLoaderSceneController::LoadStarterScene() {
    co_await engine::NextFrame();
    engine::SceneManager& scenes = GetRuntime().Scenes();
    // The listener outlives this scene's objects, so it holds no pointer to them.
    auto listener = std::make_shared<engine::ListenerId>(0);
    *listener =
        scenes.SceneLoaded.Add([&scenes, listener](const engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.name != SceneConstants::TOKEN_SCENE_NAME_STARTER) {
                return;
            }
            // The id is shared because Add returns it only after the lambda that needs it has been
            // made.
            scenes.SceneLoaded.Remove(*listener);
            engine::Console::LogWarning("Starter Scene Loaded!");
        });
    scenes.LoadScene(SceneConstants::TOKEN_SCENE_NAME_STARTER);
}

} // namespace Assets::Scripts
