/*
 * Turns the integer status of the tracking-permission plug-in into ATTStatus events. A request
 * first checks that a permission flow exists, then either answers from the known status or raises
 * OnATTRequestStarted and lets the plug-in ask. The plug-in's text answer comes in through
 * OnATTRequestResponse, which raises the same OnATTResponseReceived event as the direct path, so a
 * listener needs one handler for both.
 */
#include "services/IosSupportController.h"

#include "engine/GameObject.h"
#include "framework/utils/CommonUtil.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "plugins/VornNativeExtensions/VornATTExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using Plugins::Vorn::VornNativeExtensions::VornATTExtension;

namespace {

// The range test relies on NotAvailable being the lowest and Authorized the highest ATTStatus
// value, with no gap between them.
bool IsAttStatus(int value) {
    return value >= static_cast<int>(ATTStatus::NotAvailable) &&
           value <= static_cast<int>(ATTStatus::Authorized);
}

} // namespace

bool IosSupportController::IsATTFlowAvailable() const {
    return VornATTExtension::IsATTFlowAvailable();
}

int IosSupportController::PluginStatus() const {
    return VornATTExtension::GetATTStatus();
}

void IosSupportController::PluginRequestPermission(const std::string& objectName,
                                                   const std::string& methodName) {
    VornATTExtension::RequestATTPermission(objectName, methodName);
}

ATTStatus IosSupportController::GetCurrentAttStatus() const {
    const int status = PluginStatus();
    return IsAttStatus(status) ? static_cast<ATTStatus>(status) : ATTStatus::NotAvailable;
}

void IosSupportController::RequestAuthorizationTrackingIfNecessary() {
    if (!IsATTFlowAvailable()) {
        return;
    }
    const ATTStatus status = GetCurrentAttStatus();
    if (status != ATTStatus::NotDetermined) {
        VornActionExtension::SafeInvoke(OnATTResponseReceived, status);
        return;
    }
    VornActionExtension::SafeInvoke(OnATTRequestStarted);
    // The plug-in gets the callback as text, which the compiler cannot check: the string has to
    // stay equal to the name of the OnATTRequestResponse method.
    PluginRequestPermission(GetGameObject().Name(), "OnATTRequestResponse");
}

void IosSupportController::OnATTRequestResponse(const std::string& text) {
    const std::optional<int32_t> parsed = VornGames::Common::Scripts::CommonUtil::TryParseInt32(text);
    const ATTStatus status = parsed ? static_cast<ATTStatus>(*parsed) : ATTStatus::NotAvailable;
    VornActionExtension::SafeInvoke(OnATTResponseReceived, status);
}

} // namespace Assets::Scripts
