#include "plugins/VornPathFinding/BasePathFinder.h"

#include <algorithm>

namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders {

GridNodeList BasePathFinder::RetracePath(VornGridNode* startGridNode, VornGridNode* endGridNode) {
    GridNodeList path;
    // A broken chain (no parent before reaching the start) ends the walk instead of running off it.
    for (VornGridNode* node = endGridNode; node != nullptr && node != startGridNode;
         node = node->ParentGridNode) {
        path.push_back(node);
    }
    if (path.empty()) {
        return path;
    }
    path.push_back(startGridNode);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace Assets::Plugins::Vorn::VornPathFinding::Core::Finders
