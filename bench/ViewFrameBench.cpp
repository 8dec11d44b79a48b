// The settings popup scaling in over the menu's main page: the frame a player sees after tapping the
// settings button, on the reference's 720 x 1280 screen and on a 1080 x 1920 one. The menu is the game's own,
// started as the start-up starts it; the popup is the game's own, opened by the button's handler.

#include "tests/menu/MenuFixture.h"

#include "bench/ReferenceFrame.h"

#include <benchmark/benchmark.h>

#include "engine/Console.h"
#include "framework/ui/views/PopupController.h"
#include "menu/MenuSettingsPopup.h"

namespace {

namespace S = Assets::Scripts;

// The screen of the benchmark's two arguments (width, height).
testing_support::ScreenShape BenchScreen(const benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    return {width == 720 ? "bench-720x1280" : "bench-1080x1920", width, height};
}

struct PopupOverPage {
    explicit PopupOverPage(const testing_support::ScreenShape& screen)
        : run(screen), image(screen.width, screen.height), clock(screen.width, screen.height) {}

    menutest::MenuRun run;
    engine::SoftwareRenderer renderer{&run.fonts};
    engine::Bitmap image;
    benchref::FrameClock clock;
    int frameOfScaleIn = 0;

    // False when the menu did not open or the button opened no settings popup.
    bool Open() {
        engine::Console::SetEchoEnabled(false);
        if (!run.ToMenu() || !run.WaitForInput()) {
            return false;
        }
        Reopen();
        run.Tick();
        renderer.Render(run.stage.Frame(), image, S::Ui::Palette::Backdrop); // warms the text cache
        return dynamic_cast<S::MenuSettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup()) !=
               nullptr;
    }
    void Reopen() {
        run.Registry().PopupController->CloseActivePopupImmediate({});
        run.Pager().OnSettingsButtonClicked();
        frameOfScaleIn = 0;
    }
    // One frame of the scale-in; a fresh popup starts when the last one has settled (13 frames of 0.22 s).
    void Frame(benchmark::State& state) {
        if (++frameOfScaleIn > 12) {
            state.PauseTiming();
            Reopen();
            state.ResumeTiming();
        }
        clock.Start();
        run.Tick();
    }
};

// Tweens, layout and the draw list of one frame.
void BM_PopupScaleInOverPage_LayoutAndDrawList(benchmark::State& state) {
    PopupOverPage scene(BenchScreen(state));
    if (!scene.Open()) {
        state.SkipWithError("the settings popup did not open over the menu");
        return;
    }
    for (auto _ : state) {
        scene.Frame(state);
        benchmark::DoNotOptimize(scene.run.stage.Frame().Commands().data());
    }
    state.counters["commands"] = static_cast<double>(scene.run.stage.Frame().Commands().size());
}
BENCHMARK(BM_PopupScaleInOverPage_LayoutAndDrawList)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The whole frame drawn by the software renderer.
void BM_PopupScaleInOverPage_SoftwareFrame(benchmark::State& state) {
    PopupOverPage scene(BenchScreen(state));
    if (!scene.Open()) {
        state.SkipWithError("the settings popup did not open over the menu");
        return;
    }
    for (auto _ : state) {
        scene.Frame(state);
        scene.renderer.Render(scene.run.stage.Frame(), scene.image, S::Ui::Palette::Backdrop);
        benchmark::DoNotOptimize(scene.image.Data());
        scene.clock.Stop(state);
    }
    scene.clock.Report(state);
    state.counters["commands"] = static_cast<double>(scene.run.stage.Frame().Commands().size());
}
BENCHMARK(BM_PopupScaleInOverPage_SoftwareFrame)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

} // namespace
