/*
 * Runs a consent request as a chain of callbacks: update the information, show the form if
 * required, ask whether ads may be requested, then start the ads library. A step that fails ends
 * the chain through Respond with its own status, and Authorized comes only from the last callback.
 * Each callback tests the life token before touching the component, which may be gone by then.
 */
#include "services/GoogleUMPController.h"

#include <stdexcept>

#include "platform/ConsentService.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

platform::ConsentService& GoogleUMPController::Consent() const {
    if (_consent == nullptr) {
        throw std::logic_error("GoogleUMPController: no consent service was handed over");
    }
    return *_consent;
}

void GoogleUMPController::RequestRequestUMPConsent() {
    // Fetched before the started event is raised, so a missing service throws without listeners
    // hearing of a request.
    platform::ConsentService& consent = Consent();
    VornActionExtension::SafeInvoke(OnUMPRequestStarted);
    consent.SetAdEventsOnMainThread(true);
    consent.RequestConsentInfoUpdate([this, life = LifeToken()](const std::optional<std::string>& error) {
        if (life.expired())
            return;
        if (error) {
            Respond(UMPStatus::ConsentInfoError);
            return;
        }
        Consent().LoadAndShowConsentFormIfRequired([this, life](const std::optional<std::string>& formError) {
            if (life.expired())
                return;
            if (formError) {
                Respond(UMPStatus::ConsentFormError);
                return;
            }
            if (!Consent().CanRequestAds()) {
                Respond(UMPStatus::Unauthorized);
                return;
            }
            const bool started = Consent().InitializeMobileAds([this, life] {
                if (!life.expired())
                    Respond(UMPStatus::Authorized);
            });
            if (!started) {
                Respond(UMPStatus::AdsInitializeError);
            }
        });
    });
}

void GoogleUMPController::Respond(UMPStatus status) {
    // Stored first, so a listener that asks HasConsentForAds already gets the new answer.
    _lastStatus = status;
    VornActionExtension::SafeInvoke(OnUMPResponseReceived, status);
}

} // namespace Assets::Scripts
