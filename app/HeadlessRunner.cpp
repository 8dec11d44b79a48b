#include "app/HeadlessRunner.h"

#include <signal.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputScript.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "framework/device/GameServices.h"
#include "platform/CloudBackend.h"
#include "startup/GameStart.h"

namespace calvix {

namespace {

volatile sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

// SIGTERM and SIGINT end the run after the frame under way, through the same quit as its last frame,
// so that what the game keeps is saved.
void StopOnTermination() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int RunHeadless(const AppOptions& options) {
    StopOnTermination();
    std::optional<engine::InputScript> script;
    if (!options.inputScript.empty()) {
        std::string error;
        script = engine::InputScript::Load(options.inputScript, &error);
        if (!script) {
            std::fprintf(stderr, "calvix: %s\n", error.c_str());
            return 2;
        }
        const engine::Vector2 screen(static_cast<float>(options.width), static_cast<float>(options.height));
        if (const std::optional<std::string> outside = script->CheckWithin(screen)) {
            std::fprintf(stderr, "calvix: %s: %s\n", options.inputScript.c_str(), outside->c_str());
            return 2;
        }
    }
    // Without a limit, one second of frames.
    long frames = options.frames.value_or(0);
    if (options.seconds) {
        const long bySeconds = static_cast<long>(std::ceil(*options.seconds / options.step - 1e-9));
        frames = options.frames ? std::min(frames, bySeconds) : bySeconds;
    }
    if (frames <= 0) {
        frames = static_cast<long>(std::lround(1.0 / options.step));
    }
    // Frame n runs at n steps; a step later than the last frame would never be played.
    const double lastFrameTime = static_cast<double>(frames - 1) * options.step;
    if (script && script->LastStepTime() > lastFrameTime + 1e-9) {
        std::fprintf(
            stderr, "calvix: %s: line %d: the step at %g s comes after the run's last frame at %g s\n",
            options.inputScript.c_str(), script->LastStep()->line, script->LastStepTime(), lastFrameTime);
        return 2;
    }

    engine::TtfTextRasterizer fonts;
    if (!fonts.Ok()) {
        std::fprintf(stderr, "calvix: text will not be drawn: %s\n", fonts.Error().c_str());
    } else {
        engine::SetFontMetrics(&fonts);
    }

    int status = 0;
    {
        // The device services outlive the runtime, whose controllers hold on to them.
        std::unique_ptr<Assets::Scripts::GameServices> game;
        engine::Runtime runtime; // its clock moves with the frames only
        engine::Stage stage(runtime);
        stage.SetScreenSize(options.width, options.height);
        engine::SilentAudioOutput audio;
        engine::SoftwareRenderer renderer(fonts.Ok() ? &fonts : nullptr);
        engine::Bitmap image(options.width, options.height);
        auto shoot = [&](const std::string& path) {
            renderer.Render(stage.Frame(), image);
            std::string error;
            if (!engine::SavePng(image, path, &error)) {
                std::fprintf(stderr, "calvix: cannot write %s: %s\n", path.c_str(), error.c_str());
                status = 1;
            }
        };

        auto started = Assets::Scripts::StartGame(runtime, ServiceOptionsOf(options));
        if (started) {
            game = std::move(started).Value();
        } else {
            std::fprintf(stderr, "calvix: %s\n", started.Error().c_str());
            status = 2;
        }
        for (long frame = 0; game && frame < frames && !runtime.IsQuitRequested() && !g_stopRequested;
             ++frame) {
            std::vector<std::string> shots;
            if (script) {
                shots = script->Feed(static_cast<double>(frame) * options.step, stage.GetInput());
            }
            // Its clock moves with the frames, not with real time, so work the device does on threads of
            // its own (a password's hash) is done before the frame in which its answer is due: the run
            // plays the same frames on a loaded machine as on an idle one.
            game->CloudBackend().WaitForWork();
            runtime.Tick(options.step);
            audio.Pump(stage.Audio(), options.step);
            for (const std::string& path : shots) {
                shoot(path);
            }
        }
        if (game && !options.screenshot.empty()) {
            shoot(options.screenshot);
        }
        if (game) {
            if (!runtime.IsQuitRequested()) {
                runtime.Quit(); // the components save what they keep, as at the end of a windowed run
            }
            std::printf("calvix: active scene %s\n", runtime.Scenes().GetActiveScene().name.c_str());
        }
    }
    engine::SetFontMetrics(nullptr);
    return status;
}

} // namespace calvix
