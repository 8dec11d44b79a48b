#include "framework/startup/RegistryWiring.h"

namespace Assets::Scripts {

// The quests, daily gift, limits, lives and offers attach here.
void AttachEconomyControllers(engine::GameObject&, ControllerManager&, GameServices&) {}

} // namespace Assets::Scripts
