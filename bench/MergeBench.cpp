#include "AllocationCounter.h"
#include "tests/board/BoardFixture.h"

#include "board/CalvixGameplayBoard.h"
#include "framework/config/ConfigController.h"
#include "platform/PreferenceStore.h"
#include "platform/RemoteConfigBackend.h"

#include "engine/Stage.h"
#include "engine/render/Fonts.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/world/Camera.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace boardtest;

namespace {
// The longest legal chain greedily grown from the first pair: what a player drags when they can.
CalvixBlockList LongChain(const Board& b) {
    const auto pairs = b.board.FindAllMatches();
    if (pairs.empty())
        return {};
    CalvixBlockList chain{pairs.front().first, pairs.front().second};
    for (bool grown = true; grown && chain.size() < 12;) {
        grown = false;
        const CalvixBlockState* last = b.board.Block(chain.back());
        for (const VornGridNode* node :
             b.grid.GetGridNodeFromGridPoint(last->BlockGridPoint)->EightSideAdjacents()) {
            const CalvixBlockHandle next = b.At(node->GridPoint.X, node->GridPoint.Y);
            if (std::find(chain.begin(), chain.end(), next) == chain.end() &&
                b.board.CheckBlockItemsMerge(chain.back(), next, chain)) {
                chain.push_back(next);
                grown = true;
                break;
            }
        }
    }
    return chain;
}

// One release of a chain on a full 8 x 5 board through merge, gravity, refill, tier progression and the
// game-over test, every animation fast-forwarded; argument: 0 classic, 1 new animations.
void BM_ReleaseToSettledFull8x5(benchmark::State& state) {
    const int animations = static_cast<int>(state.range(0));
    auto fresh = [animations](int seed) {
        auto b = std::make_unique<Board>();
        b->random.InitState(static_cast<uint32_t>(seed));
        b->generator.PrepareLevelGeneration(6, 8, 5, CellScale, CellGap);
        b->Adopt(6, animations);
        b->Settle();
        return b;
    };
    int seed = 1;
    auto b = fresh(seed);
    std::uint64_t allocations = 0;
    std::int64_t steps = 0, warmUp = 20;
    for (auto _ : state) {
        CalvixBlockList chain = LongChain(*b);
        if (chain.empty()) {
            state.PauseTiming();
            b = fresh(++seed);
            state.ResumeTiming();
            continue;
        }
        const std::uint64_t before = benchsupport::AllocationCount();
        for (CalvixBlockHandle block : chain)
            b->board.ProcessDetectedBlockItem(block);
        b->board.StopDetectQuintaraItem();
        b->Play();
        if (warmUp-- <= 0) {
            allocations += benchsupport::AllocationCount() - before;
            ++steps;
        }
    }
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / steps : 0.0;
}
BENCHMARK(BM_ReleaseToSettledFull8x5)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of the gameplay board on screen (views, tweens, the frame's draw list) while a seven-block
// merge shows its combo and every column falls; the new animations.
struct ComboScene {
    engine::TtfTextRasterizer fonts;
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    FakeLevelServices services;
    std::filesystem::path dataFolder = std::filesystem::temp_directory_path() / "calvix-merge-bench";
    std::unique_ptr<platform::PreferenceStore> store;
    std::unique_ptr<platform::RemoteConfigBackend> remote;
    Assets::Scripts::ConfigController* config = nullptr;
    engine::Camera* camera = nullptr;
    CalvixGameplayBoard* board = nullptr;

    ComboScene() {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(720, 1280);
        std::filesystem::create_directories(dataFolder);
        config = &engine::GameObject::Create("Config").AddComponent<Assets::Scripts::ConfigController>();
        store = std::move(platform::PreferenceStore::Open(dataFolder).Value());
        remote = std::make_unique<platform::RemoteConfigBackend>(
            platform::RemoteConfigBackend::DefaultFile(dataFolder), [] { return int64_t{0}; });
        config->UsePreferenceStore(*store);
        config->UseRemoteConfig(*remote);
        Assets::Scripts::ABTestingConfig defaults;
        defaults.DefaultIntVariantsConfigList = {
            {NewGameplayAnimationsKey, 1}, {"_calvix_system_config_ab", 1}, {"combo_animation_ab", 1}};
        config->Init(defaults);
        engine::GameObject& eye = engine::GameObject::Create("GameCamera");
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<engine::Camera>();
        board = &engine::GameObject::Create("Board").AddComponent<CalvixGameplayBoard>();
        board->Build(stage, *camera, config, services);
    }
    ~ComboScene() { engine::SetFontMetrics(nullptr); }

    // Row 0 holds 1 1 2 3 4 and row 1 ends in 6 5: a chain of seven into a 7; above, tiers that never
    // pair, so each prepared board starts the same.
    void Prepare() {
        std::vector<CalvixGameplayProgressBlockItem> items;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 5; ++x) {
                int tier = 9 + (x % 2) + 2 * (y % 2);
                if (y == 0)
                    tier = std::array{1, 1, 2, 3, 4}[static_cast<std::size_t>(x)];
                if (y == 1 && x >= 3)
                    tier = x == 3 ? 6 : 5;
                items.emplace_back(CalvixBlockTypes::Standard, tier, VornGridPoint{x, y});
            }
        board->Generator().DespawnBlocks(); // one board at a time in this scene
        board->PrepareSavedGame(6, 0, 8, 5, items);
        board->StartGame();
        for (int i = 0; i < 120; ++i)
            runtime.Tick(1.0 / 60.0);
    }
    void MergeTheChain() {
        auto& rules = board->Board();
        for (VornGridPoint p : {VornGridPoint{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {3, 1}})
            rules.ProcessDetectedBlockItem(rules.GetBlockItemFromInstantiatedBoardBlockItemArray(p));
        rules.StopDetectQuintaraItem();
    }
    void Frame() {
        runtime.Tick(1.0 / 60.0);
        stage.BuildFrame();
    }
};

void BM_FrameDuringComboWithFullDrop(benchmark::State& state) {
    ComboScene scene;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::size_t tweens = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Prepare();
        scene.MergeTheChain();
        // 0.6 s in: the combo label, the edge lights and the colour wave play while the columns fall.
        for (int i = 0; i < 36; ++i)
            scene.Frame();
        tweens = scene.runtime.Tweens().ActiveCount();
        const std::uint64_t before = benchsupport::AllocationCount();
        state.ResumeTiming();
        scene.Frame();
        state.PauseTiming();
        if (++round > 3) {
            allocations += benchsupport::AllocationCount() - before;
            ++frames;
        }
        // Let the rest play out so the next round starts on a settled scene.
        for (int i = 0; i < 120; ++i)
            scene.Frame();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["root_tweens"] = static_cast<double>(tweens);
}
BENCHMARK(BM_FrameDuringComboWithFullDrop)->Unit(benchmark::kMicrosecond)->Iterations(60);
} // namespace
