/*
 * Fills the public cross-promotion record from its configuration section; other controllers read
 * that record directly.
 */
#include "services/CrossPromotionConfigController.h"

#include "framework/config/ConfigSection.h"

namespace Assets::Scripts {

void CrossPromotionConfigController::LoadFrom(const platform::Configuration& configuration) {
    ReadSection(configuration, "CrossPromotionConfig", CrossPromotionConfig);
}

} // namespace Assets::Scripts
