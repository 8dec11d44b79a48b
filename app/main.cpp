#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = calvix::ParseAppOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "calvix: %s\n\n%s", error.c_str(), calvix::AppUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(calvix::AppUsage().c_str(), stdout);
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(options->dataFolder, ec);
    if (ec) {
        std::fprintf(stderr, "calvix: cannot make the data folder %s: %s\n", options->dataFolder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    if (!options->configFile.empty() && !std::filesystem::is_regular_file(options->configFile)) {
        std::fprintf(stderr, "calvix: no configuration file at %s\n", options->configFile.c_str());
        return 2;
    }
    return options->headless ? calvix::RunHeadless(*options) : calvix::RunWindow(*options);
}
