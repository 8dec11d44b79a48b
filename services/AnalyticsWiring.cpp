#include "framework/device/GameServices.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "services/AppsFlyerController.h"

namespace Assets::Scripts {

// The attribution glue joins the registry with the device's attribution SDK and the web client of its
// cross-promotion requests.
void AttachAnalyticsControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                GameServices& services) {
    auto& attribution = AttachController(registryObject, registry.AppsFlyerController);
    attribution.UseAttributionSdk(services.Attribution());
    attribution.UseHttpClient(services.Http());
}

} // namespace Assets::Scripts
