#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/TimeSource.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/DrawnFrame.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SdlAudioOutput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "platform/PreferenceStore.h"
#include "startup/GameStart.h"

namespace calvix {

int RunWindow(const AppOptions& options) {
    engine::SdlWindow window;
    std::string error;
    if (!window.Open("Calvix", options.width, options.height, &error)) {
        std::fprintf(stderr, "calvix: %s\n", error.c_str());
        std::fprintf(stderr, "calvix: without a display, run it under Xvfb (xvfb-run ./scripts/play.sh) "
                             "or headless (--headless)\n");
        return 1;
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
        engine::Runtime runtime(std::make_shared<engine::SystemTimeSource>());
        engine::Stage stage(runtime);
        stage.SetScreenDpi(window.DotsPerInch());
        auto sound = std::make_unique<engine::SdlAudioOutput>();
        std::unique_ptr<engine::IAudioOutput> audio;
        if (sound->Open(stage.Audio().SampleRate(), &error)) {
            audio = std::move(sound);
        } else {
            std::fprintf(stderr, "calvix: no sound (%s)\n", error.c_str());
            audio = std::make_unique<engine::SilentAudioOutput>();
        }
        engine::SoftwareRenderer renderer(fonts.Ok() ? &fonts : nullptr);
        // Only what changed is drawn and presented: an idle screen costs its logic frame alone, a drifting
        // icon the area around it, while anything that moves is drawn every frame.
        engine::DrawnFrame shown(renderer);

        auto started = Assets::Scripts::StartGame(runtime, ServiceOptionsOf(options));
        if (started) {
            game = std::move(started).Value();
        } else {
            std::fprintf(stderr, "calvix: %s\n", started.Error().c_str());
            status = 2;
        }
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        Uint64 due = last; // when the next frame should begin
        double elapsed = 0.0;
        bool minimized = false;
        for (long frame = 0; game; ++frame) {
            const engine::SdlWindow::WindowEvents events = window.PollEvents(stage.GetInput());
            if (events.closeRequested && !runtime.IsQuitRequested()) {
                runtime.Quit(); // the components hear of it before the window goes
            }
            if (runtime.IsQuitRequested()) {
                break;
            }
            if (events.focused) {
                runtime.SetApplicationFocused(*events.focused);
            }
            if (events.minimized && *events.minimized != minimized) {
                // A minimised window is a game in the background: paused, with no frames.
                minimized = *events.minimized;
                runtime.SetApplicationPaused(minimized);
                if (minimized) {
                    // No frame ends while it stays down: what the pause saved is written now.
                    (void)game->Store().Save();
                }
            }
            if (minimized) {
                SDL_Delay(50);
                last = due = SDL_GetPerformanceCounter();
                --frame;
                continue;
            }
            if ((options.frames && frame >= *options.frames) ||
                (options.seconds && elapsed >= *options.seconds)) {
                break;
            }
            const engine::Vector2 size = window.Size();
            if (size.x != stage.GetScreen().width || size.y != stage.GetScreen().height) {
                stage.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
            }

            const int fps = runtime.Settings().TargetFrameRate > 0 ? runtime.Settings().TargetFrameRate : 60;
            const Uint64 now = SDL_GetPerformanceCounter();
            // A long stall (a dragged window, a breakpoint) counts as one slow frame, not a burst of time.
            const double delta =
                frame == 0 ? 1.0 / fps : std::min(0.1, static_cast<double>(now - last) / frequency);
            last = now;
            elapsed += delta;

            runtime.Tick(delta);
            audio->Pump(stage.Audio(), delta);
            shown.Draw(stage.Frame(), stage.GetScreen().width, stage.GetScreen().height);
            if (events.shownAgain) {
                window.Present(shown.Image());
            } else if (!shown.Changed().empty()) {
                window.Present(shown.Image(), shown.Changed());
            }

            // Hold the frame rate when the display does not. Each frame is due one period after the one
            // before, so neither the sleeps' wake-up delays nor their rounding add up to a faster or slower
            // rate; a frame later than a whole period starts the count again instead of hurrying.
            const Uint64 period = frequency / static_cast<Uint64>(fps);
            due += period;
            const Uint64 end = SDL_GetPerformanceCounter();
            if (end < due) {
                std::this_thread::sleep_for(
                    std::chrono::nanoseconds(static_cast<long long>((due - end) * 1e9 / frequency)));
            } else if (end - due > period) {
                due = end;
            }
        }
        if (game && !options.screenshot.empty()) {
            engine::Bitmap shown;
            if (!window.ReadPixels(shown)) {
                error = SDL_GetError();
            }
            if (shown.Width() == 0 || !engine::SavePng(shown, options.screenshot, &error)) {
                std::fprintf(stderr, "calvix: cannot write %s: %s\n", options.screenshot.c_str(),
                             error.c_str());
                status = 1;
            }
        }
    }
    engine::SetFontMetrics(nullptr);
    window.Close();
    SDL_Quit();
    return status;
}

} // namespace calvix
