#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "plugins/VornPathFinding/BasePathFinder.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

// Fewest turns: every pass extends each frontier cell by whole straight runs, so the first pass
// that reaches the target gives a path of the fewest straight segments. Finding nothing gives an
// empty path rather than none.
class CustomPathFinder final : public BasePathFinder {
public:
    explicit CustomPathFinder(const VornGridNodeArray& gridNodes);

    std::optional<GridNodeList> FindPath(VornGridPoint startGridPoint, VornGridPoint targetGridPoint,
                                         bool ignoreBlockedGridNodes) override;
    // At most one path.
    std::optional<std::vector<GridNodeList>> FindAllPaths(VornGridPoint startGridPoint,
                                                          VornGridPoint targetGridPoint,
                                                          bool ignoreBlockedGridNodes) override;

private:
    void Search(VornGridNode* start, VornGridNode* target, bool ignoreBlockedGridNodes);
    // Turn points to the cells between them, each corner once.
    GridNodeList ExpandTurnPoints(const GridNodeList& turnPoints) const;

    int32_t& CostOf(const VornGridNode* node) { return _gridCosts[_gridNodes.IndexOf(node->GridPoint)]; }

    int32_t _recursiveIterationCount = 0;
    std::deque<VornGridNode*> _openSet;
    std::vector<uint8_t> _closedSet;
    // The next pass's frontier; a cell joins it only when not closed, so each cell is in it once.
    std::vector<VornGridNode*> _recursiveGridNodes;
    std::vector<int32_t> _gridCosts;
};

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
