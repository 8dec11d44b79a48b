#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/startup/GameStart.h"

namespace {

using Assets::Scripts::GameServices;

// One start of the game on a data folder: the services, the loader and starter scenes, the start-up and
// the fade into the menu, frame by frame on the manual clock (the waits take no real time). Returns the
// frames it took to reach the menu's first frame.
int StartToMenu(const std::filesystem::path& folder) {
    std::unique_ptr<GameServices> services;
    engine::Runtime runtime(std::make_shared<engine::ManualTimeSource>());
    auto started = Assets::Scripts::StartGame(
        runtime, {folder, {}, std::filesystem::path(GAME_SOURCE_DIR_FOR_BENCH) / "config", false});
    if (!started) {
        return -1;
    }
    services = std::move(started).Value();
    int frames = 0;
    while (runtime.Scenes().GetActiveScene().name != "MenuScene" && frames < 1000) {
        runtime.Tick(1.0 / 60.0);
        ++frames;
    }
    runtime.Quit();
    return frames;
}

// A second start (the player record, the version record and the remote copy already stored), from
// main's first call to the first frame of the menu. CPU time, the waits advanced on the manual clock.
void BM_SecondStartToMenu(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "startup-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Console::SetEchoEnabled(false);
    if (StartToMenu(folder) < 0) {
        state.SkipWithError("the game did not start");
    }
    int frames = 0;
    for (auto _ : state) {
        frames = StartToMenu(folder);
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SecondStartToMenu)->Unit(benchmark::kMillisecond);

} // namespace
