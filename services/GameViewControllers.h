#pragma once

#include "engine/GameObject.h"
#include "framework/ui/views/ViewControllers.h"

namespace Assets::Scripts {

// The popup, page and warning queues of AttachViewQueues with the templates of the views that this
// folder owns and the queues open by name: the pause popup and the shop page.
ViewControllers AttachViewControllers(engine::GameObject* parent, ControllerManager* registry,
                                      platform::CloudBackend* crashReporter = nullptr);

} // namespace Assets::Scripts
