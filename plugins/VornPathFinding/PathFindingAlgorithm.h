/*
 * Selects the finder VornPathFindingController builds for a search; AStar and DepthFirstSearch
 * never yield a list from FindAllPaths.
 */
#pragma once

#include <cstdint>

namespace Assets::Plugins::Vorn::VornPathFinding::Controller {

enum class PathFindingAlgorithm : uint8_t {
    AStar = 0,
    BreadthFirstSearch = 1,
    DepthFirstSearch = 2,
    Custom = 3, // fewest turns
};

} // namespace Assets::Plugins::Vorn::VornPathFinding::Controller
