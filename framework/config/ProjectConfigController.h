#pragma once

#include "engine/Component.h"
#include "framework/config/ProjectConfig.h"

namespace platform {
class Configuration;
}

namespace Assets::Scripts {

// Holds the product's identity record.
class ProjectConfigController : public engine::Component {
public:
    ::Assets::Scripts::ProjectConfig ProjectConfig;

    // Reads each record from its section of the shipped configuration; a section that is missing or
    // unreadable is reported on the console and leaves that record at its defaults.
    void LoadFrom(const platform::Configuration& configuration);
};

} // namespace Assets::Scripts
