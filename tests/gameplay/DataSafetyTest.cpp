// The game killed at random moments of play: every restart finds the player record (with its gold and
// power-up ledger and its sync queues) and the saved games exactly as the last commit before the kill
// left them, and whole.
//
// The parent starts this test executable again as a child (DataSafetyChild.ScriptedPlay) on one data
// folder, again and again, and kills each child with SIGKILL at a random frame of its run. A child
// reports on a pipe, one line each:
//   L  what is stored when it starts, read from disk before the game opens the folder;
//   D  damage that reading found (the store set something aside);
//   P  what a commit of the preference store is about to write (SQLite's commit hook);
//   C  that the commit took place (SQLite's write-ahead-log hook, called once it is durable);
//   R  the road it sets out on;  G  the game that road opened;  F  a frame played;
//   U  that the frame ended with changes that no commit has written.
// A line is written before the child goes on, so whatever the kill cuts short, the next child's L
// must be the last committed state or the one whose commit the kill caught. No check depends on
// timing: kills are placed by the frames a child has reported, so a slow machine only takes longer.
//
// CALVIX_KILL_COUNT sets the number of kills (60 by default, 30 under the sanitizers;
// scripts/kill-test.sh runs 1,000).

#include "GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "framework/settings/SettingsController.h"
#include "menu/MenuSettingsPopup.h"
#include "menu/MenuUI.h"
#include "platform/JsonRecord.h"
#include "player/ServerSyncController.h"
#include "player/model/User.h"
#include "player/model/sync/ServerSyncTypes.h"

using namespace gameplaytest;

namespace {

constexpr const char* kChildFolderVariable = "CALVIX_KILL_CHILD_DIR";
constexpr const char* kChildSeedVariable = "CALVIX_KILL_CHILD_SEED";
constexpr const char* kChildLastVariable = "CALVIX_KILL_CHILD_LAST";
constexpr const char* kSaveKeys[] = {"minigame-progress-calvix", "minigame-progress-calvix-dailychallenge"};

// What the store holds of the player: the record and the saved games, summed up, and a hash of their
// stored texts and of the settings, so that two states are equal only when every byte is.
struct Stored {
    std::uint64_t hash = 0;
    int player = 0; // 0 none, 1 a readable record, 2 an unreadable one
    int plays = 0;
    int best = 0;
    int gold = 0;
    int goldQueue = 0;
    int levelQueue = 0;
    int save = 0; // per saved game: 0 none, 1 a whole board, 2 not whole or unreadable (digits of 3)
    int saveScore = 0;
    bool operator==(const Stored&) const = default;
};

std::uint64_t Fnv(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

// A saved board is whole when it fills its grid: every cell once, known kinds and tiers.
bool IsWhole(const CalvixGameplayProgress& saved) {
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

std::uint64_t HashOf(const platform::Preferences& secure, const platform::Preferences& plain) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto add = [&](const platform::Preferences& table, const char* key) {
        hash = Fnv(Fnv(hash, key), table.HasKey(key) ? "=" + table.GetString(key) + '\0' : std::string("\1"));
    };
    for (const char* key : {S::UserController::kUserDataKey, kSaveKeys[0], kSaveKeys[1]})
        add(secure, key);
    add(plain, S::SettingsController::kSettingsKey);
    return hash;
}

Stored Read(platform::PreferenceStore& store) {
    const platform::Preferences& secure = store.Secure();
    Stored s;
    s.hash = HashOf(secure, store.Plain());
    if (secure.HasKey(S::UserController::kUserDataKey)) {
        S::User user;
        s.player = platform::ReadJson(secure.GetString(S::UserController::kUserDataKey), user) ? 1 : 2;
        s.plays = user.MinigameTotalPlayCount;
        s.best = user.MinigameHighScores.HighScore;
        s.gold = user.GoldAmount;
        s.goldQueue = static_cast<int>(user.GoldTransactionServerSyncItems.size());
        s.levelQueue = static_cast<int>(user.LevelEndServerSyncItems.size());
    }
    for (const char* key : kSaveKeys) {
        s.save *= 3;
        if (secure.HasKey(key)) {
            CalvixGameplayProgress saved;
            const bool whole = platform::ReadJson(secure.GetString(key), saved) && IsWhole(saved);
            s.save += whole ? 1 : 2;
            if (whole && key == kSaveKeys[0])
                s.saveScore = saved.AllTimeScore;
        }
    }
    return s;
}

std::string Format(char tag, const Stored& s) {
    char line[200];
    std::snprintf(line, sizeof line, "%c %016" PRIx64 " %d %d %d %d %d %d %d %d\n", tag, s.hash, s.player,
                  s.plays, s.best, s.gold, s.goldQueue, s.levelQueue, s.save, s.saveScore);
    return line;
}

bool Parse(const std::string& line, Stored& s) {
    return std::sscanf(line.c_str() + 1, " %" SCNx64 " %d %d %d %d %d %d %d %d", &s.hash, &s.player, &s.plays,
                       &s.best, &s.gold, &s.goldQueue, &s.levelQueue, &s.save, &s.saveScore) == 9;
}

std::string Describe(const Stored& s) {
    return Format('=', s).substr(2);
}

// The child's reports go to their own descriptor, apart from what the game and the test print.
constexpr int kReportDescriptor = 3;

// Written whole before the child goes on: a pipe takes a short write at once, and a kill after it
// leaves the line to be read.
void Report(const std::string& line) {
    (void)!::write(kReportDescriptor, line.data(), line.size());
}

// The game's store, once the game has it; commits before that (the tables of a new database) hold
// nothing of the player.
platform::PreferenceStore* g_watched = nullptr;
// The hash of the commit in flight, and of the last one that went through.
std::uint64_t g_pendingHash = 0;
std::uint64_t g_committedHash = 0;

int OnWalCommitted(void*, sqlite3* db, const char* name, int pages);

int OnCommit(void* db) {
    // SQLite sets its own log hook after the connection's extensions have run, so this one goes in
    // here, in time for the commit that called.
    sqlite3_wal_hook(static_cast<sqlite3*>(db), OnWalCommitted, nullptr);
    if (g_watched != nullptr) {
        const Stored pending = Read(*g_watched);
        g_pendingHash = pending.hash;
        Report(Format('P', pending));
    }
    return 0;
}

int OnWalCommitted(void*, sqlite3* db, const char* name, int pages) {
    if (g_watched != nullptr) {
        g_committedHash = g_pendingHash;
        Report("C\n");
    }
    // What SQLite's own hook, which this one replaces, does: a checkpoint once the log holds 1000 pages.
    if (pages >= 1000)
        sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
}

int WatchConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, OnCommit, db);
    return SQLITE_OK;
}

// One child: started on the folder, killed at some frame.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;
    std::size_t scanned = 0; // how far `text` has been read line by line
    int frames = 0;
    int framesToFirstRoad = -1;
    bool pendingSave = false;
    bool committedSave = false; // a commit with a saved standard game went through

    void ReadAvailable() {
        char buffer[4096];
        for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = text.find('\n', scanned)) != std::string::npos; scanned = end + 1) {
            Stored state;
            switch (text[scanned]) {
            case 'F':
                ++frames;
                break;
            case 'R':
                framesToFirstRoad = framesToFirstRoad < 0 ? frames : framesToFirstRoad;
                break;
            case 'P':
                pendingSave = Parse(text.substr(scanned, end - scanned), state) && state.save / 3 == 1;
                break;
            case 'C':
                committedSave = committedSave || pendingSave;
                break;
            }
        }
    }
    // Every whole line; a line cut by the kill has no end and was never reported.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(
            text.substr(0, text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1));
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }
};

Child Start(const std::string& folder, int seed, bool last) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=DataSafetyChild.ScriptedPlay";
    std::vector<std::string> environment{std::string(kChildFolderVariable) + "=" + folder,
                                         std::string(kChildSeedVariable) + "=" + std::to_string(seed),
                                         std::string(kChildLastVariable) + "=" + (last ? "1" : "0")};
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
        if (pipeEnds[1] == kReportDescriptor)
            ::fcntl(kReportDescriptor, F_SETFD, 0); // keep it open through exec
        else
            ::dup2(pipeEnds[1], kReportDescriptor);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    child.out = pipeEnds[0];
    ::fcntl(child.out, F_SETFL, O_NONBLOCK);
    return child;
}

// The player's roads, from the menu back to the menu.
struct Player {
    // Enough for a revive with gold every few games.
    static constexpr int kGoldPerChain = 60;

    GameRun& run;
    // Off while a road answers a popup itself.
    bool closePopups = true;

    // A standard game: the saved one resumed, else a new one; chains, each earning gold and queueing
    // its sync item, the game saved between chains as if sent to the background; at game over a
    // revive bought with gold when the player has enough, else the revive declined and the result
    // page's Next.
    void StandardGame() {
        const Stored before = Read(run.services->Store());
        CalvixGameplaySceneController& scene = run.OpenGame();
        char line[80];
        std::snprintf(line, sizeof line, "G %d %d %d %d\n", before.save / 3 == 1 ? 1 : 0, before.saveScore,
                      scene.IsProgressLevel() ? 1 : 0, scene.GetAllTimeScore());
        Report(line);
        run.SkipPowerUpTutorials();
        for (;;) {
            // A few chains, then the board is over: a played-out board takes a few thousand frames,
            // and the kills should land in the game's ending as often as in its play.
            for (int chains = 2 + static_cast<int>(run.rng() % 12); !run.Scene()->IsGameFinished();
                 --chains) {
                if (chains == 0) {
                    run.Board().OnGameOver.Invoke();
                    break;
                }
                if (!run.PlayOneChain())
                    break;
                run.Registry().CurrencyDataController->EarnGoldFromGameplay(kGoldPerChain);
                run.Registry().ServerSyncController->AddGoldTransactionServerSyncItem(
                    S::CoinTransactionTypes::Earn, kGoldPerChain);
                run.Scene()->SaveGameplayProgress();
                run.Frame();
            }
            closePopups = false;
            run.RunUntil([&] {
                run.AnswerBlockPopups();
                return run.Revive() != nullptr || run.ResultPage() != nullptr;
            });
            RevivePopup* revive = run.Revive();
            if (revive == nullptr ||
                run.Registry().UserController->GetGold() < revive->GetReviveGoldPriceByTier())
                break;
            Report("R revive\n");
            run.Frames(20); // the scale-in
            revive->OnReviveButtonClicked();
            closePopups = true;
            run.RunUntil([&] { return !run.Scene()->IsGameFinished() && run.Ready(); });
            Report("R game\n");
        }
        closePopups = true;
        run.DeclineRevive();
        run.RunUntil([&] { return run.ResultPage() != nullptr; });
        Report("R result\n");
        if (run.ResultPage() != nullptr)
            run.ResultPage()->OnNextButtonClicked();
        run.RunUntilScene("MenuScene");
    }

    // The menu's settings popup: both switches flipped, then closed.
    void Settings() {
        S::MenuUI* menu = nullptr;
        if (!run.RunUntil([&] {
                menu = run.runtime.FindObjectOfType<S::MenuUI>();
                return menu != nullptr && menu->IsButtonClickable() &&
                       !run.Registry().PopupController->IsPopupActive();
            }))
            return;
        closePopups = false;
        menu->OnSettingsButtonClicked();
        S::MenuSettingsPopup* popup = nullptr;
        run.RunUntil([&] {
            popup =
                dynamic_cast<S::MenuSettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup());
            return popup != nullptr;
        });
        if (popup != nullptr) {
            run.Frames(20);
            popup->OnSoundButtonClicked();
            run.Frames(10);
            popup->OnVibrationButtonClicked();
            run.Frames(10);
            popup->OnCloseButtonClicked();
        }
        closePopups = true;
        run.RunUntil([&] { return !run.Registry().PopupController->IsPopupActive(); });
    }
};

} // namespace

// The child: reports what is on disk, starts the game on the folder and plays on until it is killed
// (the last child of a folder only starts, so that its start is checked too).
TEST(DataSafetyChild, ScriptedPlay) {
    const char* folder = std::getenv(kChildFolderVariable);
    if (folder == nullptr)
        GTEST_SKIP() << "run by DataSafety.KilledAtRandomMomentsTheGameAlwaysComesBackWhole";
    {
        std::string damage;
        auto disk = platform::PreferenceStore::Open(
            folder, [&](std::string_view line) { damage += std::string(line) + " "; });
        ASSERT_TRUE(disk) << disk.Error();
        const Stored onDisk = Read(*disk.Value());
        g_committedHash = onDisk.hash;
        Report(Format('L', onDisk));
        std::replace(damage.begin(), damage.end(), '\n', ' ');
        if (!damage.empty())
            Report("D " + damage + "\n");
    }
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchConnection));
    GameRun run{std::filesystem::path(folder)};
    g_watched = &run.services->Store();
    run.rng.seed(static_cast<unsigned>(std::atoi(std::getenv(kChildSeedVariable))));
    Player player{run};
    run.afterFrame = [&] {
        // Whatever the frame changed is on disk by its end.
        Report(HashOf(g_watched->Secure(), g_watched->Plain()) == g_committedHash ? "F\n" : "F\nU\n");
        // The player closes whatever popup comes up: a reward is taken as it stands, a revive declined.
        if (!player.closePopups)
            return;
        const S::ControllerManager* registry = S::ControllerManager::Instance();
        S::PopupController* popups = registry != nullptr ? registry->PopupController.Get() : nullptr;
        if (S::Popup* popup = popups != nullptr ? popups->GetCurrentActivePopup() : nullptr)
            popup->OnCloseButtonClicked();
    };
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    if (std::strcmp(std::getenv(kChildLastVariable), "1") == 0)
        return;
    // A game under way goes on first; between games the player now and then opens the settings.
    for (;;) {
        if (run.rng() % 4 == 0 && Read(run.services->Store()).save == 0) {
            Report("R settings\n");
            player.Settings();
        }
        Report("R game\n");
        player.StandardGame();
    }
}

namespace {

// One data folder and the children started on it one after the other.
struct Lineage {
    testing_support::TempFolder folder;
    int index = 0;
    int kills = 0;
    int killsWanted = 0;
    Child child;
    bool killed = false;
    int killAtFrame = 0; // 0: while the game starts, before its first frame
    std::chrono::steady_clock::time_point startedAt;
    std::chrono::steady_clock::time_point killAt;
    // What the disk holds for sure, and what it holds instead when the commit in flight went through.
    Stored committed;
    std::optional<Stored> pending;
    bool known = false;
    std::string road = "start";
    std::map<std::string, int> killsByRoad;
    int resumed = 0;
    int commits = 0;
    bool done = false;

    void Check(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            SCOPED_TRACE(testing::Message() << "folder " << index << ", start " << kills << ": " << line);
            Stored state;
            switch (line[0]) {
            case 'L':
                ASSERT_TRUE(Parse(line, state));
                if (known) {
                    EXPECT_TRUE(state == committed || (pending && state == *pending))
                        << "the disk holds " << Describe(state) << "; it should hold " << Describe(committed)
                        << (pending ? " or " + Describe(*pending) : std::string());
                }
                EXPECT_NE(state.player, 2) << "an unreadable player record";
                EXPECT_EQ(state.save % 3 == 2 || state.save / 3 == 2, false) << "a damaged saved game";
                committed = state;
                pending.reset();
                known = true;
                road = "start";
                break;
            case 'D':
                ADD_FAILURE() << "the store found damage";
                break;
            case 'U':
                ADD_FAILURE() << "a frame ended with changes not on disk";
                break;
            case 'P':
                ASSERT_TRUE(Parse(line, state));
                pending = state;
                break;
            case 'C':
                ASSERT_TRUE(pending) << "a commit that was not announced";
                committed = *pending;
                pending.reset();
                ++commits;
                break;
            case 'R':
                road = line.substr(2);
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
                resumed += isResumed;
                break;
            }
            }
        }
    }
};

} // namespace

TEST(DataSafety, KilledAtRandomMomentsTheGameAlwaysComesBackWhole) {
    const char* count = std::getenv("CALVIX_KILL_COUNT");
    // Half as many under the sanitizers, where every start takes several times longer.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kDefaultKills = 30;
#else
    constexpr int kDefaultKills = 60;
#endif
    const int kills = count != nullptr ? std::atoi(count) : kDefaultKills;
    // A few folders side by side, so that the kills take little wall time.
    constexpr int kFolders = 4;
    std::mt19937 rng(29);
    // How many frames a start takes to the menu, as the children have shown it; and how long before
    // its first frame, for the kills while it opens the folder.
    int startFrames = 60;
    // The frames of play after it: a child resumes the game the one before saved, so that the folder's
    // player goes on through the roads from kill to kill.
    constexpr int kPlayFrames = 700;
    auto toFirstFrame = std::chrono::microseconds(100'000);
    std::vector<std::unique_ptr<Lineage>> lineages;
    for (int i = 0; i < kFolders; ++i) {
        lineages.push_back(std::make_unique<Lineage>());
        lineages.back()->index = i;
        lineages.back()->killsWanted = kills / kFolders + (i < kills % kFolders ? 1 : 0);
    }
    auto start = [&](Lineage& lineage) {
        const bool last = lineage.kills == lineage.killsWanted;
        lineage.child = Start(lineage.folder.Path().string(), lineage.index * 100'000 + lineage.kills, last);
        lineage.killed = last;
        lineage.startedAt = std::chrono::steady_clock::now();
        // A kill in every tenth start before its first frame, the others at a frame of the start or of
        // the play after it.
        lineage.killAtFrame =
            rng() % 10 == 0 ? 0 : std::uniform_int_distribution<int>(1, startFrames + kPlayFrames)(rng);
        lineage.killAt =
            lineage.startedAt +
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, toFirstFrame.count())(rng));
    };
    for (auto& lineage : lineages)
        start(*lineage);

    for (bool running = true; running;) {
        running = false;
        for (auto& each : lineages) {
            Lineage& lineage = *each;
            if (lineage.done)
                continue;
            running = true;
            Child& child = lineage.child;
            const int framesBefore = child.frames;
            child.ReadAvailable();
            if (framesBefore == 0 && child.frames > 0)
                toFirstFrame = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - lineage.startedAt);
            if (child.framesToFirstRoad > 0)
                startFrames = child.framesToFirstRoad;
            // The first child of a folder plays until it has saved a game, which the others resume (or,
            // should a game never save, for as long as a few games take).
            const bool due = lineage.kills == 0         ? child.committedSave || child.frames >= 20'000
                             : lineage.killAtFrame == 0 ? std::chrono::steady_clock::now() >= lineage.killAt
                                                        : child.frames >= lineage.killAtFrame;
            if (!lineage.killed && due) {
                ::kill(child.pid, SIGKILL);
                lineage.killed = true;
            }
            int status = 0;
            if (::waitpid(child.pid, &status, WNOHANG) == 0)
                continue;
            child.ReadAvailable();
            ::close(child.out);
            const std::vector<std::string> lines = child.Lines();
            lineage.Check(lines);
            if (lineage.kills == lineage.killsWanted) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last start ends normally";
                lineage.done = true;
                continue;
            }
            EXPECT_TRUE(WIFSIGNALED(status)) << "a child ended before its kill";
            ++lineage.killsByRoad[lineage.road];
            ++lineage.kills;
            start(lineage);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::map<std::string, int> byRoad;
    int resumed = 0;
    int commits = 0;
    for (auto& lineage : lineages) {
        for (const auto& [road, n] : lineage->killsByRoad)
            byRoad[road] += n;
        resumed += lineage->resumed;
        commits += lineage->commits;
    }
    std::string roads;
    for (const auto& [road, n] : byRoad)
        roads += " " + road + " " + std::to_string(n) + ",";
    std::printf("%d kills (by where they landed:%s); %d commits checked; %d games resumed a save\n", kills,
                roads.c_str(), commits, resumed);
    EXPECT_GT(resumed, 0) << "the children got far enough to resume a saved game";
}
