/*
 * Explores a grid in rings of equal step count, so the first arrival at a cell is by a shortest
 * route. FindPath runs one such search, while FindAllPaths runs SearchStep many times: once each
 * way between the ends, then once for each free cell in line with the target or the start. Each
 * step clears the queue and flags but keeps the list of found paths, which grows across the steps.
 * FindPath clears nothing, so it needs a new finder.
 */
#include "plugins/VornPathFinding/BreadthFirstSearchPathFinder.h"

#include <algorithm>

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

BreadthFirstSearchPathFinder::BreadthFirstSearchPathFinder(const VornGridNodeArray& gridNodes)
    : BasePathFinder(gridNodes), _queuedSet(gridNodes.Size(), 0), _closedSet(gridNodes.Size(), 0) {}

void BreadthFirstSearchPathFinder::Enqueue(VornGridNode* node) {
    _openSet.push_back(node);
    _queuedSet[_gridNodes.IndexOf(node->GridPoint)] = 1;
}

// Queued and closed together mean "already reached". Testing both keeps a cell from being queued
// twice and keeps the parent from its first, shortest arrival.
void BreadthFirstSearchPathFinder::ExpandNeighbours(VornGridNode* node, bool ignoreBlockedGridNodes) {
    for (VornGridNode* neighbour : node->GetFourSideAdjacents()) {
        const std::size_t index = _gridNodes.IndexOf(neighbour->GridPoint);
        if (IsEnterable(neighbour, ignoreBlockedGridNodes) && _closedSet[index] == 0 &&
            _queuedSet[index] == 0) {
            neighbour->ParentGridNode = node;
            Enqueue(neighbour);
        }
    }
}

// The parents in the nodes stay as they are: a cell gets a new one when it is reached again,
// before any retrace can read it.
void BreadthFirstSearchPathFinder::ClearSearch() {
    _openSet.clear();
    std::fill(_queuedSet.begin(), _queuedSet.end(), 0);
    std::fill(_closedSet.begin(), _closedSet.end(), 0);
}

std::optional<GridNodeList> BreadthFirstSearchPathFinder::FindPath(VornGridPoint startGridPoint,
                                                                   VornGridPoint targetGridPoint,
                                                                   bool ignoreBlockedGridNodes) {
    VornGridNode* start = NodeAt(startGridPoint);
    VornGridNode* target = NodeAt(targetGridPoint);
    if (start == nullptr || target == nullptr) {
        return std::nullopt;
    }

    Enqueue(start);
    while (!_openSet.empty()) {
        VornGridNode* node = _openSet.front();
        _openSet.pop_front();
        _queuedSet[_gridNodes.IndexOf(node->GridPoint)] = 0;
        _closedSet[_gridNodes.IndexOf(node->GridPoint)] = 1;
        if (node == target) {
            _foundPath = RetracePath(start, target);
            return _foundPath;
        }
        ExpandNeighbours(node, ignoreBlockedGridNodes);
    }
    return std::nullopt;
}

std::optional<std::vector<GridNodeList>>
BreadthFirstSearchPathFinder::FindAllPaths(VornGridPoint startGridPoint, VornGridPoint targetGridPoint,
                                           bool ignoreBlockedGridNodes) {
    VornGridNode* start = NodeAt(startGridPoint);
    VornGridNode* target = NodeAt(targetGridPoint);
    if (start == nullptr || target == nullptr) {
        return std::nullopt;
    }

    // When start and target are the same cell, both steps yield an empty path. It is listed once,
    // and the short path test below then returns it.
    SearchStep(start, target, target, false, ignoreBlockedGridNodes);
    SearchStep(target, start, start, true, ignoreBlockedGridNodes);

    // Sizes count both ends, so a path of 4 cells, or 3 steps, is short and one of 5 is not. An
    // empty list, as when the target is blocked, has no short path and goes on to the straight
    // runs.
    const bool hasShortPath =
        std::any_of(_foundAllPaths.begin(), _foundAllPaths.end(),
                    [](const GridNodeList& path) { return path.size() < ShortPathNodeCount; });
    if (hasShortPath) {
        return _foundAllPaths;
    }

    // The runs start beside the target without testing the target itself, so a blocked one can
    // still be entered from a free cell. Every stop costs a full search.
    for (VornGridNode* stop : GetRays(target, start, ignoreBlockedGridNodes)) {
        SearchStep(start, target, stop, false, ignoreBlockedGridNodes);
    }
    // The same from the other end: these searches leave the target, stop in line with the start
    // and are reversed to read start to target.
    for (VornGridNode* stop : GetRays(start, target, ignoreBlockedGridNodes)) {
        SearchStep(target, start, stop, true, ignoreBlockedGridNodes);
    }
    return _foundAllPaths;
}

void BreadthFirstSearchPathFinder::SearchStep(VornGridNode* from, VornGridNode* to, VornGridNode* stop,
                                              bool reverse, bool ignoreBlockedGridNodes) {
    for (VornGridNode* node : _foundPath) {
        node->ResetGridNodeParameters();
    }
    _foundPath.clear();
    ClearSearch();

    bool found = false;
    Enqueue(from);
    while (!_openSet.empty()) {
        VornGridNode* node = _openSet.front();
        _openSet.pop_front();
        _queuedSet[_gridNodes.IndexOf(node->GridPoint)] = 0;
        _closedSet[_gridNodes.IndexOf(node->GridPoint)] = 1;

        if (node == to) {
            // With `to` as the stop this is a plain shortest path search and no straight part is
            // added.
            if (to == stop) {
                _foundPath = RetracePath(from, to);
                found = true;
                break;
            }
            // Reaching the far end early is not a path of this step; it must come in from `stop`.
            continue;
        }
        // The runs leave out the cell this search starts from, so `stop` differs from `from` and
        // the retraced part is not empty. It ends with `stop`, and the straight part begins one
        // cell later, so `stop` is not doubled at the join.
        if (node == stop) {
            _foundPath = RetracePath(from, stop);
            const GridNodeList straight = GetStraightCells(stop, to);
            _foundPath.insert(_foundPath.end(), straight.begin(), straight.end());
            found = true;
            break;
        }
        ExpandNeighbours(node, ignoreBlockedGridNodes);
    }
    if (!found) {
        return;
    }
    // Reversing has to come before the duplicate test: paths are compared cell by cell in order,
    // so a route found from both ends only matches once both copies run the same way.
    if (reverse) {
        std::reverse(_foundPath.begin(), _foundPath.end());
    }
    if (std::find(_foundAllPaths.begin(), _foundAllPaths.end(), _foundPath) == _foundAllPaths.end()) {
        _foundAllPaths.push_back(_foundPath);
    }
}

GridNodeList BreadthFirstSearchPathFinder::GetRays(VornGridNode* from, VornGridNode* stopAt,
                                                   bool ignoreBlockedGridNodes) const {
    static constexpr VornGridPoint Directions[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    GridNodeList cells;
    for (const VornGridPoint direction : Directions) {
        // The run begins one cell away from `from`. With X and Y from 0 to 4 and nothing blocked,
        // (2, 2) gives (3, 2), (4, 2), (1, 2), (0, 2), (2, 1), (2, 0), (2, 3), (2, 4).
        VornGridPoint p{from->GridPoint.X + direction.X, from->GridPoint.Y + direction.Y};
        for (VornGridNode* node = NodeAt(p); node != nullptr; node = NodeAt(p)) {
            if (node == stopAt || !IsEnterable(node, ignoreBlockedGridNodes)) {
                break;
            }
            if (std::find(cells.begin(), cells.end(), node) == cells.end()) {
                cells.push_back(node);
            }
            p = {p.X + direction.X, p.Y + direction.Y};
        }
    }
    return cells;
}

// Both cells must share X or Y, which holds for stops taken from GetRays. From (1, 2) to (4, 2)
// the step is 1 and the loop runs x = 2, 3, 4, ending at 5. Equal cells give an empty list.
// Blocked flags are not looked at.
GridNodeList BreadthFirstSearchPathFinder::GetStraightCells(VornGridNode* from, VornGridNode* to) const {
    GridNodeList cells;
    const VornGridPoint f = from->GridPoint;
    const VornGridPoint t = to->GridPoint;
    if (f.X != t.X) {
        const int32_t step = f.X < t.X ? 1 : -1;
        for (int32_t x = f.X + step; x != t.X + step; x += step) {
            cells.push_back(NodeAt({x, f.Y}));
        }
    }
    if (f.Y != t.Y) {
        const int32_t step = f.Y < t.Y ? 1 : -1;
        for (int32_t y = f.Y + step; y != t.Y + step; y += step) {
            cells.push_back(NodeAt({f.X, y}));
        }
    }
    return cells;
}

void BreadthFirstSearchPathFinder::AssignAppropriateParentGridNodesToPath(VornGridNode* targetGridNode,
                                                                          VornGridNode* fakeGridNode) {
    // The parent of fakeGridNode itself is left alone, so a later retrace continues from it along
    // whatever chain it already had.
    VornGridNode* previous = fakeGridNode;
    for (VornGridNode* cell : GetStraightCells(fakeGridNode, targetGridNode)) {
        cell->ParentGridNode = previous;
        previous = cell;
    }
}

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
