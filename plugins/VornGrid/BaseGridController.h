#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ObjectPool.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "plugins/VornGrid/VornGridNode.h"
#include "plugins/VornGrid/VornGridNodeArray.h"
#include "plugins/VornGrid/VornGridPoint.h"

namespace engine {
class GameObject;
}

namespace Assets::Plugins::Vorn::VornGrid::Controller {

using Model::VornGridNode;
using Model::VornGridNodeArray;
using Model::VornGridPoint;

// A rectangular grid of pooled node objects addressed by grid point, each node linked to its four-
// and eight-side neighbours. The screen-plane and the floor-plane grids differ only in where they
// put the nodes and in the node step they report.
class BaseGridController : public engine::Component {
public:
    int32_t GridRowCount() const { return _gridRowCount; }
    int32_t GridColumnCount() const { return _gridColumnCount; }
    // Indexed [row, column]; empty while no grid is built.
    const VornGridNodeArray& GridNodes() const { return _gridNodes; }

    // The object the nodes are placed under (the grid's own object when none is set).
    void SetContainer(engine::GameObject* container);
    // What every cell is made from. The node template's root carries a VornGridNode.
    void SetGridNodePrefab(engine::Template gridNodePrefab);

    // Builds a rows x columns grid from startPosition, neighbouring cells gridNodeScale +
    // gridNodeOffset apart. Nodes of an earlier grid go back to the pool first. Fewer than one row
    // or column builds an empty grid.
    void PrepareGrid(int32_t gridRowCount, int32_t gridColumnCount, engine::Vector3 startPosition,
                     engine::Vector3 gridNodeScale, engine::Vector3 gridNodeOffset);
    // Returns every node to the pool and forgets them; calling it again does nothing.
    void DestroyGrid();

    // The node at a grid point, or null outside the grid.
    VornGridNode* GetGridNodeFromGridPoint(VornGridPoint gridPoint) const { return _gridNodes.At(gridPoint); }
    // The node step: the distance between neighbouring cells on each axis.
    engine::Vector3 GetGridNodeOffset() const { return _gridNodeOffset; }
    // The nodes at [rows-1, columns-1] and [0, 0]; null while no grid is built.
    VornGridNode* GetTopRightGridNode() const { return _topRightGridNode; }
    VornGridNode* GetBottomLeftGridNode() const { return _bottomLeftGridNode; }

protected:
    // Where the node at (row, column) sits, for a start position and the spacing scale + offset.
    virtual engine::Vector3 GetGridNodePosition(int32_t row, int32_t column, engine::Vector3 start,
                                                engine::Vector3 spacing) const = 0;
    // The node step reported for a scale and an offset.
    virtual engine::Vector3 GetGridNodeStep(engine::Vector3 scale, engine::Vector3 offset) const = 0;

    engine::GameObject& GetContainer() const;

private:
    void ResetGrid();

    int32_t _gridRowCount = 0;
    int32_t _gridColumnCount = 0;
    VornGridNodeArray _gridNodes;
    engine::Handle<engine::GameObject> _container;
    engine::Template _gridNodePrefab;
    std::shared_ptr<engine::ObjectPool> _gridNodePool;
    engine::Vector3 _gridNodeOffset;
    VornGridNode* _topRightGridNode = nullptr;
    VornGridNode* _bottomLeftGridNode = nullptr;
    std::vector<engine::Handle<VornGridNode>> _instantiatedGridNodesList;
};

} // namespace Assets::Plugins::Vorn::VornGrid::Controller
