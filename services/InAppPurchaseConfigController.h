#pragma once

#include "engine/Component.h"
#include "framework/config/InAppPurchaseConfig.h"

namespace platform {
class Configuration;
}

namespace Assets::Scripts {

// Holds the store products of the shipped configuration.
class InAppPurchaseConfigController : public engine::Component {
public:
    ::Assets::Scripts::InAppPurchaseConfig InAppPurchaseConfig;

    // Reads each record from its section of the shipped configuration; a section that is missing or
    // unreadable is reported on the console and leaves that record at its defaults.
    void LoadFrom(const platform::Configuration& configuration);
};

} // namespace Assets::Scripts
