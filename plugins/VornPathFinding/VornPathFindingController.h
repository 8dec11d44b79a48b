#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector3.h"
#include "plugins/VornGrid/VornGridNodeArray.h"
#include "plugins/VornGrid/VornGridPath.h"
#include "plugins/VornGrid/VornGridPoint.h"
#include "plugins/VornPathFinding/PathFindingAlgorithm.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Controller {

using VornGrid::Model::VornGridNodeArray;
using VornGrid::Model::VornGridPath;
using VornGrid::Model::VornGridPoint;

// Finds paths between two cells of a grid with the chosen finder. Every search starts by clearing
// the costs and parents of all nodes (blocked flags stay). A start or target outside the grid, or
// an unknown algorithm, gives none.
class VornPathFindingController : public engine::Component {
public:
    std::optional<VornGridPath> FindPath(VornGridPoint startGridPoint, VornGridPoint targetGridPoint,
                                         const VornGridNodeArray& gridNodes,
                                         PathFindingAlgorithm pathFindingAlgorithm,
                                         bool ignoreBlockedGridNodes) const;
    // None also when the finder lists no path.
    std::optional<std::vector<VornGridPath>> FindAllPaths(VornGridPoint startGridPoint,
                                                          VornGridPoint targetGridPoint,
                                                          const VornGridNodeArray& gridNodes,
                                                          PathFindingAlgorithm pathFindingAlgorithm,
                                                          bool ignoreBlockedGridNodes) const;

    // The positions at which a run of positions changes direction; never the first or the last.
    static std::vector<engine::Vector3>
    GetTurnPositionsFromPathPositions(const std::vector<engine::Vector3>& pathPositions);
};

} // namespace Assets::Plugins::Vorn::VornPathFinding::Controller
