#pragma once

#include <string>

namespace Assets::Plugins::Vorn::VornNativeExtensions {

// The native privacy-consent dialog, which exists only on iOS.
class ZRNativeGDPRExtension {
public:
    ZRNativeGDPRExtension() = delete;

    static void ShowNativeGDPRDialog(const std::string& title, const std::string& message,
                                     const std::string& objectName, const std::string& callbackMethodName);
};

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
