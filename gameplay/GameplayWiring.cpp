#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "gameplay/RewardProgressConfigs.h"
#include "menu/MenuPlugIns.h"

namespace Assets::Scripts {

void AttachGameplayControllers(engine::GameObject& registryObject, ControllerManager& registry,
                               GameServices&) {
    AttachController(registryObject, registry.ScoreRewardProgressConfigController);
    // The menu's score gauge of a checkpoint player follows the same targets as the game's bar.
    engine::Handle<ScoreRewardProgressConfigController> tables = registry.ScoreRewardProgressConfigController;
    MenuPlugIns::Of(registryObject).CheckpointScoreProgressConfig =
        [tables]() -> const MenuScoreProgressConfig* {
        const ScoreRewardProgressConfigController* controller = tables.Get();
        return controller != nullptr ? controller->GetMenuScoreProgressConfig() : nullptr;
    };
}

} // namespace Assets::Scripts
