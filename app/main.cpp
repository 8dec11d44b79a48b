/*
 * Parses the command line and hands the options to the windowed or headless runner, whose result
 * becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    // Skips argv[0], since the parser would refuse it as an unknown option.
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
    return options->headless ? calvix::RunHeadless(*options) : calvix::RunWindow(*options);
}
