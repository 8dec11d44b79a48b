#include "plugins/VornGrid/VornGridNode.h"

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

void VornGridNode::ResetGridNode() {
    ResetGridNodeParameters();
    IsBlocked = false;
    _fourSideAdjacents.Clear();
    _eightSideAdjacents.Clear();
    _isDestroyed = false;
}

} // namespace Assets::Plugins::Vorn::VornGrid::Model
