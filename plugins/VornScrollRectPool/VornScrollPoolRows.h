#pragma once

#include <cstdint>

namespace Assets::Plugins::Vorn::VornScrollRectPool::Model {

// Which data rows a freshly set-up pool shows and where it scrolls to.
struct VornScrollPoolRows {
    int32_t TotalGroupSize = 0;   // full rows of data; a partial last row is not counted
    int32_t VisibleGroupSize = 0; // rows that fit the viewport, rounded up
    int32_t SnapGroupIndex = 0;   // the row brought to the top of the viewport
    bool SnapToBottom = false;    // the requested row is near the end: scroll to the bottom instead
    int32_t TopGroupIndex = 0;    // data row of the highest item row
    int32_t BottomGroupIndex = 0; // data row of the lowest item row
};

// The rows for a list of totalItemSize items, itemsPerRow to a row, with the row of itemStartIndex
// near the top. Needs at least one item per row and a positive row pitch.
VornScrollPoolRows ComputeScrollPoolRows(int32_t itemStartIndex, int32_t totalItemSize, int32_t itemsPerRow,
                                         int32_t groupBufferSize, int32_t groupShowOffset,
                                         float viewportHeight, float rowPitch);

} // namespace Assets::Plugins::Vorn::VornScrollRectPool::Model
