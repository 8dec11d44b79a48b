/*
 * Builds a rectangular grid of pooled nodes and takes it down again. PrepareGrid clears the old
 * grid, spawns the nodes row by row, then links neighbours and records two corners. The nodes are
 * held twice: in an array for access by row and column, and in a list of handles used for
 * teardown.
 */
#include "plugins/VornGrid/BaseGridController.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"

namespace Assets::Plugins::Vorn::VornGrid::Controller {

void BaseGridController::SetContainer(engine::GameObject* container) {
    _container = container;
}

void BaseGridController::SetGridNodePrefab(engine::Template gridNodePrefab) {
    _gridNodePrefab = std::move(gridNodePrefab);
    // The pool was made from the old template. Dropping it makes the next PrepareGrid build one
    // from the new template.
    _gridNodePool.reset();
}

engine::GameObject& BaseGridController::GetContainer() const {
    engine::GameObject* container = _container.Get();
    // Without a live container, the nodes go under this controller's own object.
    return container != nullptr ? *container : GetGameObject();
}

// Only forgets the nodes and does not release them. DestroyGrid has to run first, or they would
// stay in the scene with no handle left to reach them.
void BaseGridController::ResetGrid() {
    _gridRowCount = 0;
    _gridColumnCount = 0;
    _gridNodes = VornGridNodeArray();
    _gridNodeOffset = engine::Vector3::Zero();
    _topRightGridNode = nullptr;
    _bottomLeftGridNode = nullptr;
    _instantiatedGridNodesList.clear();
}

void BaseGridController::PrepareGrid(int32_t gridRowCount, int32_t gridColumnCount,
                                     engine::Vector3 startPosition, engine::Vector3 gridNodeScale,
                                     engine::Vector3 gridNodeOffset) {
    // Runs before the size check, so a zero or negative size still removes the old grid and leaves
    // an empty one.
    DestroyGrid();
    ResetGrid();
    if (gridRowCount <= 0 || gridColumnCount <= 0) {
        return;
    }
    // The pool outlives a single grid, so a rebuild can reuse parked nodes.
    if (!_gridNodePool) {
        _gridNodePool = std::make_shared<engine::ObjectPool>(_gridNodePrefab);
    }

    _gridRowCount = gridRowCount;
    _gridColumnCount = gridColumnCount;
    _gridNodes = VornGridNodeArray(gridRowCount, gridColumnCount);
    _instantiatedGridNodesList.reserve(_gridNodes.Size());

    // Distance between neighbouring nodes per axis: a scale of 1 and an offset of 0.1 give 1.1.
    const engine::Vector3 spacing = gridNodeScale + gridNodeOffset;
    engine::GameObject& container = GetContainer();
    for (int32_t row = 0; row < gridRowCount; ++row) {
        for (int32_t column = 0; column < gridColumnCount; ++column) {
            engine::GameObject& object =
                _gridNodePool->Spawn(GetGridNodePosition(row, column, startPosition, spacing),
                                     engine::Quaternion::Identity(), &container);
            // The scale argument sets the spacing only, never the node's size.
            object.GetTransform().SetLocalScale(engine::Vector3::One());
            VornGridNode* node = object.GetComponent<VornGridNode>();
            if (node == nullptr) {
                throw std::logic_error("grid node template '" + _gridNodePrefab.Name() +
                                       "' has no VornGridNode");
            }
            // A pooled node may carry state from an earlier grid, so it is reset before it gets
            // its new values.
            node->ResetGridNode();
            // The point takes the column first, the array the row first: the node at row 2, column
            // 5 has point (5, 2) but is stored at (2, 5).
            node->GridPoint = VornGridPoint(column, row);
            node->_pool = _gridNodePool;
            _gridNodes(row, column) = node;
            _instantiatedGridNodesList.emplace_back(node);
        }
    }
    // Has to wait until the array is full, because a node's neighbours may be spawned after it.
    Model::LinkGridNodeAdjacents(_gridNodes);

    _gridNodeOffset = GetGridNodeStep(gridNodeScale, gridNodeOffset);
    // Row 0 is the bottom row, so in a grid of 3 rows and 4 columns the top right node is (2, 3).
    _topRightGridNode = _gridNodes(gridRowCount - 1, gridColumnCount - 1);
    _bottomLeftGridNode = _gridNodes(0, 0);
}

void BaseGridController::DestroyGrid() {
    for (const engine::Handle<VornGridNode>& node : _instantiatedGridNodesList) {
        // A node destroyed elsewhere yields null here and is skipped.
        if (VornGridNode* live = node.Get()) {
            live->DestroyGridNode();
        }
    }
    _instantiatedGridNodesList.clear();
    // The nodes are parked now and may serve another grid: keep no way to reach them. The node
    // step stays until the next grid is built.
    _gridRowCount = 0;
    _gridColumnCount = 0;
    _gridNodes = VornGridNodeArray();
    _topRightGridNode = nullptr;
    _bottomLeftGridNode = nullptr;
}

} // namespace Assets::Plugins::Vorn::VornGrid::Controller
