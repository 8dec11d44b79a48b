/*
 * Queues the outcome of each accepted request as a closure that Poll() delivers; the closures
 * share the consent flags, and the form needs an update that succeeded first.
 */
#include "platform/ConsentService.h"

#include <utility>

namespace platform {

void ConsentService::RequestConsentInfoUpdate(Done done) {
    // Read at the call, so an error scripted later does not alter an answer already queued. The
    // form error below is read at delivery.
    std::optional<std::string> error = _updateError;
    if (!error && !_settings.FormAvailable) {
        error = kNoFormError;
    }
    _pending.push_back([this, error = std::move(error), done = std::move(done)] {
        _infoUpdated = !error.has_value();
        if (done)
            done(error);
    });
}

void ConsentService::LoadAndShowConsentFormIfRequired(Done done) {
    _pending.push_back([this, done = std::move(done)] {
        std::optional<std::string> error = _formError;
        if (!error && !_infoUpdated) {
            error = "the consent information was not updated";
        }
        // Once answered, later requests succeed without showing or counting the form again.
        if (!error && !_formAnswered) {
            ++_formShownCount;
            _formAnswered = true;
            _consentGiven = _settings.GivesConsent;
        }
        if (done)
            done(error);
    });
}

bool ConsentService::InitializeMobileAds(std::function<void()> done) {
    if (_adsStartFails) {
        return false;
    }
    _pending.push_back([this, done = std::move(done)] {
        _mobileAdsInitialized = true;
        if (done)
            done();
    });
    return true;
}

void ConsentService::Poll() {
    DeliverPending(_pending);
}

} // namespace platform
