/*
 * Splits a URL into scheme, host and port with libcurl's URL parser and decides which URLs may be
 * used for HTTP. IsAllowedHttpUrl accepts https for any host, but http only where IsLoopbackHost
 * recognises the host. Hosts are judged by their text alone, with no name lookup.
 */
#include "platform/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// libcurl allocates the returned string, so it is copied and then released with curl_free. A part
// the URL lacks gives nullopt.
std::optional<std::string> GetPart(CURLU* handle, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    std::string text(value);
    curl_free(value);
    return text;
}

} // namespace

std::optional<UrlParts> ParseUrl(std::string_view url) {
    // curl's parser rejects embedded NULs only when it sees them; a string_view may hold one.
    if (url.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
    if (!handle) {
        return std::nullopt;
    }
    // A string_view need not end in a NUL, which c_str() must supply for curl.
    const std::string text(url);
    // The flag lets schemes that libcurl does not support parse as well, leaving the choice of
    // scheme to the caller.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    auto scheme = GetPart(handle.get(), CURLUPART_SCHEME);
    auto host = GetPart(handle.get(), CURLUPART_HOST);
    // With this flag an https URL without a port yields 443. A scheme with no known default yields
    // none.
    auto port = GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || host->empty()) {
        return std::nullopt;
    }
    UrlParts parts;
    parts.scheme = ToLower(*scheme);
    parts.host = ToLower(*host);
    if (port) {
        const long number = std::strtol(port->c_str(), nullptr, 10);
        // Checked before narrowing to 16 bits, where 65536 would wrap to 0.
        if (number <= 0 || number > 65535) {
            return std::nullopt;
        }
        parts.port = static_cast<std::uint16_t>(number);
    }
    return parts;
}

bool IsLoopbackHost(std::string_view host) {
    std::string name = ToLower(std::string(host));
    if (name == "localhost") {
        return true;
    }
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
        in6_addr v6{};
        return inet_pton(AF_INET6, name.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    // Only the strict dotted form: inet_pton takes no shorthand such as "127.1".
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    return false;
}

bool IsAllowedHttpUrl(std::string_view url) {
    const auto parts = ParseUrl(url);
    if (!parts) {
        return false;
    }
    if (parts->scheme == "https") {
        return true;
    }
    // ParseUrl has already lowercased the scheme, so "HTTP" matches too. Any other scheme is
    // refused.
    return parts->scheme == "http" && IsLoopbackHost(parts->host);
}

} // namespace platform
