#pragma once

// What the game tells about the device it runs on (the support attachment's header).
//
//   DeviceInfo device = ReadDeviceInfo();
//   device.Model              // "LENOVO 20XW0055GE", or the machine type when the firmware says nothing
//   device.OperatingSystem    // "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))"
//   device.ApplicationVersion // the build's version string

#include <string>
#include <string_view>

namespace platform {

struct DeviceInfo {
    std::string Model;
    std::string OperatingSystem;
    std::string ApplicationVersion;
};

DeviceInfo ReadDeviceInfo();

// The application's version string, set by the build.
std::string ApplicationVersion();

// PRETTY_NAME of an os-release file's text (quotes and escapes removed), or "" when it has none.
std::string PrettyNameFromOsRelease(std::string_view text);

} // namespace platform
