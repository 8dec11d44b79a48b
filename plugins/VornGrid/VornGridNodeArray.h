#pragma once

#include <cstdint>
#include <vector>

#include "plugins/VornGrid/VornGridPoint.h"

namespace Assets::Plugins::Vorn::VornGrid::Model {

class VornGridNode;

// The grid's cells as a rows x columns table, indexed [row, column]. It refers to the nodes and
// does not own them.
class VornGridNodeArray {
public:
    VornGridNodeArray() = default;
    VornGridNodeArray(int32_t rows, int32_t columns)
        : _rows(rows > 0 && columns > 0 ? rows : 0), _columns(rows > 0 && columns > 0 ? columns : 0),
          _nodes(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns), nullptr) {}

    int32_t Rows() const { return _rows; }
    int32_t Columns() const { return _columns; }
    bool Empty() const { return _nodes.empty(); }

    bool Contains(VornGridPoint p) const { return p.X >= 0 && p.Y >= 0 && p.X < _columns && p.Y < _rows; }

    // Index of a cell inside the grid, row-major; for per-cell tables kept beside the grid.
    std::size_t IndexOf(VornGridPoint p) const {
        return static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(_columns) +
               static_cast<std::size_t>(p.X);
    }
    std::size_t Size() const { return _nodes.size(); }

    // Unchecked access; the row and column must lie inside the grid.
    VornGridNode*& operator()(int32_t row, int32_t column) { return _nodes[IndexOf({column, row})]; }
    VornGridNode* operator()(int32_t row, int32_t column) const { return _nodes[IndexOf({column, row})]; }

    // The node at a grid point, or null outside the grid.
    VornGridNode* At(VornGridPoint p) const { return Contains(p) ? _nodes[IndexOf(p)] : nullptr; }

    // All cells, row 0 first and each row from column 0.
    auto begin() const { return _nodes.begin(); }
    auto end() const { return _nodes.end(); }

private:
    int32_t _rows = 0;
    int32_t _columns = 0;
    std::vector<VornGridNode*> _nodes;
};

// Gives every node its neighbours inside the grid, rows in the outer pass. For the node at
// (x, y) the four-side set is left, above, right, below, and the eight-side set is left, upper
// left, lower left, above, right, upper right, lower right, below ("above" being row + 1). The
// board's hints walk the eight-side sets in this order.
void LinkGridNodeAdjacents(const VornGridNodeArray& gridNodes);

} // namespace Assets::Plugins::Vorn::VornGrid::Model
