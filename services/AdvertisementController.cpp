#include "services/AdvertisementController.h"

#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

void AdvertisementController::BindInto(ControllerManager& registry) {
    registry.AdvertisementController = this;
}

} // namespace Assets::Scripts
