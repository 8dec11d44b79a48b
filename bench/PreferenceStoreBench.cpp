/*
 * Measures what it costs to put one large JSON record into a preference store on disk. Each
 * benchmark opens a store in its own temporary folder and builds the record once; each iteration
 * then changes one number, serialises the whole record and stores it under the same key. The
 * commit runs compare the secure and the plain preferences, and a third run ends each write with
 * Save instead. A write that fails stops the run with an error.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"

namespace {

struct LeaderboardRow {
    std::string userId;
    std::string nickname;
    int score = 0;
    int rank = 0;
    RECORD_FIELDS(userId, nickname, score, rank)
};

struct PlayerLike {
    std::string Key1, Key2, Key3;
    int GoldAmount = 0;
    float TotalPlayTime = 0;
    std::vector<LeaderboardRow> WeeklyLeaderboard;
    RECORD_FIELDS(Key1, Key2, Key3, GoldAmount, TotalPlayTime, WeeklyLeaderboard)
};

// A record whose JSON is about 20 KB, the size of a player record with its cached lists.
PlayerLike TwentyKilobyteRecord() {
    PlayerLike record;
    record.Key1 = std::string(62, 'a');
    record.Key2 = std::string(62, 'b');
    record.Key3 = std::string(62, 'c');
    // Stops at the first size of 20,480 bytes or more, so the record overshoots by less than one
    // row. Serialising again for each row is slow, but callers do it before their timed loop.
    while (platform::ToJson(record).size() < 20 * 1024) {
        const int i = static_cast<int>(record.WeeklyLeaderboard.size());
        record.WeeklyLeaderboard.push_back(
            {"user-" + std::to_string(i * 7919), "Pet" + std::to_string(10000 + i), 100000 - i * 37, i + 1});
    }
    return record;
}

struct StoreFolder {
    std::filesystem::path path;
    StoreFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "calvix-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~StoreFolder() { std::filesystem::remove_all(path); }
};

// One frame's change of the player record: serialise it, set it, and commit at the end of the frame.
void WriteRecordAndCommit(benchmark::State& state, bool secure) {
    // Declared before the store, so it is destroyed after it and the files go last.
    StoreFolder folder;
    auto store = std::move(platform::PreferenceStore::Open(folder.path).Value());
    platform::Preferences& preferences = secure ? store->Secure() : store->Plain();
    PlayerLike record = TwentyKilobyteRecord();
    for (auto _ : state) {
        ++record.GoldAmount;
        preferences.SetString("current_user", platform::ToJson(record));
        if (!store->CommitPending()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    // The final length stands for all iterations; earlier texts differ only by the digits
    // GoldAmount has gained since.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(platform::ToJson(record).size()));
}

void BM_WriteRecordAndCommitSecure(benchmark::State& state) {
    WriteRecordAndCommit(state, true);
}
void BM_WriteRecordAndCommitPlain(benchmark::State& state) {
    WriteRecordAndCommit(state, false);
}

// The same write followed by Save, which also checkpoints the log into the database file (synced).
void BM_WriteRecordAndSaveSecure(benchmark::State& state) {
    StoreFolder folder;
    auto store = std::move(platform::PreferenceStore::Open(folder.path).Value());
    PlayerLike record = TwentyKilobyteRecord();
    for (auto _ : state) {
        ++record.GoldAmount;
        store->Secure().SetString("current_user", platform::ToJson(record));
        if (!store->Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_WriteRecordAndCommitSecure);
BENCHMARK(BM_WriteRecordAndCommitPlain);
BENCHMARK(BM_WriteRecordAndSaveSecure);
