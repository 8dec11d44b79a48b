#include "framework/startup/RegistryWiring.h"

namespace Assets::Scripts {

// The weekly and daily challenge controllers attach here.
void AttachChallengeControllers(engine::GameObject&, ControllerManager&, GameServices&) {}

} // namespace Assets::Scripts
