#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers, back to front. "Default" always exists; a name that was never declared is
// added in front of all declared layers the first time it is used.
class SortingLayers {
public:
    // Declares the layers in drawing order (earlier names are drawn first); "Default" is kept.
    static void Set(const std::vector<std::string>& namesBackToFront);
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& Names();
};

} // namespace engine
