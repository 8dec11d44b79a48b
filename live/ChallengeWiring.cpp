#include "framework/registry/ControllerManager.h"
#include "framework/startup/RegistryWiring.h"
#include "live/DailyChallengeController.h"
#include "live/WeeklyChallengeController.h"

namespace Assets::Scripts {

// The weekly and daily challenges keep their state in the player record and take every service they
// use from the registry when they start.
void AttachChallengeControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                GameServices&) {
    AttachController(registryObject, registry.WeeklyChallengeController);
    AttachController(registryObject, registry.DailyChallengeController);
}

} // namespace Assets::Scripts
