#include "services/PurchaseController.h"

#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

void PurchaseController::BindInto(ControllerManager& registry) {
    registry.PurchaseController = this;
}

} // namespace Assets::Scripts
