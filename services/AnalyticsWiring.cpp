#include "framework/registry/ControllerManager.h"
#include "framework/registry/NeverDestroyControllerManager.h"
#include "framework/startup/GameServices.h"
#include "framework/startup/RegistryWiring.h"
#include "services/AnalyticsController.h"
#include "services/AppsFlyerController.h"

namespace Assets::Scripts {

// The attribution glue joins the registry with the device's attribution SDK; the long-lived analytics
// controller gets the preferences that keep the reach ladder's step.
void AttachAnalyticsControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                GameServices& services) {
    AttachController(registryObject, registry.AppsFlyerController).UseAttributionSdk(services.Attribution());
    if (NeverDestroyControllerManager* lasting = NeverDestroyControllerManager::Instance()) {
        if (auto* analytics = lasting->GetGameObject().GetComponent<AnalyticsController>()) {
            analytics->UsePreferenceStore(services.Store());
        }
    }
}

} // namespace Assets::Scripts
