#pragma once

#include <cstdint>
#include <vector>

#include "plugins/VornPathFinding/BasePathFinder.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

// Explores the neighbour found last first; the path it returns is a path, not the shortest.
class DepthFirstSearchFinder final : public BasePathFinder {
public:
    explicit DepthFirstSearchFinder(const VornGridNodeArray& gridNodes);

    std::optional<GridNodeList> FindPath(VornGridPoint startGridPoint, VornGridPoint targetGridPoint,
                                         bool ignoreBlockedGridNodes) override;
    // Depth-first gives a single path only.
    std::optional<std::vector<GridNodeList>> FindAllPaths(VornGridPoint, VornGridPoint, bool) override {
        return std::nullopt;
    }

private:
    std::vector<VornGridNode*> _openSet;
    std::vector<uint8_t> _closedSet;
};

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
