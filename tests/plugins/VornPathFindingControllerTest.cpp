/*
 * Runs the path finding controller on small grids and compares whole routes, cell by cell. Prepare
 * lays out the grid with its blocked cells, then the algorithm picked by enum searches the node
 * list passed with each call. Two outcomes have to be kept apart: no value means that no search
 * result exists, while a path with empty lists is a real result, as when start and target are
 * equal. The exact routes also pin down the order in which each finder tries neighbours, so
 * changing that order breaks these tests even if the new routes are equally short.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "plugins/VornPathFinding/BreadthFirstSearchPathFinder.h"
#include "plugins/VornPathFinding/VornPathFindingController.h"

namespace {

using namespace gridtest;
using Assets::Plugins::Vorn::VornGrid::Model::VornGridPath;
using Assets::Plugins::Vorn::VornPathFinding::Controller::PathFindingAlgorithm;
using Assets::Plugins::Vorn::VornPathFinding::Controller::VornPathFindingController;
using engine::Vector3;

constexpr PathFindingAlgorithm AllAlgorithms[] = {
    PathFindingAlgorithm::AStar, PathFindingAlgorithm::BreadthFirstSearch,
    PathFindingAlgorithm::DepthFirstSearch, PathFindingAlgorithm::Custom};

// One finder component serves all searches of a test, even after Prepare has laid out a new grid,
// since the nodes are handed over afresh each time.
class VornPathFindingControllerTest : public testing::Test, protected GridScene {
protected:
    std::optional<VornGridPath> Find(VornGridPoint from, VornGridPoint to, PathFindingAlgorithm algorithm,
                                     bool ignoreBlocked = false) {
        return finder.FindPath(from, to, grid.GridNodes(), algorithm, ignoreBlocked);
    }
    // Folds a missing result into an empty list. Tests that must tell the two apart call
    // FindAllPaths directly.
    std::vector<Points> FindAll(VornGridPoint from, VornGridPoint to, PathFindingAlgorithm algorithm) {
        std::vector<Points> lists;
        if (auto paths = finder.FindAllPaths(from, to, grid.GridNodes(), algorithm, false)) {
            for (const VornGridPath& path : *paths) {
                lists.push_back(path.PathPoints());
            }
        }
        return lists;
    }
    static bool IsEmptyPath(const VornGridPath& path) {
        return path.PathPoints().empty() && path.PathPositions().empty() && path.TurnPositions().empty();
    }

    VornPathFindingController& finder = host.AddComponent<VornPathFindingController>();
};

TEST_F(VornPathFindingControllerTest, EachFinderTakesItsOwnRouteAcrossAnOpenGrid) {
    Prepare(3, 3);
    // Steps go sideways or up, never diagonally, so the four steps between these corners give five
    // points on each route. The depth-first and Custom routes happen to coincide here.
    const std::pair<PathFindingAlgorithm, Points> cases[] = {
        {PathFindingAlgorithm::AStar, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}},
        {PathFindingAlgorithm::BreadthFirstSearch, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {PathFindingAlgorithm::DepthFirstSearch, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {PathFindingAlgorithm::Custom, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
    };
    for (const auto& [algorithm, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        const std::optional<VornGridPath> path = Find({0, 0}, {2, 2}, algorithm);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(path->PathPoints(), expected);
        ASSERT_EQ(path->PathPositions().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // In this scene a cell's position equals its grid coordinates, with z at 0.
            EXPECT_EQ(path->PathPositions()[i], Vector3(expected[i].X, expected[i].Y, 0));
        }
    }
}

TEST_F(VornPathFindingControllerTest, TurnPositionsAreWhereThePathChangesDirection) {
    Prepare(3, 3);
    // The route goes up, right, up, right, so each of its three inner points is a turn; the two
    // ends are not reported.
    EXPECT_THAT(Find({0, 0}, {2, 2}, PathFindingAlgorithm::AStar)->TurnPositions(),
                testing::ElementsAre(Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 2, 0)));

    using Positions = std::vector<Vector3>;
    // Direction counts, not step length: steps of 1 and then 2 along x make no turn. A repeated
    // point has no direction, so the move that follows it differs and the middle position is
    // reported.
    const std::pair<Positions, Positions> cases[] = {
        {{}, {}},
        {{{0, 0, 0}, {5, 0, 0}}, {}},
        {{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {}},          // straight, uneven steps
        {{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {{1, 0, 0}}}, // one corner
        {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}}}, // no direction, then one
    };
    for (const auto& [positions, turns] : cases) {
        EXPECT_EQ(VornPathFindingController::GetTurnPositionsFromPathPositions(positions), turns);
    }
}

TEST_F(VornPathFindingControllerTest, BreadthFirstListAddsPathsThatRunStraightIntoTheTarget) {
    // Six shortest routes join these corners, and the list holds the four with at most two turns.
    // The two stair-shaped ones, with three turns each, are absent. The order of the list is
    // compared as well.
    const std::vector<Points> expected = {
        {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
        {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}},
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
        {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}},
    };
    // With both ends blocked the paths come in along a straight run from a free cell in line.
    Prepare(3, 3, {{0, 0}, {2, 2}});
    EXPECT_EQ(FindAll({0, 0}, {2, 2}, PathFindingAlgorithm::BreadthFirstSearch), expected);
    Prepare(3, 3);
    EXPECT_EQ(FindAll({0, 0}, {2, 2}, PathFindingAlgorithm::BreadthFirstSearch), expected);
}

TEST_F(VornPathFindingControllerTest, BreadthFirstListStopsAtAShortPath) {
    Prepare(2, 2);
    // The equally short route through (1, 0) is not listed.
    EXPECT_EQ(FindAll({0, 0}, {1, 1}, PathFindingAlgorithm::BreadthFirstSearch),
              (std::vector<Points>{{{0, 0}, {0, 1}, {1, 1}}}));
}

TEST_F(VornPathFindingControllerTest, OnlyTheListingFindersListPaths) {
    Prepare(3, 3);
    EXPECT_THAT(FindAll({0, 0}, {2, 2}, PathFindingAlgorithm::AStar), testing::IsEmpty());
    EXPECT_THAT(FindAll({0, 0}, {2, 2}, PathFindingAlgorithm::DepthFirstSearch), testing::IsEmpty());
    // Custom lists a single path, the same one that a plain search returns.
    EXPECT_EQ(FindAll({0, 0}, {2, 2}, PathFindingAlgorithm::Custom),
              (std::vector<Points>{{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}}));
}

TEST_F(VornPathFindingControllerTest, BlockedCellsAreWallsUnlessIgnored) {
    // A wall across row 1 with a gap at its right end.
    Prepare(3, 3, {{0, 1}, {1, 1}});
    // The cell (2, 1) is the sole way through row 1, so the finders have no choice of route: along
    // the bottom, up the right side and back along the top, seven points in all.
    const Points around = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}};
    const Points through = {{0, 0}, {0, 1}, {0, 2}};
    for (PathFindingAlgorithm algorithm :
         {PathFindingAlgorithm::AStar, PathFindingAlgorithm::BreadthFirstSearch,
          PathFindingAlgorithm::Custom}) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        EXPECT_EQ(Find({0, 0}, {0, 2}, algorithm)->PathPoints(), around);
        // This search ignores the flags between two that respect them, so the setting must not
        // carry over to the next algorithm's first search.
        EXPECT_EQ(Find({0, 0}, {0, 2}, algorithm, true)->PathPoints(), through);
    }
    // Blocked flags survive the reset that starts every search.
    EXPECT_TRUE(grid.GetGridNodeFromGridPoint({0, 1})->IsBlocked);
}

TEST_F(VornPathFindingControllerTest, BlockedTargetIsNeverEntered) {
    Prepare(3, 3, {{0, 0}, {2, 2}});
    EXPECT_FALSE(Find({0, 0}, {2, 2}, PathFindingAlgorithm::AStar).has_value());
    EXPECT_FALSE(Find({0, 0}, {2, 2}, PathFindingAlgorithm::BreadthFirstSearch).has_value());
    EXPECT_FALSE(Find({0, 0}, {2, 2}, PathFindingAlgorithm::DepthFirstSearch).has_value());
    // The fewest-turns finder reports nothing found as an empty path.
    EXPECT_TRUE(IsEmptyPath(*Find({0, 0}, {2, 2}, PathFindingAlgorithm::Custom)));
    EXPECT_EQ(Find({0, 0}, {2, 2}, PathFindingAlgorithm::Custom, true)->PathPoints(),
              (Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
}

TEST_F(VornPathFindingControllerTest, StartEqualToTargetGivesAnEmptyPath) {
    Prepare(3, 3);
    for (PathFindingAlgorithm algorithm : AllAlgorithms) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        // Equal ends count as a successful search, so a value must be present, though its points,
        // positions and turns are all empty.
        EXPECT_TRUE(IsEmptyPath(*Find({1, 1}, {1, 1}, algorithm)));
    }
    for (PathFindingAlgorithm algorithm :
         {PathFindingAlgorithm::BreadthFirstSearch, PathFindingAlgorithm::Custom}) {
        const auto paths = finder.FindAllPaths({1, 1}, {1, 1}, grid.GridNodes(), algorithm, false);
        ASSERT_TRUE(paths.has_value());
        // The list holds one empty path; it is not itself empty.
        ASSERT_EQ(paths->size(), 1u);
        EXPECT_TRUE(IsEmptyPath(paths->front()));
    }
}

TEST_F(VornPathFindingControllerTest, PointsOutsideTheGridOrAnUnknownAlgorithmFindNothing) {
    Prepare(3, 3);
    // Valid coordinates run from 0 to 2, so 3 is the first one outside. Each pair breaks the range
    // at its start, its target or both, on either axis.
    const std::pair<VornGridPoint, VornGridPoint> cases[] = {
        {{-1, 0}, {2, 2}}, {{0, 0}, {3, 0}}, {{0, -1}, {1, 1}}, {{0, 0}, {0, 3}}, {{5, 5}, {-5, -5}}};
    for (const auto& [start, target] : cases) {
        for (PathFindingAlgorithm algorithm : AllAlgorithms) {
            EXPECT_FALSE(Find(start, target, algorithm).has_value());
            EXPECT_FALSE(finder.FindAllPaths(start, target, grid.GridNodes(), algorithm, false).has_value());
        }
    }
    // No finder answers to this value, so the controller has to report nothing instead of falling
    // back to a default one.
    const auto unknown = static_cast<PathFindingAlgorithm>(4);
    EXPECT_FALSE(Find({0, 0}, {2, 2}, unknown).has_value());
    EXPECT_FALSE(finder.FindAllPaths({0, 0}, {2, 2}, grid.GridNodes(), unknown, false).has_value());

    Prepare(0, 0);
    for (PathFindingAlgorithm algorithm : AllAlgorithms) {
        // In a grid without cells even (0, 0) is outside. No value comes back although start
        // equals target, so the range rule wins over the empty path for equal ends.
        EXPECT_FALSE(Find({0, 0}, {0, 0}, algorithm).has_value());
    }
}

TEST_F(VornPathFindingControllerTest, FewestTurnsJoinsAnyTwoCellsWithAtMostOneTurn) {
    Prepare(7, 5);
    // Tries all 35 by 35 ordered pairs, 1225 searches, 35 of which have equal ends.
    for (const VornGridNode* from : grid.GridNodes()) {
        for (const VornGridNode* to : grid.GridNodes()) {
            const VornGridPath path = *Find(from->GridPoint, to->GridPoint, PathFindingAlgorithm::Custom);
            if (from == to) {
                EXPECT_TRUE(IsEmptyPath(path));
                continue;
            }
            const Points& points = path.PathPoints();
            ASSERT_GE(points.size(), 2u);
            EXPECT_EQ(points.front(), from->GridPoint);
            EXPECT_EQ(points.back(), to->GridPoint);
            for (std::size_t i = 1; i < points.size(); ++i) {
                // The coordinate differences must add up to exactly 1, which rules out diagonal
                // steps, jumps and repeated cells.
                ASSERT_EQ(std::abs(points[i].X - points[i - 1].X) + std::abs(points[i].Y - points[i - 1].Y),
                          1);
            }
            // Without walls, two cells in one row or column need no turn, and others can be joined
            // by an L shape with one.
            EXPECT_LE(path.TurnPositions().size(), 1u);
        }
    }
}

TEST_F(VornPathFindingControllerTest, StraightCellsCanBeLinkedBackToTheirStart) {
    Prepare(3, 3);
    // Built directly on the grid's nodes, without the controller, so the links it writes can be
    // read back through the grid.
    Assets::Plugins::Vorn::VornPathFinding::Core::Finders::BreadthFirstSearchPathFinder breadthFirst(
        grid.GridNodes());
    VornGridNode* fake = grid.GetGridNodeFromGridPoint({0, 2});
    VornGridNode* target = grid.GetGridNodeFromGridPoint({2, 2});
    breadthFirst.AssignAppropriateParentGridNodesToPath(target, fake);
    // Parents point backwards, from the target towards the start: (2, 2) to (1, 2) to (0, 2). The
    // cell in between has to be filled in, or a walk back from the target would skip it.
    EXPECT_EQ(target->ParentGridNode, grid.GetGridNodeFromGridPoint({1, 2}));
    EXPECT_EQ(grid.GetGridNodeFromGridPoint({1, 2})->ParentGridNode, fake);
}

} // namespace
