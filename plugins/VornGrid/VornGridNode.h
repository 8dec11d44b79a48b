#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "plugins/VornGrid/VornGridPoint.h"

namespace engine {
class ObjectPool;
}
namespace Assets::Plugins::Vorn::VornGrid::Controller {
class BaseGridController;
}

namespace Assets::Plugins::Vorn::VornGrid::Model {

class VornGridNode;

// Neighbours of a node: each node at most once, walked in the order they were added. The board's
// chain, hint and game-over rules walk these sets, so the order is part of the grid's contract.
class VornGridNodeSet {
public:
    // Appends the node unless it is already a member; returns whether it was added.
    bool Add(VornGridNode* node) {
        if (node == nullptr || Contains(node)) {
            return false;
        }
        _nodes.push_back(node);
        return true;
    }
    bool Contains(const VornGridNode* node) const {
        return std::find(_nodes.begin(), _nodes.end(), node) != _nodes.end();
    }
    void Clear() { _nodes.clear(); }

    std::size_t Count() const { return _nodes.size(); }
    bool Empty() const { return _nodes.empty(); }
    VornGridNode* operator[](std::size_t i) const { return _nodes[i]; }
    auto begin() const { return _nodes.begin(); }
    auto end() const { return _nodes.end(); }

private:
    std::vector<VornGridNode*> _nodes;
};

// One cell of a grid, on a scene object taken from the grid's pool. The path finders use the costs
// and the parent link; the board uses the blocked flag while a block stands in the cell.
class VornGridNode : public engine::Component {
public:
    int32_t GCost = 0;
    int32_t HCost = 0;
    int32_t ExtraCost = 0;
    bool IsBlocked = false;
    VornGridPoint GridPoint;
    VornGridNode* ParentGridNode = nullptr;

    int32_t FCost() const { return GCost + HCost; }

    // Fully resets the node and gives it its address.
    void PrepareGridNode(VornGridPoint gridPoint);

    void AddFourSideAdjacent(VornGridNode* adjacentGridNode) { _fourSideAdjacents.Add(adjacentGridNode); }
    void AddEightSideAdjacent(VornGridNode* adjacentGridNode) { _eightSideAdjacents.Add(adjacentGridNode); }
    void SetFourSideAdjacents(VornGridNodeSet adjacents) { _fourSideAdjacents = std::move(adjacents); }
    void SetEightSideAdjacents(VornGridNodeSet adjacents) { _eightSideAdjacents = std::move(adjacents); }
    const VornGridNodeSet& GetFourSideAdjacents() const { return _fourSideAdjacents; }
    const VornGridNodeSet& GetEightSideAdjacents() const { return _eightSideAdjacents; }
    const VornGridNodeSet& FourSideAdjacents() const { return _fourSideAdjacents; }
    const VornGridNodeSet& EightSideAdjacents() const { return _eightSideAdjacents; }

    // Costs and parent back to none; the blocked flag and the neighbours stay.
    void ResetGridNodeParameters();

    // Returns the node's object to its pool, once; a later call does nothing. The node lets go of
    // its neighbours and parent, so a parked node refers to no other node.
    void DestroyGridNode();
    bool IsDestroyed() const { return _isDestroyed; }

    // Tints the first sprite on the node or below it.
    void SetColor(engine::Color color);

    engine::Vector3 GetWorldPosition() const;

private:
    friend class Controller::BaseGridController;

    // Everything back to a fresh cell: costs, parent, blocked flag, neighbours.
    void ResetGridNode();

    VornGridNodeSet _fourSideAdjacents;
    VornGridNodeSet _eightSideAdjacents;
    bool _isDestroyed = false;
    std::weak_ptr<engine::ObjectPool> _pool; // the pool the node's object came from
};

} // namespace Assets::Plugins::Vorn::VornGrid::Model
