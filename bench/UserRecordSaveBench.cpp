#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/UserController.h"

namespace {

using namespace Assets::Scripts;
namespace DTO = Assets::Scripts::Model::DTO;

struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "calvix-user-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

// Fills the cached lists the way a player who has played for weeks has them: both leaderboards with
// 100 rows and owed tournament rewards.
void FillCaches(UserController& user) {
    DTO::Leaderboard::AllTimeMinigameLeaderboardDTO allTime{"calvix", "alltime", {}};
    DTO::Leaderboard::WeeklyMinigameLeaderboardDTO weekly{"calvix", "weekly", "week-51", 1'800'000'000, {}};
    for (int i = 0; i < 100; ++i) {
        const std::string id = "user-id-" + std::to_string(1'000'000 + i * 7919);
        allTime.leaderboardDataArr.push_back(
            {id, "Pet" + std::to_string(10000 + i), "TR", "", i + 1, 900000 - i * 37});
        weekly.weeklyMinigameLeaderboardDataArr.push_back(
            {id, "week-51", "Pet" + std::to_string(10000 + i), "TR", "", i + 1, 90000 - i * 11});
    }
    user.SetAllTimeMinigameLeaderboardList({allTime});
    user.SetWeeklyMinigameLeaderboardList({weekly});
    std::vector<DTO::Reward::WeeklyMinigameLeaderboardRewardDTO> rewards;
    for (int i = 0; i < 5; ++i) {
        rewards.push_back({"calvix",
                           "reward-" + std::to_string(i),
                           "week-" + std::to_string(46 + i),
                           1'799'000'000,
                           i + 1,
                           5000,
                           {250}});
    }
    user.SetWeeklyMinigameLeaderboardRewards(rewards);
}

void SaveRecord(benchmark::State& state, bool filled) {
    engine::Console::SetEchoEnabled(false);
    BenchFolder folder;
    auto clock = std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 0);
    engine::Runtime runtime(clock);
    auto store = std::move(platform::PreferenceStore::Open(folder.path).Value());
    auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
    user.UsePreferenceStore(*store);
    user.InitUser({});
    if (filled) {
        FillCaches(user);
    }
    (void)store->CommitPending();
    state.counters["json_bytes"] =
        static_cast<double>(store->Secure().GetString(UserController::kUserDataKey).size());

    int gold = 0;
    for (auto _ : state) {
        user.SetTotalPlayTime(++gold); // one accessor: serialise the whole record and store it
        if (!store->CommitPending()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}

void BM_UserRecordSave_NewPlayer(benchmark::State& state) {
    SaveRecord(state, false);
}
void BM_UserRecordSave_WithCachedLists(benchmark::State& state) {
    SaveRecord(state, true);
}

BENCHMARK(BM_UserRecordSave_NewPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UserRecordSave_WithCachedLists)->Unit(benchmark::kMicrosecond);

} // namespace
