#pragma once

#include <optional>
#include <vector>

#include "plugins/VornGrid/VornGridNode.h"
#include "plugins/VornGrid/VornGridNodeArray.h"
#include "plugins/VornGrid/VornGridPoint.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

using VornGrid::Model::VornGridNode;
using VornGrid::Model::VornGridNodeArray;
using VornGrid::Model::VornGridPoint;

using GridNodeList = std::vector<VornGridNode*>;

// One search over a grid: made per call and discarded afterwards. Finders move between four-side
// neighbours only; they write the nodes' costs and parents and only read the blocked flags.
// A start or target outside the grid finds nothing.
class BasePathFinder {
public:
    explicit BasePathFinder(const VornGridNodeArray& gridNodes) : _gridNodes(gridNodes) {}
    virtual ~BasePathFinder() = default;
    BasePathFinder(const BasePathFinder&) = delete;
    BasePathFinder& operator=(const BasePathFinder&) = delete;

    // The cells from start to target, or none.
    virtual std::optional<GridNodeList> FindPath(VornGridPoint startGridPoint, VornGridPoint targetGridPoint,
                                                 bool ignoreBlockedGridNodes) = 0;
    // Several such paths, or none.
    virtual std::optional<std::vector<GridNodeList>> FindAllPaths(VornGridPoint startGridPoint,
                                                                  VornGridPoint targetGridPoint,
                                                                  bool ignoreBlockedGridNodes) = 0;

protected:
    // Follows the parent links back from end to start: start ... end, or empty when end is start.
    static GridNodeList RetracePath(VornGridNode* startGridNode, VornGridNode* endGridNode);

    // Whether a search may step onto the node.
    static bool IsEnterable(const VornGridNode* node, bool ignoreBlockedGridNodes) {
        return ignoreBlockedGridNodes || !node->IsBlocked;
    }

    // The node at a grid point, or null outside the grid.
    VornGridNode* NodeAt(VornGridPoint p) const { return _gridNodes.At(p); }

    const VornGridNodeArray& _gridNodes;
    GridNodeList _foundPath;
    std::vector<GridNodeList> _foundAllPaths;
};

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
