#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/PngFile.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kExecutable = std::string(GAME_BINARY_DIR) + "/app/calvix";

fs::path OutputFolder() {
    const fs::path dir = fs::path(GAME_BINARY_DIR) / "test-output";
    fs::create_directories(dir);
    return dir;
}

// Starts a program with extra environment entries; returns its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    for (const auto& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    const pid_t pid = Spawn(args, extraEnv);
    return pid < 0 ? -1 : Wait(pid);
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A virtual X display for the length of a test: the session's own when it has one, else an Xvfb
// started on a free display number.
class VirtualDisplay {
public:
    bool Start(std::string* why) {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            _display = d;
            return true;
        }
        if (!OnPath("Xvfb")) {
            *why = "Xvfb is not installed (the xvfb package; scripts/setup.sh installs it)";
            return false;
        }
        for (int n = 90 + static_cast<int>(getpid() % 50); n < 400; ++n) {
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
            for (int i = 0; i < 100; ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    _display = display;
                    return true;
                }
                int status = 0;
                if (waitpid(_pid, &status, WNOHANG) == _pid) {
                    _pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            Stop();
        }
        *why = "no display number was free for Xvfb";
        return false;
    }
    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            Wait(_pid);
            _pid = -1;
        }
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& Display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

} // namespace

TEST(Executable, HeadlessReplaysAScriptAndWritesScreenshots) {
    const fs::path dir = OutputFolder();
    const fs::path script = dir / "headless-script.txt";
    const fs::path during = dir / "headless-during.png";
    const fs::path last = dir / "headless-last.png";
    fs::remove(during);
    fs::remove(last);
    std::ofstream(script) << "0.05 down 100 200\n0.10 move 150 260\n0.15 up 150 260\n0.20 back\n"
                          << "0.25 screenshot " << during.string() << "\n";
    const int code =
        RunProgram({kExecutable, "--headless", "--frames", "30", "--size", "180x320", "--input-script",
                    script.string(), "--screenshot", last.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(code, 0);
    for (const fs::path& png : {during, last}) {
        auto image = engine::LoadPng(png.string());
        ASSERT_TRUE(image) << png;
        EXPECT_EQ(image->Width(), 180);
        EXPECT_EQ(image->Height(), 320);
    }
}

TEST(Executable, RefusesBadOptionsAndAMissingScript) {
    EXPECT_EQ(RunProgram({kExecutable, "--frames", "x"}), 2);
    EXPECT_EQ(RunProgram({kExecutable, "--headless", "--input-script", "/nonexistent/script.txt"}), 2);
    EXPECT_EQ(RunProgram({kExecutable, "--headless", "--config", "/nonexistent/config.json"}), 2);
}

TEST(Executable, OpensItsWindowUnderAVirtualDisplayAndTakesAScreenshot) {
    VirtualDisplay display;
    std::string why;
    if (!display.Start(&why)) {
        GTEST_SKIP() << "no virtual display: " << why;
    }
    const fs::path dir = OutputFolder();
    const fs::path shot = dir / "window.png";
    fs::remove(shot);
    const int code = RunProgram(
        {kExecutable, "--frames", "20", "--screenshot", shot.string(), "--data-dir", (dir / "data").string()},
        // The display's system libraries keep a few blocks to the end; leak checks of
        // the game's own code run in the headless test.
        {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(code, 0);
    auto image = engine::LoadPng(shot.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 450);
    EXPECT_EQ(image->Height(), 800);
    // The empty first scene shows its camera's background over the whole window.
    const engine::Color32 centre = image->At(225, 400);
    EXPECT_EQ(centre, image->At(5, 5));
    EXPECT_LT(centre.r, 60);
}
