#pragma once

#include <string>
#include <vector>

namespace Assets::Scripts {

// The game's scenes in build order, as the game registered them at start-up; empty until then.
class SceneBuildList {
public:
    static const std::vector<std::string>& Names();
    static void Set(std::vector<std::string> names);
};

} // namespace Assets::Scripts
