#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace calvix {

// The names of the scenes the application opens first.
inline constexpr const char* kFirstScene = "GameLoaderScene";

// Where the game finds its files, as the command line gave them.
struct GameSettings {
    std::string dataFolder;
    std::string configFile;
};

// Registers the game's scenes with the runtime and asks for the first one. Until the game's own scenes
// are there, the first scene is an empty one with a camera.
void SetUpGame(engine::Runtime& runtime, const GameSettings& settings);

} // namespace calvix
