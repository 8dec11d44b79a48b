// The game's start, as the window runs it: the fonts opened, the device services, the loader and starter
// scenes, the start-up and the fade into the menu, frame by frame on the manual clock (the waits take no
// real time), up to the first menu frame that takes touches, drawn once. A cold start is a fresh data
// folder (the first run, no record); a second start finds the records of a run before it.
//
// The CPU time is the whole process's. The counters split it, per start: `open_ms` (fonts, services,
// scenes registered), `loading_ms` (the frames of the loader and starter scenes), `menu_build_ms` (the
// frame that builds the menu), `opening_ms` (the frames that only pass the menu's fade-in and the waits of
// its opening) and `draw_ms` (the first interactive frame drawn).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/support/TestPaths.h"
#include "engine/Console.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/TimeSource.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/Look.h"
#include "menu/MenuUI.h"
#include "startup/GameStart.h"

namespace {

namespace S = Assets::Scripts;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrameLimit = 3000;

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Where a start's CPU went, in milliseconds.
struct StartCost {
    double open = 0;
    double loading = 0;
    double menuBuild = 0;
    double opening = 0;
    double draw = 0;
};

// One run of the game from its first call to its first interactive menu frame. Building it starts the
// game; `ToInteractiveMenu` plays the frames; the destructor ends the run.
struct StartRun {
    StartRun(const std::filesystem::path& folder, StartCost& cost, double startedAt)
        : _cost(cost), stage(runtime) {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(kWidth, kHeight);
        auto started =
            S::StartGame(runtime, {folder, {}, std::filesystem::path(GameSourceDir()) / "config", false});
        if (started)
            services = std::move(started).Value();
        _cost.open += CpuMs() - startedAt;
    }
    ~StartRun() {
        if (services)
            runtime.Quit();
        engine::SetFontMetrics(nullptr);
    }
    // The menu scene is up, its fade over and its opening has released the pages to the finger.
    bool Interactive() {
        if (runtime.Scenes().GetActiveScene().name != "MenuScene")
            return false;
        S::ControllerManager* registry = S::ControllerManager::Instance();
        if (registry == nullptr || registry->SceneLoadingController->IsTransitionRunning())
            return false;
        const S::MenuUI* pager = runtime.FindObjectOfType<S::MenuUI>();
        return pager != nullptr && pager->IsDragActive();
    }
    // The frames up to the first interactive menu frame, which is then drawn; -1 when it never came.
    int ToInteractiveMenu() {
        if (!services)
            return -1;
        int frames = 0;
        while (!Interactive()) {
            if (++frames > kFrameLimit)
                return -1;
            const bool inMenu = runtime.Scenes().GetActiveScene().name == "MenuScene";
            const double before = CpuMs();
            runtime.Tick(kFrame);
            const double spent = CpuMs() - before;
            if (inMenu)
                _cost.opening += spent;
            else if (runtime.Scenes().GetActiveScene().name == "MenuScene")
                _cost.menuBuild += spent;
            else
                _cost.loading += spent;
        }
        const double before = CpuMs();
        stage.BuildFrame();
        renderer.Render(stage.Frame(), image, S::Ui::Palette::Backdrop);
        benchmark::DoNotOptimize(image);
        _cost.draw += CpuMs() - before;
        return frames;
    }

    StartCost& _cost;
    engine::TtfTextRasterizer fonts;
    std::unique_ptr<S::GameServices> services; // outlives the runtime's objects
    engine::Runtime runtime{std::make_shared<engine::ManualTimeSource>()};
    engine::Stage stage;
    engine::SoftwareRenderer renderer{&fonts};
    engine::Bitmap image{kWidth, kHeight};
};

std::filesystem::path MakeFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "startup-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        return {};
    return folder;
}

// Times one start per iteration, its end outside the timing. A cold start gets a new folder each time.
void MeasureStart(benchmark::State& state, bool cold) {
    engine::Console::SetEchoEnabled(false);
    std::filesystem::path folder = MakeFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    StartCost cost;
    if (!cold && StartRun(folder, cost, CpuMs()).ToInteractiveMenu() < 0) {
        state.SkipWithError("the game did not reach the menu");
        return;
    }
    cost = {};
    int frames = 0;
    for (auto _ : state) {
        auto run = std::make_unique<StartRun>(folder, cost, CpuMs());
        frames = run->ToInteractiveMenu();
        state.PauseTiming();
        run.reset();
        if (cold) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        state.ResumeTiming();
        if (frames < 0) {
            state.SkipWithError("the game did not reach the menu");
            break;
        }
    }
    state.counters["frames"] = frames;
    const auto perStart = [&](double ms) {
        return benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    };
    state.counters["open_ms"] = perStart(cost.open);
    state.counters["loading_ms"] = perStart(cost.loading);
    state.counters["menu_build_ms"] = perStart(cost.menuBuild);
    state.counters["opening_ms"] = perStart(cost.opening);
    state.counters["draw_ms"] = perStart(cost.draw);
    std::filesystem::remove_all(folder);
}

void BM_ColdStartToInteractiveMenu(benchmark::State& state) {
    MeasureStart(state, true);
}
BENCHMARK(BM_ColdStartToInteractiveMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_SecondStartToInteractiveMenu(benchmark::State& state) {
    MeasureStart(state, false);
}
BENCHMARK(BM_SecondStartToInteractiveMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
