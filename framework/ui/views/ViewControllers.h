#pragma once

#include "engine/GameObject.h"

namespace platform {
class CloudBackend;
}

namespace Assets::Scripts {

class ControllerManager;
class PopupController;
class PageController;
class WarningController;

struct ViewControllers {
    PopupController* popups = nullptr;
    PageController* pages = nullptr;
    WarningController* warnings = nullptr;
};

// Canvas sorting orders: pages cover popups (a popup may open the shop), warnings cover both.
inline constexpr int kPopupCanvasOrder = 100;
inline constexpr int kPageCanvasOrder = 200;
inline constexpr int kWarningCanvasOrder = 300;

// Builds the popup, page and warning queues, each on its own canvas with its safe-area container and its
// dark overlay (off), gives the warning queue the common warnings' templates, and writes the three into
// the registry's fields when there is one. Under `parent` (which should outlive scene changes), or at the
// top level and kept across scenes when there is none. Each Show... call leaves a breadcrumb with
// `crashReporter`, when given.
// The game's own views on top (the pause popup, the shop page) are given by AttachViewControllers
// (services/GameViewControllers.h).
ViewControllers AttachViewQueues(engine::GameObject* parent, ControllerManager* registry,
                                 platform::CloudBackend* crashReporter = nullptr);

} // namespace Assets::Scripts
