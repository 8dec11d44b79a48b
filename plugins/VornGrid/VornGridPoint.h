#pragma once

#include "platform/RecordFields.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Assets::Plugins::Vorn::VornGrid::Model {

// The address of a cell: X is the column (0 at the left), Y the row (0 at the start row).
struct VornGridPoint {
    int32_t X = 0;
    int32_t Y = 0;

    constexpr VornGridPoint() = default;
    constexpr VornGridPoint(int32_t x, int32_t y) : X(x), Y(y) {}

    constexpr bool operator==(const VornGridPoint&) const = default;

    RECORD_FIELDS(X, Y)
};

} // namespace Assets::Plugins::Vorn::VornGrid::Model

template <> struct std::hash<Assets::Plugins::Vorn::VornGrid::Model::VornGridPoint> {
    std::size_t operator()(const Assets::Plugins::Vorn::VornGrid::Model::VornGridPoint& p) const noexcept {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(static_cast<uint32_t>(p.X)) << 32) |
                                     static_cast<uint32_t>(p.Y));
    }
};
