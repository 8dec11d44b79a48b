/*
 * Follows one branch of the grid as deep as it goes before trying another, using a vector as a
 * stack. Each cell is marked when pushed and linked to the cell it was found from, and the links
 * are retraced once the target is popped. The marks are not cleared, so each search needs a new
 * finder.
 */
#include "plugins/VornPathFinding/DepthFirstSearchFinder.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

DepthFirstSearchFinder::DepthFirstSearchFinder(const VornGridNodeArray& gridNodes)
    : BasePathFinder(gridNodes), _closedSet(gridNodes.Size(), 0) {}

std::optional<GridNodeList> DepthFirstSearchFinder::FindPath(VornGridPoint startGridPoint,
                                                             VornGridPoint targetGridPoint,
                                                             bool ignoreBlockedGridNodes) {
    VornGridNode* start = NodeAt(startGridPoint);
    VornGridNode* target = NodeAt(targetGridPoint);
    if (start == nullptr || target == nullptr) {
        return std::nullopt;
    }

    _openSet.push_back(start);
    _closedSet[_gridNodes.IndexOf(start->GridPoint)] = 1;
    while (!_openSet.empty()) {
        VornGridNode* node = _openSet.back();
        _openSet.pop_back();
        // When the start is also the target, the retraced path is empty, not none.
        if (node == target) {
            _foundPath = RetracePath(start, target);
            return _foundPath;
        }
        for (VornGridNode* neighbour : node->GetFourSideAdjacents()) {
            const std::size_t index = _gridNodes.IndexOf(neighbour->GridPoint);
            if (IsEnterable(neighbour, ignoreBlockedGridNodes) && _closedSet[index] == 0) {
                _openSet.push_back(neighbour);
                // Marking on push, not on pop, keeps a waiting cell from being pushed again and
                // given another parent.
                _closedSet[index] = 1;
                neighbour->ParentGridNode = node;
            }
        }
    }
    return std::nullopt;
}

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
