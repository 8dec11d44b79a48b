/*
 * Answers a request for the native consent dialog with a console warning alone; no dialog opens
 * and the four arguments are ignored.
 */
#include "plugins/VornNativeExtensions/ZRNativeGDPRExtension.h"

#include "engine/Console.h"

namespace Assets::Plugins::Vorn::VornNativeExtensions {

void ZRNativeGDPRExtension::ShowNativeGDPRDialog(const std::string&, const std::string&, const std::string&,
                                                 const std::string&) {
    engine::Console::LogWarning("ShowNativeGDPRDialog is only works on iOS version 14");
}

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
