#include "services/AnalyticsController.h"

#include "framework/registry/ControllerManager.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

void AnalyticsController::BindInto(ControllerManager& registry) { registry.AnalyticsController = this; }

void AnalyticsController::SendLocalUserDataInitializedEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (FirebaseController* firebase = registry != nullptr ? registry->FirebaseController.Get() : nullptr) {
        firebase->CustomEvent("local_user_data_initialized");
    }
}

void AnalyticsController::SendSignupEvent() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    FirebaseController* firebase = registry->FirebaseController.Get();
    UserController* user = registry->UserController.Get();
    if (firebase == nullptr || user == nullptr || !firebase->IsInitialized() || user->GetIsSignupEventSent()) {
        return;
    }
    user->SetIsSignupEventSent(true);
    firebase->CustomEvent("signup");
}

} // namespace Assets::Scripts
