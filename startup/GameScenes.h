#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace Assets::Scripts {

class GameServices;

// The composition root of the game, above every subsystem: the game's scenes, in build order (the
// loader, the starter with the registry and its controllers, kept for the whole run, the menu and the
// gameplay scene). RegisterGameScenes registers exactly these and publishes their order as the build
// list (SceneBuildList) that CommonUtil's scene functions answer from.
const std::vector<std::string>& GameSceneBuildList();

// Registers every scene with the runtime. `services` must outlive the runtime's scenes.
void RegisterGameScenes(engine::Runtime& runtime, GameServices& services);

// Builds the registry with every controller attached, wired and handed its services, as the starter
// scene holds it; returns the registry's object, kept across scene loads.
engine::GameObject& BuildControllerRegistry(engine::Runtime& runtime, GameServices& services);

} // namespace Assets::Scripts
