#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "services/ConsentStatus.h"

namespace Assets::Scripts {

// The tracking-permission gate over the tracking-permission plug-in. On this platform the plug-in
// reports no permission flow, so nothing is ever asked. Tests stand in for the plug-in by overriding
// the three plug-in calls.
class IosSupportController : public engine::Component {
public:
    engine::Event<> OnATTRequestStarted;
    engine::Event<ATTStatus> OnATTResponseReceived;

    bool ShouldRequestAuthorizationTracking() const { return IsATTFlowAvailable(); }
    // The plug-in's status when it is an ATTStatus member, else NotAvailable.
    ATTStatus GetCurrentAttStatus() const;
    // Nothing without a flow; a determined status is answered at once; otherwise the plug-in asks.
    void RequestAuthorizationTrackingIfNecessary();
    // The plug-in's answer: decimal text, NotAvailable when it does not parse.
    void OnATTRequestResponse(const std::string& text);

    virtual bool IsATTFlowAvailable() const;

protected:
    virtual int PluginStatus() const;
    virtual void PluginRequestPermission(const std::string& objectName, const std::string& methodName);
};

} // namespace Assets::Scripts
