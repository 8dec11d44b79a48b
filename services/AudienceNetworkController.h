#pragma once

#include "engine/Component.h"

namespace Assets::Scripts {

// The audience network's service component: always initialised, and it ignores what it is told.
class AudienceNetworkController : public engine::Component {
public:
    bool IsInitialized() const { return true; }
    void SetAdvertiserTrackingStatus(bool) {}
    void InitializeAudienceNetwork() {}
};

} // namespace Assets::Scripts
