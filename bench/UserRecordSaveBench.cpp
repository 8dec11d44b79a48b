/*
 * Measures one save of the player record through UserController, from the setter call to the
 * commit in the store, for three sizes of record. SaveRecord builds the controller on a temporary
 * store, fills it as far as the chosen case asks and commits that untimed. The timed loop then
 * changes a single number per iteration, so the cost measured is that of rewriting the whole
 * record and not of the change itself.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "platform/Crypto.h"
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
        // Both boards give row i the same id and nickname; row 1, for example, is user-id-1007919
        // and Pet10001 in each.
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
        // The five rewards are for week-46 to week-50, the weeks just before the week-51 of the
        // weekly board above.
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

// Every bounded list at its bound: the gold and level-end sync queues full, each game end carrying a
// full claimed-reward list and both power-up changes, and the claimed list itself full.
void FillSyncQueues(UserController& user) {
    // The claimed ids must come first: each level end below is built from the list as it stands at
    // that moment, so filling it later would leave the queued items with shorter lists and the
    // record well under its full size.
    for (std::size_t i = 0; i < UserController::kMaxClaimWeeklyMinigameLeaderboardRewardIds; ++i) {
        user.AddClaimWeeklyMinigameLeaderboardRewardId(platform::NewGuid());
    }
    std::vector<GoldTransactionServerSyncItem> gold;
    for (std::size_t i = 0; i < UserController::kMaxGoldTransactionServerSyncItems; ++i) {
        gold.emplace_back(ServerSyncTypes::GoldTransaction, platform::NewGuid(), 1'798'389'829 + i,
                          CoinTransactionTypes::Consume, 150);
    }
    user.SetGoldTransactionServerSyncItems(std::move(gold));
    std::vector<LevelEndServerSyncItem> ends;
    for (std::size_t i = 0; i < UserController::kMaxLevelEndServerSyncItems; ++i) {
        ends.emplace_back(ServerSyncTypes::LevelEnd, platform::NewGuid(), 1'798'389'829 + i, "calvix", 0,
                          123456, 98765, user.GetClaimWeeklyMinigameLeaderboardRewardIdList(),
                          user.GetPowerUpsChangeAmounts());
    }
    user.SetLevelEndServerSyncItems(std::move(ends));
}

// The cases build on each other: FullSyncQueues has the cached lists as well as the queues, and
// NewPlayer has neither.
enum class Fill { NewPlayer, CachedLists, FullSyncQueues };

void SaveRecord(benchmark::State& state, Fill fill) {
    engine::Console::SetEchoEnabled(false);
    BenchFolder folder;
    // A manual clock with a fixed start, the figure the sync items count up from times 1000, keeps
    // the run independent of the system's date.
    auto clock = std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 0);
    engine::Runtime runtime(clock);
    auto store = std::move(platform::PreferenceStore::Open(folder.path).Value());
    auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
    user.UsePreferenceStore(*store);
    user.InitUser({});
    if (fill != Fill::NewPlayer) {
        FillCaches(user);
    }
    if (fill == Fill::FullSyncQueues) {
        FillSyncQueues(user);
    }
    (void)store->CommitPending();
    // Read after the fills are committed and before the first timed save, so it gives the size of
    // the record that the loop starts from. Compare it between the three cases to see how the time
    // grows with the size.
    state.counters["json_bytes"] =
        static_cast<double>(store->Secure().GetString(UserController::kUserDataKey).size());

    // Counts 1, 2, 3 and so on, so that each save sets a play time different from the one before.
    int gold = 0;
    for (auto _ : state) {
        user.SetTotalPlayTime(++gold); // one accessor: serialise the whole record and store it
        // The commit is inside the timing, one for each change, so writes do not gather over
        // several iterations.
        if (!store->CommitPending()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}

void BM_UserRecordSave_NewPlayer(benchmark::State& state) {
    SaveRecord(state, Fill::NewPlayer);
}
void BM_UserRecordSave_WithCachedLists(benchmark::State& state) {
    SaveRecord(state, Fill::CachedLists);
}
void BM_UserRecordSave_WithFullSyncQueues(benchmark::State& state) {
    SaveRecord(state, Fill::FullSyncQueues);
}

BENCHMARK(BM_UserRecordSave_NewPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UserRecordSave_WithCachedLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UserRecordSave_WithFullSyncQueues)->Unit(benchmark::kMicrosecond);

} // namespace
