/*
 * Runs one search from start to finish: it resets the grid's nodes, builds a finder for the chosen
 * algorithm, and turns the node lists it returns into paths of grid points, world positions and
 * turn positions. The finder lives only for the call, but its working costs and parents are
 * written into the grid's own nodes. Two searches on the same grid must therefore not overlap. The
 * resulting paths are built from points and positions, not from the nodes' parent links, so a
 * later reset does not disturb them.
 */
#include "plugins/VornPathFinding/VornPathFindingController.h"

#include <cmath>

#include "plugins/VornGrid/VornGridNode.h"
#include "plugins/VornPathFinding/AStarPathFinder.h"
#include "plugins/VornPathFinding/BreadthFirstSearchPathFinder.h"
#include "plugins/VornPathFinding/CustomPathFinder.h"
#include "plugins/VornPathFinding/DepthFirstSearchFinder.h"

namespace Assets::Plugins::Vorn::VornPathFinding::Controller {

namespace {

using Core::Finders::BasePathFinder;
using Core::Finders::GridNodeList;
using VornGrid::Model::VornGridNode;

std::unique_ptr<BasePathFinder> MakeFinder(PathFindingAlgorithm algorithm,
                                           const VornGridNodeArray& gridNodes) {
    switch (algorithm) {
    case PathFindingAlgorithm::AStar:
        return std::make_unique<Core::Finders::AStarPathFinder>(gridNodes);
    case PathFindingAlgorithm::BreadthFirstSearch:
        return std::make_unique<Core::Finders::BreadthFirstSearchPathFinder>(gridNodes);
    case PathFindingAlgorithm::DepthFirstSearch:
        return std::make_unique<Core::Finders::DepthFirstSearchFinder>(gridNodes);
    case PathFindingAlgorithm::Custom:
        return std::make_unique<Core::Finders::CustomPathFinder>(gridNodes);
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the
    // public searches turn the null into none.
    return nullptr;
}

// The array is const but its nodes are not, so this changes the caller's grid. The reset has to
// precede the search, because A* reads the start's cost without setting it. It happens even when
// no finder can be made.
std::unique_ptr<BasePathFinder> PrepareSearch(PathFindingAlgorithm algorithm,
                                              const VornGridNodeArray& gridNodes) {
    for (VornGridNode* node : gridNodes) {
        if (node != nullptr) {
            node->ResetGridNodeParameters();
        }
    }
    return MakeFinder(algorithm, gridNodes);
}

VornGridPath ToGridPath(const GridNodeList& nodes) {
    std::vector<VornGridPoint> points;
    std::vector<engine::Vector3> positions;
    points.reserve(nodes.size());
    positions.reserve(nodes.size());
    for (const VornGridNode* node : nodes) {
        points.push_back(node->GridPoint);
        positions.push_back(node->GetWorldPosition());
    }
    // The turns must be worked out before the positions are moved into the path below.
    std::vector<engine::Vector3> turns =
        VornPathFindingController::GetTurnPositionsFromPathPositions(positions);
    return VornGridPath(std::move(points), std::move(positions), std::move(turns));
}

// Unit vector along v; too short a vector has no direction and gives zero.
engine::Vector3 Normalized(engine::Vector3 v) {
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : engine::Vector3::Zero();
}

} // namespace

std::optional<VornGridPath> VornPathFindingController::FindPath(VornGridPoint startGridPoint,
                                                                VornGridPoint targetGridPoint,
                                                                const VornGridNodeArray& gridNodes,
                                                                PathFindingAlgorithm pathFindingAlgorithm,
                                                                bool ignoreBlockedGridNodes) const {
    const std::unique_ptr<BasePathFinder> finder = PrepareSearch(pathFindingAlgorithm, gridNodes);
    if (!finder) {
        return std::nullopt;
    }
    const std::optional<GridNodeList> found =
        finder->FindPath(startGridPoint, targetGridPoint, ignoreBlockedGridNodes);
    if (!found) {
        return std::nullopt;
    }
    // A value can still hold no cells: that is the result when start and target are the same cell,
    // and when the Custom finder reaches nothing. Callers need to check for an empty path as well
    // as for none.
    return ToGridPath(*found);
}

std::optional<std::vector<VornGridPath>> VornPathFindingController::FindAllPaths(
    VornGridPoint startGridPoint, VornGridPoint targetGridPoint, const VornGridNodeArray& gridNodes,
    PathFindingAlgorithm pathFindingAlgorithm, bool ignoreBlockedGridNodes) const {
    const std::unique_ptr<BasePathFinder> finder = PrepareSearch(pathFindingAlgorithm, gridNodes);
    if (!finder) {
        return std::nullopt;
    }
    const std::optional<std::vector<GridNodeList>> found =
        finder->FindAllPaths(startGridPoint, targetGridPoint, ignoreBlockedGridNodes);
    // The breadth-first and Custom finders report an unreachable target with an empty list, which
    // becomes none here. A start equal to the target passes this test, as their list then holds
    // one empty path.
    if (!found || found->empty()) {
        return std::nullopt;
    }
    std::vector<VornGridPath> paths;
    paths.reserve(found->size());
    for (const GridNodeList& nodes : *found) {
        paths.push_back(ToGridPath(nodes));
    }
    return paths;
}

std::vector<engine::Vector3> VornPathFindingController::GetTurnPositionsFromPathPositions(
    const std::vector<engine::Vector3>& pathPositions) {
    std::vector<engine::Vector3> turns;
    // Two positions make a single segment and cannot turn. The check also guards the read of the
    // second position below.
    if (pathPositions.size() <= 2) {
        return turns;
    }
    engine::Vector3 direction = Normalized(pathPositions[1] - pathPositions[0]);
    for (std::size_t i = 1; i < pathPositions.size(); ++i) {
        // Comparing unit vectors makes only the direction count, so a longer step the same way is
        // no turn. For (0, 0, 0), (1, 0, 0), (2, 0, 0), (2, 0, 1) the direction changes at i = 3
        // and (2, 0, 0) is added, the corner where the new segment begins. At i = 1 the first
        // direction meets itself, so the first position is never added.
        const engine::Vector3 next = Normalized(pathPositions[i] - pathPositions[i - 1]);
        if (next != direction) {
            turns.push_back(pathPositions[i - 1]);
        }
        direction = next;
    }
    return turns;
}

} // namespace Assets::Plugins::Vorn::VornPathFinding::Controller
