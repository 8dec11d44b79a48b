/*
 * Checks the arithmetic that turns a start item, the item count and the view size into the range
 * of rows to create and the row to snap to. It needs no scene, as the function works on plain
 * numbers.
 */
#include <gtest/gtest.h>

#include "plugins/VornScrollRectPool/VornScrollPoolRows.h"

namespace {

using namespace Assets::Plugins::Vorn::VornScrollRectPool::Model;

TEST(VornScrollPoolRowsTest, SetUpRowsFollowTheRequestedStartItem) {
    // 30 items, 3 to a row, five rows in view (viewport 500, pitch 100), buffer 2, no show offset.
    struct Case {
        int startItem;
        int snap;
        int top;
        int bottom;
        bool toBottom;
    };
    // Nine rows are made in each case: five in view plus two buffers of two. Item 9 is in row 3,
    // so rows 1 to 9 are made. Item 27 is in row 9, but the snap row stays at 6 and the view goes
    // to the bottom.
    const Case cases[] = {
        {0, 0, 0, 8, false},   {9, 3, 1, 9, false},  {15, 5, 3, 11, false},
        {18, 6, 2, 10, false}, {27, 6, 2, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startItem);
        const VornScrollPoolRows rows = ComputeScrollPoolRows(c.startItem, 30, 3, 2, 0, 500.0f, 100.0f);
        EXPECT_EQ(rows.TotalGroupSize, 10);
        EXPECT_EQ(rows.VisibleGroupSize, 5);
        EXPECT_EQ(rows.SnapGroupIndex, c.snap);
        EXPECT_EQ(rows.TopGroupIndex, c.top);
        EXPECT_EQ(rows.BottomGroupIndex, c.bottom);
        EXPECT_EQ(rows.SnapToBottom, c.toBottom);
    }
}

TEST(VornScrollPoolRowsTest, PartialRowsAndPartlyVisibleRowsCount) {
    // 10 items at 3 to a row are three full rows; 450 / 100 shows five rows, the last in part.
    const VornScrollPoolRows rows = ComputeScrollPoolRows(0, 10, 3, 1, 0, 450.0f, 100.0f);
    EXPECT_EQ(rows.TotalGroupSize, 3);
    EXPECT_EQ(rows.VisibleGroupSize, 5);
}

TEST(VornScrollPoolRowsTest, ShowOffsetKeepsRowsAboveTheStartItem) {
    // Item 15 is in row 5. The offset of 2 lifts the snap row to 3, and the buffer of 2 puts the
    // top row at 1.
    const VornScrollPoolRows rows = ComputeScrollPoolRows(15, 30, 3, 2, 2, 500.0f, 100.0f);
    EXPECT_EQ(rows.SnapGroupIndex, 3);
    EXPECT_EQ(rows.TopGroupIndex, 1);
}

TEST(VornScrollPoolRowsTest, NoItemsPerRowOrNoPitchGivesNoRows) {
    // Items per row and pitch both act as divisors, so a zero in either must give zero rows.
    EXPECT_EQ(ComputeScrollPoolRows(0, 30, 0, 2, 0, 500.0f, 100.0f).BottomGroupIndex, 0);
    EXPECT_EQ(ComputeScrollPoolRows(0, 30, 3, 2, 0, 500.0f, 0.0f).TotalGroupSize, 0);
}

} // namespace
