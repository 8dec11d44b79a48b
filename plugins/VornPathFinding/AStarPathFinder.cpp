/*
 * Searches a grid by repeatedly settling the open cell with the lowest total cost and offering its
 * four-side neighbours a cheaper way in. The costs and parents live in the shared grid nodes,
 * while the open list and the two flag arrays, indexed by grid position, belong to the finder. The
 * start's GCost is read without being set, so the nodes must be reset beforehand. The flags are
 * not cleared between searches, so each search needs a new finder.
 */
#include "plugins/VornPathFinding/AStarPathFinder.h"

#include <algorithm>
#include <cstdlib>

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

AStarPathFinder::AStarPathFinder(const VornGridNodeArray& gridNodes)
    : BasePathFinder(gridNodes), _inOpenSet(gridNodes.Size(), 0), _closedSet(gridNodes.Size(), 0) {}

int32_t AStarPathFinder::GetDistance(VornGridPoint a, VornGridPoint b) {
    const int32_t dx = std::abs(a.X - b.X);
    const int32_t dy = std::abs(a.Y - b.Y);
    // For dx = 3 and dy = 1 this gives 14 * 1 + 10 * 2 = 34. Walking there by four-side steps
    // costs 40, so the estimate never exceeds the real cost, which keeps the first path found a
    // cheapest one.
    return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

std::optional<GridNodeList> AStarPathFinder::FindPath(VornGridPoint startGridPoint,
                                                      VornGridPoint targetGridPoint,
                                                      bool ignoreBlockedGridNodes) {
    VornGridNode* start = NodeAt(startGridPoint);
    VornGridNode* target = NodeAt(targetGridPoint);
    if (start == nullptr || target == nullptr) {
        return std::nullopt;
    }

    start->HCost = GetDistance(start->GridPoint, target->GridPoint);
    _openSet.push_back(start);
    _inOpenSet[_gridNodes.IndexOf(start->GridPoint)] = 1;

    while (!_openSet.empty()) {
        // Lowest total cost; on a tie the lower estimate; on a full tie the earliest opened.
        auto best = _openSet.begin();
        for (auto it = std::next(best); it != _openSet.end(); ++it) {
            if ((*it)->FCost() < (*best)->FCost() ||
                ((*it)->FCost() == (*best)->FCost() && (*it)->HCost < (*best)->HCost)) {
                best = it;
            }
        }
        VornGridNode* current = *best;
        _openSet.erase(best);
        _inOpenSet[_gridNodes.IndexOf(current->GridPoint)] = 0;
        _closedSet[_gridNodes.IndexOf(current->GridPoint)] = 1;

        // If start and target are the same cell, this holds on the first round and the result is
        // an empty path, not none.
        if (current == target) {
            _foundPath = RetracePath(start, target);
            return _foundPath;
        }

        for (VornGridNode* neighbour : current->GetFourSideAdjacents()) {
            const std::size_t index = _gridNodes.IndexOf(neighbour->GridPoint);
            if (!IsEnterable(neighbour, ignoreBlockedGridNodes) || _closedSet[index] != 0) {
                continue;
            }
            const int32_t newCost = current->GCost + GetDistance(current->GridPoint, neighbour->GridPoint);
            const bool isOpen = _inOpenSet[index] != 0;
            // A cell that is not open yet is taken whatever its GCost, since a reset value would
            // otherwise look cheaper than any real route. An open cell changes its parent only for
            // a strictly lower cost.
            if (newCost < neighbour->GCost || !isOpen) {
                neighbour->GCost = newCost;
                neighbour->HCost = GetDistance(neighbour->GridPoint, target->GridPoint);
                neighbour->ParentGridNode = current;
                if (!isOpen) {
                    _openSet.push_back(neighbour);
                    _inOpenSet[index] = 1;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
