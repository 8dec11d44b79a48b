/*
 * Chooses, with arithmetic alone, the data rows a pool has to create and the row it scrolls to for
 * a requested start item. The item's row is floored, moved up by the show offset and clamped to
 * the list; the window of rows is then laid around the result.
 */
#include "plugins/VornScrollRectPool/VornScrollPoolRows.h"

#include <algorithm>
#include <cmath>

namespace Assets::Plugins::Vorn::VornScrollRectPool::Model {

namespace {
// C++ division truncates toward zero, so a start index of -1 with 3 items to a row would land in
// row 0; here it gives -1.
int32_t FloorDivide(int32_t a, int32_t b) {
    const int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

VornScrollPoolRows ComputeScrollPoolRows(int32_t itemStartIndex, int32_t totalItemSize, int32_t itemsPerRow,
                                         int32_t groupBufferSize, int32_t groupShowOffset,
                                         float viewportHeight, float rowPitch) {
    VornScrollPoolRows rows;
    if (itemsPerRow <= 0 || rowPitch <= 0.0f) {
        return rows;
    }
    const int32_t buffer = groupBufferSize;
    rows.TotalGroupSize = totalItemSize / itemsPerRow;
    rows.VisibleGroupSize = static_cast<int32_t>(std::ceil(viewportHeight / rowPitch));

    const int32_t wanted = FloorDivide(itemStartIndex, itemsPerRow) - groupShowOffset;
    const int32_t last = rows.TotalGroupSize - rows.VisibleGroupSize - 1 + buffer;
    const int32_t clamped = std::min(wanted, last);
    const int32_t snap = std::max(clamped, 0);
    // Rows kept above the snapped row: the buffer, or twice the buffer once the end of the list
    // leaves no room below.
    const int32_t above = snap < last ? std::min(buffer, snap) : 2 * buffer;

    rows.SnapGroupIndex = snap;
    rows.SnapToBottom = wanted >= rows.TotalGroupSize - 3;
    rows.TopGroupIndex = std::max(snap - above, 0);
    // With 20 rows, 5 visible, a buffer of 2 and snap row 10, above is 2 and the window is rows 8
    // to 16, which is 5 + 2 * 2 = 9 rows.
    rows.BottomGroupIndex =
        std::max(snap + rows.VisibleGroupSize + 2 * buffer - (clamped > 0 ? above : 0) - 1, 0);
    return rows;
}

} // namespace Assets::Plugins::Vorn::VornScrollRectPool::Model
