#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "plugins/VornLog/VornLogController.h"
#include "services/ConsentStatus.h"

namespace Assets::Scripts {

// The platform's reCAPTCHA check.
class BaseReCaptcha {
public:
    virtual ~BaseReCaptcha() = default;
    virtual void Initialize() = 0;
    virtual void InitReCaptcha() = 0;
    virtual void ExecuteReCaptcha() = 0;
};

// The Android reCAPTCHA plug-in.
class AndroidReCaptcha : public BaseReCaptcha {
public:
    static constexpr const char* kAndroidClassName = "com.zr.recaptchaextension.ReCaptchaExtension";

    void Initialize() override {}
    void InitReCaptcha() override;
    void ExecuteReCaptcha() override;

private:
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "AndroidReCaptcha"};
};

// Kept for the reCAPTCHA check; nothing calls it.
class ReCaptchaController : public engine::Component {
public:
    engine::Event<> OnReCaptchaInitStarted;
    engine::Event<ReCaptchaInitStatus> OnReCaptchaInitResponseReceived;
    engine::Event<> OnReCaptchaExecuteStarted;
    engine::Event<ReCaptchaExecuteStatus> OnReCaptchaExecuteResponseReceived;

    // Raise the started event, then ask the plug-in.
    void InitReCaptcha();
    void ExecuteReCaptcha();
    // The plug-in's answers.
    void OnReCaptchaInitResponse(const std::string& text);
    void OnReCaptchaExecuteResponse(const std::string& text);

protected:
    void Start() override;

private:
    BaseReCaptcha& ReCaptcha();

    std::unique_ptr<BaseReCaptcha> _reCaptcha;
};

} // namespace Assets::Scripts
