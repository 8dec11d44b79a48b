#include "services/AnalyticsController.h"

#include "framework/registry/ControllerManager.h"
#include "player/FirebaseController.h"

namespace Assets::Scripts {

void AnalyticsController::BindInto(ControllerManager& registry) { registry.AnalyticsController = this; }

void AnalyticsController::SendLocalUserDataInitializedEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent("local_user_data_initialized");
    }
}

} // namespace Assets::Scripts
