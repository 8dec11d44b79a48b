/*
 * Moves the grid's container to a given world position, carrying the nodes placed under it along.
 */
#include "plugins/VornGrid/VornGridController.h"

#include "engine/GameObject.h"

namespace Assets::Plugins::Vorn::VornGrid::Controller {

void VornGridController::PrepareGridContainerPosition(engine::Vector3 position) {
    GetContainer().GetTransform().SetPosition(position);
}

} // namespace Assets::Plugins::Vorn::VornGrid::Controller
