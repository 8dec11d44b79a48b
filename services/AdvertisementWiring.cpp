#include "framework/startup/RegistryWiring.h"

namespace Assets::Scripts {

// The ad mediation glue, cross promotion, reminders and review attach here.
void AttachAdvertisementControllers(engine::GameObject&, ControllerManager&, GameServices&) {}

} // namespace Assets::Scripts
