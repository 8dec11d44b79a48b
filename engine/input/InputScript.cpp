/*
 * Reads a text script of timed input steps and plays it into an Input. Load reads the file and
 * hands its text to Parse, which checks each line and stops at the first bad one, so a script that
 * exists is complete and in time order. Feed relies on that order: it walks forward from _next and
 * sends each step once. CheckWithin is a separate test against a screen size, as Parse knows none.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

enum class Number { Ok, NotANumber, NotFinite };

// A whole token as a number of the script: finite, nothing after it.
Number ReadNumber(const std::string& token, double& out) {
    const char* end = token.data() + token.size();
    // from_chars stops at the first character that does not fit: "1.5x" leaves ptr at the x and is
    // no number. "1e999" is read to its end but is out of range, and "inf" parses yet fails
    // isfinite, so both are NotFinite.
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    if (ptr != end || token.empty()) {
        return Number::NotANumber;
    }
    if (ec == std::errc::result_out_of_range || !std::isfinite(out)) {
        return Number::NotFinite;
    }
    return ec == std::errc() ? Number::Ok : Number::NotANumber;
}

std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

bool HasPngExtension(std::string_view path) {
    constexpr std::string_view png = ".png";
    // The name needs something before the extension: ".png" alone is refused, "a.png" passes.
    if (path.size() <= png.size()) {
        return false;
    }
    const std::string_view end = path.substr(path.size() - png.size());
    // tolower is undefined for negative values, which a plain char of a UTF-8 name can have, hence
    // the cast.
    return std::equal(end.begin(), end.end(), png.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Gives the nullopt that Parse returns, so each check can report and leave in one statement;
    // error may be null.
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "line " + std::to_string(number) + ": " + why;
        }
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        // The comment is cut before the step is read, so a '#' ends typed text and file paths too:
        // "2 text a#b" types "a".
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream in(line);
        InputStep step;
        step.line = number;
        std::string verb;
        std::string time;
        if (!(in >> time)) {
            continue; // a blank line or a comment
        }
        switch (ReadNumber(time, step.time)) {
        case Number::NotANumber:
            return fail("expected a time in seconds, not '" + time + "'");
        case Number::NotFinite:
            return fail("the time must be a finite number of seconds, not '" + time + "'");
        case Number::Ok:
            break;
        }
        if (step.time < 0.0) {
            return fail("the time must be a number of seconds, 0 or more");
        }
        // Comparing with the last step is enough, since those before it are already in order.
        // Equal times pass.
        if (!script._steps.empty() && step.time < script._steps.back().time) {
            return fail("the step at " + time + " s comes before the step of line " +
                        std::to_string(script._steps.back().line) + " at " +
                        FormatSeconds(script._steps.back().time) + " s: steps must be in time order");
        }
        if (!(in >> verb)) {
            return fail("expected a step after the time");
        }
        if (verb == "down" || verb == "move" || verb == "up") {
            step.kind = verb == "down"   ? InputStep::Kind::Down
                        : verb == "move" ? InputStep::Kind::Move
                                         : InputStep::Kind::Up;
            std::string x, y;
            if (!(in >> x >> y)) {
                return fail("'" + verb + "' needs x and y");
            }
            double px = 0, py = 0;
            // Both numbers are read before either is judged, so a token that is no number is
            // reported ahead of one that is not finite.
            const Number rx = ReadNumber(x, px);
            const Number ry = ReadNumber(y, py);
            if (rx == Number::NotANumber || ry == Number::NotANumber) {
                return fail("'" + verb + "' needs x and y as numbers, not '" + x + " " + y + "'");
            }
            if (rx == Number::NotFinite || ry == Number::NotFinite) {
                return fail("'" + verb + "' needs finite numbers for x and y, not '" + x + " " + y + "'");
            }
            step.position = Vector2(static_cast<float>(px), static_cast<float>(py));
        } else if (verb == "back") {
            step.kind = InputStep::Kind::Back;
        } else if (verb == "text" || verb == "screenshot") {
            step.kind = verb == "text" ? InputStep::Kind::Text : InputStep::Kind::Screenshot;
            // The argument is the rest of the line, with its inner spaces kept.
            std::getline(in >> std::ws, step.text);
            // Lines ending in "\r\n" leave the '\r' here; the other steps lose it because >> skips
            // white space.
            while (!step.text.empty() && (step.text.back() == '\r' || step.text.back() == ' ')) {
                step.text.pop_back();
            }
            if (step.text.empty()) {
                return fail("'" + verb + "' needs an argument");
            }
            if (step.kind == InputStep::Kind::Screenshot && !HasPngExtension(step.text)) {
                return fail("a screenshot is a PNG file: its name must end in .png, not '" + step.text + "'");
            }
        } else {
            return fail("unknown step '" + verb + "'");
        }
        // "1 back now" fails here. Text and screenshot steps have already used up their line, so
        // nothing is left to find.
        std::string extra;
        if (in >> extra) {
            return fail("unexpected '" + extra + "' after the '" + verb + "' step");
        }
        script._steps.push_back(std::move(step));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    // With ec passed, a failed lookup gives false instead of throwing. A directory is refused here
    // too, since opening one as a stream can succeed on some platforms.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) {
            *error = path + " is not a file";
        }
        return std::nullopt;
    }
    std::ifstream file(path);
    if (!file) {
        if (error) {
            *error = "cannot read " + path;
        }
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    std::string why;
    auto script = Parse(buffer.str(), &why);
    if (!script && error) {
        *error = path + ": " + why;
    }
    return script;
}

// Reports the first point outside. The edges count as inside: on a screen 720 wide, x = 720 passes
// and 721 does not.
std::optional<std::string> InputScript::CheckWithin(Vector2 screen) const {
    for (const InputStep& step : _steps) {
        const bool pointer = step.kind == InputStep::Kind::Down || step.kind == InputStep::Kind::Move ||
                             step.kind == InputStep::Kind::Up;
        const Vector2 p = step.position;
        if (pointer && (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y)) {
            char text[160];
            std::snprintf(text, sizeof text, "line %d: the point (%g, %g) is outside the %gx%g screen",
                          step.line, p.x, p.y, screen.x, screen.y);
            return std::string(text);
        }
    }
    return std::nullopt;
}

std::vector<std::string> InputScript::Feed(double time, Input& input) {
    std::vector<std::string> screenshots;
    // The small allowance is for a clock summed from frame steps: ten times 0.1 comes to just
    // under 1, and a step at 1 must still play in that frame. _next is never moved back, so an
    // earlier time replays nothing.
    while (_next < _steps.size() && _steps[_next].time <= time + 1e-9) {
        const InputStep& s = _steps[_next++];
        switch (s.kind) {
        case InputStep::Kind::Down:
            // This only queues the event; the touch shows after the next Input::BeginFrame.
            input.PointerDown(0, s.position);
            break;
        case InputStep::Kind::Move:
            input.PointerMove(0, s.position);
            break;
        case InputStep::Kind::Up:
            input.PointerUp(0, s.position);
            break;
        case InputStep::Kind::Back:
            input.KeyDown(KeyCode::Escape);
            break;
        case InputStep::Kind::Text:
            input.TextTyped(s.text);
            break;
        case InputStep::Kind::Screenshot:
            // Input knows nothing of screenshots; taking them is left to the caller.
            screenshots.push_back(s.text);
            break;
        }
    }
    return screenshots;
}

} // namespace engine
