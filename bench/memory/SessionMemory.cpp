// The game's peak resident memory over a long session, measured in a process of its own: the headless
// game on the manual clock, started on a fresh data folder, goes through the menu's pages and its
// settings popup, then plays a standard game through to its result page and back, again and again
// until the session's game time is over. Frames are drawn by the software renderer as the window draws
// them. Writes the resident memory at each minute of game time and the peak (getrusage's ru_maxrss).
//
//   game_memory_session [--minutes N] [--draw-every N] [--folder PATH]
//
// --minutes: game time of the session (10); --draw-every: draw one frame in N (1, every frame);
// --folder: the data folder (a fresh temporary one, removed afterwards). Exits 1 when the session got
// stuck on the way (a screen that never came).

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Console.h"
#include "framework/ui/Look.h"
#include "menu/MenuUI.h"
#include "tests/gameplay/GameRun.h"

namespace {

using namespace gameplaytest;
using S::MenuPages;

double Megabytes(double bytes) {
    return bytes / (1024.0 * 1024.0);
}
// The peak resident memory of the process so far (the kernel counts it in kilobytes).
double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Megabytes(static_cast<double>(usage.ru_maxrss) * 1024.0);
}
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return Megabytes(static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)));
}
double HeapInUseMb() {
    return Megabytes(static_cast<double>(mallinfo2().uordblks));
}

struct Options {
    double minutes = 10;
    int drawEvery = 1;
    std::string folder;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (arg == "--minutes")
            options.minutes = std::atof(value);
        else if (arg == "--draw-every")
            options.drawEvery = std::atoi(value);
        else if (arg == "--folder")
            options.folder = value;
        else
            return false;
    }
    return options.minutes > 0 && options.drawEvery > 0;
}

class Session {
public:
    Session(const std::filesystem::path& folder, const Options& options)
        : _options(options), _run(folder), _renderer(&_run.fonts), _image(kWidth, kHeight) {
        _run.stage.SetScreenSize(kWidth, kHeight);
        _run.afterFrame = [this] { AfterFrame(); };
    }

    // The session's rounds until its game time is over; false when a screen never came.
    bool Play() {
        Report("start");
        for (int round = 0; !Over(); ++round) {
            if (!VisitMenu(round))
                return Stuck("the menu never took touches");
            if (Over())
                break;
            if (!PlayStandardGame())
                return Stuck("a game never reached its result page");
        }
        Report("end");
        return true;
    }
    int Games() const { return _games; }
    long Chains() const { return _chains; }

private:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    double GameTime() { return _run.runtime.GetTime().UnscaledTimeSinceStartup(); }
    bool Over() { return GameTime() >= _options.minutes * 60.0; }

    void AfterFrame() {
        ++_frames;
        if (_frames % _options.drawEvery == 0) {
            _run.stage.BuildFrame();
            _renderer.Render(_run.stage.Frame(), _image, S::Ui::Palette::Backdrop);
        }
        // The player closes whatever popup comes up on the way (rewards taken as they stand, offers and
        // revives declined), except the one the script opened itself, and closes an ad after watching it
        // for three seconds.
        if (_closePopups && S::ControllerManager::Instance() != nullptr)
            if (S::Popup* popup = _run.Registry().PopupController->GetCurrentActivePopup())
                popup->OnCloseButtonClicked();
        S::AdPlaceholderView* ad = _run.runtime.FindObjectOfType<S::AdPlaceholderView>();
        if (ad != nullptr && ad->_fullScreen && ad->_fullScreen->ActiveSelf()) {
            if (++_adFrames >= 180) {
                ad->Close();
                ++_ads;
            }
        } else {
            _adFrames = 0;
        }
        if (GameTime() >= _nextReport) {
            _nextReport += 60.0;
            Report("minute");
        }
    }
    void Report(const char* when) {
        std::printf(
            "%-6s game time %6.1f s  frames %6ld  games %3d  chains %5ld  ads %2d  resident %6.1f MB  "
            "peak %6.1f MB  heap %6.1f MB  fonts %zu open, %zu opened  scene %s\n",
            when, GameTime(), _frames, _games, _chains, _ads, ResidentMb(), PeakResidentMb(), HeapInUseMb(),
            _run.fonts.OpenFontCount(), _run.fonts.FontsOpened(),
            _run.runtime.Scenes().GetActiveScene().name.c_str());
        std::fflush(stdout);
    }
    bool Stuck(const char* what) {
        Report("stuck");
        _run.Screenshot("memory-session-stuck.png");
        std::fprintf(stderr,
                     "game_memory_session: %s (the screen is in test-output/memory-session-stuck.png)\n",
                     what);
        if (S::ControllerManager::Instance() != nullptr) {
            S::Popup* popup = _run.Registry().PopupController->GetCurrentActivePopup();
            std::fprintf(stderr, "  popup on screen: %s\n",
                         popup != nullptr ? popup->GetGameObject().Name().c_str() : "none");
        }
        if (_run.Scene() != nullptr)
            std::fprintf(stderr, "  game finished %d, board takes a chain %d, pairs on the board %zu\n",
                         _run.Scene()->IsGameFinished(), _run.Ready(), _run.Board().FindAllMatches().size());
        if (auto* page = _run.runtime.FindObjectOfType<GameResultPage>())
            std::fprintf(stderr, "  result page up, its sequence running %d\n", page->IsSequenceRunning());
        return false;
    }

    S::MenuUI* Pager() { return _run.runtime.FindObjectOfType<S::MenuUI>(); }
    bool MenuTakesTouches() {
        S::MenuUI* pager = Pager();
        return S::ControllerManager::Instance() != nullptr &&
               _run.runtime.Scenes().GetActiveScene().name == "MenuScene" &&
               !_run.Registry().SceneLoadingController->IsTransitionRunning() && pager != nullptr &&
               pager->IsButtonClickable();
    }
    void Tap(engine::Vector2 at) {
        _run.stage.GetInput().PointerDown(0, at);
        _run.Frame();
        _run.stage.GetInput().PointerUp(0, at);
    }
    // A quick flick of a fifth of the screen across the middle: a page to the left or right.
    void Flick(float direction) {
        const engine::Vector2 from{kWidth / 2.0f, kHeight / 2.0f};
        auto& input = _run.stage.GetInput();
        input.PointerDown(0, from);
        _run.Frame();
        for (int step = 1; step <= 4; ++step) {
            input.PointerMove(0, {from.x + direction * 0.2f * kWidth * step / 4.0f, from.y});
            _run.Frame();
        }
        input.PointerUp(0, {from.x + direction * 0.2f * kWidth, from.y});
        _run.Frame();
    }
    bool FlickTo(MenuPages page, float direction) {
        Flick(direction);
        return _run.RunUntil([&] { return MenuTakesTouches() && Pager()->CurrentMenuPage() == page; }, 5.0);
    }
    // The menu: the shop page, the daily page, back to the main page and (every other round) the
    // settings popup, a few seconds on each.
    bool VisitMenu(int round) {
        // A full-screen page on the way (a chest to open) waits for a tap: one a second until the menu is up.
        int waited = 0;
        const bool up = _run.RunUntil(
            [&] {
                if (MenuTakesTouches())
                    return true;
                if (++waited % 60 == 0)
                    Tap({kWidth / 2.0f, kHeight / 2.0f});
                return false;
            },
            60.0);
        if (!up)
            return false;
        _run.Frames(120);
        if (!FlickTo(MenuPages::ShopMenu, 1.0f))
            return false;
        _run.Frames(180);
        if (!FlickTo(MenuPages::MainMenu, -1.0f) || !FlickTo(MenuPages::DailyChallengeMenu, -1.0f))
            return false;
        _run.Frames(180);
        if (!FlickTo(MenuPages::MainMenu, 1.0f))
            return false;
        if (round % 2 == 0) {
            _closePopups = false;
            Pager()->OnSettingsButtonClicked();
            _run.Frames(150);
            if (S::Popup* popup = _run.Registry().PopupController->GetCurrentActivePopup())
                popup->OnCloseButtonClicked();
            _closePopups = true;
            if (!_run.RunUntil([&] { return MenuTakesTouches(); }, 10.0))
                return false;
        }
        return true;
    }
    // A standard game from the menu, played chain by chain until it is over (or the session is), the
    // revive declined and the result page's Next back to the menu.
    bool PlayStandardGame() {
        _run.SkipPowerUpTutorials();
        _run.OpenGame();
        if (_run.Scene() == nullptr)
            return false;
        ++_games;
        // A chain the board did not take (or that scored nothing) is given up and another one tried.
        for (int refused = 0; !Over() && !_run.Scene()->IsGameFinished() && refused < 5;) {
            if (_run.PlayOneChain()) {
                ++_chains;
                refused = 0;
            } else {
                ++refused;
            }
        }
        if (Over())
            return true;
        if (!_run.RunUntil([&] { return _run.ResultPage() != nullptr; }, 60.0))
            return false;
        _run.Frames(120);
        _run.ResultPage()->OnNextButtonClicked();
        return _run.RunUntilScene("MenuScene");
    }

    Options _options;
    GameRun _run;
    engine::SoftwareRenderer _renderer;
    engine::Bitmap _image;
    long _frames = 0;
    int _games = 0;
    long _chains = 0;
    int _ads = 0;
    int _adFrames = 0;
    double _nextReport = 60.0;
    bool _closePopups = true;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: game_memory_session [--minutes N] [--draw-every N] [--folder PATH]\n");
        return 2;
    }
    engine::Console::SetEchoEnabled(false);
    std::unique_ptr<testing_support::TempFolder> temporary;
    std::filesystem::path folder = options.folder;
    if (folder.empty()) {
        temporary = std::make_unique<testing_support::TempFolder>();
        folder = temporary->Path();
    }
    bool ok = false;
    int games = 0;
    {
        Session session(folder, options);
        ok = session.Play();
        games = session.Games();
    }
    const double peak = PeakResidentMb();
    std::printf("peak resident memory over %.0f min of game time, %d games: %.1f MB (%.0f %% of 64 MB)\n",
                options.minutes, games, peak, 100.0 * peak / 64.0);
    return ok ? 0 : 1;
}
