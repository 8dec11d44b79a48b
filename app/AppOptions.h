#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/device/GameServices.h"

namespace calvix {

// What the command line asks of the game executable.
struct AppOptions {
    bool headless = false;
    std::optional<long> frames;    // stop after this many frames
    std::optional<double> seconds; // stop after this much (game-loop) time
    double step = 1.0 / 60.0;      // headless: the fixed frame step in seconds
    int width = 0;                 // 0: the mode's default size
    int height = 0;
    std::string screenshot;  // written after the last frame
    std::string inputScript; // headless: a timed input script to replay
    std::string dataFolder;  // where the game keeps the player's files
    std::string configFile;  // a configuration file to read at start
    bool help = false;

    static constexpr int kWindowWidth = 450; // 9:16 portrait
    static constexpr int kWindowHeight = 800;
    static constexpr int kHeadlessWidth = 720;
    static constexpr int kHeadlessHeight = 1280;
};

// Null (with the reason in *error) for an unknown option or a bad value.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error);
std::string AppUsage();

// The device services' options that the command line sets: the data folder and the configuration file.
Assets::Scripts::GameServiceOptions ServiceOptionsOf(const AppOptions& options);

} // namespace calvix
