#pragma once

#include "platform/Reachability.h"

namespace testing_support {

// A connection that is always up or always down, whatever the machine's network does.
inline platform::Reachability::Settings FixedReachability(platform::Reachability::Mode mode) {
    platform::Reachability::Settings settings;
    settings.mode = mode;
    return settings;
}

} // namespace testing_support
