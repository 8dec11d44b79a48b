/*
 * Gives the support log a callback that reports the tracking permission as text, joining two
 * controllers that the registry holds.
 */
#include <optional>
#include <string>

#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "framework/support_log/SupportLogController.h"
#include "services/ConsentStatus.h"
#include "services/IosSupportController.h"

namespace Assets::Scripts {

void ConnectServicesToFramework(ControllerManager& registry) {
    // Where the device asks for tracking permission, the support attachment names the player's answer.
    if (SupportLogController* supportLog = registry.SupportLogController.Get()) {
        // The callback keeps its own copy of the handle and resolves it on each call, so it
        // reports the status of that moment and copes with a controller that is gone.
        supportLog->UseTrackingStatusProvider(
            [tracking = registry.IosSupportController]() -> std::optional<std::string> {
                const IosSupportController* permission = tracking.Get();
                if (permission == nullptr || !permission->ShouldRequestAuthorizationTracking()) {
                    return std::nullopt;
                }
                return std::string(ToString(permission->GetCurrentAttStatus()));
            });
    }
}

} // namespace Assets::Scripts
