/*
 * Brings the game up on a runtime: opens the services, registers the scenes and requests the
 * loader scene.
 */
#include "startup/GameStart.h"

#include "engine/Runtime.h"
#include "framework/scenes/SceneConstants.h"
#include "startup/GameScenes.h"

namespace Assets::Scripts {

platform::Result<std::unique_ptr<GameServices>> StartGame(engine::Runtime& runtime,
                                                          const GameServiceOptions& options) {
    // Opened first, so a failure is returned before the frame rate, the scenes or a load has
    // touched the runtime.
    auto services = GameServices::Open(runtime, options);
    if (!services) {
        return services;
    }
    runtime.Settings().TargetFrameRate = 60;
    RegisterGameScenes(runtime, *services.Value());
    runtime.Scenes().LoadScene(SceneConstants::TOKEN_SCENE_NAME_GAME_LOADER);
    return services;
}

} // namespace Assets::Scripts
