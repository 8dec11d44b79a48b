#include "framework/device/GameServices.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "services/InAppPurchaseConfigController.h"
#include "services/InAppPurchaseRewardController.h"
#include "services/PurchaseConfirmSheet.h"
#include "services/ShopPages.h"

namespace Assets::Scripts {

// The product reward table joins the registry; the catalogue's holder hands the device's store to the
// purchase controller, which outlives the registry and takes it each time it binds. The store's sheet
// and the shop's opener live beside the registry, across scenes.
void AttachPurchaseControllers(engine::GameObject& registryObject, ControllerManager& registry,
                               GameServices& services) {
    AttachController(registryObject, registry.InAppPurchaseRewardController);
    if (InAppPurchaseConfigController* catalogue = registry.InAppPurchaseConfigController.Get()) {
        catalogue->UsePurchaseStore(services.PurchaseStore());
    }
    BuildPurchaseConfirmSheet(engine::GameObject::Create("PurchaseConfirmSheet", &registryObject))
        .UseStore(services.PurchaseStore());
    engine::GameObject::Create("ShopPageOpener", &registryObject).AddComponent<ShopPageOpener>();
}

} // namespace Assets::Scripts
