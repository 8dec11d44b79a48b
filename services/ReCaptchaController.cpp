/*
 * Sends reCAPTCHA requests to a static Android class and turns its text answers into events. A
 * request raises its started event, then goes through the lazily created AndroidReCaptcha; the
 * answer arrives at one of the two response methods, which parse a status number and raise the
 * matching event.
 */
#include "services/ReCaptchaController.h"

#include "platform/NativeBridge.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/NativeStatus.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

void AndroidReCaptcha::InitReCaptcha() {
    // The receiver and method are passed as text, so renaming the class or its response method
    // compiles but leaves these strings behind.
    platform::NativeBridge::CallStatic(kAndroidClassName, "initReCaptcha",
                                       {platform::NativeBridge::GetApplicationContext(),
                                        std::string("ReCaptchaController"),
                                        std::string("OnReCaptchaInitResponse")});
}

void AndroidReCaptcha::ExecuteReCaptcha() {
    platform::NativeBridge::CallStatic(kAndroidClassName, "executeReCaptcha",
                                       {platform::NativeBridge::GetApplicationContext(),
                                        std::string("ReCaptchaController"),
                                        std::string("OnReCaptchaExecuteResponse")});
}

void ReCaptchaController::Start() {
    ReCaptcha();
}

BaseReCaptcha& ReCaptchaController::ReCaptcha() {
    // Creating the object on first use lets a request made before Start work, and keeps Initialize
    // to one run, ahead of any request.
    if (_reCaptcha == nullptr) {
        _reCaptcha = std::make_unique<AndroidReCaptcha>();
        _reCaptcha->Initialize();
    }
    return *_reCaptcha;
}

void ReCaptchaController::InitReCaptcha() {
    // Raised before the plug-in is called, so listeners hear the start ahead of the answer.
    VornActionExtension::SafeInvoke(OnReCaptchaInitStarted);
    ReCaptcha().InitReCaptcha();
}

void ReCaptchaController::ExecuteReCaptcha() {
    VornActionExtension::SafeInvoke(OnReCaptchaExecuteStarted);
    ReCaptcha().ExecuteReCaptcha();
}

void ReCaptchaController::OnReCaptchaInitResponse(const std::string& text) {
    const int status = ParseNativeStatus(text, "reCaptchaInitStatusInt -> ");
    VornActionExtension::SafeInvoke(OnReCaptchaInitResponseReceived,
                                    static_cast<ReCaptchaInitStatus>(status));
}

void ReCaptchaController::OnReCaptchaExecuteResponse(const std::string& text) {
    const int status = ParseNativeStatus(text, "reCaptchaExecuteStatusInt -> ");
    VornActionExtension::SafeInvoke(OnReCaptchaExecuteResponseReceived,
                                    static_cast<ReCaptchaExecuteStatus>(status));
}

} // namespace Assets::Scripts
