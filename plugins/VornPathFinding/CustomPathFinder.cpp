/*
 * Finds a path with the fewest straight segments by searching in passes, where one pass adds one
 * segment. Search turns the cells collected by the last pass into the current frontier, sends
 * straight runs out of each, and collects the newly seen cells for the next pass. A cell's parent
 * is therefore the turn point its run came from, not its neighbour, and ExpandTurnPoints fills in
 * the cells between. Both public searches share Search and differ only in which result they
 * return. The pass count and the costs carry over, so each search needs a new finder.
 */
#include "plugins/VornPathFinding/CustomPathFinder.h"

#include <algorithm>
#include <limits>

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

// A cost is the number of the pass that settled the cell. The maximum marks a cell as unsettled,
// since it is never below a pass number.
CustomPathFinder::CustomPathFinder(const VornGridNodeArray& gridNodes)
    : BasePathFinder(gridNodes), _closedSet(gridNodes.Size(), 0),
      _gridCosts(gridNodes.Size(), std::numeric_limits<int32_t>::max()) {}

std::optional<GridNodeList> CustomPathFinder::FindPath(VornGridPoint startGridPoint,
                                                       VornGridPoint targetGridPoint,
                                                       bool ignoreBlockedGridNodes) {
    VornGridNode* start = NodeAt(startGridPoint);
    VornGridNode* target = NodeAt(targetGridPoint);
    if (start == nullptr || target == nullptr) {
        return std::nullopt;
    }
    Search(start, target, ignoreBlockedGridNodes);
    return _foundPath;
}

std::optional<std::vector<GridNodeList>> CustomPathFinder::FindAllPaths(VornGridPoint startGridPoint,
                                                                        VornGridPoint targetGridPoint,
                                                                        bool ignoreBlockedGridNodes) {
    VornGridNode* start = NodeAt(startGridPoint);
    VornGridNode* target = NodeAt(targetGridPoint);
    if (start == nullptr || target == nullptr) {
        return std::nullopt;
    }
    Search(start, target, ignoreBlockedGridNodes);
    return _foundAllPaths;
}

void CustomPathFinder::Search(VornGridNode* start, VornGridNode* target, bool ignoreBlockedGridNodes) {
    static constexpr VornGridPoint Directions[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};

    _recursiveGridNodes.push_back(start);
    do {
        const int32_t pass = ++_recursiveIterationCount;
        _openSet.clear();
        std::fill(_closedSet.begin(), _closedSet.end(), 0);
        // Frontier cells are closed before any of them is expanded. Their costs are still unset,
        // so without this mark an earlier cell of the same pass could claim a later one again and
        // overwrite its parent.
        for (VornGridNode* node : _recursiveGridNodes) {
            _openSet.push_back(node);
            _closedSet[_gridNodes.IndexOf(node->GridPoint)] = 1;
        }
        _recursiveGridNodes.clear();

        while (!_openSet.empty()) {
            VornGridNode* node = _openSet.front();
            _openSet.pop_front();
            if (CostOf(node) < pass) {
                continue; // settled in an earlier pass
            }
            CostOf(node) = pass;

            // The target is recognised when it is dequeued, one pass after a run touches it: a
            // target in clear line with the start is collected in pass 1 and retraced in pass 2.
            // It is in the frontier once, so one path is added. If it is also the start, that path
            // is empty.
            if (node == target) {
                _foundPath = ExpandTurnPoints(RetracePath(start, target));
                _foundAllPaths.push_back(_foundPath);
                continue;
            }

            for (const VornGridPoint direction : Directions) {
                VornGridPoint p{node->GridPoint.X + direction.X, node->GridPoint.Y + direction.Y};
                for (VornGridNode* cell = NodeAt(p); cell != nullptr; cell = NodeAt(p)) {
                    if (!IsEnterable(cell, ignoreBlockedGridNodes)) {
                        break;
                    }
                    // Step on before the test below, because its `continue` would otherwise look
                    // at the same cell forever.
                    p = {p.X + direction.X, p.Y + direction.Y};
                    // Cells reached before are passed through, not taken again.
                    const std::size_t index = _gridNodes.IndexOf(cell->GridPoint);
                    if (_closedSet[index] != 0 || _gridCosts[index] < pass) {
                        continue;
                    }
                    _closedSet[index] = 1;
                    _recursiveGridNodes.push_back(cell);
                    cell->ParentGridNode = node;
                }
            }
        }
    } while (_foundPath.empty() && !_recursiveGridNodes.empty());
}

// Turn points (0, 0), (3, 0), (3, 2) become (0, 0), (1, 0), (2, 0), (3, 0), (3, 1), (3, 2).
// Neighbouring turn points must share X or Y, as they do when one was reached by a straight run
// from the other. Fewer than two points give an empty path.
GridNodeList CustomPathFinder::ExpandTurnPoints(const GridNodeList& turnPoints) const {
    GridNodeList path;
    auto add = [&path](VornGridNode* cell) {
        if (std::find(path.begin(), path.end(), cell) == path.end()) {
            path.push_back(cell);
        }
    };
    for (std::size_t i = 0; i + 1 < turnPoints.size(); ++i) {
        const VornGridPoint a = turnPoints[i]->GridPoint;
        const VornGridPoint b = turnPoints[i + 1]->GridPoint;
        if (a.X != b.X) {
            const int32_t step = a.X < b.X ? 1 : -1;
            for (int32_t x = a.X; x != b.X + step; x += step) {
                add(NodeAt({x, a.Y}));
            }
        } else if (a.Y != b.Y) {
            const int32_t step = a.Y < b.Y ? 1 : -1;
            for (int32_t y = a.Y; y != b.Y + step; y += step) {
                add(NodeAt({a.X, y}));
            }
        }
    }
    return path;
}

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
