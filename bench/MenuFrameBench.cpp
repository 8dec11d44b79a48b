// One frame of the menu as the start-up opens it on a 720 x 1280 screen: the main page up, its opening
// over and input released; the frame's logic, its draw list and the software-drawn image.

#include "tests/menu/MenuFixture.h"

#include "bench/ReferenceFrame.h"

#include <benchmark/benchmark.h>

#include "engine/Console.h"

namespace {

constexpr testing_support::ScreenShape kBenchScreen{"bench-720x1280", 720, 1280};

void BM_MenuSoftwareFrame720x1280(benchmark::State& state) {
    engine::Console::SetEchoEnabled(false);
    menutest::MenuRun run(kBenchScreen);
    if (!run.ToMenu() || !run.WaitForInput()) {
        state.SkipWithError("the menu did not open");
        return;
    }
    engine::SoftwareRenderer renderer(&run.fonts);
    engine::Bitmap image(kBenchScreen.width, kBenchScreen.height);
    benchref::FrameClock clock;
    for (auto _ : state) {
        clock.Start();
        run.Tick();
        renderer.Render(run.stage.Frame(), image, Assets::Scripts::Ui::Palette::Backdrop);
        benchmark::DoNotOptimize(image);
        clock.Stop(state);
    }
    clock.Report(state);
    state.counters["commands"] = static_cast<double>(run.stage.Frame().Commands().size());
}
BENCHMARK(BM_MenuSoftwareFrame720x1280)->Unit(benchmark::kMillisecond);

} // namespace
