/*
 * Pins the exact routes that four path finders take over small grids, and what they return when
 * there is no route. NodeGrid builds and links nodes without a runtime, a finder is constructed
 * over its node array, and the resulting node lists are turned into points for comparison.
 * Searches leave their state in the nodes, so tests use a fresh grid or reset the nodes before
 * searching again. A missing result and an empty path are different outcomes, and the tests keep
 * them apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/VornGrid/VornGridNode.h"
#include "plugins/VornGrid/VornGridNodeArray.h"
#include "plugins/VornPathFinding/AStarPathFinder.h"
#include "plugins/VornPathFinding/BreadthFirstSearchPathFinder.h"
#include "plugins/VornPathFinding/CustomPathFinder.h"
#include "plugins/VornPathFinding/DepthFirstSearchFinder.h"

namespace {

using namespace Assets::Plugins::Vorn::VornGrid::Model;
using namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders;
using Points = std::vector<VornGridPoint>;

// Free-standing nodes linked as a grid would link them, without a scene.
struct NodeGrid {
    // Points are column then row, while the array is indexed by row then column. Linking waits
    // until the array is full because neighbours are looked up in it. Blocking comes after
    // linking, so blocked cells remain in their neighbours' sets and it is up to the finders to
    // avoid them.
    NodeGrid(int rows, int columns, const Points& blocked = {}) : nodes(rows, columns) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                storage.push_back(std::make_unique<VornGridNode>());
                storage.back()->PrepareGridNode({column, row});
                nodes(row, column) = storage.back().get();
            }
        }
        LinkGridNodeAdjacents(nodes);
        for (VornGridPoint p : blocked) {
            nodes.At(p)->IsBlocked = true;
        }
    }
    // Owns the nodes; the array below holds only raw pointers to them. Holding them by unique_ptr
    // keeps those addresses valid while the vector grows.
    std::vector<std::unique_ptr<VornGridNode>> storage;
    VornGridNodeArray nodes;
};

Points ToPoints(const GridNodeList& path) {
    Points points;
    for (const VornGridNode* node : path) {
        points.push_back(node->GridPoint);
    }
    return points;
}

// The four routes have the same length, five cells, so only the order of exploring tells them
// apart. A* alternates up and right and turns three times. Breadth first goes up and then right,
// while the other two go right and then up, with one turn each. Changing the neighbour order or a
// tie-break would show here.
TEST(PathFinderTest, EachFinderTakesItsOwnRouteAcrossAnOpenGrid) {
    const Points aStar = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}};
    const Points breadthFirst = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
    const Points depthFirst = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    const Points fewestTurns = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    {
        NodeGrid grid(3, 3);
        EXPECT_EQ(ToPoints(*AStarPathFinder(grid.nodes).FindPath({0, 0}, {2, 2}, false)), aStar);
    }
    {
        NodeGrid grid(3, 3);
        EXPECT_EQ(ToPoints(*BreadthFirstSearchPathFinder(grid.nodes).FindPath({0, 0}, {2, 2}, false)),
                  breadthFirst);
    }
    {
        NodeGrid grid(3, 3);
        EXPECT_EQ(ToPoints(*DepthFirstSearchFinder(grid.nodes).FindPath({0, 0}, {2, 2}, false)), depthFirst);
    }
    {
        NodeGrid grid(3, 3);
        EXPECT_EQ(ToPoints(*CustomPathFinder(grid.nodes).FindPath({0, 0}, {2, 2}, false)), fewestTurns);
    }
}

std::vector<Points> ToPointLists(const std::vector<GridNodeList>& paths) {
    std::vector<Points> lists;
    for (const GridNodeList& path : paths) {
        lists.push_back(ToPoints(path));
    }
    return lists;
}

// The list starts with the route that the single breadth-first search returns. Each further path
// enters (2,2) from (1,2) or (2,1), the two cells beside it. The order of the list is part of the
// expectation, and it is the same whether or not the two ends are blocked.
TEST(PathFinderTest, BreadthFirstListAddsPathsThatRunStraightIntoTheTarget) {
    const std::vector<Points> expected = {
        {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
        {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}},
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
        {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}},
    };
    // Blocked ends are reached through the straight run from a free cell in line with them.
    NodeGrid blockedEnds(3, 3, {{0, 0}, {2, 2}});
    EXPECT_EQ(ToPointLists(*BreadthFirstSearchPathFinder(blockedEnds.nodes).FindAllPaths({0, 0}, {2, 2}, false)),
              expected);
    NodeGrid open(3, 3);
    EXPECT_EQ(ToPointLists(*BreadthFirstSearchPathFinder(open.nodes).FindAllPaths({0, 0}, {2, 2}, false)), expected);
}

// On a 2x2 grid the corner is three cells away. The equally short route through (1,0) is not
// listed, so the search ends with the first path.
TEST(PathFinderTest, BreadthFirstListStopsAtAShortPath) {
    NodeGrid grid(2, 2);
    const std::vector<Points> expected = {{{0, 0}, {0, 1}, {1, 1}}};
    EXPECT_EQ(ToPointLists(*BreadthFirstSearchPathFinder(grid.nodes).FindAllPaths({0, 0}, {1, 1}, false)), expected);
}

// With the wall respected, the way from (0,0) to (0,2) goes round through column 2 and takes seven
// cells. With the last argument true the blocks are ignored and the straight run takes three.
TEST(PathFinderTest, BlockedCellsAreWallsUnlessIgnored) {
    // A wall across row 1 with a gap at its right end.
    const Points wall = {{0, 1}, {1, 1}};
    {
        NodeGrid grid(3, 3, wall);
        EXPECT_EQ(ToPoints(*AStarPathFinder(grid.nodes).FindPath({0, 0}, {0, 2}, false)),
                  (Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}));
    }
    {
        NodeGrid grid(3, 3, wall);
        EXPECT_EQ(ToPoints(*AStarPathFinder(grid.nodes).FindPath({0, 0}, {0, 2}, true)),
                  (Points{{0, 0}, {0, 1}, {0, 2}}));
    }
    {
        NodeGrid grid(3, 3, wall);
        EXPECT_EQ(ToPoints(*CustomPathFinder(grid.nodes).FindPath({0, 0}, {0, 2}, false)),
                  (Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}));
    }
}

// Three finders return no value for a blocked target. The grids are separate so that no search
// sees marks left by another.
TEST(PathFinderTest, BlockedTargetIsNeverEntered) {
    const Points blocked = {{0, 0}, {2, 2}};
    NodeGrid a(3, 3, blocked), b(3, 3, blocked), d(3, 3, blocked), c(3, 3, blocked), ci(3, 3, blocked);
    EXPECT_FALSE(AStarPathFinder(a.nodes).FindPath({0, 0}, {2, 2}, false).has_value());
    EXPECT_FALSE(BreadthFirstSearchPathFinder(b.nodes).FindPath({0, 0}, {2, 2}, false).has_value());
    EXPECT_FALSE(DepthFirstSearchFinder(d.nodes).FindPath({0, 0}, {2, 2}, false).has_value());
    // The fewest-turns finder reports nothing found as an empty path; ignoring blocks it goes through.
    EXPECT_THAT(*CustomPathFinder(c.nodes).FindPath({0, 0}, {2, 2}, false), testing::IsEmpty());
    EXPECT_EQ(ToPoints(*CustomPathFinder(ci.nodes).FindPath({0, 0}, {2, 2}, true)),
              (Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
}

// Valid coordinates on a 3x3 grid run from 0 to 2, so 3 is the first value outside. The cases put
// the start, the target or both outside, on either axis. Here the fewest-turns finder also returns
// no value, unlike its empty path for a blocked target.
TEST(PathFinderTest, PointsOutsideTheGridFindNothing) {
    const std::vector<std::pair<VornGridPoint, VornGridPoint>> cases = {
        {{-1, 0}, {2, 2}}, {{0, 0}, {3, 0}}, {{0, -1}, {1, 1}}, {{0, 0}, {0, 3}}, {{5, 5}, {-5, -5}}};
    for (const auto& [start, target] : cases) {
        SCOPED_TRACE(testing::Message() << start.X << "," << start.Y << " -> " << target.X << "," << target.Y);
        NodeGrid grid(3, 3);
        EXPECT_FALSE(AStarPathFinder(grid.nodes).FindPath(start, target, false).has_value());
        EXPECT_FALSE(BreadthFirstSearchPathFinder(grid.nodes).FindPath(start, target, false).has_value());
        EXPECT_FALSE(BreadthFirstSearchPathFinder(grid.nodes).FindAllPaths(start, target, false).has_value());
        EXPECT_FALSE(DepthFirstSearchFinder(grid.nodes).FindPath(start, target, false).has_value());
        EXPECT_FALSE(CustomPathFinder(grid.nodes).FindPath(start, target, false).has_value());
        EXPECT_FALSE(CustomPathFinder(grid.nodes).FindAllPaths(start, target, false).has_value());
    }
    // With no cells at all, even (0,0) lies outside.
    NodeGrid empty(0, 0);
    EXPECT_FALSE(BreadthFirstSearchPathFinder(empty.nodes).FindPath({0, 0}, {0, 0}, false).has_value());
}

// Tries all 35 x 35 = 1225 ordered pairs on one grid of 7 rows and 5 columns.
TEST(PathFinderTest, FewestTurnsConnectsEveryPairOfCellsWithAConnectedPath) {
    NodeGrid grid(7, 5);
    for (VornGridNode* from : grid.nodes) {
        for (VornGridNode* to : grid.nodes) {
            // The grid is reused for the next pair, so costs and parents from the last search must
            // be cleared first.
            for (VornGridNode* node : grid.nodes) {
                node->ResetGridNodeParameters();
            }
            const GridNodeList path = *CustomPathFinder(grid.nodes).FindPath(from->GridPoint, to->GridPoint, false);
            // Start equal to target gives a present but empty path, so the checks on its ends must
            // be skipped.
            if (from == to) {
                EXPECT_TRUE(path.empty());
                continue;
            }
            ASSERT_GE(path.size(), 2u);
            EXPECT_EQ(path.front(), from);
            EXPECT_EQ(path.back(), to);
            int turns = 0;
            for (std::size_t i = 1; i < path.size(); ++i) {
                ASSERT_TRUE(path[i - 1]->GetFourSideAdjacents().Contains(path[i]));
                // Needs three cells, hence i >= 2. Steps go to side neighbours, so going from
                // sideways to upright changes the X difference: (0,0), (1,0), (1,1) gives 1 and
                // then 0, which is one turn.
                if (i >= 2 && (path[i]->GridPoint.X - path[i - 1]->GridPoint.X !=
                               path[i - 1]->GridPoint.X - path[i - 2]->GridPoint.X)) {
                    ++turns;
                }
            }
            // On an open grid any two cells are joined by at most one turn.
            EXPECT_LE(turns, 1);
        }
    }
}

} // namespace
