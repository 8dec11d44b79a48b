/*
 * Manages a pooled cell's life from preparation to its return to the pool. Preparing wipes what
 * the previous use left behind and then stores the new address, and destroying drops the links to
 * other nodes before the object is handed back.
 */
#include "plugins/VornGrid/VornGridNode.h"

#include "engine/ObjectPool.h"
#include "engine/Runtime.h"
#include "engine/world/Renderer2D.h"

namespace Assets::Plugins::Vorn::VornGrid::Model {

void VornGridNode::PrepareGridNode(VornGridPoint gridPoint) {
    ResetGridNode();
    GridPoint = gridPoint;
}

void VornGridNode::ResetGridNodeParameters() {
    GCost = 0;
    HCost = 0;
    ExtraCost = 0;
    ParentGridNode = nullptr;
}

void VornGridNode::DestroyGridNode() {
    if (_isDestroyed) {
        return;
    }
    // Set before the object is given up, so a repeated call stops at the check above. Only
    // ResetGridNode clears it, which lets a reused node be destroyed again.
    _isDestroyed = true;
    ParentGridNode = nullptr;
    _fourSideAdjacents.Clear();
    _eightSideAdjacents.Clear();
    if (const std::shared_ptr<engine::ObjectPool> pool = _pool.lock();
        pool && pool->IsSpawned(GetGameObject())) {
        pool->Despawn(GetGameObject());
    } else {
        // A node that came from no pool, or outlived its pool, has nowhere to go back to.
        GetRuntime().Destroy(GetGameObject());
    }
}

void VornGridNode::SetColor(engine::Color color) {
    if (engine::SpriteRenderer* sprite = GetComponentInChildren<engine::SpriteRenderer>()) {
        sprite->SetColor(color);
    }
}

engine::Vector3 VornGridNode::GetWorldPosition() const {
    return GetTransform().Position();
}

void VornGridNode::ResetGridNode() {
    ResetGridNodeParameters();
    IsBlocked = false;
    _fourSideAdjacents.Clear();
    _eightSideAdjacents.Clear();
    _isDestroyed = false;
}

} // namespace Assets::Plugins::Vorn::VornGrid::Model
