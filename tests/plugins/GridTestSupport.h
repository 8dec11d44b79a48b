/*
 * Sets up a runtime holding a single grid controller, so that grid tests can prepare a grid in one
 * call and compare nodes by their points. GridScene supplies the node template on construction,
 * Prepare then builds the grid and marks blocked cells, and ToPoints turns a node set into plain
 * values.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "plugins/VornGrid/VornGridController.h"
#include "plugins/VornGrid/VornGridNode.h"

namespace gridtest {

using Assets::Plugins::Vorn::VornGrid::Controller::VornGridController;
using Assets::Plugins::Vorn::VornGrid::Model::VornGridNode;
using Assets::Plugins::Vorn::VornGrid::Model::VornGridNodeSet;
using Assets::Plugins::Vorn::VornGrid::Model::VornGridPoint;
using Points = std::vector<VornGridPoint>;

inline engine::Template GridNodeTemplate() {
    return engine::Template("GridNode", [](engine::GameObject& root) { root.AddComponent<VornGridNode>(); });
}

// Keeps the order of the set, so comparisons also check the order of neighbours.
inline Points ToPoints(const VornGridNodeSet& set) {
    Points points;
    for (const VornGridNode* node : set) {
        points.push_back(node->GridPoint);
    }
    return points;
}

// A runtime with one screen-plane grid whose node positions equal their grid points.
struct GridScene {
    GridScene() { grid.SetGridNodePrefab(GridNodeTemplate()); }
    // Rows come first here, while a point is column (X) then row (Y). Blocked points must lie
    // inside the grid, because the node lookup is dereferenced without a null check.
    void Prepare(int rows, int columns, const Points& blocked = {}) {
        grid.PrepareGrid(rows, columns, {0, 0, 0}, {1, 1, 1}, {0, 0, 0});
        for (VornGridPoint p : blocked) {
            grid.GetGridNodeFromGridPoint(p)->IsBlocked = true;
        }
    }

    // Must stay the first member: the host is created in this runtime, and reverse destruction
    // order lets the runtime outlive the references below.
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    engine::GameObject& host = engine::GameObject::Create("Grid");
    VornGridController& grid = host.AddComponent<VornGridController>();
};

} // namespace gridtest
