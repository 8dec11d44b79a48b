#pragma once

// The privacy-consent form and the mobile-ads library that comes with it. The desktop has no consent
// provider: the settings say whether a form exists and what the player answers in it, and tests
// script errors. Answers are queued and delivered from Poll(), on the main thread, never inside the
// call.
//
//   ConsentService consent({.FormAvailable = false});
//   consent.RequestConsentInfoUpdate([](std::optional<std::string> error) { ... });
//   consent.Poll();   // once per frame

#include <functional>
#include <optional>
#include <string>

#include "platform/PendingAnswers.h"

namespace platform {

class ConsentService {
public:
    using Done = std::function<void(const std::optional<std::string>& error)>;

    static constexpr const char* kNoFormError = "no consent form is available on this device";

    struct Settings {
        bool FormAvailable = false;
        bool GivesConsent = false; // the player's answer when the form is shown
    };

    explicit ConsentService(Settings settings) : _settings(settings) {}

    void SetAdEventsOnMainThread(bool onMainThread) { _adEventsOnMainThread = onMainThread; }
    bool AdEventsOnMainThread() const { return _adEventsOnMainThread; }

    // Asks the provider whether a form is needed. Without a form the update fails.
    void RequestConsentInfoUpdate(Done done);
    // Shows the form when one is needed and not yet answered in this run; done when it is dismissed.
    void LoadAndShowConsentFormIfRequired(Done done);
    // Whether ads may be requested under the consent given so far.
    bool CanRequestAds() const { return _consentGiven; }
    // Starts the mobile-ads library; false when it cannot be started (done is then never called).
    bool InitializeMobileAds(std::function<void()> done);

    void Poll();

    // --- Scripting, for tests ---------------------------------------------------------------------
    void ScriptUpdateError(std::string error) { _updateError = std::move(error); }
    void ScriptFormError(std::string error) { _formError = std::move(error); }
    void SetAdsStartFails(bool fails) { _adsStartFails = fails; }
    int FormShownCount() const { return _formShownCount; }
    bool IsMobileAdsInitialized() const { return _mobileAdsInitialized; }

private:
    Settings _settings;
    bool _adEventsOnMainThread = false;
    bool _infoUpdated = false;
    bool _formAnswered = false;
    bool _consentGiven = false;
    bool _mobileAdsInitialized = false;
    bool _adsStartFails = false;
    int _formShownCount = 0;
    std::optional<std::string> _updateError;
    std::optional<std::string> _formError;
    PendingAnswers _pending;
};

} // namespace platform
