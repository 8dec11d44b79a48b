#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The parts of an absolute address that the network services decide on. Scheme and host are
// lower case; an IPv6 host keeps its brackets ("[::1]"); port is the explicit port or the
// scheme's default.
struct UrlParts {
    std::string scheme;
    std::string host;
    std::uint16_t port = 0;
};

// Parses an absolute address; nothing when it is not one (no scheme, no host, bad port).
std::optional<UrlParts> ParseUrl(std::string_view url);

// True for the addresses that never leave this machine: localhost, 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// The transport rule of the HTTP client: https anywhere, plain http only to a loopback host.
bool IsAllowedHttpUrl(std::string_view url);

} // namespace platform
