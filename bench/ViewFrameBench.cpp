// The settings popup scaling in over the menu's main page on a 1080 x 1920 screen: the frame a player
// sees after tapping the settings button. The menu is the game's own, started as the start-up starts it;
// the popup is the game's own, opened by the button's handler.

#include "tests/menu/MenuFixture.h"

#include "bench/ReferenceFrame.h"

#include <benchmark/benchmark.h>

#include "engine/Console.h"
#include "framework/ui/views/PopupController.h"
#include "menu/MenuSettingsPopup.h"

namespace {

namespace S = Assets::Scripts;

constexpr testing_support::ScreenShape kBenchScreen{"bench-1080x1920", 1080, 1920};

struct PopupOverPage {
    menutest::MenuRun run{kBenchScreen};
    engine::SoftwareRenderer renderer{&run.fonts};
    engine::Bitmap image{kBenchScreen.width, kBenchScreen.height};
    benchref::FrameClock clock{kBenchScreen.width, kBenchScreen.height};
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
    PopupOverPage scene;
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
BENCHMARK(BM_PopupScaleInOverPage_LayoutAndDrawList)->Unit(benchmark::kMillisecond);

// The whole frame drawn by the software renderer at 1080 x 1920.
void BM_PopupScaleInOverPage_SoftwareFrame(benchmark::State& state) {
    PopupOverPage scene;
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
BENCHMARK(BM_PopupScaleInOverPage_SoftwareFrame)->Unit(benchmark::kMillisecond);

} // namespace
