#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "services/ConsentStatus.h"

namespace platform {
class ConsentService;
}

namespace Assets::Scripts {

// The privacy-consent gate: updates the consent information, shows the consent form when the
// provider needs one, starts the consent provider's mobile-ads library and reports one UMPStatus per
// request. The last answer tells whether the player consented to ads.
class GoogleUMPController : public engine::Component {
public:
    engine::Event<> OnUMPRequestStarted;
    engine::Event<UMPStatus> OnUMPResponseReceived;

    // The consent provider; required before the first request.
    void UseConsentService(platform::ConsentService& service) { _consent = &service; }

    // Raises OnUMPRequestStarted at once and, later, exactly one OnUMPResponseReceived.
    void RequestRequestUMPConsent();
    bool ShouldRequestUMPConsent() const { return true; }
    bool IsUMPFlowAvailable() const { return true; }

    // The status of the last answer; NotDetermined before any.
    UMPStatus LastStatus() const { return _lastStatus; }
    // Only an Authorized answer is consent to ads; no answer, an error or a refusal is none.
    bool HasConsentForAds() const { return _lastStatus == UMPStatus::Authorized; }

private:
    void Respond(UMPStatus status);
    platform::ConsentService& Consent() const;

    platform::ConsentService* _consent = nullptr;
    UMPStatus _lastStatus = UMPStatus::NotDetermined;
};

} // namespace Assets::Scripts
