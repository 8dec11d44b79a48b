/*
 * Fills the public InAppPurchaseConfig record from the shipped configuration's section of the same
 * name.
 */
#include "services/InAppPurchaseConfigController.h"

#include "framework/config/ConfigSection.h"

namespace Assets::Scripts {

void InAppPurchaseConfigController::LoadFrom(const platform::Configuration& configuration) {
    ReadSection(configuration, "InAppPurchaseConfig", InAppPurchaseConfig);
}

} // namespace Assets::Scripts
