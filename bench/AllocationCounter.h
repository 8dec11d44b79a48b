#pragma once

#include <cstdint>

namespace benchsupport {
// Heap allocations made by this program so far (every operator new, counted on the main thread).
std::uint64_t AllocationCount();
} // namespace benchsupport
