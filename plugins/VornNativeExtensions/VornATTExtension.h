#pragma once

#include <string>

namespace Assets::Plugins::Vorn::VornNativeExtensions {

// The tracking-permission prompt. It exists only on iOS; here the flow is never available.
class VornATTExtension {
public:
    VornATTExtension() = delete;

    static bool IsATTFlowAvailable();
    // -1 not available, 0 not determined, 1 restricted, 2 denied, 3 authorised.
    static int GetATTStatus();
    // The native side would answer the named object's method with the new status as decimal text.
    static void RequestATTPermission(const std::string& objectName, const std::string& callbackMethodName);
};

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
