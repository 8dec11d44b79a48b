#pragma once

#include "board/CalvixBlockStore.h"

#include <vector>

namespace Assets::VornGames::Game::Scripts {
// A [row, column] array of blocks; an empty cell holds a null handle.
class CalvixBlockArray {
public:
    CalvixBlockArray() = default;
    CalvixBlockArray(int rows, int columns)
        : _rows(rows > 0 ? rows : 0), _columns(columns > 0 ? columns : 0),
          _cells(static_cast<std::size_t>(_rows) * _columns) {}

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

private:
    std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row) * _columns + column; }

    int _rows = 0;
    int _columns = 0;
    std::vector<CalvixBlockHandle> _cells;
};

using CalvixBlockList = std::vector<CalvixBlockHandle>;
} // namespace Assets::VornGames::Game::Scripts
