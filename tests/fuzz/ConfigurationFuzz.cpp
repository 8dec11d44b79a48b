// Configuration files: a shipped file of sections and a user's file merged over the shipped ones, then
// the sections read into their records.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/TestPaths.h"
#include "FuzzTarget.h"
#include "framework/config/SDKConfigs.h"
#include "framework/config/ServerConfigs.h"
#include "platform/Configuration.h"

namespace {

const std::filesystem::path& Folder() {
    // Made once per process; the process id keeps parallel runs apart. The user's file is written
    // beside "config", not in it, so it stays outside the folder given to the shipped load.
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("calvix-fuzz-config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "config");
        return path;
    }();
    return folder;
}

// The results are thrown away: the target looks for crashes, and a section that fails to read is
// an acceptable outcome.
void ReadSections(const platform::Configuration& config) {
    (void)config.Section<Assets::Scripts::GameServerConfig>("GameServerConfig");
    (void)config.Section<Assets::Scripts::AIServerConfig>("AIServerConfig");
    (void)config.Section<Assets::Scripts::AppsFlyerSDKConfig>("AppsFlyerSDKConfig");
    (void)config.Section<Assets::Scripts::MaxSDKConfig>("MaxSDKConfig");
}

} // namespace

FUZZ_TARGET(Configuration) {
    const auto text = fuzzing::Text(data, size);
    // Each stream is a temporary that closes at the end of its statement, so the text has been
    // written out before Load runs; trunc drops the previous input.
    std::ofstream(Folder() / "config" / "game.json", std::ios::trunc | std::ios::binary) << text;
    std::ofstream(Folder() / "user.json", std::ios::trunc | std::ios::binary) << text;

    platform::ConfigurationSources shipped;
    shipped.folder = Folder() / "config";
    if (auto config = platform::Configuration::Load(shipped)) {
        ReadSections(config.Value());
    }
    platform::ConfigurationSources user;
    user.folder = std::filesystem::path(GameSourceDir()) / "config";
    user.userFile = Folder() / "user.json";
    // Each lookup answers "not set", so variables on the machine running the target do not reach
    // this load through the hook.
    user.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    if (auto config = platform::Configuration::Load(user)) {
        ReadSections(config.Value());
    }
    return 0;
}
