#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"
#include "engine/input/Input.h"

namespace engine {

// A timed list of input steps, replayed by the headless runner. One step per line:
//   <seconds> down <x> <y>     finger 0 touches the screen
//   <seconds> move <x> <y>
//   <seconds> up <x> <y>
//   <seconds> back             the back key
//   <seconds> text <words...>  typed text
//   <seconds> screenshot <path>
// Positions are screen pixels from the bottom-left corner; '#' starts a comment. Steps come in time order
// (steps at the same time play in the order of their lines); times and positions are finite numbers.
struct InputStep {
    enum class Kind { Down, Move, Up, Back, Text, Screenshot };
    int line = 0; // in the script's text
    double time = 0.0;
    Kind kind = Kind::Down;
    Vector2 position;
    std::string text; // Text: the typed text; Screenshot: the file path
};

class InputScript {
public:
    // Null with the line and reason in *error when a line cannot be read.
    static std::optional<InputScript> Parse(const std::string& text, std::string* error = nullptr);
    static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);

    // Why a touch of the script falls outside a screen of that size (with its line), or nothing.
    std::optional<std::string> CheckWithin(Vector2 screen) const;

    // Queues every step due at `time` (and not yet sent) into input; returns the due screenshot paths.
    std::vector<std::string> Feed(double time, Input& input);
    bool Finished() const { return _next >= _steps.size(); }
    // The time of the last step; 0 for an empty script.
    double LastStepTime() const { return _steps.empty() ? 0.0 : _steps.back().time; }
    const std::vector<InputStep>& Steps() const { return _steps; }
    // The last step (the one LastStepTime tells), or null for an empty script.
    const InputStep* LastStep() const { return _steps.empty() ? nullptr : &_steps.back(); }

private:
    std::vector<InputStep> _steps;
    std::size_t _next = 0;
};

// Whether a file name ends in ".png" (in any case) after at least one character: the screenshots are
// PNG files and nothing else.
bool HasPngExtension(std::string_view path);

} // namespace engine
