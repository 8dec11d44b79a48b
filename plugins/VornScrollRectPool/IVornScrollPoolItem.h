#pragma once

#include <cstdint>

namespace Assets::Plugins::Vorn::VornScrollRectPool::Model {

// An item shown by the vertical scroll pool; told which data index it shows whenever it moves.
class IVornScrollPoolItem {
public:
    virtual ~IVornScrollPoolItem() = default;
    // Shows the data of the item at `index`; indices at or past the list's end may come for a
    // partial last row, and the item decides what to show for them.
    virtual void Setup(int32_t index) = 0;
};

} // namespace Assets::Plugins::Vorn::VornScrollRectPool::Model
