#include "framework/startup/RegistryWiring.h"

namespace Assets::Scripts {

// The analytics and attribution sinks attach here.
void AttachAnalyticsControllers(engine::GameObject&, ControllerManager&, GameServices&) {}

} // namespace Assets::Scripts
