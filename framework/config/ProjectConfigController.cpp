/*
 * Fills the controller's identity record from one named section of the configuration.
 */
#include "framework/config/ProjectConfigController.h"

#include "framework/config/ConfigSection.h"

namespace Assets::Scripts {

void ProjectConfigController::LoadFrom(const platform::Configuration& configuration) {
    // The last argument is the member, not the type of the same name; ReadSection deduces the
    // record type from it and writes through the reference.
    ReadSection(configuration, "ProjectConfig", ProjectConfig);
}

} // namespace Assets::Scripts
