#pragma once

#include "engine/Component.h"
#include "framework/config/CrossPromotionConfig.h"

namespace platform {
class Configuration;
}

namespace Assets::Scripts {

// Holds the cross-promotion target.
class CrossPromotionConfigController : public engine::Component {
public:
    ::Assets::Scripts::CrossPromotionConfig CrossPromotionConfig;

    // Reads each record from its section of the shipped configuration; a section that is missing or
    // unreadable is reported on the console and leaves that record at its defaults.
    void LoadFrom(const platform::Configuration& configuration);
};

} // namespace Assets::Scripts
