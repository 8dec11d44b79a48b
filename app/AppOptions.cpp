/*
 * Turns the command line into an AppOptions value and supplies the help text that describes it.
 * ParseAppOptions walks the arguments once, checking each value as it is read, and gives up at the
 * first bad one. Rules that depend on several options, and defaults that depend on the mode, wait
 * until the walk is over, so options may come in any order. ServiceOptionsOf then passes on the
 * part that the device services need.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/input/InputScript.h"
#include "platform/DataFiles.h"

namespace calvix {

namespace {
constexpr double kMaxSeconds = 86400.0; // a day of frames at most
// Together with kMaxSeconds this bounds a run given by --seconds: 86400 / 0.001 is 86.4 million
// frames at most.
constexpr double kMinStep = 0.001;
// The whole text must be the number: "12abc" stops at the 'a' and is refused, as are an empty
// text, a leading space or '+', and a value too big for T. On "12abc" out already holds 12, so a
// caller must not use it after false.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

// Returns the text instead of printing it, so the caller picks the stream. The limits and default
// sizes are written out by hand here and must change together with ParseAppOptions and AppOptions.
std::string AppUsage() {
    return "Usage: calvix [options]\n"
           "  --headless            run without a window at a fixed step\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game-loop time\n"
           "  --step S              headless frame step in seconds (default 1/60)\n"
           "  --size WxH            screen size in pixels (window 450x800, headless 720x1280)\n"
           "  --screenshot PATH     write the last frame as a PNG file\n"
           "  --input-script PATH   headless: replay timed touches and keys from a file\n"
           "  --data-dir PATH       folder for the player's files\n"
           "  --config PATH         configuration file to read at start\n"
           "  --help                show this text\n"
           "\n"
           "An input script has one step per line, at a time in seconds from the start:\n"
           "  <seconds> down <x> <y>      the finger touches the screen (pixels from the bottom left)\n"
           "  <seconds> move <x> <y>      the finger moves\n"
           "  <seconds> up <x> <y>        the finger lifts\n"
           "  <seconds> back              the back key\n"
           "  <seconds> text <words...>   typed text\n"
           "  <seconds> screenshot <path> a PNG of that frame\n"
           "'#' starts a comment. Steps come in time order, every step must fall within the run (--frames\n"
           "or --seconds), and every touch on the screen.\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop's own ++i
        // steps past it. With "--frames 10 --help", i goes from 0 to 1 here and the loop goes on
        // at 2. The reference a still names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still fails.
            o.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n <= 0) {
                return fail("--frames needs a whole number above 0");
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || !(s > 0) || s > kMaxSeconds) {
                return fail("--seconds needs a number of seconds above 0 and at most 86400");
            }
            o.seconds = s;
        } else if (a == "--step") {
            double s = 0;
            // Written as !(s >= kMinStep) so that NaN, for which every comparison is false, is
            // refused too.
            if (!value(v) || !ParseNumber(v, s) || !(s >= kMinStep) || s > 1) {
                return fail("--step needs a number of seconds from 0.001 to 1");
            }
            o.step = s;
        } else if (a == "--size") {
            // A missing value and a value without an 'x' both end as npos. "450x800" splits at 3
            // into "450" and "800"; "450x800x2" leaves "800x2", which ParseNumber refuses.
            const std::size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192) {
                return fail("--size needs WIDTHxHEIGHT in pixels, each 16 to 8192");
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) {
                return fail("--screenshot needs a file path");
            }
            if (!engine::HasPngExtension(o.screenshot)) {
                return fail("--screenshot writes a PNG file: its name must end in .png, not '" +
                            o.screenshot + "'");
            }
        } else if (a == "--input-script") {
            if (!value(o.inputScript) || o.inputScript.empty()) {
                return fail("--input-script needs a file path");
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataFolder) || o.dataFolder.empty()) {
                return fail("--data-dir needs a folder path");
            }
        } else if (a == "--config") {
            if (!value(o.configFile) || o.configFile.empty()) {
                return fail("--config needs a file path");
            }
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Checked after the loop because --headless may follow --input-script.
    if (!o.inputScript.empty() && !o.headless) {
        return fail("--input-script works with --headless only");
    }
    // An accepted --size is at least 16, so 0 can only mean that the option was not given.
    if (o.width == 0) {
        o.width = o.headless ? AppOptions::kHeadlessWidth : AppOptions::kWindowWidth;
        o.height = o.headless ? AppOptions::kHeadlessHeight : AppOptions::kWindowHeight;
    }
    if (o.dataFolder.empty()) {
        o.dataFolder = platform::DefaultDataFolder().string();
    }
    return o;
}

Assets::Scripts::GameServiceOptions ServiceOptionsOf(const AppOptions& options) {
    Assets::Scripts::GameServiceOptions services;
    services.dataFolder = options.dataFolder;
    services.configFile = options.configFile;
    return services;
}

} // namespace calvix
