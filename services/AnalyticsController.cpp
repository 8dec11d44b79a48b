#include "services/AnalyticsController.h"

#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

void AnalyticsController::BindInto(ControllerManager& registry) { registry.AnalyticsController = this; }

} // namespace Assets::Scripts
