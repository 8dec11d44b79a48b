/*
 * Answers the terms-and-privacy question for whoever listens to OnGDPRRespondReceived. Start
 * builds the Android notice from the two public addresses, so they have to be set before it runs.
 * ShowGDPR on the controller raises Authorized without going through that notice, while a text
 * passed to OnGDPRShowResponse is parsed into a status and raised on the same event.
 */
#include "services/GDPRController.h"

#include "platform/NativeBridge.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/NativeStatus.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

void AndroidGDPR::ShowGDPR() {
    const std::string message = "Tap OK to accept our<br/><u><a href=\"" + _termsOfServiceUrl +
                                "\">Terms of Service</a></u> and <u><a href=\"" + _privacyPolicyUrl +
                                "\">Privacy Policy</a></u>";
    // The last string repeats the name of GDPRController::OnGDPRShowResponse, so renaming that
    // method has to be matched here.
    platform::NativeBridge::CallStatic(kAndroidClassName, "showNativeAlertDialog",
                                       {platform::NativeBridge::GetApplicationContext(),
                                        std::string("<b>Notice</b>"), message, std::string("OK"),
                                        std::monostate{}, std::monostate{}, int32_t{0}, int32_t{16973948},
                                        std::string("GDPRController"), std::string("OnGDPRShowResponse")});
}

void GDPRController::Start() {
    _gdpr = std::make_unique<AndroidGDPR>(TermsOfServiceUrl, PrivacyPolicyUrl);
    _gdpr->Initialize();
}

void GDPRController::ShowGDPR() {
    VornActionExtension::SafeInvoke(OnGDPRRespondReceived, GDPRStatus::Authorized);
}

void GDPRController::OnGDPRShowResponse(const std::string& text) {
    const int status = ParseNativeStatus(text, "gdprStatusInt -> ");
    VornActionExtension::SafeInvoke(OnGDPRRespondReceived, static_cast<GDPRStatus>(status));
}

} // namespace Assets::Scripts
