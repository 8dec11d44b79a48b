#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "plugins/VornPathFinding/BasePathFinder.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

class BreadthFirstSearchPathFinder final : public BasePathFinder {
public:
    explicit BreadthFirstSearchPathFinder(const VornGridNodeArray& gridNodes);

    std::optional<GridNodeList> FindPath(VornGridPoint startGridPoint, VornGridPoint targetGridPoint,
                                         bool ignoreBlockedGridNodes) override;

    // The shortest path each way and, when those are long enough to leave room for alternatives,
    // the paths that reach a free cell in line with the target (or the start) and run straight in
    // from there, which is how a path can end in a blocked target. Never none for cells in the grid.
    std::optional<std::vector<GridNodeList>> FindAllPaths(VornGridPoint startGridPoint,
                                                          VornGridPoint targetGridPoint,
                                                          bool ignoreBlockedGridNodes) override;

    // Links the straight cells from fakeGridNode up to targetGridNode through their parents, each
    // cell's parent being its neighbour nearer fakeGridNode.
    void AssignAppropriateParentGridNodesToPath(VornGridNode* targetGridNode, VornGridNode* fakeGridNode);

private:
    // Shortest paths that are at most this long are the only ones listed.
    static constexpr std::size_t ShortPathNodeCount = 5;

    // One breadth-first search from `from`; it ends at `stop` and completes the path from there to
    // `to` along a straight line. A new path is added to the found list.
    void SearchStep(VornGridNode* from, VornGridNode* to, VornGridNode* stop, bool reverse,
                    bool ignoreBlockedGridNodes);

    // Expands a dequeued node: its enterable four-side neighbours that were not reached yet.
    void Enqueue(VornGridNode* node);
    void ExpandNeighbours(VornGridNode* node, bool ignoreBlockedGridNodes);
    void ClearSearch();

    // The cells of the four straight runs from `from` to the grid's edge (increasing X, decreasing X,
    // decreasing Y, increasing Y), each ending before a blocked cell or before `stopAt`.
    GridNodeList GetRays(VornGridNode* from, VornGridNode* stopAt, bool ignoreBlockedGridNodes) const;

    // The cells after `from` on the straight line to `to`, ending with `to`.
    GridNodeList GetStraightCells(VornGridNode* from, VornGridNode* to) const;

    std::deque<VornGridNode*> _openSet;
    std::vector<uint8_t> _queuedSet;
    std::vector<uint8_t> _closedSet;
};

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
