#include "platform/UrlOpener.h"

#include "platform/Url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kStorePagePrefix = "market://details?id=";

bool IsPackageName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.back() != '.' &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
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
