// The game killed at random moments of play: every restart finds the player record, the ledger, the
// sync queue and the saved game whole, and nothing that was on disk before is lost.
//
// The parent starts this test executable again as a child (DataSafetyChild.ScriptedPlay) on one data
// folder, again and again, and kills each child with SIGKILL after a random time. A child reports on a
// pipe what it found when it started ("L") and, after every frame it plays, what is on disk by then
// ("S"). The parent compares each start with the last report of the child before.
//
// CALVIX_KILL_COUNT sets the number of kills (100 by default; scripts/kill-test.sh runs 1,000).

#include "GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

#include "player/ServerSyncController.h"
#include "player/model/sync/ServerSyncTypes.h"

using namespace gameplaytest;

namespace {

constexpr const char* kChildFolderVariable = "CALVIX_KILL_CHILD_DIR";
constexpr const char* kChildSeedVariable = "CALVIX_KILL_CHILD_SEED";
constexpr const char* kChildGamesVariable = "CALVIX_KILL_CHILD_GAMES";

// What a child can see of the data on disk.
struct DiskState {
    int firstOpening = 0;
    int plays = 0;
    int best = 0;
    int gold = 0;
    int queue = 0;
    int hasSave = 0;
    int saveScore = 0;
    int saveWhole = 1;
    int finished = 0;
};

std::string Format(char tag, const DiskState& s) {
    char line[160];
    std::snprintf(line, sizeof line, "%c %d %d %d %d %d %d %d %d %d\n", tag, s.firstOpening, s.plays, s.best,
                  s.gold, s.queue, s.hasSave, s.saveScore, s.saveWhole, s.finished);
    return line;
}

bool Parse(const std::string& line, char& tag, DiskState& s) {
    return std::sscanf(line.c_str(), "%c %d %d %d %d %d %d %d %d %d", &tag, &s.firstOpening, &s.plays,
                       &s.best, &s.gold, &s.queue, &s.hasSave, &s.saveScore, &s.saveWhole, &s.finished) == 10;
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

// What is on disk after a frame. The saved game is read again only after the frame saved or deleted it.
struct DiskReader {
    GameRun& run;
    bool saveChanged = true;
    DiskState save;
    engine::Subscription saved;

    explicit DiskReader(GameRun& r) : run(r) {
        saved = run.Registry().GameplayProgressController->OnSaveGameplayProgress.Subscribe(
            [this](const std::string&, S::GameplayProgressController::GameModes) { saveChanged = true; });
    }
    DiskState Read() {
        DiskState s;
        S::UserController& user = *run.Registry().UserController;
        s.firstOpening = user.IsFirstOpening() ? 1 : 0;
        s.plays = user.GetMinigameTotalPlayCount();
        s.best = user.GetAllTimeMinigameLeaderboardHighScore();
        s.gold = user.GetGold();
        s.queue = static_cast<int>(user.GetGoldTransactionServerSyncItemsWithCount(1 << 20).size());
        if (const CalvixGameplaySceneController* scene = run.Scene())
            s.finished = scene->IsGameFinished() ? 1 : 0;
        // A finished game has deleted its save.
        if (saveChanged || s.finished != save.finished) {
            saveChanged = false;
            save = {};
            if (const auto stored = run.Saved()) {
                save.hasSave = 1;
                save.saveScore = stored->AllTimeScore;
                save.saveWhole = IsWhole(*stored) ? 1 : 0;
            }
            save.finished = s.finished;
        }
        s.hasSave = save.hasSave;
        s.saveScore = save.saveScore;
        s.saveWhole = save.saveWhole;
        return s;
    }
};

void Report(char tag, const DiskState& s) {
    const std::string line = Format(tag, s);
    (void)!::write(STDOUT_FILENO, line.data(), line.size());
}

// One child: started on the folder, killed at some moment.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;

    void ReadAvailable() {
        char buffer[4096];
        for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    bool HasSaved() const {
        DiskState state;
        char tag = 0;
        for (const std::string& line : Lines())
            if (Parse(line, tag, state) && state.hasSave)
                return true;
        return false;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && (line[0] == 'L' || line[0] == 'S' || line[0] == 'G'))
                lines.push_back(line);
        // A line cut by the kill has no end.
        if (!text.empty() && text.back() != '\n' && !lines.empty() &&
            text.rfind(lines.back()) + lines.back().size() == text.size())
            lines.pop_back();
        return lines;
    }
};

Child Start(const std::string& folder, int seed, int games) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=DataSafetyChild.ScriptedPlay";
    const std::string folderVariable = std::string(kChildFolderVariable) + "=" + folder;
    const std::string seedVariable = std::string(kChildSeedVariable) + "=" + std::to_string(seed);
    std::vector<std::string> environment{folderVariable, seedVariable,
                                         std::string(kChildGamesVariable) + "=" + std::to_string(games)};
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
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    child.out = pipeEnds[0];
    ::fcntl(child.out, F_SETFL, O_NONBLOCK);
    return child;
}

} // namespace

// The child's script: starts the game on the folder, then plays chains, earning a coin and queueing its
// sync item after each, through game over, the declined revive and the result page into the next game.
TEST(DataSafetyChild, ScriptedPlay) {
    const char* folder = std::getenv(kChildFolderVariable);
    if (folder == nullptr)
        GTEST_SKIP() << "run by DataSafety.KilledAtRandomMomentsTheGameAlwaysComesBackWhole";
    GameRun run{std::filesystem::path(folder)};
    run.rng.seed(static_cast<unsigned>(std::atoi(std::getenv(kChildSeedVariable))));
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    DiskReader disk(run);
    Report('L', disk.Read());
    run.afterFrame = [&] {
        Report('S', disk.Read());
        // The player closes whatever popup comes up: a reward is taken as it stands, a revive declined.
        if (S::Popup* popup = run.Registry().PopupController->GetCurrentActivePopup())
            popup->OnCloseButtonClicked();
    };
    const int games = std::atoi(std::getenv(kChildGamesVariable));
    for (int game = 0; game < games; ++game) {
        CalvixGameplaySceneController& scene = run.OpenGame();
        // The game as the scene took it up: resumed or new, its score, and whether its board is whole.
        DiskState opened = disk.Read();
        opened.hasSave = scene.IsProgressLevel() ? 1 : 0;
        opened.saveScore = scene.GetAllTimeScore();
        opened.saveWhole = scene.GetBoard()->Generator().GetInstantiatedBlockList()->size() ==
                           static_cast<std::size_t>(scene.GetBoardWidth() * scene.GetBoardHeight());
        Report('G', opened);
        while (!run.Scene()->IsGameFinished()) {
            if (!run.PlayOneChain())
                break;
            run.Registry().CurrencyDataController->EarnGoldFromGameplay(1);
            run.Registry().ServerSyncController->AddGoldTransactionServerSyncItem(
                S::CoinTransactionTypes::Earn, 1);
            // As if the player sent the game to the background between two chains.
            run.Scene()->SaveGameplayProgress();
            run.Frame();
        }
        run.RunUntil([&] { return run.Revive() != nullptr || run.ResultPage() != nullptr; });
        run.DeclineRevive();
        run.RunUntil([&] { return run.ResultPage() != nullptr; });
        if (run.ResultPage() != nullptr)
            run.ResultPage()->OnNextButtonClicked();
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
    std::chrono::steady_clock::time_point startedAt;
    std::chrono::steady_clock::time_point killAt;
    // How long a start takes to the first frame of play.
    std::chrono::microseconds toPlay{250'000};
    bool reachedPlay = false;
    int killsInPlay = 0;
    DiskState last; // what the last child saw on disk, last of all
    bool anyReport = false;
    int resumed = 0;
    bool done = false;

    // Checks what a child reported against the child before it.
    void Check(const std::vector<std::string>& lines) {
        DiskState state;
        char tag = 0;
        for (const std::string& line : lines) {
            ASSERT_TRUE(Parse(line, tag, state)) << line;
            SCOPED_TRACE(testing::Message() << "folder " << index << ", start " << kills << ": " << line);
            EXPECT_TRUE(state.saveWhole) << "a damaged saved game or board";
            if (tag == 'L' && anyReport) {
                EXPECT_FALSE(state.firstOpening) << "the player record was lost";
                EXPECT_GE(state.plays, last.plays);
                EXPECT_GE(state.best, last.best);
                EXPECT_GE(state.gold, last.gold);
                EXPECT_GE(state.queue, last.queue);
                // The same game, unfinished: its save is there, at least as far as it was.
                if (last.hasSave && !last.finished && state.plays == last.plays) {
                    EXPECT_TRUE(state.hasSave) << "the saved game was lost";
                    EXPECT_GE(state.saveScore, last.saveScore);
                }
            }
            if (tag == 'G') {
                // The scene resumes what was on disk when the game started.
                EXPECT_EQ(state.hasSave, last.hasSave) << "a saved game was not resumed";
                if (last.hasSave) {
                    EXPECT_EQ(state.saveScore, last.saveScore);
                }
                resumed += state.hasSave;
                last.finished = 0;
                continue;
            }
            last = state;
            anyReport = anyReport || tag == 'S';
        }
    }
};

} // namespace

TEST(DataSafety, KilledAtRandomMomentsTheGameAlwaysComesBackWhole) {
    const char* count = std::getenv("CALVIX_KILL_COUNT");
    const int kills = count != nullptr ? std::atoi(count) : 100;
    // A few folders side by side, so that the kills take little wall time.
    constexpr int kFolders = 4;
    std::mt19937 rng(29);
    // Half the kills land while the game starts, half in its first 150 ms of play.
    auto delay = [&rng](std::chrono::microseconds toPlay) {
        const auto starting =
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, toPlay.count())(rng));
        const auto playing =
            toPlay + std::chrono::microseconds(std::uniform_int_distribution<long>(0, 150'000)(rng));
        return rng() % 2 == 0 ? starting : playing;
    };
    std::vector<std::unique_ptr<Lineage>> lineages;
    for (int i = 0; i < kFolders; ++i) {
        lineages.push_back(std::make_unique<Lineage>());
        lineages.back()->index = i;
        lineages.back()->killsWanted = kills / kFolders + (i < kills % kFolders ? 1 : 0);
    }
    auto start = [&](Lineage& lineage) {
        // The last child only starts, so that its start is checked too.
        const bool last = lineage.kills == lineage.killsWanted;
        lineage.child =
            Start(lineage.folder.Path().string(), lineage.index * 100'000 + lineage.kills, last ? 0 : 3);
        lineage.killed = last;
        lineage.startedAt = std::chrono::steady_clock::now();
        lineage.reachedPlay = false;
        lineage.killAt = lineage.startedAt + delay(lineage.toPlay);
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
            lineage.child.ReadAvailable();
            // The latest start that reached play sets the timing of the next kills.
            if (!lineage.reachedPlay && lineage.child.text.find("\nG ") != std::string::npos) {
                lineage.reachedPlay = true;
                lineage.toPlay = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - lineage.startedAt);
            }
            // The first child of a folder plays until it has saved a game, which the others resume.
            const bool firstSaved = lineage.kills == 0 && lineage.child.HasSaved();
            const bool due =
                lineage.kills == 0 ? firstSaved : std::chrono::steady_clock::now() >= lineage.killAt;
            if (!lineage.killed && due) {
                ::kill(lineage.child.pid, SIGKILL);
                lineage.killed = true;
            }
            int status = 0;
            if (::waitpid(lineage.child.pid, &status, WNOHANG) == 0)
                continue;
            lineage.child.ReadAvailable();
            ::close(lineage.child.out);
            lineage.Check(lineage.child.Lines());
            lineage.killsInPlay += lineage.reachedPlay && lineage.kills < lineage.killsWanted ? 1 : 0;
            if (lineage.kills == lineage.killsWanted) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last start ends normally";
                lineage.done = true;
                continue;
            }
            ++lineage.kills;
            start(lineage);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int saved = 0;
    int inPlay = 0;
    for (auto& lineage : lineages) {
        saved += lineage->last.plays + lineage->resumed;
        inPlay += lineage->killsInPlay;
    }
    std::printf("%d kills, %d of them in play; %d starts resumed a saved game\n", kills, inPlay, saved);
    EXPECT_GT(saved, 0) << "the children got far enough to save a game";
}
