#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "plugins/VornGrid/VornGridPoint.h"

namespace Assets::Plugins::Vorn::VornGrid::Model {

// A path found over a grid: its cells in order, their world positions, and the positions where
// the path changes direction (never its first or last cell).
class VornGridPath {
public:
    VornGridPath() = default;
    VornGridPath(std::vector<VornGridPoint> pathPoints, std::vector<engine::Vector3> pathPositions,
                 std::vector<engine::Vector3> turnPositions)
        : _pathPoints(std::move(pathPoints)), _pathPositions(std::move(pathPositions)),
          _turnPositions(std::move(turnPositions)) {}

    const std::vector<VornGridPoint>& PathPoints() const { return _pathPoints; }
    const std::vector<engine::Vector3>& PathPositions() const { return _pathPositions; }
    const std::vector<engine::Vector3>& TurnPositions() const { return _turnPositions; }

private:
    std::vector<VornGridPoint> _pathPoints;
    std::vector<engine::Vector3> _pathPositions;
    std::vector<engine::Vector3> _turnPositions;
};

} // namespace Assets::Plugins::Vorn::VornGrid::Model
