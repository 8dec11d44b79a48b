#pragma once

#include <string>

namespace Assets::Plugins::Vorn::VornNativeExtensions {

// The native reCAPTCHA check, which exists only on iOS.
class ZRReCaptchaExtension {
public:
    ZRReCaptchaExtension() = delete;

    static void InitReCaptcha(const std::string& objectName, const std::string& callbackMethodName);
    static void ExecuteReCaptcha(const std::string& objectName, const std::string& callbackMethodName);
};

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
