#include "platform/UrlOpener.h"

#include "platform/Url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kStorePagePrefix = "market://details?id=";

bool IsPackageName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.back() != '.' &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
}

// The code points of well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF), or
// false for anything else.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        out.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Characters that change how the address reads without being seen: controls of the second range and
// the bidirectional marks, embeddings, overrides and isolates ("https://site/" U+202E "gpj.exe"
// shows as an image name).
bool IsDeceptive(char32_t point) {
    return (point >= 0x80 && point <= 0x9F) || point == 0x061C || point == 0x200E || point == 0x200F ||
           (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

} // namespace

UrlOpener::UrlOpener(std::string program) : _program(std::move(program)) {}

UrlOpener::~UrlOpener() {
    Poll();
}

bool UrlOpener::IsAllowed(std::string_view url) {
    // No spaces or control characters anywhere: an opener may split or misread them.
    if (url.empty() ||
        std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
        return false;
    }
    std::vector<char32_t> points;
    if (!DecodeUtf8(url, points) || std::any_of(points.begin(), points.end(), IsDeceptive)) {
        return false;
    }
    if (url.rfind(kStorePagePrefix, 0) == 0) {
        return IsPackageName(url.substr(kStorePagePrefix.size()));
    }
    const auto parts = ParseUrl(url);
    return parts && parts->scheme == "https" && url.rfind("https://", 0) == 0;
}

bool UrlOpener::Open(std::string_view url) {
    Poll();
    if (!IsAllowed(url)) {
        return false;
    }
    std::string program = _program;
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    _children.push_back(child);
    return true;
}

void UrlOpener::Poll() {
    std::erase_if(_children, [](pid_t child) {
        int status = 0;
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

} // namespace platform
