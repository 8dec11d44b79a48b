#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "plugins/VornLog/VornLogController.h"
#include "services/ConsentStatus.h"

namespace Assets::Scripts {

// The platform's terms-and-privacy notice.
class BaseGDPR {
public:
    virtual ~BaseGDPR() = default;
    virtual void Initialize() = 0;
    virtual void ShowGDPR() = 0;
};

// The Android notice dialog, through the native dialog plug-in.
class AndroidGDPR : public BaseGDPR {
public:
    AndroidGDPR(std::string termsOfServiceUrl, std::string privacyPolicyUrl)
        : _termsOfServiceUrl(std::move(termsOfServiceUrl)), _privacyPolicyUrl(std::move(privacyPolicyUrl)) {}

    static constexpr const char* kAndroidClassName = "com.zr.nativedialogextension.NativeDialogExtension";

    void Initialize() override {}
    void ShowGDPR() override;

private:
    std::string _termsOfServiceUrl;
    std::string _privacyPolicyUrl;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "AndroidGDPR"};
};

// Kept for the terms-and-privacy notice; nothing opens it, and it always counts as accepted.
class GDPRController : public engine::Component {
public:
    engine::Event<> OnGDPRShowStarted; // never raised
    engine::Event<GDPRStatus> OnGDPRRespondReceived;

    // The addresses the notice links to.
    std::string TermsOfServiceUrl;
    std::string PrivacyPolicyUrl;

    bool IsGDPRAccepted() const { return true; }
    bool ShouldShowGDPR() const { return false; }
    // Answers Authorized at once.
    void ShowGDPR();
    // The native dialog's answer.
    void OnGDPRShowResponse(const std::string& text);

protected:
    void Start() override;

private:
    std::unique_ptr<BaseGDPR> _gdpr;
};

} // namespace Assets::Scripts
