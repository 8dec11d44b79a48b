#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

// Opens web and store addresses with the desktop's opener. The address is handed over as one
// argument to a program started without a shell, and only https addresses and store pages
// ("market://details?id=<package>") are opened at all. Addresses that are not well-formed UTF-8, or
// that hold characters which change how they read (bidirectional overrides and marks, C1 controls),
// are refused too.
class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    static bool IsAllowed(std::string_view url);

    // False when the address is refused or the program could not be started.
    bool Open(std::string_view url);
    // Reaps openers that have exited.
    void Poll();

private:
    std::string _program;
    std::vector<pid_t> _children;
};

} // namespace platform
