#pragma once

#include "board/CalvixBoardTypes.h"
#include "plugins/VornGrid/VornGridController.h"
#include "plugins/VornGrid/VornGridNode.h"

namespace Assets::VornGames::Game::Scripts {
using Assets::Plugins::Vorn::VornGrid::Controller::VornGridController;
using Assets::Plugins::Vorn::VornGrid::Model::VornGridNode;

// The board's questions to the grid (cells, positions, neighbours), each safe for a point off the grid.
// Which cells are taken is the board's own record, kept beside its block array.
inline bool HasGridNode(const VornGridController& grid, VornGridPoint point) {
    return grid.GetGridNodeFromGridPoint(point) != nullptr;
}

inline Vector3 GridNodePosition(const VornGridController& grid, VornGridPoint point) {
    const VornGridNode* node = grid.GetGridNodeFromGridPoint(point);
    return node ? node->GetWorldPosition() : Vector3{};
}

// Whether other is one of the eight cells around point.
inline bool IsEightSideNeighbour(const VornGridController& grid, VornGridPoint point, VornGridPoint other) {
    const VornGridNode* node = grid.GetGridNodeFromGridPoint(point);
    const VornGridNode* neighbour = grid.GetGridNodeFromGridPoint(other);
    return node && neighbour && node->EightSideAdjacents().Contains(neighbour);
}
} // namespace Assets::VornGames::Game::Scripts
