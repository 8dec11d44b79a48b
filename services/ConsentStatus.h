#pragma once

#include <string_view>

namespace Assets::Scripts {

// The answer of the privacy-consent request.
enum class UMPStatus {
    NotAvailable = -1,
    NotDetermined = 0,
    ConsentInfoError = 1,
    ConsentFormError = 2,
    AdsInitializeError = 3,
    Unauthorized = 4,
    Authorized = 5,
};

// The tracking-permission status.
enum class ATTStatus {
    NotAvailable = -1,
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

enum class GDPRStatus { InternalError = -10, Dismissed = -2, Denied = -1, Authorized = 1 };
enum class ReCaptchaInitStatus { InternalError = -10, Dismissed = -2, Initialized = 1 };
enum class ReCaptchaExecuteStatus { InternalError = -10, Dismissed = -2, Executed = 1 };

// Member names, as the log lines print them; a value that is no member prints as its number.
std::string_view ToString(UMPStatus status);
std::string_view ToString(ATTStatus status);

} // namespace Assets::Scripts
