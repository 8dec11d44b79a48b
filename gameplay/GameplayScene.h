#pragma once

namespace engine {
class Runtime;
}

namespace Assets::VornGames::Game::Scripts {

class CalvixGameplaySceneController;

// Builds the gameplay scene's content in the runtime's current scene: the board camera, the board and
// its touch input, the HUD, the in-game settings and the result page, and the scene controller that
// runs the game. The game starts on the scene's first frame.
CalvixGameplaySceneController& BuildGameplaySceneContent(engine::Runtime& runtime);

} // namespace Assets::VornGames::Game::Scripts
