#pragma once

#include "board/CalvixBoardTypes.h"

#include <span>

namespace Assets::VornGames::Game::Scripts
{
// The cells the board lays its blocks on: which cells exist, each cell's occupied flag, its eight
// neighbours in the grid's fixed order (left, upper left, lower left, up, right, upper right, lower
// right, down; the hint search depends on that order) and where each cell sits in the world.
class ICalvixBoardGrid
{
public:
    virtual ~ICalvixBoardGrid() = default;

    // Lays cell (row, column) at start + (scale + offset) * (column, row), z 0.
    virtual void PrepareGrid(int rowCount, int columnCount, Vector3 startPosition, Vector3 nodeScale,
                             Vector3 nodeOffset) = 0;
    virtual void DestroyGrid() = 0;

    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    virtual bool HasNode(VornGridPoint point) const = 0;
    virtual bool IsBlocked(VornGridPoint point) const = 0;
    virtual void SetBlocked(VornGridPoint point, bool blocked) = 0;
    virtual std::span<const VornGridPoint> GetEightSideAdjacents(VornGridPoint point) const = 0;
    virtual Vector3 GetNodePosition(VornGridPoint point) const = 0;
    // Cell size plus gap.
    virtual Vector3 GetGridNodeOffset() const = 0;
};
} // namespace Assets::VornGames::Game::Scripts
