#pragma once

#include <cstdint>
#include <vector>

#include "plugins/VornPathFinding/BasePathFinder.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

class AStarPathFinder final : public BasePathFinder {
public:
    explicit AStarPathFinder(const VornGridNodeArray& gridNodes);

    std::optional<GridNodeList> FindPath(VornGridPoint startGridPoint, VornGridPoint targetGridPoint,
                                         bool ignoreBlockedGridNodes) override;
    // A* gives a single path only.
    std::optional<std::vector<GridNodeList>> FindAllPaths(VornGridPoint, VornGridPoint, bool) override {
        return std::nullopt;
    }

    // Estimated cost between two cells: 14 per diagonal step, 10 per straight step.
    static int32_t GetDistance(VornGridPoint a, VornGridPoint b);

private:
    GridNodeList _openSet;
    std::vector<uint8_t> _inOpenSet;
    std::vector<uint8_t> _closedSet;
};

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
