/*
 * Describes the machine, system and build as three strings, from uname, the firmware's DMI files
 * and os-release. Sources that are missing read as empty text, and ReadDeviceInfo then falls back
 * to another source or leaves that part out.
 */
#include "platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#ifndef GAME_APP_VERSION
// Used when the build defines no version.
#define GAME_APP_VERSION "0"
#endif

namespace platform {
namespace {

std::string FirstLineOf(const char* path) {
    // A file that cannot be opened is no error here: getline leaves the line empty.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string WholeFile(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string ApplicationVersion() {
    return GAME_APP_VERSION;
}

std::string PrettyNameFromOsRelease(std::string_view text) {
    constexpr std::string_view kKey = "PRETTY_NAME=";
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.starts_with(kKey))
            continue;
        std::string_view value = line.substr(kKey.size());
        // Needs two characters, so a lone quote is not taken as both ends of a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Drops the backslash and keeps the next character, so \" becomes "; a backslash at
            // the very end stays.
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            out += value[i];
        }
        return out;
    }
    return {};
}

DeviceInfo ReadDeviceInfo() {
    DeviceInfo info;
    // Zeroed first, so its fields are empty strings should uname fail.
    struct utsname system {};
    ::uname(&system);

    const std::string vendor = FirstLineOf("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = FirstLineOf("/sys/devices/virtual/dmi/id/product_name");
    // Joins both names with a space, or takes whichever one is present.
    info.Model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    if (info.Model.empty())
        info.Model = system.machine;

    info.OperatingSystem = std::string(system.sysname) + " " + system.release;
    std::string distribution = PrettyNameFromOsRelease(WholeFile("/etc/os-release"));
    if (distribution.empty())
        distribution = PrettyNameFromOsRelease(WholeFile("/usr/lib/os-release"));
    if (!distribution.empty())
        info.OperatingSystem += " (" + distribution + ")";

    info.ApplicationVersion = ApplicationVersion();
    return info;
}

} // namespace platform
