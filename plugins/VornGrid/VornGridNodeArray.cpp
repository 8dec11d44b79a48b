#include "plugins/VornGrid/VornGridNodeArray.h"

#include "plugins/VornGrid/VornGridNode.h"

namespace Assets::Plugins::Vorn::VornGrid::Model {

// Links a filled grid by looking up fixed offsets around each cell and appending the nodes found.
// Every cell must already hold a node, because the centre node is used without a null check.
void LinkGridNodeAdjacents(const VornGridNodeArray& gridNodes) {
    // Offsets as (column, row).
    static constexpr VornGridPoint FourSide[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    // Table order becomes set order. In a 3 x 3 grid the node at (0, 0) gets (0, 1), (1, 0), (1,
    // 1); the other five offsets fall outside, where At gives null.
    static constexpr VornGridPoint EightSide[] = {{-1, 0}, {-1, 1}, {-1, -1}, {0, 1},
                                                  {1, 0},  {1, 1},  {1, -1},  {0, -1}};
    for (int32_t row = 0; row < gridNodes.Rows(); ++row) {
        for (int32_t column = 0; column < gridNodes.Columns(); ++column) {
            VornGridNode* node = gridNodes(row, column);
            for (const VornGridPoint d : FourSide) {
                if (VornGridNode* adjacent = gridNodes.At({column + d.X, row + d.Y})) {
                    node->AddFourSideAdjacent(adjacent);
                }
            }
            for (const VornGridPoint d : EightSide) {
                if (VornGridNode* adjacent = gridNodes.At({column + d.X, row + d.Y})) {
                    node->AddEightSideAdjacent(adjacent);
                }
            }
        }
    }
}

} // namespace Assets::Plugins::Vorn::VornGrid::Model
