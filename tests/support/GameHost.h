#pragma once

// The whole game started the way the app starts it (the device services on a data folder, the shipped
// configuration, an optional configuration file over it, the real scenes), on the manual clock, with a
// screen and the fonts. The runners of whole games build on it: the end-to-end roads' driver, the gameplay
// tests' run and the start-up tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "LayoutCheck.h"
#include "TestPaths.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/TimeSource.h"
#include "engine/render/Fonts.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "framework/registry/ControllerManager.h"
#include "platform/CloudBackend.h"
#include "startup/GameStart.h"

namespace testing_support {

class GameHost {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Start {
        std::filesystem::path dataFolder;
        std::filesystem::path configFile; // empty: the shipped configuration alone
        // The device clock at the start; the headless app's manual clock starts at the same moment.
        std::int64_t startUtcMilliseconds = engine::ManualTimeSource::kDefaultUtcMilliseconds;
        int width = 540;
        int height = 960;
    };

    explicit GameHost(const Start& start)
        : clock(std::make_shared<engine::ManualTimeSource>(start.startUtcMilliseconds, 0)), runtime(clock),
          stage(runtime) {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(start.width, start.height);
        auto started =
            Assets::Scripts::StartGame(runtime, {start.dataFolder, start.configFile,
                                                 std::filesystem::path(GameSourceDir()) / "config", false});
        EXPECT_TRUE(started) << started.Error();
        if (started)
            services = std::move(started).Value();
    }
    // The components save what they keep, as at the end of the app's run (unless the run quit already).
    ~GameHost() {
        if (services && !runtime.IsQuitRequested())
            runtime.Quit();
        engine::SetFontMetrics(nullptr);
    }
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // A password hash runs on a worker thread and its answer comes with the first frame after it is
    // done; each frame waits for the hashes in flight, so that what the frames see does not depend on
    // how busy the machine is or how fast a frame runs.
    void Frame() {
        if (services)
            services->CloudBackend().WaitForWork();
        runtime.Tick(kFrame);
        ++_framesPlayed;
        if (afterFrame)
            afterFrame();
    }
    // Frames until `done` holds, at most `limitSeconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 20.0) {
        for (double t = 0; t < limitSeconds; t += kFrame) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    std::string ActiveScene() { return runtime.Scenes().GetActiveScene().name; }
    bool RunUntilScene(const std::string& scene, double limitSeconds = 20.0) {
        return RunUntil([&] { return ActiveScene() == scene; }, limitSeconds);
    }
    // The game's controllers; there are none before the first scene has built them or after a quit.
    bool IsRegistryUp() const { return Assets::Scripts::ControllerManager::Instance() != nullptr; }
    Assets::Scripts::ControllerManager& Registry() const {
        return *Assets::Scripts::ControllerManager::Instance();
    }
    // The frames played so far.
    long FramesPlayed() const { return _framesPlayed; }

    // Draws the stage's last frame over `background` and saves it, layout-checked, as `file`.
    void SaveFrame(const std::filesystem::path& file, engine::Color background) const {
        engine::Bitmap image(stage.GetScreen().width, stage.GetScreen().height);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, background);
        SaveCheckedScreenshot(stage, fonts, image, file, background);
    }

private:
    long _framesPlayed = 0;

public:
    mutable engine::TtfTextRasterizer fonts;
    // The services outlive the runtime's objects.
    std::unique_ptr<Assets::Scripts::GameServices> services;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    engine::Stage stage;
    // Runs after every frame (the frame's saves are on disk by then).
    std::function<void()> afterFrame;
};

} // namespace testing_support
