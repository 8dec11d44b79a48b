/*
 * Starts the game for scene and startup tests, with a chosen "StartupConfig" section laid over the
 * shipped configuration. Time passes only through ticks, so waits are counted in game seconds and
 * do not depend on the machine's speed. Tests run frames until a condition holds and then inspect
 * the registry, the active scene or the cached log.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "../support/TempFolder.h"
#include "../support/TestPaths.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/device/GameServices.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "startup/GameStart.h"

namespace startuptest {

using namespace Assets::Scripts;

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kStartMs = 1'798'389'829'000; // 2026-12-27 16:43:49 UTC

// The game started on a data folder with a "StartupConfig" section over the shipped configuration, on
// a manual clock.
struct StartRun {
    StartRun(const testing_support::TempFolder& folder, const std::string& startupConfig)
        : clock(std::make_shared<engine::ManualTimeSource>(kStartMs, 0)), runtime(clock) {
        const std::filesystem::path configFile = folder.Path() / "startup.json";
        // The argument is the inside of the section: an empty one gives {"StartupConfig": {}}.
        std::ofstream(configFile) << R"({"StartupConfig": {)" << startupConfig << "}}";
        auto started = StartGame(runtime, {folder.Path() / "data", configFile,
                                           std::filesystem::path(GameSourceDir()) / "config", false});
        EXPECT_TRUE(started) << started.Error();
        if (started)
            services = std::move(started).Value();
    }
    // Quits while services and runtime are both still alive; a failed start has nothing to quit.
    ~StartRun() {
        if (services)
            runtime.Quit();
    }

    // Frames of `dt` until `done` holds; false when `limitSeconds` of game time went by first.
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 10.0, double dt = kFrame) {
        // The condition is tested before each frame. A limit of 1.0 with `dt` 0.5 plays three
        // frames, at 0, 0.5 and 1.0, and gives up at 1.5.
        for (double elapsed = 0; !done(); elapsed += dt) {
            if (elapsed > limitSeconds)
                return false;
            runtime.Tick(dt);
        }
        return true;
    }
    ControllerManager* Registry() const { return ControllerManager::Instance(); }
    // Empty while the registry or its log controller does not exist, so Logged is then false.
    std::string Log() const {
        ControllerManager* registry = Registry();
        return registry != nullptr && registry->SupportLogController
                   ? registry->SupportLogController->CachedText()
                   : std::string();
    }
    bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }
    bool InScene(const std::string& scene) { return runtime.Scenes().GetActiveScene().name == scene; }

    std::unique_ptr<GameServices> services; // outlives the runtime's controllers
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
};

} // namespace startuptest
