/*
 * Compares the device description with what uname reports for the running machine, and checks on
 * sample texts how the display name is taken from an os-release file.
 */
#include "platform/DeviceInfo.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace {

TEST(DeviceInfo, DescribesThisMachine) {
    platform::DeviceInfo device = platform::ReadDeviceInfo();
    struct utsname system {};
    ::uname(&system);
    EXPECT_FALSE(device.Model.empty());
    // rfind with position 0 is a prefix test, so further text may follow the kernel name and
    // release.
    EXPECT_EQ(device.OperatingSystem.rfind(std::string(system.sysname) + " " + system.release, 0), 0u)
        << device.OperatingSystem;
    EXPECT_FALSE(device.ApplicationVersion.empty());
}

TEST(DeviceInfo, ReadsTheDistributionNameOfAnOsReleaseFile) {
    // Quotes of either kind are removed, and \" inside double quotes becomes a plain quote.
    // XPRETTY_NAME must not match, so the key has to begin its line.
    const std::pair<const char*, const char*> cases[] = {
        {"NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=Arch", "Arch"},
        {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"", "Say \"hi\""},
        {"NAME=Nameless\nXPRETTY_NAME=no\n", ""},
        {"", ""},
    };
    for (auto [text, name] : cases) {
        EXPECT_EQ(platform::PrettyNameFromOsRelease(text), name) << text;
    }
}

} // namespace
