/*
 * Checks how grid controllers lay out, link, release and reuse their nodes. Most tests prepare a
 * grid through GridScene and then inspect nodes by point. The fixture counts objects released to
 * the runtime, which shows whether old nodes were handed back once and reused. The last test
 * compares the floor grid with the screen grid, which share the neighbour rules but place nodes on
 * different axes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "engine/world/Renderer2D.h"
#include "plugins/VornGrid/VornGrid3DController.h"

namespace {

using namespace gridtest;
using Assets::Plugins::Vorn::VornGrid::Controller::VornGrid3DController;
using engine::Vector3;

class VornGridControllerTest : public testing::Test, protected GridScene {
protected:
    VornGridControllerTest() {
        runtime->OnObjectReleased().Add([this](engine::GameObject&) { ++released; });
    }
    int released = 0;
};

// The four-side order is left, up, right, down. The eight-side order is left, left-up, left-down,
// up, right, right-up, right-down, down. Cells at an edge leave out the missing sides and keep the
// rest in order, so (4,6) has left, left-down and down. Finders walk these sets, so another order
// could change their routes.
TEST_F(VornGridControllerTest, NeighbourSetsFollowTheFixedOrder) {
    Prepare(7, 5);
    struct Case {
        VornGridPoint node;
        Points four;
        Points eight;
    };
    const Case cases[] = {
        {{0, 0}, {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}, {1, 1}}},
        {{2, 3},
         {{1, 3}, {2, 4}, {3, 3}, {2, 2}},
         {{1, 3}, {1, 4}, {1, 2}, {2, 4}, {3, 3}, {3, 4}, {3, 2}, {2, 2}}},
        {{4, 6}, {{3, 6}, {4, 5}}, {{3, 6}, {3, 5}, {4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.node.X << "," << c.node.Y);
        const VornGridNode* node = grid.GetGridNodeFromGridPoint(c.node);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GridPoint, c.node);
        EXPECT_EQ(ToPoints(node->GetFourSideAdjacents()), c.four);
        EXPECT_EQ(ToPoints(node->EightSideAdjacents()), c.eight);
    }
    EXPECT_EQ(grid.GetTopRightGridNode()->GridPoint, VornGridPoint(4, 6));
    EXPECT_EQ(grid.GetBottomLeftGridNode()->GridPoint, VornGridPoint(0, 0));
}

TEST_F(VornGridControllerTest, SingleCellHasNoNeighboursAndIsBothCorners) {
    Prepare(1, 1);
    VornGridNode* only = grid.GetGridNodeFromGridPoint({0, 0});
    EXPECT_TRUE(only->GetFourSideAdjacents().Empty());
    EXPECT_TRUE(only->GetEightSideAdjacents().Empty());
    EXPECT_EQ(grid.GetTopRightGridNode(), only);
    EXPECT_EQ(grid.GetBottomLeftGridNode(), only);
}

// Seven rows and five columns allow X from 0 to 4 and Y from 0 to 6, so 5 and 7 are the first
// values past the end.
TEST_F(VornGridControllerTest, PointsOutsideTheGridFindNoNode) {
    Prepare(7, 5);
    for (VornGridPoint p : Points{{-1, 0}, {0, -1}, {5, 0}, {0, 7}}) {
        EXPECT_EQ(grid.GetGridNodeFromGridPoint(p), nullptr) << p.X << "," << p.Y;
    }
}

TEST_F(VornGridControllerTest, NodesAreSpacedByScalePlusOffsetInTheScreenPlane) {
    engine::GameObject& container = engine::GameObject::Create("Container");
    grid.SetContainer(&container);
    grid.PrepareGrid(2, 3, {-2, -3, 5}, {1, 1, 1}, {0.5f, 0.25f, 9});
    const VornGridNode* node = grid.GetGridNodeFromGridPoint({2, 1});
    EXPECT_EQ(node->GetWorldPosition(), Vector3(1, -1.75f, 0));
    EXPECT_EQ(node->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(node->GetTransform().Parent(), &container.GetTransform());
    EXPECT_EQ(grid.GetGridNodeOffset(), Vector3(1.5f, 1.25f, 0));
}

// The 2x3 grid releases 6 nodes on the first call. The second finds none left, so the count stays
// at 6.
TEST_F(VornGridControllerTest, DestroyingTwiceReturnsEachNodeOnceAndForgetsThem) {
    Prepare(2, 3);
    grid.DestroyGrid();
    EXPECT_EQ(released, 6);
    grid.DestroyGrid();
    EXPECT_EQ(released, 6);
    EXPECT_EQ(grid.GetGridNodeFromGridPoint({0, 0}), nullptr);
    EXPECT_EQ(grid.GetTopRightGridNode(), nullptr);
    EXPECT_EQ(grid.GridRowCount(), 0);
}

// Cost, parent and block are dirtied on purpose to show that reused nodes come back reset. The old
// 2x2 grid releases 4 nodes and the new one needs 9, so 5 are created.
TEST_F(VornGridControllerTest, PreparingAgainRecyclesTheOldNodesFresh) {
    Prepare(2, 2, {{1, 1}});
    VornGridNode* old = grid.GetGridNodeFromGridPoint({1, 1});
    old->GCost = 7;
    old->ParentGridNode = grid.GetGridNodeFromGridPoint({0, 0});
    const std::size_t objectsBefore = runtime->ObjectCount();

    Prepare(3, 3);
    EXPECT_EQ(released, 4);
    // Only the five cells the old grid lacked are new objects.
    EXPECT_EQ(runtime->ObjectCount(), objectsBefore + 5);
    for (VornGridNode* node : grid.GridNodes()) {
        EXPECT_FALSE(node->IsBlocked);
        EXPECT_EQ(node->GCost, 0);
        EXPECT_EQ(node->ParentGridNode, nullptr);
        EXPECT_FALSE(node->IsDestroyed());
        // Compares pointers, not just points: a reused node must not keep links from its former
        // grid.
        for (const VornGridNode* adjacent : node->GetEightSideAdjacents()) {
            EXPECT_EQ(grid.GetGridNodeFromGridPoint(adjacent->GridPoint), adjacent);
        }
    }
}

// Destroying a grid parks its nodes instead of freeing them, so `node` can still be read
// afterwards. IsDestroyed reports that parked state.
TEST_F(VornGridControllerTest, ParkedNodesLetGoOfTheirNeighbours) {
    Prepare(2, 2);
    VornGridNode* node = grid.GetGridNodeFromGridPoint({0, 0});
    node->ParentGridNode = grid.GetGridNodeFromGridPoint({1, 0});
    grid.DestroyGrid();
    EXPECT_TRUE(node->IsDestroyed());
    EXPECT_FALSE(node->GetGameObject().ActiveSelf());
    EXPECT_TRUE(node->GetFourSideAdjacents().Empty());
    EXPECT_TRUE(node->GetEightSideAdjacents().Empty());
    EXPECT_EQ(node->ParentGridNode, nullptr);
}

// Negative sizes are treated like zero. No node is ever made, so destroying such a grid releases
// nothing.
TEST_F(VornGridControllerTest, GridWithoutRowsOrColumnsIsEmpty) {
    for (auto [rows, columns] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, -1}}) {
        Prepare(rows, columns);
        EXPECT_EQ(grid.GridRowCount(), 0);
        EXPECT_TRUE(grid.GridNodes().Empty());
        EXPECT_EQ(grid.GetGridNodeFromGridPoint({0, 0}), nullptr);
        EXPECT_EQ(grid.GetTopRightGridNode(), nullptr);
        EXPECT_EQ(grid.GetBottomLeftGridNode(), nullptr);
        grid.DestroyGrid();
    }
    EXPECT_EQ(released, 0);
}

// The renderer sits on a child object, so the tint has to search below the node and not only on
// it. The template is replaced before preparing because nodes are built from it then.
TEST_F(VornGridControllerTest, SetColorTintsTheSpriteBelowTheNode) {
    grid.SetGridNodePrefab(engine::Template("TintedNode", [](engine::GameObject& root) {
        root.AddComponent<VornGridNode>();
        engine::GameObject::Create("Sprite", &root).AddComponent<engine::SpriteRenderer>();
    }));
    grid.PrepareGrid(1, 1, {0, 0, 0}, {1, 1, 1}, {0, 0, 0});
    VornGridNode* node = grid.GetGridNodeFromGridPoint({0, 0});
    node->SetColor(engine::Color::Black());
    EXPECT_EQ(node->GetComponentInChildren<engine::SpriteRenderer>()->GetColor(), engine::Color::Black());
}

// Rows run along Z and the height stays at the start value. Node (1,2) sits at X 1 + 1 x 1.5 =
// 2.5, Y 2 and Z 3 + 2 x 1.25 = 5.5. The reported offset still includes 1.5 for Y, although the
// node's height does not use it.
TEST_F(VornGridControllerTest, FloorGridRunsRowsAlongDepthAtTheStartHeight) {
    VornGrid3DController& floor = host.AddComponent<VornGrid3DController>();
    floor.SetGridNodePrefab(GridNodeTemplate());
    floor.PrepareGrid(3, 2, {1, 2, 3}, {1, 1, 1}, {0.5f, 0.5f, 0.25f});
    EXPECT_EQ(floor.GetGridNodeFromGridPoint({1, 2})->GetWorldPosition(), Vector3(2.5f, 2, 5.5f));
    EXPECT_EQ(floor.GetGridNodeOffset(), Vector3(1.5f, 1.5f, 1.25f));

    // A screen grid of the same size serves as the reference: neighbours depend on rows and
    // columns, not on where the nodes are placed.
    Prepare(3, 2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(ToPoints(floor.GridNodes()(row, column)->GetEightSideAdjacents()),
                      ToPoints(grid.GridNodes()(row, column)->GetEightSideAdjacents()));
            EXPECT_EQ(ToPoints(floor.GridNodes()(row, column)->GetFourSideAdjacents()),
                      ToPoints(grid.GridNodes()(row, column)->GetFourSideAdjacents()));
        }
    }
}

} // namespace
