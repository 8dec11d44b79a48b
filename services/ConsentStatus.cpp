/*
 * Gives consent and tracking statuses their names for text output, and reduces a status received
 * as text to a small integer in which 1 means success and zero or a negative number means anything
 * else.
 */
#include "services/ConsentStatus.h"

#include <fmt/format.h>

#include "engine/Console.h"
#include "framework/utils/CommonUtil.h"
#include "services/NativeStatus.h"

namespace Assets::Scripts {

std::string_view ToString(UMPStatus status) {
    switch (status) {
    case UMPStatus::NotAvailable:
        return "NotAvailable";
    case UMPStatus::NotDetermined:
        return "NotDetermined";
    case UMPStatus::ConsentInfoError:
        return "ConsentInfoError";
    case UMPStatus::ConsentFormError:
        return "ConsentFormError";
    case UMPStatus::AdsInitializeError:
        return "AdsInitializeError";
    case UMPStatus::Unauthorized:
        return "Unauthorized";
    case UMPStatus::Authorized:
        return "Authorized";
    }
    // Reached only by a value cast from outside the enum, as each member returns above.
    return "?";
}

std::string_view ToString(ATTStatus status) {
    switch (status) {
    case ATTStatus::NotAvailable:
        return "NotAvailable";
    case ATTStatus::NotDetermined:
        return "NotDetermined";
    case ATTStatus::Restricted:
        return "Restricted";
    case ATTStatus::Denied:
        return "Denied";
    case ATTStatus::Authorized:
        return "Authorized";
    }
    return "?";
}

// Text that is no 32-bit integer counts as -10, the InternalError value of the native status
// enums. Thus "7" gives 1, "-2" stays -2, "0" stays 0 and "abc" gives -10.
int ParseNativeStatus(const std::string& text, const char* label) {
    const std::optional<int32_t> parsed = VornGames::Common::Scripts::CommonUtil::TryParseInt32(text);
    const int status = parsed ? *parsed : -10;
    // Logs the number before positive values are reduced to 1, so "7" appears as 7.
    engine::Console::LogError(fmt::format("{}{}", label, status));
    return status > 0 ? 1 : status;
}

} // namespace Assets::Scripts
