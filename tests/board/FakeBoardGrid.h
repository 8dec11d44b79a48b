/*
 * Stands in for the board's grid with plain arrays, so board logic can ask for neighbours, blocked
 * cells and positions without a scene. PrepareGrid has to run first: it sets the size and spacing
 * and works out the neighbour lists that later queries read. Points are (column, row), while
 * storage runs row by row.
 */
#pragma once

#include "board/ICalvixBoardGrid.h"

#include <ostream>
#include <vector>

namespace boardtest
{
using namespace Assets::VornGames::Game::Scripts;

// A grid without scene objects: cells in a [row, column] array with the neighbour order of the real grid.
class FakeBoardGrid : public ICalvixBoardGrid
{
public:
    // Rebuilds everything, so blocked marks from an earlier grid are gone.
    void PrepareGrid(int rows, int columns, Vector3 start, Vector3 scale, Vector3 offset) override
    {
        _rows = rows;
        _columns = columns;
        _start = start;
        // The distance between cell centres is item size plus gap: 1 and 0.67 give 1.67.
        _step = {scale.x + offset.x, scale.y + offset.y, 0.0f};
        _blocked.assign(static_cast<std::size_t>(rows) * columns, false);
        _adjacents.assign(static_cast<std::size_t>(rows) * columns, {});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                // Pairs are {row, column}, the reverse of a grid point, and their order is the
                // order callers receive. Cells over the edge are skipped: on a grid of at least
                // two by two, (0, 0) gets (0, 1), (1, 0), (1, 1).
                const int offsets[8][2] = {{0, -1}, {1, -1}, {-1, -1}, {1, 0}, {0, 1}, {1, 1}, {-1, 1}, {-1, 0}};
                for (const auto& o : offsets)
                {
                    const int nr = r + o[0], nc = c + o[1];
                    if (nr >= 0 && nr < rows && nc >= 0 && nc < columns)
                        _adjacents[Index({c, r})].emplace_back(nc, nr);
                }
            }
    }
    void DestroyGrid() override {}
    int GetRowCount() const override { return _rows; }
    int GetColumnCount() const override { return _columns; }
    bool HasNode(VornGridPoint p) const override { return p.X >= 0 && p.X < _columns && p.Y >= 0 && p.Y < _rows; }
    bool IsBlocked(VornGridPoint p) const override { return HasNode(p) && _blocked[Index(p)]; }
    void SetBlocked(VornGridPoint p, bool blocked) override
    {
        if (HasNode(p))
            _blocked[Index(p)] = blocked;
    }
    // The span looks into the stored list, so it must not be kept across another PrepareGrid. A
    // point off the grid gives an empty span.
    std::span<const VornGridPoint> GetEightSideAdjacents(VornGridPoint p) const override
    {
        if (!HasNode(p))
            return {};
        return _adjacents[Index(p)];
    }
    // Not limited to the grid: a point outside it gets the position it would have at the same
    // spacing.
    Vector3 GetNodePosition(VornGridPoint p) const override
    {
        return {_start.x + _step.x * p.X, _start.y + _step.y * p.Y, 0.0f};
    }
    Vector3 GetGridNodeOffset() const override { return _step; }

private:
    // With 3 columns, (2, 1) becomes 1 * 3 + 2 = 5. The point must be on the grid, so callers
    // check HasNode first.
    std::size_t Index(VornGridPoint p) const { return static_cast<std::size_t>(p.Y) * _columns + p.X; }
    int _rows = 0;
    int _columns = 0;
    Vector3 _start;
    Vector3 _step;
    std::vector<bool> _blocked;
    std::vector<std::vector<VornGridPoint>> _adjacents;
};
} // namespace boardtest

namespace Assets::VornGames::Game::Scripts
{
// GoogleTest finds this by the argument's namespace, so it has to stay in the one of the point
// type for failures to show readable cells.
inline void PrintTo(const VornGridPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
} // namespace Assets::VornGames::Game::Scripts
