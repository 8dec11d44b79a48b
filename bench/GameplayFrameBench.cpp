// One gameplay frame of the whole game: the scene, its 8 x 5 board with a merge dropping and refilling,
// the HUD and the power-up bar; the game logic alone, and the software-drawn frame at 720 x 1280.

#include "tests/gameplay/GameRun.h"

#include "bench/ReferenceFrame.h"

#include <benchmark/benchmark.h>

#include "framework/config/ConfigController.h"

using namespace gameplaytest;

namespace {

// A game on the 8 x 5 board that is always dropping: whenever the board settles, the next chain is
// dragged (outside the timing), the popups a game brings up (a new block, the tier-up offer, an
// interstitial) are answered as a player answers them, and a game that ends is replaced by a new one.
struct DroppingGame {
    testing_support::TempFolder folder;
    GameRun run{folder.Path()};

    DroppingGame(int width, int height) {
        run.stage.SetScreenSize(width, height);
        run.RunUntilScene("MenuScene");
        run.Registry().ConfigController->SetIntConfig(CalvixSystemConfigKey, 1);
        run.OpenGame();
    }
    // Between two timed frames: a new chain once the last one has settled.
    void KeepDropping() {
        if (run.Scene()->IsGameFinished()) {
            run.Registry().SceneLoadingController->OpenScene("GameplayScene", true);
            run.RunUntil(
                [&] { return run.Scene() != nullptr && !run.Scene()->IsGameFinished() && run.Ready(); });
        }
        run.AnswerBlockPopups();
        if (!run.Ready())
            return;
        const std::vector<CalvixBlockHandle> chain = run.PickChain();
        if (!chain.empty()) {
            run.Drag(chain);
            ++chains;
        }
    }
    // Chains dragged so far: a run of frames that took none stood still.
    int chains = 0;
};

void BM_GameplayLogicFrameFull8x5Dropping(benchmark::State& state) {
    DroppingGame game(720, 1280);
    for (auto _ : state) {
        state.PauseTiming();
        game.KeepDropping();
        state.ResumeTiming();
        game.run.runtime.Tick(kFrame);
    }
    state.counters["chains"] = game.chains;
}
BENCHMARK(BM_GameplayLogicFrameFull8x5Dropping)->Unit(benchmark::kMicrosecond);

void BM_GameplaySoftwareFrame720x1280(benchmark::State& state) {
    DroppingGame game(720, 1280);
    engine::SoftwareRenderer renderer(&game.run.fonts);
    engine::Bitmap image(720, 1280);
    benchref::FrameClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        game.KeepDropping();
        state.ResumeTiming();
        clock.Start();
        game.run.runtime.Tick(kFrame); // builds the frame's draw list in its render phase, as in the app
        renderer.Render(game.run.stage.Frame(), image, engine::Color::Black());
        benchmark::DoNotOptimize(image);
        clock.Stop(state);
    }
    clock.Report(state);
    state.counters["chains"] = game.chains;
}
BENCHMARK(BM_GameplaySoftwareFrame720x1280)->Unit(benchmark::kMillisecond);

} // namespace
