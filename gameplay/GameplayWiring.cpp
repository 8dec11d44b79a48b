#include "framework/registry/ControllerManager.h"
#include "framework/startup/RegistryWiring.h"
#include "gameplay/RewardProgressConfigs.h"

namespace Assets::Scripts {

void AttachGameplayControllers(engine::GameObject& registryObject, ControllerManager& registry,
                               GameServices&) {
    AttachController(registryObject, registry.ScoreRewardProgressConfigController);
}

} // namespace Assets::Scripts
