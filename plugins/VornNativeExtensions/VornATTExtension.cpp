/*
 * Answers tracking-permission calls with fixed "not available" results.
 */
#include "plugins/VornNativeExtensions/VornATTExtension.h"

#include "engine/Console.h"

namespace Assets::Plugins::Vorn::VornNativeExtensions {

bool VornATTExtension::IsATTFlowAvailable() {
    return false;
}

int VornATTExtension::GetATTStatus() {
    return -1;
}

void VornATTExtension::RequestATTPermission(const std::string&, const std::string&) {
    // Both names are ignored and no callback follows, so a caller must not wait for one.
    engine::Console::LogWarning("RequestATTPermission is only works on iOS version 14");
}

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
