#pragma once

// The game killed at random moments of play, and every restart checked: the preference store holds
// exactly what the last commit before the kill wrote (or what the commit that the kill caught was
// writing), and its records are whole.
//
// A kill test runs itself again as a child (a test of its own that skips unless started here) on one
// data folder, again and again, and kills each child with SIGKILL at a random frame of its run. A child
// reports on its own descriptor, one line each, written before it goes on:
//   L  what is stored when it starts, read from disk before the game opens the folder;
//   D  damage that reading found (the store set something aside);
//   K  a stored key that the comparison does not cover;
//   P  what a commit of the preference store is about to write (SQLite's commit hook);
//   C  that the commit took place (SQLite's write-ahead-log hook, called once it is durable);
//   H  that the child stopped where it was asked to and waits for its kill: "H grant" or "H commit"
//      inside a commit, "H frame" after a frame (or before the first one);
//   R  the road it sets out on;  G  the game that road opened;  F  a frame played;
//   U  that the frame ended with changes that no commit has written;
//   X  a failure of the child's own checks.
// Whatever the kill cuts short, the next child's L must be the last committed state or the one whose
// commit the kill caught. No check depends on timing: kills are placed by the frames a child has
// reported, so a slow machine only takes longer. Where a kill really lands (a few frames later on a
// loaded machine) decides nothing either: the checks hold for any moment.
//
// A failing child can be replayed. Before each start the folder is copied aside; when a start's
// checks fail, the copy of the child to blame (the one before, when the disk it left is wrong) goes to
// build/test-output/kills/<child test>/folder-<n>-start-<k>/ with what started it and where it was
// killed: its frames and commits as it reported them, or the commit it was stopped in. The run prints
//   CALVIX_KILL_REPLAY=<that folder> <test binary> --gtest_filter=<kill test>
// which starts that child alone on a copy of the folder, stops it at the same point (the child stops
// itself there, so the point is exact), starts the folder once more and checks both as the run did.
//
//   // the child, a test of its own:
//   if (!KillChild::Begin()) GTEST_SKIP();
//   GameDriver game(KillChild::Folder());
//   KillChild::Watch(game.services->Store());
//   game.afterFrame = [] { KillChild::EndOfFrame(); };
//   ... play the roads, KillChild::Road("shop") before each ...
//
//   // the parent:
//   KillRunSettings settings;
//   settings.childTest = "MyKillChild.Plays";
//   KillRun run = RunKills(settings);

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "TestPaths.h"
#include "gameplay/CalvixGameplayProgress.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/UserController.h"
#include "player/model/User.h"

extern char** environ;

namespace testing_support {

// --- what is stored --------------------------------------------------------------------------------

// The keys the game writes, in either table. A stored key outside them fails the check (K), so that
// nothing the game keeps goes uncompared.
inline std::vector<std::string> GameStoreKeys() {
    std::vector<std::string> keys{"current_user",
                                  "minigame-progress-calvix",
                                  "minigame-progress-calvix-dailychallenge",
                                  "minigame-progress-calvix-weeklychallenge",
                                  "settings",
                                  "settings_hash",
                                  "ab-testing-config",
                                  "rate_us_open_passed_days_until_now",
                                  "LastUpdateVersion",
                                  "LastUpdateTimestamp",
                                  "UserPerformanceLevel",
                                  "PushToken",
                                  "dev_max_reach_tier",
                                  "calvix_last_send_max_reach_tier",
                                  "AdvertisementFreezeStatus",
                                  "AdvertisementFreezeAdType",
                                  "AdvertisementFreezeNetworkName",
                                  "AdvertisementFreezeCreativeIdentifier",
                                  "AdvertisementFreezeTimestamp"};
    for (int day = 1; day <= 31; ++day)
        keys.push_back("Day" + std::to_string(day) + "NotificationId");
    return keys;
}

inline constexpr const char* kStandardSaveKey = "minigame-progress-calvix";
inline constexpr const char* kDailySaveKey = "minigame-progress-calvix-dailychallenge";

// What the store holds of the player, summed up, and a hash of every stored value of the game's keys,
// so that two states are equal only when every byte is. The sums only make a failure readable.
struct StoredState {
    std::uint64_t hash = 0;
    int player = 0; // 0 none, 1 a readable record, 2 an unreadable one
    int plays = 0;
    int best = 0;
    int gold = 0;
    int goldQueue = 0;
    int levelQueue = 0;
    int granted = 0; // purchase transactions granted
    int save =
        0; // standard then daily game: 0 none, 1 a whole board, 2 not whole or unreadable (digits of 3)
    int saveScore = 0;
    bool operator==(const StoredState&) const = default;

    bool StandardSaved() const { return save / 3 == 1; }
    bool AnySaveDamaged() const { return save % 3 == 2 || save / 3 == 2; }

    std::string Format(char tag) const {
        char line[200];
        std::snprintf(line, sizeof line, "%c %016" PRIx64 " %d %d %d %d %d %d %d %d %d\n", tag, hash, player,
                      plays, best, gold, goldQueue, levelQueue, granted, save, saveScore);
        return line;
    }
    static std::optional<StoredState> Parse(const std::string& line) {
        StoredState s;
        if (line.size() < 2 || std::sscanf(line.c_str() + 1, " %" SCNx64 " %d %d %d %d %d %d %d %d %d",
                                           &s.hash, &s.player, &s.plays, &s.best, &s.gold, &s.goldQueue,
                                           &s.levelQueue, &s.granted, &s.save, &s.saveScore) != 10)
            return std::nullopt;
        return s;
    }
    std::string Describe() const {
        std::string text = Format('=');
        return "hash " + text.substr(2, 16) + ", player " + std::to_string(player) + ", plays " +
               std::to_string(plays) + ", best " + std::to_string(best) + ", gold " + std::to_string(gold) +
               ", queues " + std::to_string(goldQueue) + "/" + std::to_string(levelQueue) + ", granted " +
               std::to_string(granted) + ", saves " + std::to_string(save) + ", saved score " +
               std::to_string(saveScore);
    }
};

namespace kills {

inline std::uint64_t Fnv(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

// A saved board is whole when it fills its grid: every cell once, known kinds and tiers.
inline bool IsWhole(const Assets::VornGames::Game::Scripts::CalvixGameplayProgress& saved) {
    using namespace Assets::VornGames::Game::Scripts;
    if (saved.BoardWidth < 1 || saved.BoardWidth > 5 || saved.BoardHeight < 1 || saved.BoardHeight > 8 ||
        saved.BlockItemList.size() != static_cast<std::size_t>(saved.BoardWidth * saved.BoardHeight))
        return false;
    std::set<std::pair<int, int>> cells;
    for (const CalvixGameplayProgressBlockItem& item : saved.BlockItemList) {
        if (item.GridPoint.X < 0 || item.GridPoint.X >= saved.BoardWidth || item.GridPoint.Y < 0 ||
            item.GridPoint.Y >= saved.BoardHeight || item.BlockTier < 1 ||
            (item.BlockType != CalvixBlockTypes::Standard &&
             item.BlockType != CalvixBlockTypes::WeeklyChallengeObjective) ||
            !cells.emplace(item.GridPoint.X, item.GridPoint.Y).second)
            return false;
    }
    return true;
}

} // namespace kills

// The state of an open store, over the game's keys.
inline StoredState ReadStoredState(platform::PreferenceStore& store) {
    static const std::vector<std::string> keys = GameStoreKeys();
    platform::Preferences& secure = store.Secure();
    StoredState s;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (platform::Preferences* table : {&store.Plain(), &secure}) {
        hash = kills::Fnv(hash, "|");
        for (const std::string& key : keys) {
            if (!table->HasKey(key))
                continue;
            // Whatever kind the value has: the other getters give their defaults.
            const float f = table->GetFloat(key, -0.5f);
            hash = kills::Fnv(hash, key + "=" + table->GetString(key, "\1") + '\0' +
                                        std::to_string(table->GetInt(key, -7)) + '\0' +
                                        std::to_string(table->GetLong(key, -7)) + '\0' +
                                        std::string(reinterpret_cast<const char*>(&f), sizeof f) + '\0');
        }
    }
    s.hash = hash;
    namespace S = ::Assets::Scripts;
    if (secure.HasKey(S::UserController::kUserDataKey)) {
        S::User user;
        s.player = platform::ReadJson(secure.GetString(S::UserController::kUserDataKey), user) ? 1 : 2;
        s.plays = user.MinigameTotalPlayCount;
        s.best = user.MinigameHighScores.HighScore;
        s.gold = user.GoldAmount;
        s.goldQueue = static_cast<int>(user.GoldTransactionServerSyncItems.size());
        s.levelQueue = static_cast<int>(user.LevelEndServerSyncItems.size());
        s.granted = static_cast<int>(user.GrantedPurchaseTransactionIds.size());
    }
    for (const char* key : {kStandardSaveKey, kDailySaveKey}) {
        s.save *= 3;
        if (secure.HasKey(key)) {
            Assets::VornGames::Game::Scripts::CalvixGameplayProgress saved;
            const bool whole = platform::ReadJson(secure.GetString(key), saved) && kills::IsWhole(saved);
            s.save += whole ? 1 : 2;
            if (whole && std::strcmp(key, kStandardSaveKey) == 0)
                s.saveScore = saved.AllTimeScore;
        }
    }
    return s;
}

// --- the child ---------------------------------------------------------------------------------------

class KillChild {
public:
    static constexpr int kReportDescriptor = 3;
    static constexpr const char* kFolderVariable = "CALVIX_KILL_CHILD_DIR";
    static constexpr const char* kSeedVariable = "CALVIX_KILL_CHILD_SEED";
    static constexpr const char* kLastVariable = "CALVIX_KILL_CHILD_LAST";
    static constexpr const char* kHaltVariable = "CALVIX_KILL_CHILD_HALT";
    static constexpr const char* kStartVariable = "CALVIX_KILL_CHILD_START";
    static constexpr const char* kLineageVariable = "CALVIX_KILL_CHILD_LINEAGE";
    // A replay's stop: "in <commit>" inside that commit (counted from 1), or "at <frames> <commits>" once
    // that many frames have ended and that many commits have gone through.
    static constexpr const char* kStopVariable = "CALVIX_KILL_CHILD_STOP";

    // Whether this process is a child of a kill test; if so, reports what is on disk (before the game
    // opens the folder) and watches every SQLite connection opened from now on.
    static bool Begin() {
        const char* folder = std::getenv(kFolderVariable);
        if (folder == nullptr)
            return false;
        State& state = Get();
        state.folder = folder;
        state.halt = std::getenv(kHaltVariable) != nullptr ? std::getenv(kHaltVariable) : "";
        if (const char* stop = std::getenv(kStopVariable)) {
            if (std::sscanf(stop, "in %d", &state.stopInCommit) != 1 &&
                std::sscanf(stop, "at %d %d", &state.stopAtFrames, &state.stopAtCommits) != 2)
                ADD_FAILURE() << "a stop the child does not know: " << stop;
        }
        std::string damage;
        {
            auto disk = platform::PreferenceStore::Open(
                folder, [&](std::string_view line) { damage += std::string(line) + " "; });
            EXPECT_TRUE(disk) << disk.Error();
            if (!disk)
                return true;
            state.committed = ReadStoredState(*disk.Value());
            Report(state.committed.Format('L'));
        }
        std::replace(damage.begin(), damage.end(), '\n', ' ');
        if (!damage.empty())
            Report("D " + damage + "\n");
        ReportUncoveredKeys(state.folder);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchConnection));
        // A failure of the child's own checks (a road that cannot go on, say) reaches the parent even
        // when the kill ends the child before its test does.
        testing::UnitTest::GetInstance()->listeners().Append(new FailureReporter);
        StopIfDue();
        return true;
    }
    // Runs when the child's test records a failure, after it is reported (a screenshot, say).
    static void OnFailure(std::function<void()> action) { Get().onFailure = std::move(action); }
    // The game's store: its commits are the ones reported.
    static void Watch(platform::PreferenceStore& store) { Get().watched = &store; }
    // At the end of every frame: whatever the frame changed is on disk by now.
    static void EndOfFrame() {
        State& state = Get();
        const bool written =
            state.watched == nullptr || ReadStoredState(*state.watched).hash == state.committed.hash;
        Report(written ? "F\n" : "F\nU\n");
        ++state.frames;
        StopIfDue();
    }
    static void Road(std::string_view name) { Report("R " + std::string(name) + "\n"); }
    // The game a road opened: whether a game was saved before (and its score), and whether the game
    // resumed it (and its score).
    static void Game(bool hadSave, int savedScore, bool resumed, int score) {
        char line[80];
        std::snprintf(line, sizeof line, "G %d %d %d %d\n", hadSave ? 1 : 0, savedScore, resumed ? 1 : 0,
                      score);
        Report(line);
    }
    static std::filesystem::path Folder() { return Get().folder; }
    static unsigned Seed() { return static_cast<unsigned>(std::atoi(std::getenv(kSeedVariable))); }
    // How many children of the folder came before this one; which of the run's folders it is.
    static int StartNumber() { return std::atoi(std::getenv(kStartVariable)); }
    static int FolderNumber() { return std::atoi(std::getenv(kLineageVariable)); }
    // This child is to stop inside the commit that grants a purchase, and is killed there, not at a
    // frame: it goes to buy something first.
    static bool StopsAtTheGrant() { return Get().halt == "grant"; }
    // The last child of a folder only starts, so that its start is checked too.
    static bool IsLast() { return std::strcmp(std::getenv(kLastVariable), "1") == 0; }
    static void Report(const std::string& line) {
        // Written whole before the child goes on: a pipe takes a short write at once, and a kill
        // after it leaves the line to be read.
        (void)!::write(kReportDescriptor, line.data(), line.size());
    }

private:
    struct FailureReporter : testing::EmptyTestEventListener {
        void OnTestPartResult(const testing::TestPartResult& result) override {
            if (!result.failed())
                return;
            std::string text = std::string(result.file_name() ? result.file_name() : "") + ":" +
                               std::to_string(result.line_number()) + ": " + result.message();
            std::replace(text.begin(), text.end(), '\n', ' ');
            Report("X " + text.substr(0, 1000) + "\n");
            if (Get().onFailure)
                Get().onFailure();
        }
    };
    struct State {
        std::filesystem::path folder;
        std::string halt;
        std::function<void()> onFailure;
        platform::PreferenceStore* watched = nullptr;
        StoredState committed; // the last commit that went through
        StoredState pending;   // the commit in flight
        int frames = 0;        // frames ended
        int commitsStarted = 0;
        int commitsDone = 0;
        int stopInCommit = 0; // a replay's stop (kStopVariable); 0 and -1: none
        int stopAtFrames = -1;
        int stopAtCommits = -1;
    };
    static State& Get() {
        static State state;
        return state;
    }
    // Reports the stop and waits there for the kill.
    [[noreturn]] static void StopHere(const char* where) {
        Report(std::string("H ") + where + "\n");
        for (;;)
            ::pause();
    }
    static void StopIfDue() {
        const State& state = Get();
        if (state.stopAtFrames >= 0 && state.frames >= state.stopAtFrames &&
            state.commitsDone >= state.stopAtCommits)
            StopHere("frame");
    }

    // Every key the database holds, read with a connection of its own, must be one the check compares.
    static void ReportUncoveredKeys(const std::filesystem::path& folder) {
        static const std::vector<std::string> known = GameStoreKeys();
        sqlite3* db = nullptr;
        const std::string file = (folder / platform::PreferenceStore::kDatabaseFileName).string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            for (const char* sql : {"SELECT key FROM plain", "SELECT key FROM secure"}) {
                sqlite3_stmt* statement = nullptr;
                if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
                    continue;
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    const std::string key(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                                          static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
                    if (std::find(known.begin(), known.end(), key) == known.end())
                        Report("K " + key + "\n");
                }
                sqlite3_finalize(statement);
            }
        }
        sqlite3_close(db);
    }

    static int OnCommit(void* db) {
        // SQLite sets its own log hook after the connection's extensions have run, so this one goes
        // in here, in time for the commit that called.
        sqlite3_wal_hook(static_cast<sqlite3*>(db), OnWalCommitted, nullptr);
        State& state = Get();
        if (state.watched != nullptr) {
            state.pending = ReadStoredState(*state.watched);
            Report(state.pending.Format('P'));
            ++state.commitsStarted;
            // Asked to stop inside the commit that grants a purchase: the store has delivered it, and
            // nothing of the grant is on disk yet.
            if (state.halt == "grant" && state.pending.granted > state.committed.granted)
                StopHere("grant");
            if (state.commitsStarted == state.stopInCommit)
                StopHere("commit");
        }
        return 0;
    }
    static int OnWalCommitted(void*, sqlite3* db, const char* name, int pages) {
        State& state = Get();
        if (state.watched != nullptr) {
            state.committed = state.pending;
            Report("C\n");
            ++state.commitsDone;
            StopIfDue();
        }
        // What SQLite's own hook, which this one replaces, does: a checkpoint at 1000 pages.
        if (pages >= 1000)
            sqlite3_wal_checkpoint(db, name);
        return SQLITE_OK;
    }
    static int WatchConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_commit_hook(db, OnCommit, db);
        return SQLITE_OK;
    }
};

// --- the parent --------------------------------------------------------------------------------------

struct KillRunSettings {
    std::string childTest; // the child's full test name
    int kills = 60;
    int folders = 4; // side by side, so that the kills take little wall time
    // Frames of play after the start within which a child is killed: a child resumes the game the one
    // before saved, so that the folder's player goes on through the roads from kill to kill.
    int playFrames = 700;
    // The first child of a folder plays until it has committed a saved game, which the others resume
    // (or, should a game never save, for this many frames).
    int firstChildFrames = 20'000;
    // Called for each folder before its first child; fills it as the player's device would be.
    std::function<void(const std::filesystem::path&, int folderNumber)> prepareFolder;
    // Extra environment for every child ("NAME=value").
    std::vector<std::string> environment;
    // One start in this many is asked to stop inside the commit that grants a purchase (0: none); it
    // is killed there, or after `firstChildFrames` frames should it never buy.
    int haltAtGrantOneIn = 0;
};

struct KillRun {
    std::map<std::string, int> killsByRoad;
    std::map<std::string, int> visitsByRoad; // how often the children set out on each road
    int kills = 0;
    int commits = 0;
    int resumed = 0;
    int haltedAtGrant = 0;
    std::string Summary() const {
        auto list = [](const std::map<std::string, int>& counts) {
            std::string text;
            for (const auto& [road, n] : counts)
                text += (text.empty() ? "" : ", ") + road + " " + std::to_string(n);
            return text;
        };
        const std::string roads = list(killsByRoad) + "; roads set out on: " + list(visitsByRoad);
        return std::to_string(kills) + " kills (where they landed: " + roads + "; " +
               std::to_string(haltedAtGrant) + " inside a purchase's grant); " + std::to_string(commits) +
               " commits checked; " + std::to_string(resumed) + " games resumed a save";
    }
};

namespace kills {

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;
    std::size_t scanned = 0; // how far `text` has been read line by line
    int frames = 0;
    int framesToFirstRoad = -1;
    bool pendingSave = false;
    bool committedSave = false; // a commit with a saved standard game went through
    bool halted = false;
    int commitsStarted = 0;
    int commitsDone = 0;

    void ReadAvailable() {
        char buffer[4096];
        for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = text.find('\n', scanned)) != std::string::npos; scanned = end + 1) {
            switch (text[scanned]) {
            case 'F':
                ++frames;
                break;
            case 'R':
                framesToFirstRoad = framesToFirstRoad < 0 ? frames : framesToFirstRoad;
                break;
            case 'P': {
                const auto state = StoredState::Parse(text.substr(scanned, end - scanned));
                pendingSave = state && state->StandardSaved();
                ++commitsStarted;
                break;
            }
            case 'C':
                committedSave = committedSave || pendingSave;
                ++commitsDone;
                break;
            case 'H':
                halted = true;
                break;
            }
        }
    }
    // Where the child was when it died, as its reports show it, in the form of the replay's stop
    // (KillChild::kStopVariable): inside the commit it had begun, else after its frames and commits.
    std::string StopPoint() const {
        return commitsStarted > commitsDone
                   ? "in " + std::to_string(commitsStarted)
                   : "at " + std::to_string(frames) + " " + std::to_string(commitsDone);
    }
    // Every whole line; a line cut by the kill has no end and was never reported.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::size_t end = text.rfind('\n');
        std::istringstream in(text.substr(0, end == std::string::npos ? 0 : end + 1));
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }
};

// The child's own output (the game's log and its test's failures), kept for the report of a child that
// ended before its kill.
inline std::filesystem::path ChildOutputFile(const std::filesystem::path& folder) {
    return folder / "kill-child-output.txt";
}
// The failures a child's test printed, each with the lines after it.
inline std::string ChildFailures(const std::filesystem::path& folder) {
    std::ifstream in(ChildOutputFile(folder));
    std::string failures;
    int after = 0;
    for (std::string line; std::getline(in, line) && failures.size() < 4000;) {
        if (line.find("Failure") != std::string::npos)
            after = 6;
        if (after > 0) {
            failures += line + "\n";
            --after;
        }
    }
    return failures;
}

inline Child StartChild(const std::string& test, const std::vector<std::string>& variables,
                        const std::filesystem::path& output) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + test;
    std::vector<std::string> environment = variables;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "CALVIX_KILL_", 12) != 0)
            environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};

    int pipeEnds[2];
    EXPECT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        if (pipeEnds[1] == KillChild::kReportDescriptor)
            ::fcntl(KillChild::kReportDescriptor, F_SETFD, 0); // keep it open through exec
        else
            ::dup2(pipeEnds[1], KillChild::kReportDescriptor);
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    child.out = pipeEnds[0];
    ::fcntl(child.out, F_SETFL, O_NONBLOCK);
    return child;
}

// One data folder and the children started on it one after the other.
struct Lineage {
    TempFolder folder;
    int index = 0;
    int kills = 0;
    int killsWanted = 0;
    Child child;
    bool killed = false;
    bool haltAtGrant = false;
    int killAtFrame = 0; // 0: while the game starts, before its first frame
    std::chrono::steady_clock::time_point startedAt;
    std::chrono::steady_clock::time_point killAt;
    // What the disk holds for sure, and what it holds instead when the commit in flight went through.
    StoredState committed;
    std::optional<StoredState> pending;
    bool known = false;
    bool haltedInCommit = false; // the last child stopped inside a commit: nothing of it is on disk
    std::string road = "start";
    KillRun run;
    bool done = false;
    // What started each of the last two children (their own variables) and the copy of the folder each
    // started on, for a replay; where the one before this child was stopped.
    TempFolder startCopies;
    std::vector<std::string> startVariables[2];
    std::string previousStop;
    bool replaySaved = false; // one replay a folder: its first failure
    // A replay runs one child to its stop (then the folder's last start), not to a frame of its own.
    std::string replayStop;
    // Whether the last check failed on the disk the child before left, or on this child's own reports.
    bool diskFailed = false;
    bool childFailed = false;

    void Check(const std::vector<std::string>& lines) {
        const int before = FailedParts();
        int afterDisk = before;
        road = "start";
        for (const std::string& line : lines) {
            SCOPED_TRACE(testing::Message() << "folder " << index << ", start " << kills << ": " << line);
            switch (line[0]) {
            case 'L': {
                const std::optional<StoredState> state = StoredState::Parse(line);
                ASSERT_TRUE(state);
                if (known && haltedInCommit) {
                    EXPECT_TRUE(*state == committed)
                        << "a commit cut short is on disk: the disk holds " << state->Describe()
                        << "; it should hold " << committed.Describe();
                } else if (known) {
                    EXPECT_TRUE(*state == committed || (pending && *state == *pending))
                        << "the disk holds " << state->Describe() << "; it should hold "
                        << committed.Describe() << (pending ? " or " + pending->Describe() : std::string());
                }
                EXPECT_NE(state->player, 2) << "an unreadable player record";
                EXPECT_FALSE(state->AnySaveDamaged()) << "a damaged saved game";
                committed = *state;
                pending.reset();
                known = true;
                haltedInCommit = false;
                road = "start";
                afterDisk = FailedParts();
                break;
            }
            case 'D':
                ADD_FAILURE() << "the store found damage";
                break;
            case 'K':
                ADD_FAILURE() << "a stored key that the check does not compare";
                break;
            case 'U':
                ADD_FAILURE() << "a frame ended with changes not on disk";
                break;
            case 'X':
                ADD_FAILURE() << "the child failed: " << line.substr(2);
                break;
            case 'P': {
                const std::optional<StoredState> state = StoredState::Parse(line);
                ASSERT_TRUE(state);
                pending = *state;
                break;
            }
            case 'C':
                ASSERT_TRUE(pending) << "a commit that was not announced";
                committed = *pending;
                pending.reset();
                ++run.commits;
                break;
            case 'H':
                // Stopped inside a commit: nothing of it may be on disk. A replay's stop after a frame
                // leaves the last commit whole, as a kill there does.
                if (line != "H frame")
                    haltedInCommit = true;
                if (line == "H grant") {
                    road = "the grant of a purchase";
                    ++run.haltedAtGrant;
                }
                break;
            case 'R':
                road = line.substr(2);
                ++run.visitsByRoad[road];
                break;
            case 'G': {
                // The game resumes what was saved when it opened, exactly.
                int hadSave = 0, savedScore = 0, isResumed = 0, score = 0;
                ASSERT_EQ(
                    std::sscanf(line.c_str(), "G %d %d %d %d", &hadSave, &savedScore, &isResumed, &score), 4);
                EXPECT_EQ(isResumed, hadSave) << "a saved game was not resumed";
                if (hadSave) {
                    EXPECT_EQ(score, savedScore);
                }
                run.resumed += isResumed;
                break;
            }
            }
        }
        diskFailed = afterDisk > before;
        childFailed = FailedParts() > afterDisk;
    }

    static int FailedParts() {
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        int failed = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            failed += result->GetTestPartResult(i).failed() ? 1 : 0;
        return failed;
    }
};

inline constexpr const char* kReplayVariable = "CALVIX_KILL_REPLAY";

// Keeps the folder and the start of the child to blame for a failed check, and prints how to replay it.
inline void SaveReplay(Lineage& lineage, const std::string& childTest, bool previousChild,
                       const std::string& stop) {
    if (lineage.replaySaved || !lineage.replayStop.empty())
        return;
    lineage.replaySaved = true;
    const int start = lineage.kills - (previousChild ? 1 : 0);
    const std::filesystem::path copy = lineage.startCopies.Path() / std::to_string(start % 2);
    std::string name = childTest;
    std::replace(name.begin(), name.end(), '.', '-');
    const std::filesystem::path folder =
        std::filesystem::path(GameBinaryDir()) / "test-output" / "kills" / name /
        ("folder-" + std::to_string(lineage.index) + "-start-" + std::to_string(start));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder / "data");
    std::filesystem::copy(copy, folder / "data", std::filesystem::copy_options::recursive, error);
    std::ofstream file(folder / "replay.txt");
    for (const std::string& variable : lineage.startVariables[start % 2])
        file << variable << "\n";
    file << KillChild::kStopVariable << "=" << stop << "\n";
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::printf("The child to blame: folder %d, start %d, stopped %s (%s). Replay it, alone and stopped "
                "there:\n  %s=%s %s --gtest_filter=%s.%s\n",
                lineage.index, start, stop.c_str(), previousChild ? "the disk it left" : "its own checks",
                kReplayVariable, folder.c_str(), std::filesystem::read_symlink("/proc/self/exe").c_str(),
                test->test_suite_name(), test->name());
    std::fflush(stdout);
}

// A replay's folder (see SaveReplay): its child's variables and stop.
inline bool ReadReplay(const std::filesystem::path& folder, std::vector<std::string>& variables,
                       std::string& stop) {
    std::ifstream file(folder / "replay.txt");
    const std::string stopPrefix = std::string(KillChild::kStopVariable) + "=";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(stopPrefix, 0) == 0)
            stop = line.substr(stopPrefix.size());
        else if (!line.empty())
            variables.push_back(line);
    }
    return !stop.empty() && !variables.empty();
}

inline std::string VariableOf(const std::vector<std::string>& variables, const std::string& name) {
    for (const std::string& variable : variables)
        if (variable.rfind(name + "=", 0) == 0)
            return variable.substr(name.size() + 1);
    return {};
}

} // namespace kills

// Runs the kills and checks every restart; the figures of the run for its report.
inline KillRun RunKills(const KillRunSettings& settings) {
    std::mt19937 rng(29);
    // How many frames a start takes to its first road, as the children have shown it; and how long
    // before its first frame, for the kills while it opens the folder.
    int startFrames = 60;
    auto toFirstFrame = std::chrono::microseconds(100'000);
    // A replay (kReplayVariable): one folder, its child started as it was and stopped where it was.
    const char* replay = std::getenv(kills::kReplayVariable);
    std::vector<std::string> replayVariables;
    std::string replayStop;
    if (replay != nullptr && !kills::ReadReplay(replay, replayVariables, replayStop)) {
        ADD_FAILURE() << "no replay in " << replay;
        return {};
    }
    std::vector<std::unique_ptr<kills::Lineage>> lineages;
    for (int i = 0; i < (replay != nullptr ? 1 : settings.folders); ++i) {
        lineages.push_back(std::make_unique<kills::Lineage>());
        kills::Lineage& lineage = *lineages.back();
        lineage.index = i;
        lineage.killsWanted =
            settings.kills / settings.folders + (i < settings.kills % settings.folders ? 1 : 0);
        if (replay != nullptr) {
            lineage.index =
                std::atoi(kills::VariableOf(replayVariables, KillChild::kLineageVariable).c_str());
            lineage.kills = std::atoi(kills::VariableOf(replayVariables, KillChild::kStartVariable).c_str());
            // A folder's last start only starts, and is replayed as it was; any other child is stopped
            // where it was, and the folder is started once more.
            const bool last = kills::VariableOf(replayVariables, KillChild::kLastVariable) == "1";
            lineage.killsWanted = lineage.kills + (last ? 0 : 1);
            lineage.replayStop = replayStop;
            std::filesystem::copy(std::filesystem::path(replay) / "data", lineage.folder.Path(),
                                  std::filesystem::copy_options::recursive);
        }
        if (settings.prepareFolder)
            settings.prepareFolder(lineage.folder.Path(), lineage.index);
    }
    auto start = [&](kills::Lineage& lineage) {
        const bool last = lineage.kills == lineage.killsWanted;
        const bool replayed = !lineage.replayStop.empty() && !last;
        lineage.haltAtGrant = replayed
                                  ? kills::VariableOf(replayVariables, KillChild::kHaltVariable) == "grant"
                                  : !last && lineage.kills > 0 && settings.haltAtGrantOneIn > 0 &&
                                        rng() % settings.haltAtGrantOneIn == 0;
        std::vector<std::string> own;
        own.push_back(std::string(KillChild::kSeedVariable) + "=" +
                      std::to_string(lineage.index * 100'000 + lineage.kills));
        own.push_back(std::string(KillChild::kLastVariable) + "=" + (last ? "1" : "0"));
        own.push_back(std::string(KillChild::kStartVariable) + "=" + std::to_string(lineage.kills));
        own.push_back(std::string(KillChild::kLineageVariable) + "=" + std::to_string(lineage.index));
        if (lineage.haltAtGrant)
            own.push_back(std::string(KillChild::kHaltVariable) + "=grant");
        std::vector<std::string> variables = settings.environment;
        variables.insert(variables.end(), own.begin(), own.end());
        variables.push_back(std::string(KillChild::kFolderVariable) + "=" + lineage.folder.Path().string());
        if (replayed)
            variables.push_back(std::string(KillChild::kStopVariable) + "=" + lineage.replayStop);
        // The folder as this child finds it, kept for a replay.
        const std::filesystem::path copy = lineage.startCopies.Path() / std::to_string(lineage.kills % 2);
        std::filesystem::remove_all(copy);
        std::filesystem::copy(lineage.folder.Path(), copy, std::filesystem::copy_options::recursive);
        lineage.startVariables[lineage.kills % 2] = own;
        lineage.child =
            kills::StartChild(settings.childTest, variables, kills::ChildOutputFile(lineage.folder.Path()));
        lineage.killed = last;
        lineage.startedAt = std::chrono::steady_clock::now();
        // A kill in every tenth start before its first frame, the others at a frame of the start or of
        // the play after it.
        lineage.killAtFrame =
            rng() % 10 == 0 ? 0
                            : std::uniform_int_distribution<int>(1, startFrames + settings.playFrames)(rng);
        lineage.killAt =
            lineage.startedAt +
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, toFirstFrame.count())(rng));
    };
    for (auto& lineage : lineages)
        start(*lineage);

    for (bool running = true; running;) {
        running = false;
        for (auto& each : lineages) {
            kills::Lineage& lineage = *each;
            if (lineage.done)
                continue;
            running = true;
            kills::Child& child = lineage.child;
            const int framesBefore = child.frames;
            child.ReadAvailable();
            if (framesBefore == 0 && child.frames > 0)
                toFirstFrame = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - lineage.startedAt);
            if (child.framesToFirstRoad > 0)
                startFrames = child.framesToFirstRoad;
            const bool due =
                child.halted ||
                (!lineage.replayStop.empty() ? false
                 : lineage.kills == 0       ? child.committedSave || child.frames >= settings.firstChildFrames
                 : lineage.killAtFrame == 0 ? std::chrono::steady_clock::now() >= lineage.killAt
                                            : child.frames >= lineage.killAtFrame);
            if (!lineage.killed && due) {
                ::kill(child.pid, SIGKILL);
                lineage.killed = true;
            }
            int status = 0;
            if (::waitpid(child.pid, &status, WNOHANG) == 0)
                continue;
            child.ReadAvailable();
            ::close(child.out);
            lineage.Check(child.Lines());
            const bool last = lineage.kills == lineage.killsWanted;
            if (last) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "the last start ends normally\n"
                    << kills::ChildFailures(lineage.folder.Path());
            } else {
                EXPECT_TRUE(WIFSIGNALED(status)) << "a child ended before its kill\n"
                                                 << kills::ChildFailures(lineage.folder.Path());
            }
            const bool ownFailure =
                lineage.childFailed ||
                (last ? !(WIFEXITED(status) && WEXITSTATUS(status) == 0) : !WIFSIGNALED(status));
            if (lineage.diskFailed && lineage.kills > 0)
                kills::SaveReplay(lineage, settings.childTest, true, lineage.previousStop);
            else if (ownFailure)
                kills::SaveReplay(lineage, settings.childTest, false, last ? "end" : child.StopPoint());
            if (last) {
                lineage.done = true;
                continue;
            }
            ++lineage.run.killsByRoad[lineage.road];
            lineage.previousStop = child.StopPoint();
            ++lineage.kills;
            start(lineage);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    KillRun total;
    for (auto& lineage : lineages) {
        for (const auto& [road, n] : lineage->run.killsByRoad)
            total.killsByRoad[road] += n;
        for (const auto& [road, n] : lineage->run.visitsByRoad)
            total.visitsByRoad[road] += n;
        total.kills += lineage->kills;
        total.commits += lineage->run.commits;
        total.resumed += lineage->run.resumed;
        total.haltedAtGrant += lineage->run.haltedAtGrant;
    }
    return total;
}

// The number of kills of a test run: CALVIX_KILL_COUNT when set, else the test's own, halved under the
// sanitizers, where every start takes several times longer.
inline int KillCount(int plainBuildKills) {
    if (const char* count = std::getenv("CALVIX_KILL_COUNT"))
        return std::atoi(count);
#if defined(__SANITIZE_ADDRESS__)
    return plainBuildKills / 2;
#else
    return plainBuildKills;
#endif
}

} // namespace testing_support
