// Addresses from configuration, remote values and server answers: parsed, checked against the
// transport rule, and checked by the opener.

#include "FuzzTarget.h"
#include "platform/Url.h"
#include "platform/UrlOpener.h"

FUZZ_TARGET(Url) {
    const auto text = fuzzing::Text(data, size);
    const auto parts = platform::ParseUrl(text);
    if (platform::IsAllowedHttpUrl(text)) {
        FUZZ_CHECK(parts && (parts->scheme == "https" || platform::IsLoopbackHost(parts->host)));
    }
    if (platform::UrlOpener::IsAllowed(text)) {
        FUZZ_CHECK(text.rfind("https://", 0) == 0 || text.rfind("market://details?id=", 0) == 0);
    }
    return 0;
}
