#include "framework/support_log/SupportLogController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/TimeSource.h"

namespace {

using Assets::Scripts::SupportLogController;
using Assets::Scripts::SupportLogType;

// What one save of a session's worth of lines (20) into a file already at its 22,000-line limit costs
// the frame: the hand-over to the background writer. The writer's own work (the append and, the file
// being full, the rewrite of its newest lines) runs between the timed saves, as it does between scene
// loads.
void BM_SupportLogSaveIntoFullFile(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "support-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        std::ofstream out(std::filesystem::path(folder) / "support.log");
        for (int i = 0; i < SupportLogController::kMaxLineCount; ++i) {
            out << "12/27/2026 4:43:49 PM INFO [UserController] Gold updated: " << i << " -> " << i + 5
                << "\n";
        }
    }
    {
        engine::Runtime runtime(std::make_shared<engine::ManualTimeSource>());
        SupportLogController& log =
            engine::GameObject::Create("support").AddComponent<SupportLogController>();
        log.SetDataFolder(folder);
        for (auto _ : state) {
            for (int i = 0; i < 20; ++i) {
                log.Log("Popup shown: RevivePopup", "PopupController", SupportLogType::INFO);
            }
            log.SaveLog();
            state.PauseTiming();
            log.FlushLog();
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SupportLogSaveIntoFullFile)->Unit(benchmark::kMillisecond)->Iterations(100);

// Formatting one line, the cost every caller of Log pays before the line joins the cache.
void BM_SupportLogFormatLine(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SupportLogController::FormatLine(
            1798389829250, SupportLogType::INFO, "PopupController", "Popup shown: RevivePopup"));
    }
}
BENCHMARK(BM_SupportLogFormatLine);

} // namespace
