#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "line " + std::to_string(number) + ": " + why;
        }
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream in(line);
        InputStep step;
        std::string verb;
        if (!(in >> step.time)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) {
                continue;
            }
            return fail("expected a time in seconds");
        }
        if (!std::isfinite(step.time) || step.time < 0.0) {
            return fail("the time must be a number of seconds, 0 or more");
        }
        if (!(in >> verb)) {
            return fail("expected a step after the time");
        }
        if (verb == "down" || verb == "move" || verb == "up") {
            step.kind = verb == "down"   ? InputStep::Kind::Down
                        : verb == "move" ? InputStep::Kind::Move
                                         : InputStep::Kind::Up;
            if (!(in >> step.position.x >> step.position.y)) {
                return fail("'" + verb + "' needs x and y");
            }
        } else if (verb == "back") {
            step.kind = InputStep::Kind::Back;
        } else if (verb == "text" || verb == "screenshot") {
            step.kind = verb == "text" ? InputStep::Kind::Text : InputStep::Kind::Screenshot;
            std::getline(in >> std::ws, step.text);
            while (!step.text.empty() && (step.text.back() == '\r' || step.text.back() == ' ')) {
                step.text.pop_back();
            }
            if (step.text.empty()) {
                return fail("'" + verb + "' needs an argument");
            }
        } else {
            return fail("unknown step '" + verb + "'");
        }
        std::string extra;
        if (in >> extra) {
            return fail("unexpected '" + extra + "' after the '" + verb + "' step");
        }
        script._steps.push_back(std::move(step));
    }
    std::stable_sort(script._steps.begin(), script._steps.end(),
                     [](const InputStep& a, const InputStep& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::error_code ec;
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

std::vector<std::string> InputScript::Feed(double time, Input& input) {
    std::vector<std::string> screenshots;
    while (_next < _steps.size() && _steps[_next].time <= time + 1e-9) {
        const InputStep& s = _steps[_next++];
        switch (s.kind) {
        case InputStep::Kind::Down:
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
            screenshots.push_back(s.text);
            break;
        }
    }
    return screenshots;
}

} // namespace engine
