/*
 * Runs the built game as a child process and judges it from outside, by its exit code, its
 * captured output and the files it leaves. Short runs go through RunProgram or RunCapturing, which
 * start the child with Spawn and block in Wait; the lock test calls Spawn itself so that it can
 * signal a game that is still running. Window tests first obtain a display from VirtualDisplay and
 * are skipped when there is none. Files go to one folder under the build directory, where
 * leftovers of an earlier run stay until a test removes them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/LoopbackPatience.h"
#include "../support/TestPaths.h"
#include "engine/sdl/PngFile.h"

// POSIX leaves it to the program to declare this variable; Spawn reads it to pass the test's own
// environment on.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kExecutable = std::string(GameBinaryDir()) + "/app/calvix";

fs::path OutputFolder() {
    const fs::path dir = fs::path(GameBinaryDir()) / "test-output";
    // Does nothing when the folder already exists, so callers can ask for the path as often as
    // they like.
    fs::create_directories(dir);
    return dir;
}

// Starts a program with extra environment entries; returns its pid, or -1. Its output goes to the files
// given, else nowhere (error output stays on the test's).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& outPath = "/dev/null", const std::string& errPath = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These arrays hold pointers into the strings of args and env, not copies. They are filled
    // after env has its last entry, because a growing vector moves its strings and would leave the
    // pointers dangling.
    std::vector<char*> argv, envp;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    // The spawn call finds the end of both arrays by a null pointer, as it gets no length.
    argv.push_back(nullptr);
    for (const auto& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these opens on descriptors 1 and 2 before the program starts, so the
    // test's own output stays where it was. O_TRUNC empties a file left by an earlier run.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!errPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // The p variant searches PATH for a name without a slash, which is how plain "Xvfb" is found;
    // the game is given by its path. The result is an error number, with zero for success.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Blocks until the child ends and collects it. A child ended by a signal gives -1 rather than an
// exit code, so a crash cannot pass for an expected 0, 1 or 2.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit code, or -1 when the program is still running after `seconds` (it is killed then).
int WaitAtMost(pid_t pid, double seconds) {
    // WNOHANG makes waitpid return at once while the child still runs. The limit counts the
    // sleeps, not the clock: 30 seconds means about 1500 polls of 20 ms, and the real wait is
    // somewhat longer.
    for (double waited = 0; waited < seconds; waited += 0.02) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL cannot be caught or ignored, so the Wait that follows is sure to end, and it
    // collects the child so that no zombie stays behind.
    kill(pid, SIGKILL);
    Wait(pid);
    return -1;
}

int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    const pid_t pid = Spawn(args, extraEnv);
    return pid < 0 ? -1 : Wait(pid);
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search in the caller.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A run's exit code with what it wrote.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

RunResult RunCapturing(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    const fs::path dir = OutputFolder();
    // The test's process id keeps test programs running side by side from writing to the same
    // files. Calls within one process reuse the names, which works because each call waits for its
    // child and removes the files before returning.
    const fs::path out = dir / ("run-" + std::to_string(getpid()) + ".out");
    const fs::path err = dir / ("run-" + std::to_string(getpid()) + ".err");
    const pid_t pid = Spawn(args, extraEnv, out.string(), err.string());
    RunResult run;
    // The wait has to come before the reads, since the output is complete only when the child has
    // ended.
    run.code = pid < 0 ? -1 : Wait(pid);
    run.out = ReadText(out);
    run.err = ReadText(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

bool OnPath(const std::string& program) {
    // The shell does the lookup and exits with zero when it finds the program; both of its output
    // streams are discarded.
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A virtual X display for the length of a test: the session's own when it has one, else an Xvfb
// started on a free display number.
class VirtualDisplay {
public:
    bool Start(std::string* why) {
        // With a display taken from the session _pid stays -1, so Stop leaves that server alone.
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            _display = d;
            return true;
        }
        if (!OnPath("Xvfb")) {
            *why = "Xvfb is not installed (the xvfb package; scripts/setup.sh installs it)";
            return false;
        }
        // The process id spreads the first number tried over 90 to 139, so test programs running
        // at once tend not to compete for one display. Process 1234 starts at 124, as 1234 % 50 is
        // 34. The search goes up to 399.
        for (int n = 90 + static_cast<int>(getpid() % 50); n < 400; ++n) {
            // An X server marks its number with a lock file and a socket; either one means the
            // number is taken.
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                continue;
            }
            const std::string display = ":" + std::to_string(n);
            _pid = Spawn({"Xvfb", display, "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {});
            if (_pid < 0) {
                continue;
            }
            // Ready once its socket is there; gone at once if another server took the number first.
            const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
            while (std::chrono::steady_clock::now() < limit) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    _display = display;
                    return true;
                }
                int status = 0;
                // A server that has already ended is collected here, and _pid is reset so that
                // Stop does not signal a process id that no longer belongs to it.
                if (waitpid(_pid, &status, WNOHANG) == _pid) {
                    _pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // Reached in two ways: the server ended early, and this does nothing, or it ran out of
            // time without a socket and is ended here before the next number is tried.
            Stop();
        }
        *why = "no display number was free for Xvfb";
        return false;
    }
    // Can be called repeatedly, as resetting _pid turns later calls into no-ops. SIGTERM lets Xvfb
    // remove its lock file and socket, which would otherwise make the number look taken.
    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            Wait(_pid);
            _pid = -1;
        }
    }
    // Covers the early exits too: a failed ASSERT returns from the test, and the server still ends
    // with the object.
    ~VirtualDisplay() { Stop(); }
    const std::string& Display() const { return _display; }

private:
    // Set above zero only for a server this object started and has not yet collected.
    pid_t _pid = -1;
    std::string _display;
};

} // namespace

TEST(Executable, HeadlessReplaysAScriptAndWritesScreenshots) {
    const fs::path dir = OutputFolder();
    const fs::path script = dir / "headless-script.txt";
    const fs::path during = dir / "headless-during.png";
    const fs::path last = dir / "headless-last.png";
    // Both pictures go first, so one left by an earlier run cannot pass for this run's result.
    fs::remove(during);
    fs::remove(last);
    // The stream is a temporary, closed and flushed at the end of this statement, so the script is
    // complete on disk before the game starts. The points fit the 180x320 screen asked for below;
    // a point outside the screen is refused, as the bad-input test shows.
    std::ofstream(script) << "0.05 down 100 200\n0.10 move 150 260\n0.15 up 150 260\n0.20 back\n"
                          << "0.25 screenshot " << during.string() << "\n";
    const int code = RunProgram({kExecutable, "--headless", "--frames", "30", "--size", "180x320",
                                 "--input-script", script.string(), "--screenshot", last.string(),
                                 "--data-dir", (dir / "replay-data").string()});
    ASSERT_EQ(code, 0);
    // One picture comes from the script's screenshot step, the other from the --screenshot option;
    // both must have the size given by --size.
    for (const fs::path& png : {during, last}) {
        auto image = engine::LoadPng(png.string());
        ASSERT_TRUE(image) << png;
        EXPECT_EQ(image->Width(), 180);
        EXPECT_EQ(image->Height(), 320);
    }
}

TEST(Executable, AHeadlessRunStartsTheGameAndReachesTheMenu) {
    const fs::path data = OutputFolder() / "startup-data";
    // Starting without stored data makes the run a first start and ensures that the log lines
    // found below were written by it.
    fs::remove_all(data);
    const RunResult run =
        RunCapturing({kExecutable, "--headless", "--frames", "120", "--data-dir", data.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("calvix: active scene MenuScene"), std::string::npos) << run.out;
    const std::string log = ReadText(data / "support.log");
    EXPECT_NE(log.find("INFO [GameInitializationController] " + std::string(80, '-')), std::string::npos)
        << log;
    EXPECT_NE(
        log.find(
            "INFO [GameInitializationController] Initializing Controllers with normal flow without IDFA!"),
        std::string::npos)
        << log;
}

// Each bad input gives one clear message and a non-zero exit; damaged stored data is set aside and the
// game starts on defaults.
TEST(Executable, BadInputGivesOneClearMessage) {
    const fs::path dir = OutputFolder() / "bad-input";
    fs::remove_all(dir);
    fs::create_directories(dir / "a-folder");
    std::ofstream(dir / "garbage.json") << "this is not a configuration";
    std::ofstream(dir / "extra.txt") << "0.1 back now\n";
    std::ofstream(dir / "late.txt") << "5 back\n";
    std::ofstream(dir / "nan.txt") << "0.1 down nan 5\n";
    std::ofstream(dir / "order.txt") << "0.2 back\n0.1 back\n";
    std::ofstream(dir / "outside.txt") << "0.1 down 100 100\n0.1 move 5000 10\n";
    // A folder whose name ends in .png passes the rule on names, so the case gets as far as
    // writing the picture and ends with code 1, not 2.
    fs::create_directories(dir / "shots.png");
    // Opening /dev/full succeeds but writing to it fails with "no space left", which tests the
    // write itself without filling a disk.
    fs::create_symlink("/dev/full", dir / "full.png"); // a disk that is full
    std::ofstream(dir / "a-file") << "x";
    fs::create_directories(dir / "damaged");
    // 4096 letters are not a database, yet the expected exit code is 0: the damage is reported and
    // the run goes on.
    std::ofstream(dir / "damaged" / "preferences.db") << std::string(4096, 'x');
    const std::string data = (dir / "data").string();
    // The message is a part of the expected error output, not the whole. In the table, code 2 goes
    // with refused options, input files and data folders, code 1 with a screenshot that cannot be
    // written or a window without a display.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--frames", "x"}, 2, "--frames needs a whole number"},
        {{"--headless", "--seconds", "inf"}, 2, "--seconds needs"},
        {{"--headless", "--step", "1e-9"}, 2, "--step needs"},
        {{"--headless", "--config", "/nonexistent/config.json"}, 2, "no configuration file"},
        {{"--headless", "--config", (dir / "a-folder").string()}, 2, "no configuration file"},
        {{"--headless", "--config", (dir / "garbage.json").string()}, 2, "the configuration cannot be read"},
        {{"--headless", "--input-script", "/nonexistent/script.txt"}, 2, "is not a file"},
        {{"--headless", "--input-script", (dir / "a-folder").string()}, 2, "is not a file"},
        {{"--headless", "--input-script", (dir / "extra.txt").string()}, 2, "unexpected 'now'"},
        {{"--headless", "--frames", "10", "--input-script", (dir / "late.txt").string()},
         2,
         "after the run's last frame"},
        {{"--headless", "--input-script", (dir / "nan.txt").string()},
         2,
         "line 1: 'down' needs finite numbers"},
        {{"--headless", "--input-script", (dir / "order.txt").string()},
         2,
         "line 2: the step at 0.1 s comes before the step of line 1"},
        {{"--headless", "--frames", "10", "--input-script", (dir / "outside.txt").string()},
         2,
         "line 2: the point (5000, 10) is outside the 720x1280 screen"},
        {{"--headless", "--screenshot", "shot.jpg"}, 2, "its name must end in .png, not 'shot.jpg'"},
        {{"--headless", "--frames", "2", "--screenshot", (dir / "full.png").string()},
         1,
         "cannot write " + (dir / "full.png").string()},
        {{"--headless", "--frames", "2", "--screenshot", (dir / "no-folder" / "a.png").string()},
         1,
         "the folder " + (dir / "no-folder").string() + " does not exist"},
        {{"--headless", "--frames", "2", "--screenshot", (dir / "shots.png").string()}, 1, "is a folder"},
        {{"--headless", "--frames", "2", "--data-dir", (dir / "a-file" / "data").string()},
         2,
         "cannot make the data folder"},
        {{"--headless", "--frames", "30", "--data-dir", (dir / "damaged").string()},
         0,
         "preference database is damaged"},
        {{"--frames", "2"}, 1, "no display to show the window on"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{kExecutable};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A case that names its own data folder keeps it; the others share one inside the test's
        // folder, so no case falls back on the game's default folder.
        if (std::find(c.args.begin(), c.args.end(), "--data-dir") == c.args.end()) {
            args.insert(args.end(), {"--data-dir", data});
        }
        const RunResult run = RunCapturing(args, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
        // Adds the first two arguments to a failure message, to tell which row failed; args[0] is
        // the program itself.
        SCOPED_TRACE(args[1] + " " + (args.size() > 2 ? args[2] : ""));
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(Executable, HelpDescribesTheInputScript) {
    const RunResult run = RunCapturing({kExecutable, "--help"});
    EXPECT_EQ(run.code, 0);
    // The help has to go to standard output and show each of these script steps with its
    // arguments, so a change to the wording of a step needs a change here.
    for (const char* step :
         {"down <x> <y>", "move <x> <y>", "up <x> <y>", "back", "text <words...>", "screenshot <path>"}) {
        EXPECT_NE(run.out.find(step), std::string::npos) << step;
    }
}

TEST(Executable, OpensItsWindowUnderAVirtualDisplayAndTakesAScreenshot) {
    VirtualDisplay display;
    std::string why;
    if (!display.Start(&why)) {
        // Returns from the test and reports it as skipped, so a machine without Xvfb does not
        // count as a failure.
        GTEST_SKIP() << "no virtual display: " << why;
    }
    const fs::path dir = OutputFolder();
    const fs::path shot = dir / "window.png";
    fs::remove(shot);
    const int code =
        RunProgram({kExecutable, "--frames", "20", "--screenshot", shot.string(), "--data-dir",
                    (dir / "window-data").string()},
                   // The display's system libraries keep a few blocks to the end; leak checks of
                   // the game's own code run in the headless test.
                   {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(code, 0);
    auto image = engine::LoadPng(shot.string());
    ASSERT_TRUE(image);
    // No --size was given, so this is the default window: 450x800 is 9:16, and it fits the
    // 720x1280 screen that Xvfb is started with.
    EXPECT_EQ(image->Width(), 450);
    EXPECT_EQ(image->Height(), 800);
    // The empty first scene shows its camera's background over the whole window.
    const engine::Color32 centre = image->At(225, 400);
    EXPECT_EQ(centre, image->At(5, 5));
    EXPECT_LT(centre.r, 60);
}

// One data folder, one game: a second start on it refuses and says why. The lock goes with the game
// however it ends: a SIGTERM ends the run as its last frame would, and a SIGKILL leaves no stale lock.
TEST(Executable, ASecondGameOnTheSameDataFolderRefusesToStart) {
    const fs::path data = OutputFolder() / "locked-data";
    fs::remove_all(data);
    // Two frames are enough: a probe that gets the folder soon ends by itself with 0, and one that
    // is refused ends with 2.
    const std::vector<std::string> probe{kExecutable, "--headless", "--frames",
                                         "2",         "--data-dir", data.string()};
    // 3600 seconds in steps of 0.05 are 72000 steps, because the run must still hold the folder
    // when the probe starts.
    auto startLong = [&](const fs::path& out) {
        return Spawn(
            {kExecutable, "--headless", "--seconds", "3600", "--step", "0.05", "--data-dir", data.string()},
            {}, out.string());
    };
    // Until the kernel lists the run's lock on the folder (a probe start could take it first).
    auto holdsTheFolder = [](pid_t pid) {
        // The spaces make the match cover the whole number: process 123 is not found in a row for
        // process 1234.
        const std::string owner = " " + std::to_string(pid) + " ";
        // 1500 tries 20 ms apart give the game at least 30 seconds to take its lock.
        for (int attempt = 0; attempt < 1500; ++attempt) {
            // Opened anew on each try to read the kernel's current list.
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);) {
                if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };

    const fs::path firstOut = OutputFolder() / "locked-first.out";
    const pid_t first = startLong(firstOut);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(holdsTheFolder(first));
    const RunResult second = RunCapturing(probe);
    EXPECT_EQ(second.code, 2) << second.err;
    EXPECT_NE(second.err.find("calvix: the data folder " + data.string() +
                              " is in use by another running game; close that game first"),
              std::string::npos)
        << second.err;
    kill(first, SIGTERM);
    // Zero needs a normal exit. A game that simply died of the SIGTERM, or had to be killed after
    // the limit, would give -1.
    EXPECT_EQ(WaitAtMost(first, 30), 0);
    EXPECT_NE(ReadText(firstOut).find("calvix: active scene"), std::string::npos) << ReadText(firstOut);

    const pid_t killed = startLong("/dev/null");
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(holdsTheFolder(killed));
    EXPECT_EQ(RunCapturing(probe).code, 2);
    kill(killed, SIGKILL);
    // The kernel releases the lock as the process ends, so the next probe must not start before
    // this returns. The result is ignored because a killed child gives -1 by design.
    Wait(killed);
    const RunResult next = RunCapturing(probe);
    EXPECT_EQ(next.code, 0) << next.err;
}

// A start says what the player needs to know and nothing more: no debug lines, and with the game
// counted as online but no server configured, one line that says so instead of one per request.
TEST(Executable, AStartWithoutAServerSaysSoOnce) {
    const fs::path dir = OutputFolder() / "quiet-start";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path config = dir / "online.json";
    std::ofstream(config) << R"({"StartupConfig": {"NetworkReachability": "AlwaysOnline"}})";
    // 120 seconds in steps of 0.05 are 2400 steps, which leaves room for a message repeated per
    // request to show up more than once.
    const RunResult run = RunCapturing({kExecutable, "--headless", "--seconds", "120", "--step", "0.05",
                                        "--config", config.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    auto count = [&](const std::string& text) {
        int n = 0;
        // Each search resumes one character after the last hit, so repeats on the same line are
        // counted too.
        for (std::size_t at = run.err.find(text); at != std::string::npos; at = run.err.find(text, at + 1))
            ++n;
        return n;
    };
    // Exactly one: zero would mean that the player is not told, two that the message repeats.
    EXPECT_EQ(count("no server is configured (GameServerConfig.ProductionServerUrl is empty)"), 1) << run.err;
    EXPECT_EQ(count("key must be"), 0) << run.err;
    EXPECT_EQ(count("Original Resolution"), 0) << run.err;
    EXPECT_EQ(count("Starter Scene Loading!"), 0) << run.err;
}

// The window's start says nothing of the sound library's own search for a device: at most the one
// "no sound" line, on a machine that has none.
TEST(Executable, TheWindowStartsWithoutTheSoundLibrarysOwnLines) {
    VirtualDisplay display;
    std::string why;
    if (!display.Start(&why)) {
        GTEST_SKIP() << "no virtual display: " << why;
    }
    const fs::path dir = OutputFolder() / "window-sound";
    fs::remove_all(dir);
    const RunResult run =
        RunCapturing({kExecutable, "--frames", "5", "--data-dir", (dir / "data").string()},
                     {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The ALSA library starts its own error messages with this text, so finding it means that they
    // reached the player's terminal.
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    std::size_t noSound = 0;
    for (std::size_t at = run.err.find("no sound"); at != std::string::npos;
         at = run.err.find("no sound", at + 1))
        ++noSound;
    EXPECT_LE(noSound, 1u) << run.err;
}
