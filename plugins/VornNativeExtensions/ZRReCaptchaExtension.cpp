/*
 * Both calls only log a warning: the object and callback names are ignored, so no callback comes
 * from here and a caller must not wait for one.
 */
#include "plugins/VornNativeExtensions/ZRReCaptchaExtension.h"

#include "engine/Console.h"

namespace Assets::Plugins::Vorn::VornNativeExtensions {

void ZRReCaptchaExtension::InitReCaptcha(const std::string&, const std::string&) {
    engine::Console::LogWarning("InitReCaptcha is only works on iOS");
}

void ZRReCaptchaExtension::ExecuteReCaptcha(const std::string&, const std::string&) {
    engine::Console::LogWarning("ExecuteReCaptcha is only works on iOS");
}

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
