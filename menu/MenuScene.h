#pragma once

namespace engine {
class Runtime;
}

namespace Assets::Scripts {

class GameServices;
class PopupController;
class PageController;

// Builds the menu scene's content in the runtime's current scene. `services` outlives the scene.
void BuildMenuSceneContent(engine::Runtime& runtime, GameServices& services);

// Gives the popup and page queues the templates of the menu's popups and pages (settings, nickname,
// power-up unlocked, ad break), which other scenes open too.
void AttachMenuViews(PopupController& popups, PageController& pages);

} // namespace Assets::Scripts
