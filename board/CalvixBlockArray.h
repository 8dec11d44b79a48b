#pragma once

#include "board/CalvixBlockStore.h"

#include <vector>

namespace Assets::VornGames::Game::Scripts {
// A [row, column] array of blocks; an empty cell holds a null handle. Beside it, whether each cell is
// taken: a cell is occupied from the moment a block is promised to it (a spawn, a fall, the end cell of
// a merge) and freed when its block leaves, which is not always when the array entry changes.
class CalvixBlockArray {
public:
    CalvixBlockArray() = default;
    CalvixBlockArray(int rows, int columns)
        : _rows(rows > 0 ? rows : 0), _columns(columns > 0 ? columns : 0),
          _cells(static_cast<std::size_t>(_rows) * _columns),
          _occupied(static_cast<std::size_t>(_rows) * _columns, false) {}

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    bool Contains(int row, int column) const {
        return row >= 0 && row < _rows && column >= 0 && column < _columns;
    }

    CalvixBlockHandle Get(int row, int column) const {
        return Contains(row, column) ? _cells[Index(row, column)] : CalvixBlockHandle{};
    }
    void Set(int row, int column, CalvixBlockHandle block) {
        if (Contains(row, column))
            _cells[Index(row, column)] = block;
    }
    const std::vector<CalvixBlockHandle>& Cells() const { return _cells; }

    // Occupancy; a cell off the array is never occupied and cannot be taken.
    bool IsOccupied(int row, int column) const {
        return Contains(row, column) && _occupied[Index(row, column)];
    }
    void SetOccupied(int row, int column, bool occupied) {
        if (Contains(row, column))
            _occupied[Index(row, column)] = occupied;
    }

private:
    std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row) * _columns + column; }

    int _rows = 0;
    int _columns = 0;
    std::vector<CalvixBlockHandle> _cells;
    std::vector<bool> _occupied;
};

using CalvixBlockList = std::vector<CalvixBlockHandle>;
} // namespace Assets::VornGames::Game::Scripts
