#pragma once

namespace engine {
class Runtime;
}

namespace Assets::Scripts {

class GameServices;

// Builds the menu scene's content in the runtime's current scene. `services` outlives the scene.
void BuildMenuSceneContent(engine::Runtime& runtime, GameServices& services);

} // namespace Assets::Scripts
