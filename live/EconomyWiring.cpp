#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "live/ChestQuestController.h"
#include "live/DailyGiftController.h"
#include "live/DailyLimitController.h"
#include "live/DailyReviveWithAdController.h"
#include "live/EconomyMenuFeatures.h"
#include "live/EconomyViews.h"
#include "live/LifeController.h"
#include "live/PiggyBankQuestController.h"
#include "live/SpecialOfferController.h"
#include "live/WelcomeOfferController.h"

namespace Assets::Scripts {

// The quests, the daily gift, limits, revive counter and lives, and the offers. They take what they
// need from the registry when they start and keep their state in the player record.
void AttachEconomyControllers(engine::GameObject& registryObject, ControllerManager& registry,
                              GameServices&) {
    AttachController(registryObject, registry.ChestQuestController);
    AttachController(registryObject, registry.PiggyBankQuestController);
    AttachController(registryObject, registry.DailyLimitController);
    AttachController(registryObject, registry.DailyGiftController);
    AttachController(registryObject, registry.DailyReviveWithAdController);
    AttachController(registryObject, registry.LifeController);
    AttachController(registryObject, registry.WelcomeOfferController);
    AttachController(registryObject, registry.SpecialOfferController);
    // Their popups and pages go into the queues, which are built after this.
    engine::GameObject::Create("EconomyViewTemplates", &registryObject).AddComponent<EconomyViewTemplates>();
    // The quest bars and the welcome-offer button of the menu.
    PlugEconomyIntoMenu(registryObject);
}

} // namespace Assets::Scripts
